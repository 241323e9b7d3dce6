#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Varko Confirmations" (744): which of Varko's questions are asked.
class TConfirmationsDialog : public TOptionDialog {
    Q_OBJECT
public:
    TConfirmationsDialog(QWidget* parent, TSettings& settings);
};

} // namespace varko
