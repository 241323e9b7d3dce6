/*
 * Edits the printer port delay in one edit with arrows. Setup shows the stored text, CheckMore has
 * AcceptedPortDelay judge the typed one, and Apply stores the result kept in delay_, so it needs a
 * CheckMore that returned true.
 */
#include "dialogs/PortDelayDialog.h"

#include "options/PortDelay.h"
#include "resources/TemplatePortDelay.h"

namespace varko {

namespace {
constexpr const char* DelayMessage = "Entry must be a number from 001 - 999";
}

TPortDelayDialog::TPortDelayDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, PortDelayTemplate(), settings)
{
    TSpinRule arrows;
    arrows.kind = EntryKind::Integer;
    arrows.readLength = PortDelayRoom;
    arrows.low = 1;
    arrows.high = 999;
    // Three places match the form the message asks for, 001 to 999.
    arrows.format.zeroPad = 3;
    AddSpin({portdelay::Delay, portdelay::Arrows, arrows, ""});
}

void TPortDelayDialog::Setup()
{
    SetEditText(portdelay::Delay, Settings().PortDelayPChar.str());
}

bool TPortDelayDialog::CheckMore()
{
    const std::string text = EditText(portdelay::Delay);
    if (const auto delay = AcceptedPortDelay(text)) {
        // Apply stores what AcceptedPortDelay returned, not the text as typed.
        delay_ = *delay;
        return true;
    }
    // The rejected text (as much as the setting holds) stays and shows at the next opening.
    Settings().PortDelayPChar = text;
    ShowEntryError(DelayMessage, MB_ICONHAND);
    return false;
}

void TPortDelayDialog::Apply()
{
    Settings().PortDelayPChar = delay_;
}

} // namespace varko
