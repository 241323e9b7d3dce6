#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int TilingTemplateId = 107; // "Tiling"

namespace tiling {
enum : int {
    I = 101, // tiles across, "Horizontal  [ i ]"
    J = 102, // tiles down, "Vertical [ j ]"
    X = 103, // their overlap, "Overlap  [ x ]"
    IArrows = 104,
    JArrows = 105,
    XArrows = 106,
};
}

inline const TDialogTemplate& TilingTemplate()
{
    using K = ControlKind;
    const std::uint32_t number = StyleBorder | StyleTabStop;
    // The edits hold what their entries read: 3 characters for i and j, 7 for x.
    static const TDialogTemplate t{
        TilingTemplateId, "Tiling", 20, 20, 180, 96,
        {
            {-1, K::Static, StyleNone, "Horizontal  [ i ]", 12, 14, 70, 8},
            {tiling::I, K::Edit, number, "", 86, 12, 34, 12},
            {tiling::IArrows, K::ScrollBar, StyleNone, "", 120, 12, 9, 12},
            {-1, K::Static, StyleNone, "Vertical [ j ]", 12, 32, 70, 8},
            {tiling::J, K::Edit, number, "", 86, 30, 34, 12},
            {tiling::JArrows, K::ScrollBar, StyleNone, "", 120, 30, 9, 12},
            {-1, K::Static, StyleNone, "Overlap  [ x ]", 12, 50, 70, 8},
            {tiling::X, K::Edit, number, "", 86, 48, 48, 12},
            {tiling::XArrows, K::ScrollBar, StyleNone, "", 134, 48, 9, 12},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 72, 50, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 65, 72, 50, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 122, 72, 50, 18},
            {-1, K::Frame, StyleNone, "", 4, 4, 172, 62},
        },
        9, // help context
    };
    return t;
}

} // namespace varko
