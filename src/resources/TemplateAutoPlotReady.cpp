/*
 * Builds the template of the box that asks before AutoPlot goes ahead with a file. It is a static
 * object made on the first call, so the returned reference stays valid between calls.
 */
#include "resources/Resources.h"

namespace varko {

// The control rectangles here are all 0; only the box has a size, 171 by 102. The ids must agree
// with the names in namespace ready, which "Ready to go" uses too.
const DialogTemplate& AutoPlotReadyTemplate()
{
    using K = ControlKind;
    // Laid out like "Ready to go"; button 6 is the Yes of this box.
    static const DialogTemplate autoPlotReady{
        AutoPlotReadyTemplateId, "AutoPlot Ready", 18, 18, 171, 102,
        {
            {-1, K::Static, StyleCentre, "Ready to AutoPlot", 0, 0, 0, 0},
            {101, K::Static, StyleCentre, "", 0, 0, 0, 0}, // full path of the file
            {-1, K::Static, StyleCentre, "Proceed? (Delete)", 0, 0, 0, 0},
            {102, K::CheckBox, StyleTabStop, "&don't ask me anymore", 0, 0, 0, 0},
            {6, K::PushButton, StyleDefault | StyleTabStop, "&Y", 0, 0, 0, 0},
            {2, K::PushButton, StyleTabStop, "&C", 0, 0, 0, 0},
            {998, K::PushButton, StyleTabStop, "&H", 0, 0, 0, 0},
            {1902, K::Bitmap, StyleNone, "", 0, 0, 0, 0},
            {999, K::HorizontalLine, StyleNone, "", 0, 0, 0, 0},
            {1001, K::HorizontalLine, StyleNone, "", 0, 0, 0, 0},
            {1002, K::Frame, StyleNone, "", 0, 0, 0, 0},
        },
        HelpContextForTemplate(AutoPlotReadyTemplateId),
    };
    return autoPlotReady;
}

} // namespace varko
