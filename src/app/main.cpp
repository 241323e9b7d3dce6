#include "app/ShellApp.h"

#include <cstdio>
#include <cstdlib>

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
    app.InitInstance();
    return app.exec();
}
