#pragma once

#include "dialogs/AutoPlotTexts.h"
#include "platform/Window.h"

namespace varko {

struct TSettings;

// "Current AutoPlot Parameters" (740): the directory, mask and switches AutoPlot froze when
// it started, and the two things that may change while it runs: the prompt before each file
// and the converter's run mode.
class TAutoPlotParametersDialog : public TDialog {
    Q_OBJECT
public:
    TAutoPlotParametersDialog(QWidget* parent, TSettings& settings, TAutoPlotTexts& texts);
    void SetupWindow() override;
    void CmOk() override;

private:
    TSettings& settings_;
    TAutoPlotTexts& texts_;
};

} // namespace varko
