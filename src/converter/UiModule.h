#pragma once

// What the toolkit's module (rastrexw-qt.so) hands the program: the display, printing, PDF
// and the painting of fills and dashed lines. The program loads it only when one of them is
// needed, so that file output of a line drawing never maps the toolkit's libraries.

#include "converter/Devices.h"
#include "converter/Platform.h"
#include "converter/PlotReading.h"
#include "converter/Render.h"
#include "converter/Switches.h"

#include <chrono>
#include <string>

namespace rastrex {

struct UiModule {
    int version = 0; // UiModuleVersion of the module's build
    // Shows the window at once, the reading's progress in it and then its picture, until the
    // window is closed; `started` is the program's start, from which the first paint is timed.
    // Returns an error text (the reading's among them), empty on success.
    std::string (*display)(PlotReading& reading, const Switches& switches, const std::string& file,
                           std::chrono::steady_clock::time_point started) = nullptr;
    std::string (*print)(const Picture& picture, const Switches& switches, const std::string& file) = nullptr;
    std::string (*pdf)(const Picture& picture, const RenderOptions& options, Output& out, double dpi) = nullptr;
    // A message box with the reason a conversion of `file` failed; returns once it is answered.
    void (*failure)(const std::string& file, const std::string& text) = nullptr;
    const Painting* painting = nullptr;
    void (*shutdown)() = nullptr; // ends the toolkit's application, if one was started
};

// The program and the module come from one build; a module of another is refused.
constexpr int UiModuleVersion = 4;
constexpr const char* UiModuleName = "rastrexw-qt"; // rastrexw-qt.so, rastrexw-qt.dll
constexpr const char* UiModuleEntry = "rastrexw_ui_module";

} // namespace rastrex

#ifdef _WIN32
#define RASTREX_MODULE_ENTRY extern "C" __declspec(dllexport)
#else
#define RASTREX_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
#endif

RASTREX_MODULE_ENTRY const rastrex::UiModule* rastrexw_ui_module();
