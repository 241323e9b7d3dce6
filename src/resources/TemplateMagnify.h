#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int MagnifyTemplateId = 702; // "Set Plot Magnification"

namespace magnify {
enum : int {
    Arrows = 101,
    Factor = 102, // the magnification
    Fit = 104,    // "&Fit, then magnify"
};
}

const DialogTemplate& MagnifyTemplate();

} // namespace varko
