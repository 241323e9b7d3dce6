#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int TilingTemplateId = 107; // "Tiling"

namespace tiling {
enum : int {
    I = 101, // tiles across, "Horizontal  [ i ]"
    J = 102, // tiles down, "Vertical [ j ]"
    X = 103, // their overlap, "Overlap  [ x ]"
    IArrows = 104,
    JArrows = 105,
    XArrows = 106,
};
}

const DialogTemplate& TilingTemplate();

} // namespace varko
