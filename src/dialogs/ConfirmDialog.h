#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Varko Confirmations" (744): which of Varko's questions are asked.
class TConfirmDialog : public TOptionDialog {
    Q_OBJECT
public:
    TConfirmDialog(QWidget* parent, TSettings& settings);
};

} // namespace varko
