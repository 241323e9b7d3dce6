#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Plot Multipliers" (700): the horizontal and vertical multipliers of the plot. OK switches
// them on, Cancel switches them off.
class TMultipliersDialog : public TOptionDialog {
    Q_OBJECT
public:
    TMultipliersDialog(QWidget* parent, TSettings& settings);

protected:
    void Apply() override;
    bool CancelWork() override;
};

} // namespace varko
