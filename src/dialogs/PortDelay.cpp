#include "dialogs/PortDelay.h"

#include "options/PortDelay.h"
#include "resources/PortDelay.h"

namespace varko {

TPortDelayDialog::TPortDelayDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, PortDelayTemplate(), settings)
{
    // A refused text (as much as the setting holds) stays and shows at the next opening.
    AddField({.edit = portdelay::Delay, .text = Text(&TSettings::PortDelayPChar), .arrows = portdelay::Arrows,
              .rule = PortDelayArrows, .accept = AcceptedPortDelay, .message = PortDelayMessage,
              .keepsRefused = true});
}

} // namespace varko
