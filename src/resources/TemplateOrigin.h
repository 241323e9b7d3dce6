/*
 * Ties the origin dialog's template number to the ids that its controls are addressed by.
 */
#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int OriginTemplateId = 100; // "Print / Plot Origin"

namespace origin {
enum : int {
    X = 109,
    Y = 110,
    XArrows = 111,
    YArrows = 112,
};
}

const DialogTemplate& OriginTemplate();

} // namespace varko
