#pragma once

// Where the plot lands and how it is turned and fitted: the origin and rotation items, the
// scaling items, and the position switch that the origin dialog's x,y gives.

#include "options/NumericEntry.h"
#include "options/Switch.h"

#include <string>
#include <string_view>
#include <vector>

namespace varko {

// A menu item of a group and the switch it sets; an empty text switches the option off.
struct TItemSwitch {
    int command;
    const char* text;
};

// "&Origin / Rotate": 265 "&Default" passes nothing, 266 to 271 "/O1" to "/O4", "/O1L", "/O2L".
const std::vector<TItemSwitch>& OriginItems();
// "&Scaling Points": 280 "&Default" passes nothing, 281 to 284 "/IW", "/IWN", "/IR", "/IRN".
const std::vector<TItemSwitch>& ScalingItems();

// The origin dialog's x and y: any number of at most nine characters, in steps of 0.01 without
// bounds; an empty edit stands for 0.
inline constexpr std::size_t PositionLength = 9;
inline const TSpinRule PositionArrows{.step = 0.01, .format = {.decimals = 2}};

// A position as the origin dialog stores it: "0.0", "0.00", "0." and an empty text are "0".
std::string PositionText(std::string_view entry);

// The position switch from the dialog's "x,y": at the plot's origin "/AO" and x,y (just "/AO"
// for "0,0"); at the plot's centre "/A" and x,y, except that "0,0" switches the position off
// and leaves the text as it is.
TSwitch PositionSwitch(std::string_view xy, bool atOrigin);

} // namespace varko
