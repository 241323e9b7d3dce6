#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int SvgaModeTemplateId = 769; // "SVGA Display Mode"
// The mode edit takes what the mode setting keeps, so nothing typed is dropped unseen.
inline constexpr int SvgaModeLimit = 9;

namespace svga {
enum : int {
    Mode = 769, // the SVGA mode text
};
}

inline const TDialogTemplate& SvgaModeTemplate()
{
    using K = ControlKind;
    static const TDialogTemplate t{
        SvgaModeTemplateId, "SVGA Display Mode", 20, 20, 156, 72,
        {
            {1902, K::Bitmap, StyleNone, "", 10, 8, 28, 30}, // the picture of the Ready dialogs
            {-1, K::Static, StyleNone, "Enter", 46, 12, 44, 8},
            {-1, K::Static, StyleNone, "SVGA Mode", 46, 22, 44, 8},
            {svga::Mode, K::Edit, StyleBorder | StyleAutoHScroll | StyleTabStop, "", 94, 16, 52, 12, 0,
             SvgaModeLimit},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 48, 44, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 56, 48, 44, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 104, 48, 44, 18},
            {-1, K::Frame, StyleNone, "", 4, 4, 148, 38},
        },
        33, // help context
    };
    return t;
}

} // namespace varko
