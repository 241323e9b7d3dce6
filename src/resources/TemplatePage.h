#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int PageTemplateId = 105; // "Select Page Number"
// The page edit holds "all" or a page of up to four digits, all that the page setting keeps.
inline constexpr int PageEntryLimit = 4;

namespace page {
enum : int {
    Entry = 102,  // the page number or "all"
    Arrows = 101, // its spin scroll bar
};
}

const DialogTemplate& PageTemplate();

} // namespace varko
