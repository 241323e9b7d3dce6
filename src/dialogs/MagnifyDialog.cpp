/*
 * Edits a magnification whose limits depend on the fit box. FollowFit puts the matching bounds
 * into the arrows' rule at setup and whenever the box is clicked; CheckMore fetches them again to
 * judge the typed text. Apply builds the switch, and CancelWork only disables it.
 */
#include "dialogs/MagnifyDialog.h"

#include "options/Magnify.h"
#include "resources/TemplateMagnify.h"

namespace varko {

namespace {
constexpr std::size_t MagnifyRead = 7;
}

TMagnifyDialog::TMagnifyDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, MagnifyTemplate(), settings)
{
    BindText(magnify::Factor, &TSettings::Magnification, MagnifyRead, EntryKind::Real);
    TSpinRule arrows;
    arrows.readLength = MagnifyRead;
    arrows.step = 0.01;
    arrows.format.decimals = 2;
    AddSpin({magnify::Factor, magnify::Arrows, arrows, "", MB_ICONHAND, {}, {}});
    // The check box acts at once: the setting, the bounds and, when it gets checked, a text
    // outside the new bounds.
    OnNotify(magnify::Fit, [this](int) {
        const bool fit = Checked(magnify::Fit);
        Settings().FitMagnifyB = fit;
        FollowFit(fit);
        if (fit)
            SetEditText(magnify::Factor, FitMagnifyText(EditText(magnify::Factor), MagnifyRead));
    });
}

void TMagnifyDialog::FollowFit(bool fit)
{
    // This takes the first pair, so the factor's arrows must stay the first ones added.
    TSpinRule& rule = SpinPairs().front().rule;
    const TMagnifyBounds bounds = MagnifyBounds(fit);
    rule.low = bounds.low;
    rule.high = bounds.high;
    // Three decimals for values below one are set only when the plot is not fitted.
    rule.format.decimalsBelowOne = fit ? -1 : 3;
}

void TMagnifyDialog::Setup()
{
    SetChecked(magnify::Fit, Settings().FitMagnifyB);
    // The constructor leaves the arrows' bounds unset, so they have to be filled in here.
    FollowFit(Settings().FitMagnifyB);
}

bool TMagnifyDialog::CheckMore()
{
    const bool fit = Checked(magnify::Fit);
    const TMagnifyBounds bounds = MagnifyBounds(fit);
    if (EntryWithin(EntryOf(magnify::Factor, MagnifyRead), EntryKind::Real, bounds.low, bounds.high))
        return true;
    ShowEntryError(MagnifyMessage(fit));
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
