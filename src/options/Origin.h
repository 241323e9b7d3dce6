#pragma once

// The origin dialog's position of the plot, x,y, and the position switch it gives.

#include "options/NumericEntry.h"
#include "options/Switch.h"

#include <string>
#include <string_view>

namespace varko {

// The origin dialog's x and y: any number of at most nine characters, in steps of 0.01 without
// bounds; an empty edit stands for 0.
inline constexpr std::size_t PositionLength = 9;
inline const TSpinRule PositionArrows{.step = 0.01, .format = {.decimals = 2}};

// A position as the origin dialog stores it: "0.0", "0.00", "0." and an empty text are "0".
inline std::string PositionText(std::string_view entry)
{
    if (entry.empty() || entry == "0.0" || entry == "0.00" || entry == "0.")
        return "0";
    return std::string(entry);
}

// The position switch from the dialog's "x,y": at the plot's origin "/AO" and x,y (just "/AO"
// for "0,0"); at the plot's centre "/A" and x,y, except that "0,0" switches the position off
// and leaves the text as it is.
inline TSwitch PositionSwitch(std::string_view xy, bool atOrigin)
{
    const bool zero = xy == "0,0";
    if (atOrigin)
        return {zero ? std::string("/AO") : "/AO" + std::string(xy), true};
    if (zero)
        return {std::string(xy), false};
    return {"/A" + std::string(xy), true};
}

} // namespace varko
