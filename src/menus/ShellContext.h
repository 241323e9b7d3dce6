#pragma once

// What the option commands of the main window work on: one context shared by every command
// group, instead of a set of references per group.

#include "core/FixedText.h"
#include "core/Settings.h"

namespace varko {

class TMenu;
class TWindowBase;

struct TShellContext {
    TWindowBase& window;
    TMenu& menu;
    TSettings& settings;
    FixedText<17>& printPlotter; // ParamPrintPlotter, the device switch of Print and AutoPlot
    FixedText<17>& displayType;  // ParamDisplayType, the device switch of Display
};

} // namespace varko
