#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Print / Plot Origin" (100): the x,y of the plot position. The position commands make the
// position switch of what it leaves in ParamPosition.
class TOriginDialog : public TOptionDialog {
    Q_OBJECT
public:
    TOriginDialog(QWidget* parent, TSettings& settings);

protected:
    void Apply() override;
};

} // namespace varko
