#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Set Windows / Margins" (704): five margin sets, one shown at a time, and the margins switch
// of the selected set built on OK.
class TMarginsDialog : public TOptionDialog {
    Q_OBJECT
public:
    TMarginsDialog(QWidget* parent, TSettings& settings);

protected:
    void Setup() override;
    void Apply() override;
    bool CancelWork() override;

private:
    TMarginRecord& SelectedSet();
    void ShowSelectedSet();
    void StoreChecks(TMarginRecord& set);
    void Select(int set);

    bool changed_ = false;
};

} // namespace varko
