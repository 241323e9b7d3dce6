#pragma once

#include <functional>

class QDialog;

namespace varko {

class TDialog;

// The one way Varko runs a dialog: set it up, run it modally, return its result.
int ExecDialog(TDialog& dialog);

// The modal loop of every dialog and box: modal to the window it belongs to, not to the whole
// program, so that windows of their own, such as the help window, stay usable meanwhile.
int ExecModal(QDialog& dialog);

// Test seam: replaces only the modal loop. The dialog has been built and set up; the hook
// acts on its controls and presses a button, and the dialog's own handlers end it.
using ModalDialogHook = std::function<int(TDialog&)>;
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);

} // namespace varko
