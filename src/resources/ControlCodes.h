#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int ControlCodesTemplateId = 701; // "Enter Printer / Plotter Control Codes"

namespace codes {
enum : int {
    Prefix = 101, // "Start or Prefix code"
    Suffix = 102, // "End or Suffix code"
};
// What a code edit takes: as many characters as a configuration file keeps of the code in
// both its lines ("ParamPrefixCodes|/J" and the code within 255 characters).
inline constexpr int CodeRoom = 236;
}

inline const TDialogTemplate& ControlCodesTemplate()
{
    using K = ControlKind;
    const std::uint32_t code = StyleBorder | StyleTabStop | StyleAutoHScroll;
    static const TDialogTemplate t{
        ControlCodesTemplateId, "Enter Printer / Plotter Control Codes", 20, 20, 244, 118,
        {
            {-1, K::Static, StyleNone, "Start or Prefix code", 12, 10, 120, 8},
            {codes::Prefix, K::Edit, code, "", 12, 20, 220, 12, 0, codes::CodeRoom},
            {-1, K::Static, StyleNone, "End or Suffix code", 12, 38, 120, 8},
            {codes::Suffix, K::Edit, code, "", 12, 48, 220, 12, 0, codes::CodeRoom},
            {-1, K::Static, StyleNone, "The codes go to RastrexW exactly as typed.", 12, 66, 220, 8},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 92, 48, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 62, 92, 48, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 116, 92, 48, 18},
            {-1, K::Static, StyleNone, "Cancel - Clear both", 170, 97, 72, 8},
            {-1, K::Frame, StyleNone, "", 4, 4, 236, 78},
        },
        4, // help context
    };
    return t;
}

} // namespace varko
