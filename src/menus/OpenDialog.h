#pragma once

#include "menus/ShellContext.h"
#include "platform/ModalDialog.h"
#include "platform/Window.h"

namespace varko {

// A command that opens an option dialog with the main window as parent, runs it modally and
// ignores how it ends: everything the dialog does it does itself. A dialog class takes the
// parent and the settings.
template <class Dialog>
void OpenOn(TShellContext& shell, int command)
{
    shell.window.OnCommand(command, [&shell] {
        Dialog dialog(shell.window.Widget(), shell.settings);
        ExecDialog(dialog);
    });
}

} // namespace varko
