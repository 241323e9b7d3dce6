// The entry of rastrexw-qt.so: the display, printing, PDF and the failure box on the
// toolkit, with the toolkit's application started only for the windows and printing.

#include "converter/UiModule.h"

#include "converter/DisplayWindow.h"
#include "converter/FailureBox.h"
#include "converter/Printing.h"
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
    if (g_app || QCoreApplication::instance())
        return;
    // Printing and PDF need the toolkit but no screen.
    if (!needScreen && !HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = std::make_unique<QApplication>(g_argc, g_argv);
}

std::string Display(PlotReading& reading, const Switches& switches, const std::string& file,
                    std::chrono::steady_clock::time_point started)
{
    EnsureApplication(true);
    return RunDisplay(reading, switches, file, started);
}

std::string Print(const Picture& picture, const Switches& switches, const std::string& file)
{
    EnsureApplication(false);
    return PrintPicture(picture, switches, file);
}

std::string Pdf(const Picture& picture, const RenderOptions& options, Output& out, double dpi)
{
    return WritePdf(picture, options, out, dpi); // no application needed
}

void Failure(const std::string& file, const std::string& text)
{
    EnsureApplication(true);
    ShowFailure(file, text);
}

void Shutdown()
{
    g_app.reset();
}

} // namespace
} // namespace rastrex

RASTREX_MODULE_ENTRY const rastrex::UiModule* rastrexw_ui_module()
{
    static const rastrex::UiModule module = [] {
        rastrex::UiModule m;
        m.version = rastrex::UiModuleVersion;
        m.display = rastrex::Display;
        m.print = rastrex::Print;
        m.pdf = rastrex::Pdf;
        m.failure = rastrex::Failure;
        m.painting = &rastrex::QtPainting();
        m.shutdown = rastrex::Shutdown;
        return m;
    }();
    return &module;
}
