#include "app/ShellApp.h"
#include "launch/AutoPlotService.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Without a display the toolkit would abort with a message about platform plugins; say
// instead how Varko can be run.
bool HasDisplay()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version need no display: answered before the toolkit starts.
    const varko::TStartOptions early = varko::ParseStartOptions(varko::StartArguments(argc, argv));
    if (early.help || early.version) {
        QCoreApplication core(argc, argv);
        const std::string text = early.help ? varko::UsageText() : varko::VersionReport(varko::ProgramDirectory());
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    // A plot server needs no display.
    if (!early.autoplot.empty() && early.error.empty()) {
        QCoreApplication core(argc, argv);
        return varko::RunAutoPlotService(early.autoplot);
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "Varko needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY "
                     "are not set).\n"
                     "Start it from a desktop session, or under a virtual display:\n"
                     "    xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "varko");
        return 2;
    }
    varko::TShellApp app(argc, argv);
    // The toolkit has taken its own options out of argv by now.
    const varko::TStartOptions options = varko::ParseStartOptions(varko::StartArguments(argc, argv));
    if (!options.error.empty()) {
        std::fprintf(stderr, "varko: %s\n%s", options.error.c_str(), varko::UsageText().c_str());
        return 2;
    }
    app.InitInstance(options.configuration);
    // For a test that starts an installed Varko: end as soon as the main window is up.
    if (qEnvironmentVariableIsSet("VARKO_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
