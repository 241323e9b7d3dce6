#pragma once

#include "options/NumericEntry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varko {

inline constexpr std::size_t PortDelayRoom = 3; // PortDelayPChar holds three characters
inline constexpr const char* PortDelayMessage = "Entry must be a number from 001 - 999";
// The arrows count from 001 to 999 and round, in three places; OK judges with AcceptedPortDelay.
inline const TSpinRule PortDelayArrows{.kind = EntryKind::Integer, .readLength = PortDelayRoom, .low = 1,
                                       .high = 999, .format = {.zeroPad = 3}};

// An accepted port delay: the whole text is a whole number from 1 to 999 that fits three
// characters. Digits stay as typed ("5" stays "5", "007" stays "007"); a sign or a hexadecimal
// form is written in plain decimal, so the destination switch carries digits only.
std::optional<std::string> AcceptedPortDelay(std::string_view editText);

} // namespace varko
