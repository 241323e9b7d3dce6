#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Set Plot Magnification" (702): the magnification and whether the plot is fitted first.
// OK switches magnification on, Cancel switches it off.
class TMagnifyDialog : public TOptionDialog {
    Q_OBJECT
public:
    TMagnifyDialog(QWidget* parent, TSettings& settings);

protected:
    void Setup() override;
    bool CheckMore() override;
    void Apply() override;
    bool CancelWork() override;
};

} // namespace varko
