#pragma once

#include "options/NumericEntry.h"
#include "options/Switch.h"

#include <optional>
#include <string>
#include <string_view>

namespace varko {

// "all" stands below page 1; the arrows read the four characters the page edit holds, so at
// 9999 the upper arrow stops. Any other text is refused; OK judges it with PageChoice.
inline constexpr const char* PageMessage = "Entry must be a number or the word \"all\"";
inline constexpr std::size_t PageLength = 4;
inline const TSpinRule PageArrows{.kind = EntryKind::Integer, .readLength = PageLength, .low = 1,
                                  .atBound = TSpinRule::AtBound::Clamp, .check = TSpinRule::Check::Refuse,
                                  .checkLow = -TSpinRule::Unbounded, .checkHigh = TSpinRule::Unbounded,
                                  .word = "all"};

// An accepted page entry: the page as it is kept (a whole number in plain decimal, or "all")
// and its switch, "/N" and the page; "all" passes no switch.
struct TPageChoice {
    std::string page;
    TSwitch pageSwitch;
};

// The page typed, or nothing when it is neither a whole number nor exactly "all".
std::optional<TPageChoice> PageChoice(std::string_view editText);

} // namespace varko
