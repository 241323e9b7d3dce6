/*
 * Describes the port delay dialog as data: its number, its control ids and a template placing each
 * control. The template is built on the first call and shared by reference afterwards.
 */
#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int PortDelayTemplateId = 631; // "Printer Port Delay"

namespace portdelay {
enum : int {
    Delay = 102,  // the delay, 001 to 999
    Arrows = 101, // its spin scroll bar
};
}

inline const TDialogTemplate& PortDelayTemplate()
{
    using K = ControlKind;
    // The edit starts at 98 and is 24 wide, so the scroll bar at 122 touches its right edge; move
    // or resize the two together.
    static const TDialogTemplate t{
        PortDelayTemplateId, "Printer Port Delay", 20, 20, 156, 66,
        {
            {-1, K::Static, StyleNone, "Port Delay (001 - 999)", 12, 16, 84, 8},
            {portdelay::Delay, K::Edit, StyleBorder | StyleTabStop, "", 98, 14, 24, 12},
            {portdelay::Arrows, K::ScrollBar, StyleNone, "", 122, 14, 9, 12},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 42, 44, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 56, 42, 44, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 104, 42, 44, 18},
            {-1, K::Frame, StyleNone, "", 4, 6, 148, 28},
        },
        28, // help context
    };
    return t;
}

} // namespace varko
