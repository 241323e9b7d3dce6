/*
 * Keeps the recent names packed at the front of the array, newest first, and numbers them for the
 * menu. The count and the entries change together, so slots past the count are empty. Callers
 * count entries from 1, the array from 0.
 */
#include "config/RecentList.h"

#include <algorithm>

namespace varko {

const std::string& TRecentList::RecentConfigs(int i) const
{
    static const std::string none;
    return (i >= 1 && i <= MaxEntries) ? entries_[i - 1].str() : none;
}

bool TRecentList::Add(std::string_view name)
{
    // Unused slots are compared too, so an empty name is refused while the list has room.
    for (const TFixedText<255>& entry : entries_)
        if (entry == name)
            return false;
    // Runs from the end so that each entry is copied before it is overwritten.
    for (int i = MaxEntries - 1; i > 0; --i)
        entries_[i] = entries_[i - 1].str();
    entries_[0] = name;
    count_ = std::min(count_ + 1, MaxEntries);
    return true;
}

bool TRecentList::Remove(int i)
{
    if (i < 1 || i > count_)
        return false;
    for (int j = i; j < count_; ++j)
        entries_[j - 1] = entries_[j].str();
    entries_[count_ - 1].clear();
    --count_;
    return true;
}

void TRecentList::Assign(int count, const std::array<std::string, MaxEntries>& entries)
{
    count_ = std::clamp(count, 0, MaxEntries);
    for (int i = 0; i < MaxEntries; ++i) {
        if (i < count_)
            entries_[i] = entries[i];
        else
            entries_[i].clear();
    }
}

std::vector<std::pair<int, std::string>> TRecentList::MenuItems() const
{
    std::vector<std::pair<int, std::string>> items;
    for (int i = 1; i <= count_; ++i)
        items.emplace_back(FirstCommand + i - 1, MenuText(i, entries_[i - 1]));
    return items;
}

std::string TRecentList::MenuText(int i, std::string_view entry)
{
    std::string text = "&";
    text += std::to_string(i);
    text += ' ';
    text += entry;
    return text;
}

int TRecentList::IndexOfCommand(int command)
{
    // With item 1 at 757, command 759 gives 3.
    const int i = command - FirstCommand + 1;
    return (i >= 1 && i <= MaxEntries) ? i : 0;
}

} // namespace varko
