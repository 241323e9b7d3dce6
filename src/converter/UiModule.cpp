// The entry of rastrexw-qt.so: the display, printing and PDF on the toolkit, with the
// toolkit's application started only for the display and printing.

#include "converter/UiModule.h"

#include "converter/DisplayWindow.h"
#include "converter/QtPainting.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace rastrex {
namespace {

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("rastrexw"), nullptr};
std::unique_ptr<QApplication> g_app;

void EnsureApplication(bool needScreen)
{
    if (g_app)
        return;
    // Printing and PDF need the toolkit but no screen.
    if (!needScreen && !HasDisplay())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_app = std::make_unique<QApplication>(g_argc, g_argv);
}

int Display(ReadResult&& result, const Switches& switches, const std::string& file)
{
    EnsureApplication(true);
    return RunDisplay(std::move(result), switches, file);
}

std::string Print(const Picture& picture, const Switches& switches, const std::string& file)
{
    EnsureApplication(false);
    return PrintPicture(picture, switches, file);
}

std::string Pdf(const Picture& picture, const Switches& switches, const std::string& path, double dpi)
{
    return WritePdfFile(picture, switches, path, dpi); // no application needed
}

void Shutdown()
{
    g_app.reset();
}

} // namespace
} // namespace rastrex

extern "C" __attribute__((visibility("default"))) const rastrex::UiModule* rastrexw_ui_module()
{
    static const rastrex::UiModule module = [] {
        rastrex::UiModule m;
        m.version = rastrex::UiModuleVersion;
        m.display = rastrex::Display;
        m.print = rastrex::Print;
        m.pdf = rastrex::Pdf;
        m.painting = &rastrex::QtPainting();
        m.shutdown = rastrex::Shutdown;
        return m;
    }();
    return &module;
}
