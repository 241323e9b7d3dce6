/*
 * Builds a window's menu bar from a template, lets the program change its items by command number
 * or by position, and runs free-standing popup menus. Two maps carry the state: actions_ finds an
 * action by its command, and states_ holds that action's checked, grayed and disabled bits.
 * MakeItem fills both and Forget clears both, so an action has to go through Forget before it is
 * deleted. A chosen item sends its command to the owner's RouteCommand.
 */
#include "platform/Menu.h"

#include "platform/Window.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace varko {

namespace {

PopupMenuHook& PopupHook()
{
    static PopupMenuHook hook;
    return hook;
}

} // namespace

TMenu::TMenu(QMainWindow* window, const TMenuSpec& spec, TWindowBase* owner)
    : QObject(window), owner_(owner), bar_(window->menuBar())
{
    bool helpPlaced = false;
    for (const TMenuSpec& top : spec.items) {
        // The help popup sits at the right end of the menu bar: a menu bar puts the items after
        // a separator there (with the layer's style), and they stay in its keyboard navigation.
        if ((top.flags & MF_HELP) && !helpPlaced) {
            bar_->addSeparator();
            helpPlaced = true;
        }
        QMenu* popup = bar_->addMenu(QString::fromUtf8(top.text));
        // The separator before the help popup is not stored here, so it does not shift the
        // positions GetSubMenu takes.
        popups_.push_back(popup);
        Build(popup, top.items);
    }
}

void TMenu::Build(QMenu* popup, const std::vector<TMenuSpec>& items)
{
    for (const TMenuSpec& item : items) {
        if (item.flags & MF_POPUP) {
            QMenu* sub = popup->addMenu(QString::fromUtf8(item.text));
            // Nested popups do not enter popups_; their items are still reached by command number.
            Build(sub, item.items);
        } else {
            MakeItem(popup, nullptr, item.flags, item.command, QString::fromUtf8(item.text ? item.text : ""));
        }
    }
}

// An item shows a check mark when it is checked and nothing otherwise, as the old menus did: a
// checkable item that is not checked would show an empty box.
void TMenu::ShowCheck(QAction* action, bool checked)
{
    action->setCheckable(checked);
    action->setChecked(checked);
}

QAction* TMenu::MakeItem(QMenu* popup, QAction* before, std::uint32_t flags, int command, const QString& text)
{
    QAction* action = nullptr;
    if (flags & MF_SEPARATOR) {
        action = new QAction(popup);
        action->setSeparator(true);
    } else {
        // The text after "\t" is shown as the accelerator text; the keys themselves are the
        // accelerator table's, so the action gets no shortcut of its own.
        action = new QAction(text, popup);
        ShowCheck(action, flags & MF_CHECKED);
        action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
        action->setData(command);
        // Separators get no entry in either map. When two items share a command number, the later
        // one takes over the lookup.
        states_[action] = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        actions_[command] = action;
        connect(action, &QAction::triggered, this, [this, action] {
            // Qt toggles a checkable item when chosen; the check marks are the program's.
            ShowCheck(action, states_[action] & MF_CHECKED);
            // The number is read when the item is chosen, so one changed by ModifyMenu is the one
            // sent.
            owner_->RouteCommand(action->data().toInt());
        });
    }
    // Qt appends when `before` is null, which keeps the template's order in Build.
    popup->insertAction(before, action);
    return action;
}

QAction* TMenu::Action(int command) const
{
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

std::uint32_t TMenu::CheckMenuItem(int command, std::uint32_t check)
{
    QAction* action = Action(command);
    if (!action)
        return MenuStateNotFound;
    std::uint32_t& state = states_[action];
    const std::uint32_t previous = state & MF_CHECKED;
    // Only the check bit changes: a grayed item given MF_CHECKED ends as MF_GRAYED | MF_CHECKED,
    // and the call returns 0 because it was unchecked before.
    state = (state & ~MF_CHECKED) | (check & MF_CHECKED);
    ShowCheck(action, state & MF_CHECKED);
    return previous;
}

std::uint32_t TMenu::EnableMenuItem(int command, std::uint32_t enable)
{
    QAction* action = Action(command);
    if (!action)
        return MenuStateNotFound;
    std::uint32_t& state = states_[action];
    const std::uint32_t previous = state & (MF_GRAYED | MF_DISABLED);
    // Qt has a single enabled flag for both bits, so states_ remembers which of them was set.
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
    return previous;
}

std::uint32_t TMenu::GetMenuState(int command) const
{
    QAction* action = Action(command);
    if (!action)
        return MenuStateNotFound;
    // at() finds an entry for whatever Action returns, because MakeItem writes both maps together.
    return states_.at(action);
}

bool TMenu::ModifyMenu(int command, int newCommand, const std::string& text)
{
    QAction* action = Action(command);
    if (!action)
        return false;
    // Erasing first matters when newCommand equals command: the other order would drop the new
    // entry. The state is keyed by the action, so the check mark and graying survive.
    actions_.erase(command);
    actions_[newCommand] = action;
    action->setData(newCommand);
    action->setText(QString::fromStdString(text));
    return true;
}

std::string TMenu::GetMenuString(int command) const
{
    QAction* action = Action(command);
    return action ? action->text().toStdString() : std::string();
}

void TMenu::Forget(QAction* action)
{
    if (!action->isSeparator() && !action->menu()) {
        const int command = action->data().toInt();
        // Another item may have taken over the number, and its entry must stay.
        if (Action(command) == action)
            actions_.erase(command);
    }
    states_.erase(action);
}

bool TMenu::DeleteMenu(int command)
{
    QAction* action = Action(command);
    if (!action)
        return false;
    // Forget reads the action's data, so it has to run before the delete.
    Forget(action);
    if (auto* popup = qobject_cast<QMenu*>(action->parent()))
        popup->removeAction(action);
    delete action;
    return true;
}

QMenu* TMenu::GetSubMenu(int position) const
{
    if (position < 0 || position >= static_cast<int>(popups_.size()))
        return nullptr;
    return popups_[position];
}

int TMenu::GetMenuItemCount(QMenu* popup) const
{
    return popup ? static_cast<int>(popup->actions().size()) : -1;
}

int TMenu::GetMenuItemId(QMenu* popup, int position) const
{
    if (!popup || position < 0 || position >= popup->actions().size())
        return -1;
    QAction* action = popup->actions().at(position);
    if (action->isSeparator() || action->menu())
        return 0;
    return action->data().toInt();
}

void TMenu::InsertMenu(QMenu* popup, int position, std::uint32_t flags, int command, const std::string& text)
{
    if (!popup)
        return;
    const QList<QAction*> items = popup->actions();
    // With three items, position 1 inserts before the second, while 3 or -1 appends.
    QAction* before = (position >= 0 && position < items.size()) ? items.at(position) : nullptr;
    MakeItem(popup, before, flags, command, QString::fromStdString(text));
}

bool TMenu::DeleteMenuByPosition(QMenu* popup, int position)
{
    if (!popup || position < 0 || position >= popup->actions().size())
        return false;
    QAction* action = popup->actions().at(position);
    Forget(action);
    popup->removeAction(action);
    // Items made by MakeItem are children of the popup. The action of a nested popup belongs to
    // that popup's own QMenu, so it is only taken out of the list.
    if (action->parent() == popup)
        delete action;
    return true;
}

// ---- popup menus

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook)
{
    PopupMenuHook previous = std::move(PopupHook());
    PopupHook() = std::move(hook);
    return previous;
}

int TrackPopupMenu(QWidget* owner, const std::vector<TPopupItem>& items, const QPoint& screenPosition)
{
    if (PopupHook())
        return PopupHook()(items, screenPosition);
    QMenu popup(owner);
    for (const TPopupItem& item : items)
        popup.addAction(QString::fromStdString(item.text))->setData(item.command);
    QAction* chosen = popup.exec(screenPosition);
    // exec returns null when the menu is closed without a choice, so an item with command 0 would
    // look the same.
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace varko
