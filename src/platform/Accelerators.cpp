#include "platform/Accelerators.h"

#include "platform/Menu.h"
#include "platform/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace varko {

TAcceleratorFilter::TAcceleratorFilter(TFrameWindow* window, std::vector<TAccelSpec> table, QObject* parent)
    : QObject(parent), window_(window), table_(std::move(table))
{
    qApp->installEventFilter(this);
}

TAcceleratorFilter::~TAcceleratorFilter()
{
    qApp->removeEventFilter(this);
}

int TAcceleratorFilter::Match(const QKeyEvent& event) const
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    for (const TAccelSpec& entry : table_) {
        if (entry.alt) {
            // Alt entries are lower-case characters: Alt alone, without Shift or Ctrl.
            if (modifiers != Qt::AltModifier)
                continue;
            const int character = entry.character;
            const int wanted = (character >= 'a' && character <= 'z') ? Qt::Key_A + (character - 'a')
                                                                      : Qt::Key_0 + (character - '0');
            if (key == wanted)
                return entry.command;
        } else {
            // Control characters: Ctrl with a letter, with or without Shift.
            if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
                continue;
            if (key == Qt::Key_A + (entry.character - 1))
                return entry.command;
        }
    }
    return 0;
}

bool TAcceleratorFilter::ForMainWindow(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    return true;
}

bool TAcceleratorFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    if (paused_ > 0 || !ForMainWindow(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);

    if (const int command = Match(*key)) {
        if (type == QEvent::ShortcutOverride) {
            // Claim the key so no menu mnemonic takes it; the key press then reaches us.
            event->accept();
            return true;
        }
        // A key whose menu item is grayed gives no command, as the item itself gives none.
        const std::uint32_t state = window_->Menu().GetMenuState(command);
        if (state == MenuStateNotFound || !(state & (MF_GRAYED | MF_DISABLED)))
            window_->RouteCommand(command);
        return true;
    }

    // The window's keyboard handling: Enter is command 1, for the focused control first.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (type == QEvent::KeyPress && enter && plain && !qobject_cast<QMenuBar*>(watched) &&
        !qobject_cast<QMenu*>(watched)) {
        window_->RouteCommand(1);
        return true;
    }
    return false;
}

} // namespace varko
