#pragma once

#include "options/Switch.h"

#include <string_view>

namespace varko {

// The copies switch for an accepted number of copies (plain decimal): one copy passes nothing,
// or "/QH" alone when the printer makes the copies; more give "/Q" or "/QH" and the number.
TSwitch CopiesSwitch(std::string_view copies, bool hardware);

} // namespace varko
