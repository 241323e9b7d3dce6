#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Enter Printer / Plotter Control Codes" (701): the prefix and suffix codes, sent as typed.
// Cancel switches both off.
class TControlCodesDialog : public TOptionDialog {
    Q_OBJECT
public:
    TControlCodesDialog(QWidget* parent, TSettings& settings);

protected:
    void Apply() override;
    bool CancelWork() override;
};

} // namespace varko
