#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Optional Output Resolution" (764): a resolution i X j, or i alone in dpi, within the bounds
// MinRes..MaxRes of the chosen device. The device commands append it to the device switch.
class TOptionalResolutionDialog : public TOptionDialog {
    Q_OBJECT
public:
    TOptionalResolutionDialog(QWidget* parent, TSettings& settings);

protected:
    void Setup() override;
    bool ChangesConfiguration() override;

private:
    void FollowChecks();
};

} // namespace varko
