/*
 * Builds the template of the box that asks before a plot is processed, with a fixed place for each
 * control. It is made once, on the first call, and returned by reference.
 */
#include "resources/Resources.h"

namespace varko {

// The three buttons are 49 wide and start at 8, 61 and 114, which leaves gaps of 4 and equal
// margins of 8 in the width of 171. A change to one width means moving the others.
const DialogTemplate& ReadyTemplate()
{
    using K = ControlKind;
    // Button 6 is the Yes of this box: it ends the dialog with 6, not 1.
    static const DialogTemplate ready{
        ReadyTemplateId, "Ready to go", 18, 18, 171, 102,
        {
            {-1, K::Static, StyleCentre, "Ready to process", 42, 8, 121, 9},
            {101, K::Static, StyleCentre, "", 42, 19, 121, 9}, // name of the plot file
            {-1, K::Static, StyleCentre, "Proceed?", 42, 30, 121, 9},
            {102, K::CheckBox, StyleTabStop, "&don't ask me anymore", 10, 56, 150, 10},
            {6, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 80, 49, 16},
            {2, K::PushButton, StyleTabStop, "&C", 61, 80, 49, 16},
            {998, K::PushButton, StyleTabStop, "&H", 114, 80, 49, 16},
            {1902, K::Bitmap, StyleNone, "", 8, 8, 28, 30},
            {999, K::HorizontalLine, StyleNone, "", 0, 48, 171, 1},
            {1001, K::HorizontalLine, StyleNone, "", 0, 73, 171, 1},
            {1002, K::Frame, StyleNone, "", 38, 4, 129, 38},
        },
        HelpContextForTemplate(ReadyTemplateId),
    };
    return ready;
}

} // namespace varko
