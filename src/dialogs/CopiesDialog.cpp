/*
 * Edits the number of copies and the hardware box, from which Apply builds the switch. The arrows
 * and the typed entry have separate rules that share the read length, the lower limit and the
 * message.
 */
#include "dialogs/CopiesDialog.h"

#include "options/Copies.h"
#include "resources/TemplateCopies.h"

namespace varko {

namespace {
constexpr const char* CopiesMessage = "Entry must be an integer number > 0.";
constexpr std::size_t CopiesRead = 9;
}

TCopiesDialog::TCopiesDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, CopiesTemplate(), settings)
{
    TSettings& s = Settings();
    BindText(copies::Number, &TSettings::Copies, CopiesRead, EntryKind::Integer);
    BindCheck(copies::Hardware, &TSettings::HardwareCheckB);

    TSpinRule arrows;
    arrows.kind = EntryKind::Integer;
    arrows.readLength = CopiesRead;
    arrows.low = 1;
    arrows.atBound = TSpinRule::AtBound::Clamp;
    arrows.check = TSpinRule::Check::Refuse;
    // An arrow step puts its text into the settings through this callback.
    AddSpin({copies::Number, copies::Arrows, arrows, CopiesMessage, MB_ICONHAND,
             [&s](const std::string& text) { s.Copies = text; }, {}});
    // A typed number has no upper limit here, but 0 falls below the low end of 1.
    AddCheck({copies::Number, CopiesRead, EntryKind::Integer, 1, TSpinRule::Unbounded, CopiesMessage,
              MB_ICONHAND, s.Copies.MaxLength});
}

void TCopiesDialog::Apply()
{
    TSettings& s = Settings();
    const TSwitch copies = CopiesSwitch(s.Copies, s.HardwareCheckB);
    s.ParamCopies = copies.text;
    s.CopiesB = copies.enabled;
}

} // namespace varko
