/*
 * Turns the page edit's text into the page to keep and its switch.
 */
#include "options/Page.h"

#include "options/NumericEntry.h"

namespace varko {

std::optional<TPageChoice> PageChoice(std::string_view editText)
{
    // Compared before any trimming, so " all" is refused although " 3" is taken.
    if (editText == "all")
        return TPageChoice{"all", {"", false}};
    const std::string entry = EntryText(editText);
    if (!ParseIntegerEntry(entry))
        return std::nullopt;
    std::string page = PlainEntry(entry, EntryKind::Integer);
    return TPageChoice{page, {"/N" + page, true}};
}

} // namespace varko
