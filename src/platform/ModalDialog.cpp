#include "platform/ModalDialog.h"

#include "platform/Controls.h"
#include "platform/Window.h"

namespace varko {

namespace {
ModalDialogHook& Hook()
{
    static ModalDialogHook hook;
    return hook;
}
} // namespace

ModalDialogHook SetModalDialogHook(ModalDialogHook hook)
{
    ModalDialogHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int ExecDialog(TDialog& dialog)
{
    CancelMode();
    dialog.RunSetup();
    if (Hook())
        return Hook()(dialog);
    return ExecModal(dialog);
}

int ExecModal(QDialog& dialog)
{
    // The frame a desktop gives a dialog: a title and a close button, nothing to minimize or
    // maximize.
    dialog.setWindowFlags((dialog.windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)) |
                          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    if (dialog.parentWidget())
        dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

} // namespace varko
