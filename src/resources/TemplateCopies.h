#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int CopiesTemplateId = 703; // "Number of Copies "

namespace copies {
enum : int {
    Number = 101,   // the number of copies
    Arrows = 102,   // its spin scroll bar
    Hardware = 103, // "H&ardware Copies"
};
}

const DialogTemplate& CopiesTemplate();

} // namespace varko
