#pragma once

// What the matching and selected lists show and do, apart from their widgets: the two
// captions, the keyboard of the selected list and the items of its popup menu.

#include "platform/Menu.h"

#include <string>
#include <vector>

namespace varko {

// "12 Matching Files", "1 Matching File", "0 Matching Files".
std::string MatchingCaption(int count);
// "12 Selected Files", "1 Selected File", "0 Selected Files".
std::string SelectedCaption(int count);

// The selected list answers only Delete, the arrows, Home and End; every other key
// (Page Up and Page Down among them) does nothing.
struct TSelectedKeyAction {
    enum class Kind { Nothing, Select, DeSelect };
    Kind kind = Kind::Nothing;
    int index = -1; // the entry to select, for Select
};

// `key` is a Qt::Key value; `selection` the selected index (-1 for none); `count` the
// number of entries. The arrows wrap around.
TSelectedKeyAction SelectedListKey(int key, int selection, int count);

// Print, Display and Edit (commands 114, 112, 113) over `count` entries; empty when the
// list is empty, which is told to the user instead of showing a menu.
std::vector<TPopupItem> SelectedPopupItems(int count);

} // namespace varko
