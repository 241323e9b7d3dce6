#pragma once

#include "options/Switch.h"

#include <optional>
#include <string>
#include <string_view>

namespace varko {

// An accepted page entry: the page as it is kept (a whole number in plain decimal, or "all")
// and its switch, "/N" and the page; "all" passes no switch.
struct TPageChoice {
    std::string page;
    TSwitch pageSwitch;
};

// The page typed, or nothing when it is neither a whole number nor exactly "all".
std::optional<TPageChoice> PageChoice(std::string_view editText);

} // namespace varko
