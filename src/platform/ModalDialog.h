#pragma once

#include <functional>

namespace varko {

class TDialog;

// The one way Varko runs a dialog: set it up, run it modally, return its result.
int ExecDialog(TDialog& dialog);

// Test seam: replaces only the modal loop. The dialog has been built and set up; the hook
// acts on its controls and presses a button, and the dialog's own handlers end it.
using ModalDialogHook = std::function<int(TDialog&)>;
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);

} // namespace varko
