/*
 * Puts the command line it was given into an edit, and switches its own confirmation off when the
 * box is ticked.
 */
#include "dialogs/CommandLineDialog.h"

#include "core/Settings.h"
#include "platform/Controls.h"
#include "resources/Resources.h"

namespace varko {

TCommandLineDialog::TCommandLineDialog(QWidget* parent, TSettings& settings, std::string commandLine)
    : TDialog(parent, CommandLineTemplate()), settings_(settings), commandLine_(std::move(commandLine))
{
    OnNotify(104, [this](int) {
        // Clearing the box changes nothing, so a tick stays in effect.
        if (Control<TCheckBox>(104)->GetCheck() == BF_CHECKED) {
            settings_.RXTWB = false;
            settings_.ConfigChanged = true;
        }
    });
}

void TCommandLineDialog::SetupWindow()
{
    auto* line = Control<TEdit>(103);
    line->SetText(commandLine_);
    line->setCursorPosition(0);
}

} // namespace varko
