#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Number of Copies " (703): the number of copies and whether the printer makes them.
class TCopiesDialog : public TOptionDialog {
    Q_OBJECT
public:
    TCopiesDialog(QWidget* parent, TSettings& settings);

protected:
    void Apply() override;
};

} // namespace varko
