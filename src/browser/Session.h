#pragma once

// What the main window's commands work on: the window, its menu, the settings record, the two
// per-command device switches and the main window's controls. One object that the browser, the
// launch commands, AutoPlot, the option menus and the configuration commands all share.

#include "core/FixedText.h"
#include "core/Settings.h"

namespace varko {

class TCheckBox;
class TDirectoryList;
class TEdit;
class TMatchingList;
class TMenu;
class TSelectedList;
class TStatic;
class TWindowBase;

struct TSession {
    TWindowBase& window;
    TMenu& menu;
    TSettings& settings;
    TFixedText<17>& printPlotter; // ParamPrintPlotter, the device switch of Print and AutoPlot
    TFixedText<17>& displayType;  // ParamDisplayType, the device switch of Display

    TEdit& mask;                 // 600
    TDirectoryList& directories; // 107
    TStatic& path;               // 601, the browser's directory
    TMatchingList& matching;     // 110
    TStatic& matchingCaption;    // 632
    TSelectedList& selected;     // 101
    TStatic& selectedCaption;    // 605
    TStatic& configName;         // 745
    TCheckBox& autoPlotBox;      // 106, "&AutoPlot"
};

} // namespace varko
