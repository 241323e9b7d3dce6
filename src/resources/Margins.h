/*
 * Describes the "Set Windows / Margins" dialog as a constant table: number edits with scroll bars
 * beside them, two dimension pictures, check boxes, set buttons and the closing buttons. The ids
 * in the enum tie a table row to the code that works with that control, and one function hands out
 * the shared table. Only layout, styles and captions are held here, so the edits start with empty
 * text and no control gets a value.
 */
#pragma once

#include "platform/Template.h"
#include "resources/Pictures.h"

namespace varko {

inline constexpr int MarginsTemplateId = 704; // "Set Windows / Margins"

namespace margins {
// Ids must be distinct within this dialog, but other dialogs reuse the numbers, hence the
// namespace: 101 is Width here and VerticalArrows in multipliers. Being a plain enum over int,
// they can stand beside IDOK and -1 in the id column.
enum : int {
    Width = 101,
    Height = 102,
    LeftMargin = 103,
    TopMargin = 104,
    WidthArrows = 105,
    HeightArrows = 106,
    LeftArrows = 107,
    TopArrows = 108,
    SetName = 109,     // "Default" or "Selection #n"
    Set1 = 110,        // "Select Set #&1" .. "Select Set #&4"
    Set2 = 111,
    Set3 = 112,
    Set4 = 113,
    SetDefault = 114,  // "Select &Default"
    FormFeed = 115,    // "&Form feed"
    BoxWindow = 116,   // "&Box the window"
    Reverse = 119,     // "&Reverse image"
    WidthPicture = 6095,  // shows bitmap 7095
    HeightPicture = 6099, // shows bitmap 7099
};
}

inline const TDialogTemplate& MarginsTemplate()
{
    using K = ControlKind;
    // Shared by the four edits, which are all reached with Tab; the arrows beside them have no tab
    // stop.
    const std::uint32_t number = StyleBorder | StyleTabStop;
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Move an edit and its arrows together: Width starts at 66 and is 40 wide, so its
    // arrows start at 106.
    static const TDialogTemplate t{
        MarginsTemplateId, "Set Windows / Margins", 20, 20, 246, 160,
        {
            {margins::SetName, K::Static, StyleCentre, "", 8, 9, 144, 10},
            {-1, K::Static, StyleNone, "Width", 14, 31, 50, 8},
            {margins::Width, K::Edit, number, "", 66, 29, 40, 12},
            {margins::WidthArrows, K::ScrollBar, StyleNone, "", 106, 29, 9, 12},
            {-1, K::Static, StyleNone, "Height", 14, 49, 50, 8},
            {margins::Height, K::Edit, number, "", 66, 47, 40, 12},
            {margins::HeightArrows, K::ScrollBar, StyleNone, "", 106, 47, 9, 12},
            {-1, K::Static, StyleNone, "Left Margin", 14, 67, 50, 8},
            {margins::LeftMargin, K::Edit, number, "", 66, 65, 40, 12},
            {margins::LeftArrows, K::ScrollBar, StyleNone, "", 106, 65, 9, 12},
            {-1, K::Static, StyleNone, "Top Margin", 14, 85, 50, 8},
            {margins::TopMargin, K::Edit, number, "", 66, 83, 40, 12},
            {margins::TopArrows, K::ScrollBar, StyleNone, "", 106, 83, 9, 12},
            {margins::WidthPicture, K::Bitmap, StyleNone, "", 120, 28, 30, 14, HorizontalDimensionBitmapId},
            {margins::HeightPicture, K::Bitmap, StyleNone, "", 128, 44, 14, 36, VerticalDimensionBitmapId},
            {margins::FormFeed, K::CheckBox, StyleTabStop, "&Form feed", 14, 108, 120, 10},
            {margins::BoxWindow, K::CheckBox, StyleTabStop, "&Box the window", 14, 120, 120, 10},
            {margins::Reverse, K::CheckBox, StyleTabStop, "&Reverse image", 14, 132, 120, 10},

            {margins::Set1, K::PushButton, StyleTabStop, "Select Set #&1", 164, 8, 74, 14},
            {margins::Set2, K::PushButton, StyleTabStop, "Select Set #&2", 164, 26, 74, 14},
            {margins::Set3, K::PushButton, StyleTabStop, "Select Set #&3", 164, 44, 74, 14},
            {margins::Set4, K::PushButton, StyleTabStop, "Select Set #&4", 164, 62, 74, 14},
            {margins::SetDefault, K::PushButton, StyleTabStop, "Select &Default", 164, 80, 74, 14},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 164, 102, 74, 16},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 164, 120, 74, 16},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 164, 138, 74, 16},
            {-1, K::Frame, StyleNone, "", 4, 4, 152, 96},
            {-1, K::HorizontalLine, StyleNone, "", 4, 22, 152, 1},
            {-1, K::Frame, StyleNone, "", 4, 102, 152, 52},
        },
        8, // help context
    };
    return t;
}

} // namespace varko
