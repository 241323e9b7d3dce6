#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int SvgaModeTemplateId = 769; // "SVGA Display Mode"
// The mode edit takes what the mode setting keeps, so nothing typed is dropped unseen.
inline constexpr int SvgaModeLimit = 9;

namespace svga {
enum : int {
    Mode = 769, // the SVGA mode text
};
}

const DialogTemplate& SvgaModeTemplate();

} // namespace varko
