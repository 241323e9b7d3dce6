#pragma once

// The optional output resolution i (and j): whole numbers within the chosen device's bounds.

#include "core/Settings.h"
#include "options/NumericEntry.h"

#include <string>
#include <utility>

namespace varko {

// "i must be an integer from 75 to 1200", for "i" or "j" and the device's bounds.
inline std::string ResolutionMessage(const char* value, int low, int high)
{
    return std::string(value) + " must be an integer from " + std::to_string(low) + " to " + std::to_string(high);
}

// The arrows read nine characters; a text outside the bounds is warned about and stepped all
// the same. OK reads five.
inline TSpinRule ResolutionArrows(int low, int high)
{
    return {.kind = EntryKind::Integer, .readLength = 9, .low = double(low), .high = double(high),
            .check = TSpinRule::Check::WarnAndStep};
}
inline TEntryRule ResolutionEntry(int low, int high, std::string message)
{
    return {.kind = EntryKind::Integer, .readLength = 5, .low = double(low), .high = double(high),
            .room = decltype(TSettings::OptResI)::MaxLength, .message = std::move(message)};
}

} // namespace varko
