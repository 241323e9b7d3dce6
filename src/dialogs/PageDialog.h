#pragma once

#include "dialogs/OptionDialog.h"
#include "options/PlotPage.h"

namespace varko {

// "Select Page Number" (105): the page of a multi-page plot file that the converter draws, or
// "all".
class TPageDialog : public TOptionDialog {
    Q_OBJECT
public:
    TPageDialog(QWidget* parent, TSettings& settings);

protected:
    void Setup() override;
    bool CheckMore() override;
    void Apply() override;

private:
    TPageChoice choice_;
};

} // namespace varko
