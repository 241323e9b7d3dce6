#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "SVGA Display Mode" (769): the mode text of the SVGA display switch.
class TSvgaModeDialog : public TOptionDialog {
    Q_OBJECT
public:
    TSvgaModeDialog(QWidget* parent, TSettings& settings);
};

} // namespace varko
