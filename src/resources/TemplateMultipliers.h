#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int MultipliersTemplateId = 700; // "Plot Multipliers"

namespace multipliers {
enum : int {
    Horizontal = 102,       // the horizontal multiplier
    HorizontalArrows = 105, // its spin scroll bar
    Vertical = 103,         // the vertical multiplier
    VerticalArrows = 101,   // its spin scroll bar
};
}

const DialogTemplate& MultipliersTemplate();

} // namespace varko
