/*
 * Turns commands, keys and mouse clicks in the main window's three lists into browser actions. The
 * directory and matching lists change nothing themselves: they send the owner window a message,
 * and the handlers TBrowser registers in Connect do the work. The selected list removes its own
 * entries and shows its own popup menu, then has TBrowser refresh the caption through PM_SELCOUNT.
 */
#include "browser/BrowserLists.h"

#include "browser/SelectedFiles.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace varko {

TDirectoryList::TDirectoryList(TWindowBase* owner, int id, QWidget* parent)
    : TListBox(owner, id, /*sorted=*/true, parent)
{
}

// Command 1 ends in OpenDirectory(true), which also moves the highlight to entry 0; a double-click
// takes the LBN_DBLCLK route and skips that step.
bool TDirectoryList::EvCommand(int command)
{
    if (command != 1)
        return false;
    Owner()->SendMessage(PM_OPENDIRECTORY);
    return true;
}

TMatchingList::TMatchingList(TWindowBase* owner, int id, QWidget* parent)
    : TListBox(owner, id, /*sorted=*/true, parent)
{
}

// Through AddMatching(true) the highlight moves on after adding, say from entry 2 to 3, so
// repeating the command adds successive files.
bool TMatchingList::EvCommand(int command)
{
    if (command != 1)
        return false;
    Owner()->SendMessage(PM_ADDMATCHING);
    return true;
}

TSelectedList::TSelectedList(TWindowBase* owner, int id, TSettings& settings, QWidget* parent)
    : TListBox(owner, id, /*sorted=*/false, parent), settings_(settings)
{
}

bool TSelectedList::EvCommand(int command)
{
    if (command != 1)
        return false;
    Popup();
    return true;
}

void TSelectedList::DeSelect()
{
    if (GetCount() > 0) {
        // With DeselectB off, the short-circuit skips the question and counts as agreement.
        const bool agreed = !settings_.DeselectB ||
                            MessageBox(Owner()->Widget(), "De-Select this file?", "De-select!",
                                       MB_YESNO | MB_ICONQUESTION) == IDYES;
        if (agreed) {
            DeleteString(GetSelIndex());
            if (GetCount() == 0)
                SetHorizontalExtent(50);
        }
    }
    // Sent even after a refusal or on an empty list; the handler recounts the entries, so an extra
    // message is harmless.
    Owner()->SendMessage(PM_SELCOUNT);
}

void TSelectedList::Popup()
{
    ShowBothScrollBars();
    if (GetCount() == 0) {
        MessageBox(Owner()->Widget(),
                   "ah...I have nothing to do\n\r\nYou need to select some files from the Matching Files list.",
                   "No Files Selected", MB_ICONQUESTION);
        return;
    }
    const std::vector<TPopupItem> items = SelectedPopupItems(GetCount());
    // A fixed place relative to the list, whatever the mouse position.
    const QRect frame(mapToGlobal(QPoint(0, 0)), size());
    // QRect::right() is left + width - 1, hence the + 1: a list at x 300, 200 wide, gives 499 + 1
    // - 80 = 420.
    const QPoint at(frame.right() + 1 - 80, frame.bottom() + 1 - 150);
    // A result of 0 routes no command.
    if (const int command = TrackPopupMenu(this, items, at))
        Owner()->RouteCommand(command);
}

void TSelectedList::keyPressEvent(QKeyEvent* event)
{
    // The decision rests on the key, the highlighted index and the count; the base class never
    // sees the key.
    const TSelectedKeyAction action = SelectedListKey(event->key(), GetSelIndex(), GetCount());
    if (action.kind == TSelectedKeyAction::Kind::DeSelect)
        DeSelect();
    else if (action.kind == TSelectedKeyAction::Kind::Select)
        SetSelIndex(action.index);
    event->accept(); // every other key does nothing
}

void TSelectedList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the double-click has already selected the entry under the mouse.
    event->accept();
    if (event->button() == Qt::LeftButton)
        DeSelect();
}

void TSelectedList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept(); // the right button does not change the selection
        Popup();
        return;
    }
    TListBox::mousePressEvent(event);
}

} // namespace varko
