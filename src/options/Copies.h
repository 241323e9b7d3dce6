#pragma once

#include "core/Settings.h"
#include "options/NumericEntry.h"
#include "options/Switch.h"

#include <string_view>

namespace varko {

// The number of copies: nine characters read, a whole number from 1 up; the arrows stop at 1.
inline constexpr const char* CopiesMessage = "Entry must be an integer number > 0.";
inline const TSpinRule CopiesArrows{.kind = EntryKind::Integer, .readLength = 9, .low = 1,
                                    .atBound = TSpinRule::AtBound::Clamp, .check = TSpinRule::Check::Refuse};
inline const TEntryRule CopiesEntry{.kind = EntryKind::Integer, .readLength = 9, .low = 1,
                                        .room = decltype(TSettings::Copies)::MaxLength, .message = CopiesMessage};

// The copies switch for an accepted number of copies (plain decimal): one copy passes nothing,
// or "/QH" alone when the printer makes the copies; more give "/Q" or "/QH" and the number.
inline TSwitch CopiesSwitch(std::string_view copies, bool hardware)
{
    if (copies == "1")
        return hardware ? TSwitch{"/QH", true} : TSwitch{"", false};
    return TSwitch{std::string(hardware ? "/QH" : "/Q") + std::string(copies), true};
}

} // namespace varko
