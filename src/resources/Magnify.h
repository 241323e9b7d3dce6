/*
 * Describes the magnification dialog as data: control ids, places and styles in one template that
 * is built at the first call and shared afterwards.
 */
#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int MagnifyTemplateId = 702; // "Set Plot Magnification"

namespace magnify {
enum : int {
    // The scroll bar that serves as spin arrows for Factor.
    Arrows = 101,
    Factor = 102, // the magnification
    Fit = 104,    // "&Fit, then magnify"
};
}

inline const TDialogTemplate& MagnifyTemplate()
{
    using K = ControlKind;
    // The edit and its arrows must move together: the edit starts at 66 and is 44 wide, so it ends
    // at 110, just where the scroll bar begins, and both are 12 high at 14.
    static const TDialogTemplate t{
        MagnifyTemplateId, "Set Plot Magnification", 20, 20, 156, 78,
        {
            {-1, K::Static, StyleNone, "Magnification", 12, 16, 52, 8},
            {magnify::Factor, K::Edit, StyleBorder | StyleTabStop, "", 66, 14, 44, 12},
            {magnify::Arrows, K::ScrollBar, StyleNone, "", 110, 14, 9, 12},
            {magnify::Fit, K::CheckBox, StyleTabStop, "&Fit, then magnify", 12, 33, 100, 10},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 54, 44, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 56, 54, 44, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 104, 54, 44, 18},
            {-1, K::Frame, StyleNone, "", 4, 6, 148, 42},
        },
        5, // help context
    };
    return t;
}

} // namespace varko
