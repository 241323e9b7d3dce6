/*
 * Edits the horizontal and vertical multipliers as text, with arrows that change just the edits
 * until OK, and keeps a flag that OK sets and Cancel clears.
 */
#include "dialogs/MultiplierDialog.h"

#include "options/Multipliers.h"
#include "resources/TemplateMultipliers.h"

namespace varko {

TMultiplierDialog::TMultiplierDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, MultipliersTemplate(), settings)
{
    using namespace multipliers;
    AddField({.edit = Horizontal, .text = Text(&TSettings::HorizMult), .arrows = HorizontalArrows,
              .rule = MultiplierArrows, .arrowMessage = MultiplierArrowMessage, .entry = MultiplierEntry});
    AddField({.edit = Vertical, .text = Text(&TSettings::VertMult), .arrows = VerticalArrows,
              .rule = MultiplierArrows, .arrowMessage = MultiplierArrowMessage, .entry = MultiplierEntry});
}

void TMultiplierDialog::Apply()
{
    Settings().MultipltierB = true;
}

bool TMultiplierDialog::CancelWork()
{
    // Cleared before the base compares the settings with those it found on opening, so the
    // comparison covers this change.
    Settings().MultipltierB = false;
    return true;
}

} // namespace varko
