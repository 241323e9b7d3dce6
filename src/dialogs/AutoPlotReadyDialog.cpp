/*
 * Shows the waiting file's name and wires the answers: the check box writes to the settings at
 * once, Yes just ends the dialog.
 */
#include "dialogs/AutoPlotReadyDialog.h"

#include "core/Settings.h"
#include "platform/Controls.h"
#include "resources/Resources.h"


namespace varko {

TAutoPlotReadyDialog::TAutoPlotReadyDialog(QWidget* parent, TSettings& settings)
    : TDialog(parent, AutoPlotReadyTemplate()), settings_(settings)
{
    OnNotify(102, [this](int) {
        if (Control<TCheckBox>(102)->GetCheck() == BF_CHECKED) {
            // Unticking the box again does not restore the prompt.
            settings_.AutoPlotPrompt = false;
            settings_.ConfigChanged = true;
        }
    });
    OnCommand(IDYES, [this] { EndDialog(IDYES); });
}

void TAutoPlotReadyDialog::SetupWindow()
{
    Control<TStatic>(101)->SetText(settings_.AutoPlotFile);
}

} // namespace varko
