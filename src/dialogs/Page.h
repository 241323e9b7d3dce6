#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Select Page Number" (105): the page of a multi-page plot file that the converter draws, or
// "all".
class TPageDialog : public TOptionDialog {
    Q_OBJECT
public:
    TPageDialog(QWidget* parent, TSettings& settings);

protected:
    void Apply() override;
};

} // namespace varko
