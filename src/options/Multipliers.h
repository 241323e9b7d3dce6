#pragma once

// The horizontal and vertical multipliers: numbers from 0.50 to 2.00, judged whole.

#include "core/Settings.h"
#include "options/NumericEntry.h"

namespace varko {

inline constexpr const char* MultiplierArrowMessage = "Entry must be a number from 0.50 - 2.00";
inline constexpr const char* MultiplierMessage = "Both entries must be a number from 0.50 - 2.00";

// The arrows run round: upwards 0.50 ... 1.95 and back to 0.50, downwards 2.00 ... 0.54 and
// back to 2.00.
inline const TSpinRule MultiplierArrows{.readLength = 5, .low = 0.54, .high = 1.95, .step = 0.01,
                                        .aboveHighGives = 0.5, .belowLowGives = 2.0,
                                        .check = TSpinRule::Check::Refuse, .checkLow = 0.5, .checkHigh = 2.0,
                                        .format = {.decimals = 2}};
// The whole text is judged; one that the setting's six characters cannot hold is refused
// rather than cut into another number.
inline const TEntryRule MultiplierEntry{.low = 0.5, .high = 2.0, .room = decltype(TSettings::HorizMult)::MaxLength,
                                            .message = MultiplierMessage};

} // namespace varko
