#pragma once

// The tiling switch: i tiles across, j tiles down and the overlap x between them.

#include "options/NumericEntry.h"
#include "options/Switch.h"

#include <string_view>

namespace varko {

// Tiles across and down: 1 to 5, read in three characters; their overlap: 0 to 1 in steps of
// 0.0001, read in seven. An emptied edit stands for one tile or no overlap. The arrows run round.
inline const TSpinRule TileCountArrows{.low = 1, .high = 5};
inline const TSpinRule TileOverlapArrows{.low = 0, .high = 1, .step = 0.0001, .format = {.decimals = 4}};
inline const TEntryRule TilesAcrossEntry{.readLength = 3, .low = 1, .high = 5, .message = "[i] entry must be a number from 1 - 5"};
inline const TEntryRule TilesDownEntry{.readLength = 3, .low = 1, .high = 5, .message = "[j] entry must be a number from 1 - 5"};
inline const TEntryRule TileOverlapEntry{.readLength = 7, .low = 0, .high = 1, .message = "[x] entry must be between 0 and 1"};

// "/B" + i + "," + j + "," + x as the texts stand. A single tile without overlap ("/B1,1,0"
// with an x of "0" to "0.0000") is the converter's own and is not passed.
TSwitch TileSwitch(std::string_view i, std::string_view j, std::string_view x);

} // namespace varko
