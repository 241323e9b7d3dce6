/*
 * Builds the about box from its template and fills in the version text from the settings.
 */
#include "dialogs/About.h"

#include "core/Settings.h"
#include "platform/Controls.h"
#include "resources/About.h"

namespace varko {

TAboutDialog::TAboutDialog(QWidget* parent) : TDialog(parent, AboutTemplate())
{
}

void TAboutDialog::SetupWindow()
{
    Control<TStatic>(about::Version)->SetText(VersionText);
}

} // namespace varko
