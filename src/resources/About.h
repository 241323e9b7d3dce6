/*
 * Describes the About dialog as data, one template with its title, controls, dialog-unit
 * rectangles and help context.
 */
#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int AboutTemplateId = 751; // "About Varko"

namespace about {
enum : int {
    Version = 201, // shows VersionText
};
}

inline const TDialogTemplate& AboutTemplate()
{
    using K = ControlKind;
    // The icon is centred in frame 103 by its numbers: 154 + 10 = 164 across and 16 + 10 = 26
    // down, with 10 units left on the far sides. Move or resize both together.
    static const TDialogTemplate t{
        AboutTemplateId, "About Varko", 13, 18, 208, 159,
        {
            {about::Version, K::Static, StyleCentre, "", 14, 10, 133, 8},
            {-1, K::Static, StyleCentre, "A Windows Shell for RastrexW", 14, 19, 133, 8},
            {-1, K::Icon, StyleNone, "TAMRO", 164, 26, 16, 16},
            {103, K::Frame, StyleNone, "", 154, 16, 36, 36},
            {101, K::Frame, StyleNone, "", 11, 6, 186, 121},
            {102, K::HorizontalLine, StyleNone, "", 11, 63, 186, 1},
            {102, K::HorizontalLine, StyleNone, "", 11, 107, 186, 1},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 49, 133, 36, 24},
            {IDHELP, K::PushButton, StyleTabStop, "&h", 127, 133, 33, 21},
        },
        18, // help context
    };
    return t;
}

} // namespace varko
