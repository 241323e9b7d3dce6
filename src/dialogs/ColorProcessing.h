#pragma once

#include "dialogs/OptionDialog.h"

namespace varko {

// "Color Processing" (762): whether the converter processes colours, and with four planes.
class TColorProcessingDialog : public TOptionDialog {
    Q_OBJECT
public:
    TColorProcessingDialog(QWidget* parent, TSettings& settings);

protected:
    void Setup() override;
    bool ChangesConfiguration() override;

private:
    void FollowEnable();
};

} // namespace varko
