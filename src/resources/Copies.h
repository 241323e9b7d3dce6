#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int CopiesTemplateId = 703; // "Number of Copies "

namespace copies {
enum : int {
    Number = 101,   // the number of copies
    Arrows = 102,   // its spin scroll bar
    Hardware = 103, // "H&ardware Copies"
};
}

inline const TDialogTemplate& CopiesTemplate()
{
    using K = ControlKind;
    // The caption ends in a blank, as the old resource has it.
    static const TDialogTemplate t{
        CopiesTemplateId, "Number of Copies ", 20, 20, 156, 78,
        {
            {-1, K::Static, StyleNone, "Copies:", 12, 16, 40, 8},
            {copies::Number, K::Edit, StyleBorder | StyleTabStop, "", 54, 14, 52, 12},
            {copies::Arrows, K::ScrollBar, StyleNone, "", 106, 14, 9, 12},
            {copies::Hardware, K::CheckBox, StyleTabStop, "H&ardware Copies", 12, 33, 100, 10},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 54, 44, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 56, 54, 44, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 104, 54, 44, 18},
            {105, K::Frame, StyleNone, "", 4, 6, 148, 42},
        },
        10, // help context
    };
    return t;
}

} // namespace varko
