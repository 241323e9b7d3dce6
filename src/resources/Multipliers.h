/*
 * Describes the "Plot Multipliers" dialog as a constant table: two centred number edits with
 * arrows, a note about Cancel and the closing buttons.
 */
#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int MultipliersTemplateId = 700; // "Plot Multipliers"

namespace multipliers {
// The pairs follow no numeric pattern: Horizontal 102 goes with 105, Vertical 103 with 101. Take
// the arrows' id by name.
enum : int {
    Horizontal = 102,       // the horizontal multiplier
    HorizontalArrows = 105, // its spin scroll bar
    Vertical = 103,         // the vertical multiplier
    VerticalArrows = 101,   // its spin scroll bar
};
}

inline const TDialogTemplate& MultipliersTemplate()
{
    using K = ControlKind;
    using namespace multipliers;
    // Created on the first call and shared by later ones. The note that Cancel turns both
    // multipliers off is only a label here; the code that runs the dialog has to carry it out.
    static const TDialogTemplate t{
        MultipliersTemplateId, "Plot Multipliers", 20, 20, 156, 96,
        {
            {-1, K::Static, StyleCentre, "Cancel - will turn both multipliers OFF", 4, 6, 148, 8},
            {-1, K::Static, StyleNone, "Horiz Multiplier", 12, 27, 64, 8},
            {Horizontal, K::Edit, StyleBorder | StyleCentre | StyleTabStop, "", 80, 25, 40, 12},
            {HorizontalArrows, K::ScrollBar, StyleNone, "", 120, 25, 9, 12},
            {-1, K::Static, StyleNone, "Vert Multiplier", 12, 45, 64, 8},
            {Vertical, K::Edit, StyleBorder | StyleCentre | StyleTabStop, "", 80, 43, 40, 12},
            {VerticalArrows, K::ScrollBar, StyleNone, "", 120, 43, 9, 12},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 72, 44, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 56, 72, 44, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 104, 72, 44, 18},
            {-1, K::Frame, StyleNone, "", 4, 18, 148, 44},
        },
        3, // help context
    };
    return t;
}

} // namespace varko
