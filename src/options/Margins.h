#pragma once

// The window and margins switch of one margin set.

#include "core/Settings.h"
#include "options/Switch.h"

#include <string>

namespace varko {

// The set the dialog shows and OK uses: MarginIndex, or the default set 0 when it lies
// outside 0..4.
int ShownMarginSet(int marginIndex);

// What the dialog's caption line says of a set: "Default", or "Selection #" and its number.
std::string MarginSetName(int set);

// "/L", then "B" for a boxed window, "N" without form feed and "R" for a reversed image,
// then, for a numbered set, its width, height, left and top margin as stored, separated by
// commas. The default set with form feed alone passes nothing.
TSwitch MarginsSwitch(int set, const TMarginRecord& record);

} // namespace varko
