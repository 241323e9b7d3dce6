#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int MiscPlotterTemplateId = 705; // "Miscellaneous Plotter Settings"

namespace misc {
enum : int {
    SetToD = 103,          // "set to &D"
    SetToY = 104,          // "set to &Y"
    SetToS = 106,          // "set to &S"
    SetToE = 107,          // "set to &E"
    ReadAdi = 108,         // "&Read ADI"
    ColorToShade = 109,    // "&color to shade on b/w formats"
    HpglYes = 111,         // "&Yes"
    HpglExceptPens = 112,  // "except &pens"
    HpglNo = 113,          // "&No"
    StartOnY = 114,        // "s&tart on for Y, HP-GL/2:"
    LargePolygon = 115,    // "&large polygon fill buffer"
    EnhancedFont = 116,    // "&use enhanced font"
    DefaultChord = 118,
    MinChord = 119,
    MaxChord = 120,
    DefaultArrows = 121,
    MinArrows = 122,
    MaxArrows = 123,
    Dpi = 128,             // "Internal DPI"
    DpiArrows = 129,
};
}

const DialogTemplate& MiscPlotterTemplate();

} // namespace varko
