/*
 * Describes the "Print / Plot Origin" dialog as a constant table: an X and a Y edit with arrows,
 * and the closing buttons.
 */
#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int OriginTemplateId = 100; // "Print / Plot Origin"

namespace origin {
enum : int {
    X = 109,
    Y = 110,
    XArrows = 111,
    YArrows = 112,
};
}

inline const TDialogTemplate& OriginTemplate()
{
    using K = ControlKind;
    // Both edits are centred, bordered and reached with Tab; their arrows are not tab stops.
    const std::uint32_t number = StyleBorder | StyleTabStop | StyleCentre;
    // Lives until the program ends, so the reference stays valid. Each edit ends where its arrows
    // begin, at 28 + 54 = 82.
    static const TDialogTemplate t{
        OriginTemplateId, "Print / Plot Origin", 20, 20, 164, 72,
        {
            {-1, K::Static, StyleNone, "X", 14, 16, 10, 8},
            {origin::X, K::Edit, number, "", 28, 14, 54, 12},
            {origin::XArrows, K::ScrollBar, StyleNone, "", 82, 14, 9, 12},
            {-1, K::Static, StyleNone, "Y", 14, 38, 10, 8},
            {origin::Y, K::Edit, number, "", 28, 36, 54, 12},
            {origin::YArrows, K::ScrollBar, StyleNone, "", 82, 36, 9, 12},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 106, 6, 50, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 106, 27, 50, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 106, 48, 50, 18},
            {-1, K::Frame, StyleNone, "", 4, 4, 96, 62},
        },
        6, // help context
    };
    return t;
}

} // namespace varko
