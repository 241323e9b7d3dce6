#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Printer Port Delay" (631): the delay, 001 to 999, that the direct parallel ports append to
// their destination switch.
class TPortDelayDialog : public TOptionDialog {
    Q_OBJECT
public:
    TPortDelayDialog(QWidget* parent, TSettings& settings);
};

} // namespace varko
