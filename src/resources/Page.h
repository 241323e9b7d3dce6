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

inline const TDialogTemplate& PageTemplate()
{
    using K = ControlKind;
    static const TDialogTemplate t{
        PageTemplateId, "Select Page Number", 20, 20, 156, 66,
        {
            {-1, K::Static, StyleNone, "Select Plot Page", 12, 16, 64, 8},
            {page::Entry, K::Edit, StyleBorder | StyleLowerCase | StyleTabStop, "", 84, 14, 28, 12, 0,
             PageEntryLimit},
            {page::Arrows, K::ScrollBar, StyleNone, "", 112, 14, 9, 12},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 42, 44, 18},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 56, 42, 44, 18},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 104, 42, 44, 18},
            {-1, K::Frame, StyleNone, "", 4, 6, 148, 28},
        },
        2, // help context
    };
    return t;
}

} // namespace varko
