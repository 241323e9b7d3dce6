#pragma once

#include "platform/Window.h"

#include <string>

namespace varko {

// "Ready to go" (768) before each file of a Print or Display, and "AutoPlot Ready" (770)
// before AutoPlot hands a file to the converter and deletes it. Its Yes button (6) ends it
// with 6, Cancel with 2. Ticking "&don't ask me anymore" turns the question off at once and
// counts as a change of the configuration; clearing the box again undoes neither.
class TReadyDialog : public TDialog {
    Q_OBJECT
public:
    TReadyDialog(QWidget* parent, const TDialogTemplate& dialogTemplate, std::string shown, bool& ask,
                 bool& configChanged);
    void SetupWindow() override;

private:
    std::string shown_;
    bool& ask_;
    bool& configChanged_;
};

} // namespace varko
