#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Miscellaneous Plotter Settings" (705): chord angles, switch positions, reading options and
// the internal resolution, and their three switches built on OK.
class TMiscPlotterDialog : public TOptionDialog {
    Q_OBJECT
public:
    TMiscPlotterDialog(QWidget* parent, TSettings& settings);

protected:
    void Apply() override;
};

} // namespace varko
