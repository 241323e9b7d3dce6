#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int PensTemplateId = 101; // "Pen Configuration"

namespace pens {
enum : int {
    Number = 116,        // the current pen's number
    NumberArrows = 105,
    Width = 112,         // its width
    WidthArrows = 113,
    Shade = 114,         // its shade
    ShadeArrows = 115,
    Color = 103,         // its colour
    ColorArrows = 106,
    Translucent = 108,   // "&translucent"
    Opaque = 110,        // "o&paque"
    DefaultWidth = 102,  // "Default &Width"
    DefaultShade = 111,  // "Default &Shade"
    DefaultColor = 109,  // "Default &Color"
    Picture = 6005,      // shows bitmap 7005
};
}

const DialogTemplate& PensTemplate();

} // namespace varko
