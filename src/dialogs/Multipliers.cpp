/*
 * Two numeric entries, judged horizontal first, share one arrow rule and one OK rule; the base
 * stores both before Apply sets the flag that CancelWork clears.
 */
#include "dialogs/Multipliers.h"

#include "options/Multipliers.h"
#include "resources/Multipliers.h"

namespace varko {

TMultipliersDialog::TMultipliersDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, MultipliersTemplate(), settings)
{
    using namespace multipliers;
    AddField({.edit = Horizontal, .text = Text(&TSettings::HorizMult), .arrows = HorizontalArrows,
              .rule = MultiplierArrows, .arrowMessage = MultiplierArrowMessage, .entry = MultiplierEntry});
    AddField({.edit = Vertical, .text = Text(&TSettings::VertMult), .arrows = VerticalArrows,
              .rule = MultiplierArrows, .arrowMessage = MultiplierArrowMessage, .entry = MultiplierEntry});
}

void TMultipliersDialog::Apply()
{
    Settings().MultipltierB = true;
}

bool TMultipliersDialog::CancelWork()
{
    Settings().MultipltierB = false;
    // Lets the dialog close; values stepped by the arrows are dropped, since neither field sets
    // arrowsStore.
    return true;
}

} // namespace varko
