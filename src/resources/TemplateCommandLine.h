#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int CommandLineTemplateId = 767; // "RastrexW Command Line"

namespace commandline {
enum : int {
    Line = 103,     // the command line, read-only
    DontShow = 104, // "&don't show me this anymore"
};
}

const DialogTemplate& CommandLineTemplate();

} // namespace varko
