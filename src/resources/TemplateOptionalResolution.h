#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int OptionalResolutionTemplateId = 764; // "Optional Output Resolution"

namespace optres {
enum : int {
    Enable = 106,  // "&Enable Optional Resolution"; enables the controls below
    I = 104,       // resolution i
    IArrows = 102, // its spin scroll bar
    J = 105,       // resolution j
    JArrows = 103, // its spin scroll bar
    Dpi = 128,     // "&dpi": i alone, in dots per inch
};
}

const DialogTemplate& OptionalResolutionTemplate();

} // namespace varko
