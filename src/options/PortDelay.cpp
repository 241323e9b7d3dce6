/*
 * Checks a typed port delay and gives the text to keep, or nothing when it is refused.
 */
#include "options/PortDelay.h"

#include "options/NumericEntry.h"

#include <algorithm>

namespace varko {

std::optional<std::string> AcceptedPortDelay(std::string_view editText)
{
    const std::string entry = EntryText(editText);
    if (!EntryWithin(entry, EntryKind::Integer, 1, 999))
        return std::nullopt;
    const bool digits = std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::string delay = digits ? entry : PlainEntry(entry, EntryKind::Integer);
    // Measured after any rewriting; leading zeros count, so four digits do not fit.
    if (delay.size() > PortDelayRoom)
        return std::nullopt;
    return delay;
}

} // namespace varko
