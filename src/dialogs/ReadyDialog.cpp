/*
 * Shows the current plot name and asks whether to go on. Ticking the box writes to the shared
 * settings at once, so it holds even if the dialog is then cancelled.
 */
#include "dialogs/ReadyDialog.h"

#include "core/Settings.h"
#include "platform/Controls.h"
#include "resources/Resources.h"

namespace varko {

TReadyDialog::TReadyDialog(QWidget* parent, TSettings& settings)
    : TDialog(parent, ReadyTemplate()), settings_(settings)
{
    OnNotify(102, [this](int) {
        if (Control<TCheckBox>(102)->GetCheck() == BF_CHECKED) {
            settings_.ReadyB = false;
            settings_.ConfigChanged = true;
        }
    });
    OnCommand(IDYES, [this] { EndDialog(IDYES); });
}

void TReadyDialog::SetupWindow()
{
    Control<TStatic>(101)->SetText(settings_.CurrentPlotName);
}

} // namespace varko
