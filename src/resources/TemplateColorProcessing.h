#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int ColorProcessingTemplateId = 762; // "Color Processing"

namespace colorproc {
enum : int {
    Enable = 101,    // "Enable Color Processing "
    FourPlane = 102, // "4 Plane Color Processing", only while colour processing is on
};
}

const DialogTemplate& ColorProcessingTemplate();

} // namespace varko
