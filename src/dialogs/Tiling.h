#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Tiling" (107): tiles across and down and their overlap, and the tiling switch built on OK.
class TTilingDialog : public TOptionDialog {
    Q_OBJECT
public:
    TTilingDialog(QWidget* parent, TSettings& settings);

protected:
    void Apply() override;
};

} // namespace varko
