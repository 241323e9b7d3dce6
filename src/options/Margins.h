#pragma once

// The window and margins switch of one margin set.

#include "core/Settings.h"
#include "options/NumericEntry.h"
#include "options/Switch.h"

#include <string>

namespace varko {

// A set's width, height, left and top margin: seven characters read, numbers from -32 to 999
// in steps of 0.1, the arrows running round. What a set keeps of an entry, and what the switch
// takes of it: four of these with their commas and letters fill the switch's 29 characters.
inline constexpr const char* MarginArrowMessage = "Entry must be a number from -32 to 999";
inline const TSpinRule MarginArrows{.readLength = 7, .low = -32, .high = 999, .step = 0.1,
                                    .check = TSpinRule::Check::Refuse, .format = {.decimals = 1}};
inline TEntryRule MarginEntry(const char* message)
{
    return {.readLength = 7, .low = -32, .high = 999, .room = 5, .message = message};
}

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
