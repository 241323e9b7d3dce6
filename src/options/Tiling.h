#pragma once

// The tiling switch: i tiles across, j tiles down and the overlap x between them.

#include "options/Switch.h"

#include <string_view>

namespace varko {

// "/B" + i + "," + j + "," + x as the texts stand. A single tile without overlap ("/B1,1,0"
// with an x of "0" to "0.0000") is the converter's own and is not passed.
TSwitch TileSwitch(std::string_view i, std::string_view j, std::string_view x);

} // namespace varko
