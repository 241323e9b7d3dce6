#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int AboutTemplateId = 751; // "About Varko"

namespace about {
enum : int {
    Version = 201, // shows VersionText
};
}

const DialogTemplate& AboutTemplate();

} // namespace varko
