// rastrexw: the converter Varko starts. The toolkit (its windows, printing, PDF and the
// painting of fills and dashed lines) lives in a module of its own that is loaded only when
// one of them is needed, so file output of a line drawing runs with little more in memory
// than the picture.

#include "converter/Converter.h"
#include "converter/Platform.h"
#include "converter/UiModule.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifndef RASTREX_MODULE_DIR
#define RASTREX_MODULE_DIR "../lib/rastrexw"
#endif

namespace {

const rastrex::UiModule* g_ui = nullptr; // once loaded

// The module beside the program (the build tree), else where it is installed relative to it.
const rastrex::UiModule* LoadUi(std::string& error)
{
    static std::string failure;
    if (g_ui || !failure.empty()) {
        error = failure;
        return g_ui;
    }
    const std::string dir = rastrex::ProgramDirectory(), file = rastrex::ModuleFileName(rastrex::UiModuleName);
    std::string tried;
    for (const std::string& candidate : {dir + "/" + file, dir + "/" + RASTREX_MODULE_DIR + "/" + file}) {
        if (std::FILE* f = std::fopen(candidate.c_str(), "rb")) {
            std::fclose(f);
        } else {
            tried += (tried.empty() ? "" : ", ") + candidate;
            continue;
        }
        using Entry = const rastrex::UiModule* (*)();
        const auto entry = reinterpret_cast<Entry>(rastrex::LoadModuleEntry(candidate, rastrex::UiModuleEntry, failure));
        const rastrex::UiModule* found = entry ? entry() : nullptr;
        if (!found || found->version != rastrex::UiModuleVersion) {
            if (failure.empty())
                failure = candidate + " is not the module of this rastrexw";
            break;
        }
        g_ui = found;
        return g_ui;
    }
    if (failure.empty())
        failure = "the toolkit module " + file + " is missing (looked for " + tried + ")";
    error = failure;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    rastrex::TuneAllocator();
    std::vector<std::string> args(argv + 1, argv + argc);
    rastrex::UiHooks hooks;
    hooks.display = [](rastrex::PlotLoad load, const rastrex::Switches& switches, const std::string& file) {
        if (!rastrex::HasDisplay())
            return "no display to show " + file + " on (DISPLAY is not set); use --output to write a file";
        // The file is read while the toolkit starts: a small one is read by the time the
        // window opens, a large one shows its progress there.
        rastrex::PlotReading reading(std::move(load));
        std::string error;
        const rastrex::UiModule* ui = LoadUi(error);
        return ui ? ui->display(reading, switches, file, rastrex::ProgramStart()) : error;
    };
    hooks.print = [](const rastrex::Picture& picture, const rastrex::Switches& switches, const std::string& file) {
        std::string error;
        const rastrex::UiModule* ui = LoadUi(error);
        return ui ? ui->print(picture, switches, file) : error;
    };
    hooks.pdf = [](const rastrex::Picture& picture, const rastrex::RenderOptions& options, rastrex::Output& out,
                   double dpi) {
        std::string error;
        const rastrex::UiModule* ui = LoadUi(error);
        return ui ? ui->pdf(picture, options, out, dpi) : error;
    };
    // A failure is shown in a box when there is a screen and the module to draw it; else
    // stderr, which the program has written already, is all.
    hooks.failure = [](const std::string& file, const std::string& text) {
        std::string error;
        const rastrex::UiModule* ui = rastrex::HasScreen() ? LoadUi(error) : nullptr;
        if (ui)
            ui->failure(file, text);
    };
    rastrex::SetPaintingSource([](std::string& error) -> const rastrex::Painting* {
        const rastrex::UiModule* ui = LoadUi(error);
        return ui ? ui->painting : nullptr;
    });
    const int status = rastrex::RunConverter(args, hooks, std::cerr);
    if (g_ui && g_ui->shutdown)
        g_ui->shutdown();
    return status;
}
