/*
 * Passes help requests to one installed viewer, held in a function-local static, and drops them
 * while none is set; installing another returns the previous one.
 */
#include "platform/Help.h"

namespace varko {

namespace {
HelpViewer& Viewer()
{
    static HelpViewer viewer;
    return viewer;
}
} // namespace

void WinHelp(QWidget* owner, const std::string& helpFile, int command, int data)
{
    if (Viewer())
        Viewer()(THelpRequest{owner, helpFile, command, data});
}

HelpViewer SetHelpViewer(HelpViewer viewer)
{
    HelpViewer previous = std::move(Viewer());
    Viewer() = std::move(viewer);
    return previous;
}

} // namespace varko
