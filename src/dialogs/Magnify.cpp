#include "dialogs/Magnify.h"

#include "options/Magnify.h"
#include "resources/Magnify.h"

namespace varko {

TMagnifyDialog::TMagnifyDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, MagnifyTemplate(), settings)
{
    // The bounds follow "&Fit, then magnify", for the arrows as for OK (CheckMore, whose message
    // names them).
    AddField({.edit = magnify::Factor, .text = Text(&TSettings::Magnification), .arrows = magnify::Arrows,
              .rule = MagnifyArrows(settings.FitMagnifyB),
              .accept = [](std::string_view text) { return EntryText(text, MagnifyLength); }});
    // The check box acts at once: the setting, the bounds and, when it gets checked, a text
    // outside the new bounds.
    OnNotify(magnify::Fit, [this](int) {
        const bool fit = Checked(magnify::Fit);
        Settings().FitMagnifyB = fit;
        Field(magnify::Factor).rule = MagnifyArrows(fit);
        if (fit)
            SetEditText(magnify::Factor, FitMagnifyText(EditText(magnify::Factor), MagnifyLength));
    });
}

void TMagnifyDialog::Setup()
{
    SetChecked(magnify::Fit, Settings().FitMagnifyB);
}

bool TMagnifyDialog::CheckMore()
{
    const TEntryRule entry = MagnifyEntry(Checked(magnify::Fit));
    if (AcceptedEntry(entry, EditText(magnify::Factor)))
        return true;
    ShowEntryError(entry.message);
    return false;
}

void TMagnifyDialog::Apply()
{
    TSettings& s = Settings();
    s.FitMagnifyB = Checked(magnify::Fit);
    const TSwitch magnify = MagnifySwitch(s.Magnification, s.FitMagnifyB);
    s.ParamMagnify = magnify.text;
    s.MagnifyB = magnify.enabled;
}

bool TMagnifyDialog::CancelWork()
{
    Settings().MagnifyB = false;
    return true;
}

} // namespace varko
