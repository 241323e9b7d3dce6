/*
 * Describes the dialog of the current AutoPlot settings as data: read-only fields for path, mask
 * and switches, a prompt check box and the run mode as radio buttons. The enum gives the ids by
 * which code reaches the controls it fills or reads.
 */
#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int AutoPlotParametersTemplateId = 740; // "Current AutoPlot Parameters"

namespace autoplot {
// The run modes aren't numbered in one run: 105 is the frame around them, so a mode can't be had
// by counting up from Normal.
enum : int {
    Path = 101,
    Mask = 102,
    Switches = 103,
    Prompt = 741, // "&Prompt before starting each file?"
    Normal = 104,
    Minimized = 106,
    Maximized = 107,
};
}

// The order of the rows matters for the radio buttons too. Their group runs from the StyleGroup on
// Normal up to the next one, on the OK button, so it holds 104, 106 and 107; without the second
// mark it would run on past them.
inline const TDialogTemplate& AutoPlotParametersTemplate()
{
    using K = ControlKind;
    // The edits keep the old resource's sizes; the places are ours. The decoration 102 comes
    // after the edit 102, so the edit keeps that number.
    static const TDialogTemplate autoPlot{
        AutoPlotParametersTemplateId, "Current AutoPlot Parameters", 18, 18, 224, 154,
        {
            {-1, K::Static, StyleNone, "Path:", 8, 9, 36, 8},
            {autoplot::Path, K::Edit, StyleReadOnly | StyleAutoHScroll | StyleBorder | StyleTabStop, "", 48, 7, 165, 13},
            {-1, K::Static, StyleNone, "Mask:", 8, 25, 36, 8},
            {autoplot::Mask, K::Edit, StyleReadOnly | StyleBorder | StyleTabStop, "", 48, 23, 66, 13},
            {-1, K::Static, StyleNone, "RastrexW Command Line:", 8, 41, 120, 8},
            {autoplot::Switches, K::Edit, StyleReadOnly | StyleAutoHScroll | StyleBorder | StyleTabStop, "", 48, 51, 165, 13},
            {autoplot::Prompt, K::CheckBox, StyleTabStop, "&Prompt before starting each file?", 8, 70, 200, 10},
            {-1, K::Static, StyleNone, "RastrexW AutoPlot Run Mode:", 8, 92, 120, 8},
            {autoplot::Normal, K::RadioButton, StyleGroup | StyleTabStop, "&Normal", 20, 104, 70, 10},
            {autoplot::Minimized, K::RadioButton, StyleNone, "&Minimized", 20, 116, 70, 10},
            {autoplot::Maximized, K::RadioButton, StyleDisabled, "Ma&ximized", 20, 128, 70, 10},
            {IDOK, K::PushButton, StyleGroup | StyleDefault | StyleTabStop, "&o", 160, 100, 52, 14},
            {IDCANCEL, K::PushButton, StyleTabStop, "&Co", 160, 117, 52, 14},
            {IDHELP, K::PushButton, StyleTabStop, "&h", 160, 134, 52, 14},
            {102, K::HorizontalLine, StyleNone, "", 0, 85, 224, 1},
            {105, K::Frame, StyleNone, "", 12, 101, 86, 40},
        },
        22, // help context
    };
    // The same object is returned at each call and lives until the program ends, so a window may
    // keep a pointer to it.
    return autoPlot;
}

} // namespace varko
