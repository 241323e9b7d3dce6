/*
 * Describes the "Miscellaneous Plotter Settings" dialog as a constant table of radio groups,
 * number edits with arrows, check boxes and closing buttons. The enum names the controls that code
 * has to reach, while labels and group boxes share -1 and so can't be told apart by id. The order
 * of the rows matters as well as their positions, because a radio group is made of consecutive
 * buttons.
 */
#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int MiscPlotterTemplateId = 705; // "Miscellaneous Plotter Settings"

namespace misc {
enum : int {
    // SetToD and SetToY exclude each other, as do SetToS and SetToE. Each pair is a group of its
    // own, since the first button of the pair carries StyleGroup in the table.
    SetToD = 103,          // "set to &D"
    SetToY = 104,          // "set to &Y"
    SetToS = 106,          // "set to &S"
    SetToE = 107,          // "set to &E"
    ReadAdi = 108,         // "&Read ADI"
    ColorToShade = 109,    // "&color to shade on b/w formats"
    // One choice out of three. HpglYes opens the group, so the other two rows must stay right
    // after it in the table.
    HpglYes = 111,         // "&Yes"
    HpglExceptPens = 112,  // "except &pens"
    HpglNo = 113,          // "&No"
    StartOnY = 114,        // "s&tart on for Y, HP-GL/2:"
    LargePolygon = 115,    // "&large polygon fill buffer"
    EnhancedFont = 116,    // "&use enhanced font"
    // The arrows have no fixed distance from their edit: DefaultChord is 118 with arrows 121, but
    // Dpi is 128 with arrows 129. Name both ids instead of computing one from the other.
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

inline const TDialogTemplate& MiscPlotterTemplate()
{
    using K = ControlKind;
    // Gives the four edits the same border and tab stop. Their arrows begin at the right edge of
    // the edit: 14 + 44 = 58 for the DPI, 174 + 44 = 218 for the chord values.
    const std::uint32_t number = StyleBorder | StyleTabStop;
    // Three radio groups, each begun by its first button. OK and Cancel keep the old
    // resource's captions ("Button" and none), which give them no mnemonic.
    static const TDialogTemplate t{
        MiscPlotterTemplateId, "Miscellaneous Plotter Settings", 20, 20, 300, 182,
        {
            {-1, K::GroupBox, StyleNone, "D/Y Switch Pos.", 6, 4, 110, 40},
            {misc::SetToD, K::RadioButton, StyleGroup | StyleTabStop, "set to &D", 14, 16, 90, 10},
            {misc::SetToY, K::RadioButton, StyleNone, "set to &Y", 14, 29, 90, 10},
            {-1, K::GroupBox, StyleNone, "S/E Switch Pos.", 6, 48, 110, 40},
            {misc::SetToS, K::RadioButton, StyleGroup | StyleTabStop, "set to &S", 14, 60, 90, 10},
            {misc::SetToE, K::RadioButton, StyleNone, "set to &E", 14, 73, 90, 10},
            {-1, K::GroupBox, StyleNone, "read HP-GL/2", 6, 92, 110, 52},
            {misc::HpglYes, K::RadioButton, StyleGroup | StyleTabStop, "&Yes", 14, 104, 90, 10},
            {misc::HpglExceptPens, K::RadioButton, StyleNone, "except &pens", 14, 117, 90, 10},
            {misc::HpglNo, K::RadioButton, StyleNone, "&No", 14, 130, 90, 10},
            {-1, K::GroupBox, StyleNone, "Internal DPI", 6, 146, 110, 32},
            {misc::Dpi, K::Edit, number, "", 14, 160, 44, 12},
            {misc::DpiArrows, K::ScrollBar, StyleNone, "", 58, 160, 9, 12},

            {-1, K::GroupBox, StyleNone, "Chord Parameters", 122, 4, 172, 86},
            {-1, K::Static, StyleNone, "default", 130, 18, 40, 8},
            {misc::DefaultChord, K::Edit, number, "", 174, 16, 44, 12},
            {misc::DefaultArrows, K::ScrollBar, StyleNone, "", 218, 16, 9, 12},
            {-1, K::Static, StyleNone, "minimum", 130, 34, 40, 8},
            {misc::MinChord, K::Edit, number, "", 174, 32, 44, 12},
            {misc::MinArrows, K::ScrollBar, StyleNone, "", 218, 32, 9, 12},
            {-1, K::Static, StyleNone, "maximum", 130, 50, 40, 8},
            {misc::MaxChord, K::Edit, number, "", 174, 48, 44, 12},
            {misc::MaxArrows, K::ScrollBar, StyleNone, "", 218, 48, 9, 12},
            {misc::EnhancedFont, K::CheckBox, StyleTabStop, "&use enhanced font", 130, 64, 156, 10},
            {misc::ColorToShade, K::CheckBox, StyleTabStop, "&color to shade on b/w formats", 130, 76, 156, 10},
            {-1, K::GroupBox, StyleNone, "Other Stuff", 122, 94, 172, 50},
            {misc::ReadAdi, K::CheckBox, StyleTabStop, "&Read ADI", 130, 106, 156, 10},
            {misc::StartOnY, K::CheckBox, StyleTabStop, "s&tart on for Y, HP-GL/2:", 130, 118, 156, 10},
            {misc::LargePolygon, K::CheckBox, StyleTabStop, "&large polygon fill buffer", 130, 130, 156, 10},

            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "Button", 124, 158, 52, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "", 183, 158, 52, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 242, 158, 52, 18},
        },
        11, // help context
    };
    // The same object is returned on each call, so callers may keep the reference.
    return t;
}

} // namespace varko
