#pragma once

#include "core/Commands.h"
#include "core/FixedText.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varko {

// The list of up to five recently used configurations shown at the bottom of the File menu.
// Entry 1 is the most recent; entries above RecentCount() are empty. Item i of the menu has
// the command 756 + i and the text "&i " followed by entry i.
class TRecentList {
public:
    static constexpr int MaxEntries = 5;
    static constexpr int FirstCommand = CM_RECENT_FIRST; // item 1; item 5 is CM_RECENT_LAST

    int RecentCount() const { return count_; }
    // Entry i, 1 to 5 ("" outside that range).
    const std::string& RecentConfigs(int i) const;

    // Puts `name` on top unless one of the five entries already equals it (exactly, case
    // counts), in which case nothing moves. A sixth entry pushes the oldest out.
    // Returns true when the list changed.
    bool Add(std::string_view name);
    // Removes entry i (1 to RecentCount()); the later entries move up one place.
    bool Remove(int i);
    // Replaces the whole list, as read back from where it is kept. Entries above `count`
    // are dropped; `count` is limited to 0..5.
    void Assign(int count, const std::array<std::string, MaxEntries>& entries);

    // The menu items in order: (command, text), one per entry in use. A separator goes
    // above them when there is at least one.
    std::vector<std::pair<int, std::string>> MenuItems() const;
    static std::string MenuText(int i, std::string_view entry);
    // The entry number (1 to 5) of a recent-item command, or 0 for any other command.
    static int IndexOfCommand(int command);

private:
    std::array<TFixedText<255>, MaxEntries> entries_;
    int count_ = 0;
};

} // namespace varko
