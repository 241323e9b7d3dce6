#pragma once

// What the toolkit's module (rastrexw-qt.so) hands the program: the display, printing, PDF
// and the painting of fills and dashed lines. The program loads it only when one of them is
// needed, so that file output of a line drawing never maps the toolkit's libraries.

#include "converter/HpglReader.h"
#include "converter/Render.h"
#include "converter/Switches.h"

#include <cstdlib>
#include <string>

namespace rastrex {

struct UiModule {
    int version = 0; // UiModuleVersion of the module's build
    int (*display)(ReadResult&& result, const Switches& switches, const std::string& file) = nullptr;
    std::string (*print)(const Picture& picture, const Switches& switches, const std::string& file) = nullptr;
    std::string (*pdf)(const Picture& picture, const Switches& switches, const std::string& path, double dpi) = nullptr;
    const Painting* painting = nullptr;
    void (*shutdown)() = nullptr; // ends the toolkit's application, if one was started
};

// The program and the module come from one build; a module of another is refused.
constexpr int UiModuleVersion = 2;
constexpr const char* UiModuleFile = "rastrexw-qt.so";
constexpr const char* UiModuleEntry = "rastrexw_ui_module";

// Whether a window can be shown: a display, or a platform asked for by name.
inline bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace rastrex

extern "C" const rastrex::UiModule* rastrexw_ui_module();
