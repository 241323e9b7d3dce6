#pragma once

#include "platform/Window.h"

namespace varko {

struct TSettings;

// "AutoPlot Ready" (770): asks before AutoPlot hands a file to the converter (and deletes
// it). Its Yes button (6) ends it with 6, Cancel with 2. Ticking "&don't ask me anymore"
// turns the question off at once.
class TAutoPlotReadyDialog : public TDialog {
    Q_OBJECT
public:
    TAutoPlotReadyDialog(QWidget* parent, TSettings& settings);
    void SetupWindow() override;

private:
    TSettings& settings_;
};

} // namespace varko
