#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int ColorProcessingTemplateId = 762; // "Color Processing"

namespace colorproc {
enum : int {
    Enable = 101,    // "Enable Color Processing "
    FourPlane = 102, // "4 Plane Color Processing", only while colour processing is on
};
}

inline const TDialogTemplate& ColorProcessingTemplate()
{
    using K = ControlKind;
    // The first box's text ends in a blank, as the old resource has it.
    static const TDialogTemplate t{
        ColorProcessingTemplateId, "Color Processing", 20, 20, 156, 74,
        {
            {colorproc::Enable, K::CheckBox, StyleTabStop, "Enable Color Processing ", 14, 12, 124, 10},
            {colorproc::FourPlane, K::CheckBox, StyleTabStop, "4 Plane Color Processing", 14, 27, 124, 10},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 50, 44, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 56, 50, 44, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 104, 50, 44, 18},
            {-1, K::Frame, StyleNone, "", 4, 4, 148, 38},
        },
        25, // help context
    };
    return t;
}

} // namespace varko
