#pragma once

#include "platform/Window.h"

namespace varko {

struct TSettings;

// "Ready to go" (768): asks before each file of a Print or Display. Its Yes button (6) ends
// it with 6, Cancel with 2. Ticking "&don't ask me anymore" turns the question off at once.
class TReadyDialog : public TDialog {
    Q_OBJECT
public:
    TReadyDialog(QWidget* parent, TSettings& settings);
    void SetupWindow() override;

private:
    TSettings& settings_;
};

} // namespace varko
