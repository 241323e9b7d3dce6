#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int OptionalResolutionTemplateId = 764; // "Optional Output Resolution"

namespace optres {
enum : int {
    Enable = 106,  // "&Enable Optional Resolution"; enables the controls below
    I = 104,       // resolution i
    IArrows = 102, // its spin scroll bar
    J = 105,       // resolution j
    JArrows = 103, // its spin scroll bar
    Dpi = 128,     // "&dpi": i alone, in dots per inch
};
}

inline const TDialogTemplate& OptionalResolutionTemplate()
{
    using K = ControlKind;
    using namespace optres;
    // The label of i ends in a blank, and the note has two blanks after its full stop, as the
    // old resource has them.
    static const TDialogTemplate t{
        OptionalResolutionTemplateId, "Optional Output Resolution", 20, 20, 176, 100,
        {
            {Enable, K::CheckBox, StyleTabStop, "&Enable Optional Resolution", 12, 10, 140, 10},
            {-1, K::Static, StyleNone, "i ", 12, 30, 8, 8},
            {I, K::Edit, StyleBorder | StyleTabStop, "", 22, 28, 34, 12},
            {IArrows, K::ScrollBar, StyleNone, "", 56, 28, 9, 12},
            {-1, K::Static, StyleCentre, "X", 66, 30, 12, 8},
            {J, K::Edit, StyleBorder | StyleTabStop, "", 79, 28, 34, 12},
            {JArrows, K::ScrollBar, StyleNone, "", 113, 28, 9, 12},
            {-1, K::Static, StyleNone, "j", 125, 30, 8, 8},
            {Dpi, K::CheckBox, StyleTabStop, "&dpi", 136, 29, 32, 10},
            {-1, K::Static, StyleNone, "Note: Permitted resolutions vary with", 12, 48, 156, 8},
            {-1, K::Static, StyleNone, "device type.  Click Help for details.", 12, 57, 156, 8},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 76, 48, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 64, 76, 48, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 120, 76, 48, 18},
            {-1, K::Frame, StyleNone, "", 4, 4, 168, 64},
        },
        24, // help context
    };
    return t;
}

} // namespace varko
