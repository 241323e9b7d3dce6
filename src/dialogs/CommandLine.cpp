/*
 * Shows the caller's command line in an edit and lets the check box switch the confirmation off in
 * the settings.
 */
#include "dialogs/CommandLine.h"

#include "core/Settings.h"
#include "platform/Controls.h"
#include "resources/CommandLine.h"

namespace varko {

TCommandLineDialog::TCommandLineDialog(QWidget* parent, TSettings& settings, std::string commandLine)
    : TDialog(parent, CommandLineTemplate()), settings_(settings), commandLine_(std::move(commandLine))
{
    OnNotify(commandline::DontShow, [this](int) {
        if (Control<TCheckBox>(commandline::DontShow)->GetCheck() == BF_CHECKED) {
            settings_.RXTWB = false;
            settings_.ConfigChanged = true;
        }
    });
}

void TCommandLineDialog::SetupWindow()
{
    auto* line = Control<TEdit>(commandline::Line);
    line->SetText(commandLine_);
    // The cursor goes to the start so that a long line shows its beginning.
    line->setCursorPosition(0);
}

} // namespace varko
