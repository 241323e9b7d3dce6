/*
 * Joins the tiling texts into one switch and decides whether it is passed.
 */
#include "options/Tiling.h"

#include <string>

namespace varko {

TSwitch TileSwitch(std::string_view i, std::string_view j, std::string_view x)
{
    std::string text = "/B";
    text += i;
    text += ',';
    text += j;
    text += ',';
    text += x;
    // Compared as text: "/B1,1,.0" is not listed and is passed.
    for (const char* single : {"/B1,1,0.0000", "/B1,1,0.000", "/B1,1,0.00", "/B1,1,0.0", "/B1,1,0"})
        if (text == single)
            return {text, false};
    return {text, true};
}

} // namespace varko
