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

const DialogTemplate& ControlCodesTemplate();

} // namespace varko
