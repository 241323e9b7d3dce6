#pragma once

// The printer control codes: the prefix ("/J") and suffix ("/K") codes, sent as typed.

#include "options/Switch.h"

#include <string_view>

namespace varko {

// `letter` ("/J" or "/K") and the codes exactly as typed. An empty code switches its switch
// off and leaves the switch text as it was (`previous`).
TSwitch CodesSwitch(std::string_view letter, std::string_view codes, std::string_view previous);

} // namespace varko
