// rastrexw: the converter Varko starts. The window system is brought up only for the devices
// that need it (the display and the default printer), so file output runs anywhere.

#include "converter/Converter.h"
#include "converter/DisplayWindow.h"

#include <QApplication>

#include <cstdlib>
#include <malloc.h>
#include <iostream>
#include <memory>

namespace {

int g_argc = 1;
char* g_argv[] = {const_cast<char*>("rastrexw"), nullptr};
std::unique_ptr<QApplication> g_app;

bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

void EnsureApplication(bool needScreen)
{
    if (g_app)
        return;
    // Printing needs the toolkit but no screen.
    if (!needScreen && !HasDisplay())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_app = std::make_unique<QApplication>(g_argc, g_argv);
}

} // namespace

int main(int argc, char** argv)
{
    // The band threads allocate little; arenas of their own would only hold memory.
    mallopt(M_ARENA_MAX, 2);
    std::vector<std::string> args(argv + 1, argv + argc);
    rastrex::UiHooks hooks;
    hooks.display = [](const rastrex::ReadResult& result, const rastrex::Switches& switches, const std::string& file) {
        if (!HasDisplay()) {
            std::cerr << "rastrexw: no display to show " << file
                      << " on (DISPLAY is not set); use --output to write a file\n";
            return 1;
        }
        EnsureApplication(true);
        return rastrex::RunDisplay(result, switches, file);
    };
    hooks.print = [](const rastrex::Picture& picture, const rastrex::Switches& switches, const std::string& file) {
        EnsureApplication(false);
        return rastrex::PrintPicture(picture, switches, file);
    };
    const int status = rastrex::RunConverter(args, hooks, std::cerr);
    g_app.reset();
    return status;
}
