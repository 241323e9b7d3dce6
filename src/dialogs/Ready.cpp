/*
 * Shows the text it was given, asks for a go-ahead, and lets a tick box turn the question off.
 * Both flags are references to the caller's variables, which must therefore outlive the dialog.
 */
#include "dialogs/Ready.h"

#include "platform/Controls.h"
#include "resources/Ready.h"

namespace varko {

TReadyDialog::TReadyDialog(QWidget* parent, const TDialogTemplate& dialogTemplate, std::string shown, bool& ask,
                           bool& configChanged)
    : TDialog(parent, dialogTemplate), shown_(std::move(shown)), ask_(ask), configChanged_(configChanged)
{
    OnNotify(ready::DontAsk, [this](int) {
        if (Control<TCheckBox>(ready::DontAsk)->GetCheck() == BF_CHECKED) {
            ask_ = false;
            configChanged_ = true;
        }
    });
    OnCommand(ready::Yes, [this] { EndDialog(IDYES); });
}

void TReadyDialog::SetupWindow()
{
    Control<TStatic>(ready::Shown)->SetText(shown_);
}

} // namespace varko
