#pragma once

// How the plot is turned and fitted: the items of the origin and rotation menu and of the
// scaling menu, and the switch each sets.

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

} // namespace varko
