#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int MarginsTemplateId = 704; // "Set Windows / Margins"

namespace margins {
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

const DialogTemplate& MarginsTemplate();

} // namespace varko
