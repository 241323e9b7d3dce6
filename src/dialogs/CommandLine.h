#pragma once

#include "platform/Window.h"

#include <string>

namespace varko {

struct TSettings;

// "RastrexW Command Line" (767): shows a command line before a launch. Ticking
// "&don't show me this anymore" turns the confirmation off at once, even if the dialog is
// then cancelled.
class TCommandLineDialog : public TDialog {
    Q_OBJECT
public:
    TCommandLineDialog(QWidget* parent, TSettings& settings, std::string commandLine);
    void SetupWindow() override;

private:
    TSettings& settings_;
    std::string commandLine_;
};

} // namespace varko
