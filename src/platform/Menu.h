#pragma once

// Menus addressed by command number and by position, as the old menu functions did.

#include "platform/Template.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace varko {

class TWindowBase;

inline constexpr std::uint32_t MenuStateNotFound = 0xFFFFFFFFu;

class TMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menu bar of `window` from `spec`; chosen items go to owner->RouteCommand.
    TMenu(QMainWindow* window, const TMenuSpec& spec, TWindowBase* owner);

    // By command number. Each returns the previous state, or MenuStateNotFound.
    std::uint32_t CheckMenuItem(int command, std::uint32_t check); // MF_CHECKED / MF_UNCHECKED
    std::uint32_t EnableMenuItem(int command, std::uint32_t enable); // MF_ENABLED / MF_GRAYED / MF_DISABLED
    std::uint32_t GetMenuState(int command) const;
    bool ModifyMenu(int command, int newCommand, const std::string& text);
    bool DeleteMenu(int command);
    std::string GetMenuString(int command) const;

    // Popups of the menu bar by position (0 = "&Files"), and items within a popup by position.
    QMenu* GetSubMenu(int position) const;
    int GetMenuItemCount(QMenu* popup) const;
    // The command of the item at `position`, 0 for a separator or popup, -1 past the end.
    int GetMenuItemId(QMenu* popup, int position) const;
    // Inserts before `position` (-1 appends): an item, or a separator when flags has MF_SEPARATOR.
    void InsertMenu(QMenu* popup, int position, std::uint32_t flags, int command, const std::string& text);
    void AppendMenu(QMenu* popup, std::uint32_t flags, int command, const std::string& text)
    {
        InsertMenu(popup, -1, flags, command, text);
    }
    bool DeleteMenuByPosition(QMenu* popup, int position);

    QMenuBar* Bar() const { return bar_; }
    QAction* Action(int command) const;

private:
    QAction* MakeItem(QMenu* popup, QAction* before, std::uint32_t flags, int command, const QString& text);
    static void ShowCheck(QAction* action, bool checked);
    void Build(QMenu* popup, const std::vector<TMenuSpec>& items);
    void Forget(QAction* action);

    TWindowBase* owner_;
    QMenuBar* bar_;
    std::vector<QMenu*> popups_; // top-level popups in menu-bar order
    std::unordered_map<int, QAction*> actions_;
    std::unordered_map<QAction*, std::uint32_t> states_;
};

// A popup menu at a screen point: items are (command, text); returns the chosen command or 0.
struct TPopupItem {
    int command;
    std::string text;
};
int TrackPopupMenu(QWidget* owner, const std::vector<TPopupItem>& items, const QPoint& screenPosition);

// Test seam: a hook that chooses instead of the user.
using PopupMenuHook = std::function<int(const std::vector<TPopupItem>&, const QPoint&)>;
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);

} // namespace varko
