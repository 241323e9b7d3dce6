/*
 * Works out the captions, key actions and popup items of the file lists from plain counts and
 * indexes; it changes no widget, so the caller has to carry out what is returned.
 */
#include "browser/SelectedFiles.h"

#include "core/Commands.h"

#include <QtCore/qnamespace.h>

namespace varko {

namespace {

std::string CountCaption(int count, const char* singular)
{
    const std::string number = count <= 0 ? "0" : std::to_string(count);
    return number + " " + singular + (count == 1 ? "" : "s");
}

} // namespace

std::string MatchingCaption(int count)
{
    return CountCaption(count, "Matching File");
}

std::string SelectedCaption(int count)
{
    return CountCaption(count, "Selected File");
}

TSelectedKeyAction SelectedListKey(int key, int selection, int count)
{
    using Kind = TSelectedKeyAction::Kind;
    // Answered before the test for an empty list, so Delete gives DeSelect even without entries.
    if (key == Qt::Key_Delete)
        return {Kind::DeSelect, -1};
    if (count <= 0)
        return {};
    if (selection < -1 || selection >= count)
        selection = -1; // not an entry: as if nothing were selected
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        // With three entries, -1 (nothing selected) leads to 0 and 2 wraps to 0.
        return {Kind::Select, selection == count - 1 ? 0 : selection + 1};
    case Qt::Key_Up:
    case Qt::Key_Left:
        // Unlike Down, Up needs a selection to start from.
        if (selection < 0)
            return {};
        return {Kind::Select, selection == 0 ? count - 1 : selection - 1};
    case Qt::Key_Home:
        return {Kind::Select, 0};
    case Qt::Key_End:
        return {Kind::Select, count - 1};
    default:
        return {};
    }
}

std::vector<TPopupItem> SelectedPopupItems(int count)
{
    if (count <= 0)
        return {};
    // Singular only for exactly one; zero has already returned.
    const std::string word = count == 1 ? "File" : "Files";
    return {{CM_PRINT, "&Print " + word}, {CM_DISPLAY, "&Display " + word}, {CM_EDIT, "&Edit " + word}};
}

} // namespace varko
