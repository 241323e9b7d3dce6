/*
 * Describes the "Pen Configuration" dialog as a constant table. The upper frame holds a picture
 * and the pen number; the lower one holds that pen's width, shade and colour, each with arrows and
 * a default button, and the choice between translucent and opaque. The edits only display values,
 * so the scroll bars are the controls that step them.
 */
#pragma once

#include "platform/Template.h"
#include "resources/Pictures.h"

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
    // Translucent and Opaque form one radio group. It is opened by StyleGroup on Translucent and
    // closed by StyleGroup on the OK button, so OK must keep that style although it is no radio
    // button.
    Translucent = 108,   // "&translucent"
    Opaque = 110,        // "o&paque"
    DefaultWidth = 102,  // "Default &Width"
    DefaultShade = 111,  // "Default &Shade"
    DefaultColor = 109,  // "Default &Color"
    Picture = 6005,      // shows bitmap 7005
};
}

inline const TDialogTemplate& PensTemplate()
{
    using K = ControlKind;
    // Read-only and without a tab stop, because nothing is typed into these edits. The tab stop
    // sits on the arrows instead, so the keyboard can still reach each value.
    const std::uint32_t shown = StyleReadOnly | StyleCentre | StyleBorder;
    // Made on the first call and shared afterwards. The picture's control is 30 by 30, a square,
    // which a picture drawn on the square canvas fills without empty bands.
    static const TDialogTemplate t{
        PensTemplateId, "Pen Configuration", 20, 20, 214, 156,
        {
            {pens::Picture, K::Bitmap, StyleNone, "", 10, 8, 30, 30, PensBitmapId},
            {-1, K::Static, StyleNone, "Number", 52, 17, 34, 8},
            {pens::Number, K::Edit, shown, "", 90, 15, 40, 12},
            {pens::NumberArrows, K::ScrollBar, StyleTabStop, "", 130, 15, 9, 12},

            {-1, K::Static, StyleNone, "Width", 14, 55, 30, 8},
            {pens::Width, K::Edit, shown, "", 48, 53, 56, 12},
            {pens::WidthArrows, K::ScrollBar, StyleTabStop, "", 104, 53, 9, 12},
            {pens::DefaultWidth, K::PushButton, StyleTabStop, "Default &Width", 126, 52, 76, 14},
            {-1, K::Static, StyleNone, "Shade", 14, 73, 30, 8},
            {pens::Shade, K::Edit, shown, "", 48, 71, 56, 12},
            {pens::ShadeArrows, K::ScrollBar, StyleTabStop, "", 104, 71, 9, 12},
            {pens::DefaultShade, K::PushButton, StyleTabStop, "Default &Shade", 126, 70, 76, 14},
            {-1, K::Static, StyleNone, "Color", 14, 91, 30, 8},
            {pens::Color, K::Edit, shown, "", 48, 89, 56, 12},
            {pens::ColorArrows, K::ScrollBar, StyleTabStop, "", 104, 89, 9, 12},
            {pens::DefaultColor, K::PushButton, StyleTabStop, "Default &Color", 126, 88, 76, 14},
            {pens::Translucent, K::RadioButton, StyleGroup | StyleTabStop, "&translucent", 48, 110, 64, 10},
            {pens::Opaque, K::RadioButton, StyleNone, "o&paque", 126, 110, 64, 10},

            {IDOK, K::PushButton, StyleGroup | StyleDefault | StyleTabStop, "&O", 10, 132, 60, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 77, 132, 60, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 144, 132, 60, 18},
            {-1, K::Frame, StyleNone, "", 4, 4, 206, 38},
            {-1, K::Frame, StyleNone, "", 4, 46, 206, 78},
        },
        7, // help context
    };
    return t;
}

} // namespace varko
