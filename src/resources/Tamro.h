#pragma once

#include "platform/Template.h"

namespace varko {

// The main window TAMRO (template number 0). Its caption is set at setup.
namespace tamro {
enum : int {
    Mask = 600,
    Directories = 107,
    Matching = 110,
    SelectAll = 108,
    Selected = 101,
    ClearAll = 109,
    ConfigLabel = 747,
    AutoPlot = 106,
    ConfigName = 745,
    SelectedCaption = 605,
    Path = 601,
    MatchingCaption = 632,
};
}

inline const TDialogTemplate& TamroTemplate()
{
    using K = ControlKind;
    // The order of the controls is the tab order. The caption is set at setup; the window
    // has a caption, a system menu and a minimize box, but no maximize box and no sizing
    // border. The mask edit scrolls, so a mask with a long directory part can be typed.
    static const TDialogTemplate tamro{
        0, "", 36, 48, 277, 178,
        {
            {tamro::Mask, K::Edit, StyleBorder | StyleAutoHScroll | StyleTabStop, "", 77, 6, 69, 13},
            {tamro::Directories, K::ListBox, StyleSorted | StyleVScroll | StyleBorder | StyleTabStop, "", 12, 48, 78, 110},
            {tamro::Matching, K::ListBox, StyleSorted | StyleVScroll | StyleBorder | StyleTabStop, "", 100, 48, 78, 110},
            {tamro::SelectAll, K::PushButton, StyleNone, "&Select All Matching", 99, 157, 79, 14},
            {tamro::Selected, K::ListBox, StyleVScroll | StyleHScroll | StyleBorder | StyleTabStop, "", 189, 48, 78, 107},
            {tamro::ClearAll, K::PushButton, StyleNone, "&Clear All Selected", 188, 157, 80, 14},
            {tamro::ConfigLabel, K::Static, StyleCentre | StyleTabStop, "Configuration", 205, 14, 65, 8},
            {tamro::AutoPlot, K::CheckBox, StyleNone, "&AutoPlot", 155, 7, 38, 10},
            {tamro::ConfigName, K::Static, StyleCentre, "", 207, 23, 62, 8},
            {106, K::Frame, StyleNone, "", 205, 22, 66, 11},
            {111, K::Frame, StyleNone, "", 153, 6, 45, 13},
            {tamro::SelectedCaption, K::Static, StyleCentre, "Selected Files", 188, 40, 79, 8},
            {-1, K::Static, StyleCentre, "Drives/Directories", 11, 40, 79, 8},
            {-1, K::Static, StyleCentre, "Current Directory  -", 10, 23, 66, 8},
            {-1, K::Static, StyleCentre, "Plot File Mask", 9, 8, 60, 8},
            {tamro::Path, K::Static, StyleNone, "", 78, 23, 116, 8},
            {103, K::Frame, StyleNone, "", 8, 7, 65, 11},
            {103, K::Frame, StyleNone, "", 8, 22, 190, 11},
            {105, K::HorizontalLine, StyleNone, "", -1, 36, 278, 1},
            {tamro::MatchingCaption, K::Static, StyleCentre, "Matching Files", 99, 40, 79, 8},
        },
        0,
    };
    return tamro;
}

} // namespace varko
