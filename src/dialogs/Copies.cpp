/*
 * Edits the number of copies and the hardware box, from which Apply makes the switch text and its
 * enabled flag.
 */
#include "dialogs/Copies.h"

#include "options/Copies.h"
#include "resources/Copies.h"

namespace varko {

TCopiesDialog::TCopiesDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, CopiesTemplate(), settings)
{
    AddField({.edit = copies::Number, .text = Text(&TSettings::Copies), .arrows = copies::Arrows,
              .rule = CopiesArrows, .arrowMessage = CopiesMessage, .arrowsStore = true, .entry = CopiesEntry});
    BindCheck(copies::Hardware, &TSettings::HardwareCheckB);
}

void TCopiesDialog::Apply()
{
    TSettings& s = Settings();
    // The switch is built from the settings, so both values must be stored before this call.
    const TSwitch copies = CopiesSwitch(s.Copies, s.HardwareCheckB);
    s.ParamCopies = copies.text;
    s.CopiesB = copies.enabled;
}

} // namespace varko
