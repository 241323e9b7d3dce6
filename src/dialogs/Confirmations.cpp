/*
 * Ties each check box to one boolean setting and adds no behaviour of its own.
 */
#include "dialogs/Confirmations.h"

#include "resources/Confirmations.h"

namespace varko {

TConfirmationsDialog::TConfirmationsDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, ConfirmationsTemplate(), settings)
{
    BindCheck(confirm::Quit, &TSettings::QuitB);
    BindCheck(confirm::SaveConfig, &TSettings::SaveConfigB);
    BindCheck(confirm::Ready, &TSettings::ReadyB);
    // The command line dialog clears this same setting, so the question can be turned on again
    // here.
    BindCheck(confirm::CommandLine, &TSettings::RXTWB);
    BindCheck(confirm::Overwrite, &TSettings::OverWriteConfigB);
    BindCheck(confirm::Deselect, &TSettings::DeselectB);
    BindCheck(confirm::Compression, &TSettings::UseCompressionB);
}

} // namespace varko
