// rastrexw: the converter Varko starts. The toolkit (its windows, printing, PDF and the
// painting of fills and dashed lines) lives in a module of its own that is loaded only when
// one of them is needed, so file output of a line drawing runs with little more in memory
// than the picture.

#include "converter/Converter.h"
#include "converter/UiModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#ifndef RASTREX_MODULE_DIR
#define RASTREX_MODULE_DIR "../lib/rastrexw"
#endif

namespace {

std::string ProgramDirectory()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    const std::string exe(path, std::size_t(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

const rastrex::UiModule* g_ui = nullptr; // once loaded

// The module beside the program (the build tree), else where it is installed relative to it.
const rastrex::UiModule* LoadUi(std::string& error)
{
    const rastrex::UiModule*& module = g_ui;
    static std::string failure;
    if (module || !failure.empty()) {
        error = failure;
        return module;
    }
    const std::string dir = ProgramDirectory();
    std::string tried;
    for (const std::string& candidate :
         {dir + "/" + rastrex::UiModuleFile, dir + "/" + RASTREX_MODULE_DIR + "/" + rastrex::UiModuleFile}) {
        if (::access(candidate.c_str(), F_OK) != 0) {
            tried += (tried.empty() ? "" : ", ") + candidate;
            continue;
        }
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = std::string("cannot load ") + candidate + ": " + ::dlerror();
            break;
        }
        using Entry = const rastrex::UiModule* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, rastrex::UiModuleEntry));
        const rastrex::UiModule* found = entry ? entry() : nullptr;
        if (!found || found->version != rastrex::UiModuleVersion) {
            failure = candidate + " is not the module of this rastrexw";
            break;
        }
        module = found;
        return module;
    }
    if (failure.empty())
        failure = "the toolkit module " + std::string(rastrex::UiModuleFile) + " is missing (looked for " + tried + ")";
    error = failure;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // The band threads allocate little; arenas of their own would only hold memory.
    mallopt(M_ARENA_MAX, 2);
    std::vector<std::string> args(argv + 1, argv + argc);
    rastrex::UiHooks hooks;
    hooks.display = [](rastrex::ReadResult&& result, const rastrex::Switches& switches, const std::string& file) {
        if (!rastrex::HasDisplay()) {
            std::cerr << "rastrexw: no display to show " << file
                      << " on (DISPLAY is not set); use --output to write a file\n";
            return 1;
        }
        std::string error;
        const rastrex::UiModule* ui = LoadUi(error);
        if (!ui) {
            std::cerr << "rastrexw: " << error << "\n";
            return 1;
        }
        return ui->display(std::move(result), switches, file);
    };
    hooks.print = [](const rastrex::Picture& picture, const rastrex::Switches& switches, const std::string& file) {
        std::string error;
        const rastrex::UiModule* ui = LoadUi(error);
        return ui ? ui->print(picture, switches, file) : error;
    };
    hooks.pdf = [](const rastrex::Picture& picture, const rastrex::Switches& switches, const std::string& path,
                   double dpi) {
        std::string error;
        const rastrex::UiModule* ui = LoadUi(error);
        return ui ? ui->pdf(picture, switches, path, dpi) : error;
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
