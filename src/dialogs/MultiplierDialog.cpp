#include "dialogs/MultiplierDialog.h"

#include "resources/TemplateMultipliers.h"

namespace varko {

namespace {

constexpr const char* ArrowMessage = "Entry must be a number from 0.50 - 2.00";
constexpr const char* OkMessage = "Both entries must be a number from 0.50 - 2.00";

// The arrows run round: upwards 0.50 ... 1.95 and back to 0.50, downwards 2.00 ... 0.54 and
// back to 2.00.
TSpinRule Arrows()
{
    TSpinRule r;
    r.readLength = 5;
    r.low = 0.54;
    r.high = 1.95;
    r.step = 0.01;
    r.aboveHighGives = 0.5;
    r.belowLowGives = 2.0;
    r.check = TSpinRule::Check::Refuse;
    r.checkLow = 0.5;
    r.checkHigh = 2.0;
    r.format.decimals = 2;
    return r;
}

} // namespace

TMultiplierDialog::TMultiplierDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, MultipliersTemplate(), settings)
{
    using namespace multipliers;
    BindText(Horizontal, &TSettings::HorizMult, 0, EntryKind::Real);
    BindText(Vertical, &TSettings::VertMult, 0, EntryKind::Real);
    AddSpin({Horizontal, HorizontalArrows, Arrows(), ArrowMessage});
    AddSpin({Vertical, VerticalArrows, Arrows(), ArrowMessage});
    // The whole text is judged; one that the six characters of the setting cannot hold is
    // refused rather than cut into another number.
    for (int edit : {Horizontal, Vertical})
        AddCheck({edit, 0, EntryKind::Real, 0.5, 2.0, OkMessage, MB_ICONHAND, Settings().HorizMult.MaxLength});
}

void TMultiplierDialog::Apply()
{
    Settings().MultipltierB = true;
}

bool TMultiplierDialog::CancelWork()
{
    Settings().MultipltierB = false;
    return true;
}

} // namespace varko
