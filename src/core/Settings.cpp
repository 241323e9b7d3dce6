#include "core/Settings.h"

namespace varko {

TSettings::TSettings()
{
    // The first pen is drawn at the default width; the others end the table.
    PenArray[1].WidthIndex = DefaultWidth;

    static const char* const sizes[MarginSetCount][2] = {
        {"", ""}, {"7.9", "0"}, {"7.9", "13"}, {"10.5", "16"}, {"13.5", "21"}};
    for (int set = 0; set < MarginSetCount; ++set) {
        TMarginRecord& margins = MarginArray[set];
        margins.Width = sizes[set][0];
        margins.Height = sizes[set][1];
        if (set > 0) {
            margins.LeftMargin = "0";
            margins.TopMargin = "0";
        }
    }
}

int RunModeForCommand(CommandNumber command)
{
    switch (command) {
    case CM_RUN_MINIMIZED:
        return 2;
    case CM_RUN_MAXIMIZED:
        return 3;
    default:
        return 1;
    }
}

} // namespace varko
