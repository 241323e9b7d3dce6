#pragma once

#include <functional>
#include <string>

class QWidget;

namespace varko {

// Shows a topic of Varko's help: HELP_CONTEXT with a context number, HELP_INDEX, or
// HELP_HELPONHELP. The viewer is installed by the application (SetHelpViewer); without one
// the request is ignored.
void WinHelp(QWidget* owner, const std::string& helpFile, int command, int data);

struct THelpRequest {
    QWidget* owner;
    std::string helpFile;
    int command;
    int data;
};
using HelpViewer = std::function<void(const THelpRequest&)>;
HelpViewer SetHelpViewer(HelpViewer viewer);

} // namespace varko
