#include "resources/Resources.h"

namespace varko {

const DialogTemplate& ReadyTemplate()
{
    using K = ControlKind;
    // Button 6 is the Yes of this box: it ends the dialog with 6, not 1.
    static const DialogTemplate ready{
        ReadyTemplateId, "Ready to go", 18, 18, 171, 102,
        {
            {-1, K::Static, StyleCentre, "Ready to process", 0, 0, 0, 0},
            {101, K::Static, StyleCentre, "", 0, 0, 0, 0}, // name of the plot file
            {-1, K::Static, StyleCentre, "Proceed?", 0, 0, 0, 0},
            {102, K::CheckBox, StyleTabStop, "&don't ask me anymore", 0, 0, 0, 0},
            {6, K::PushButton, StyleDefault | StyleTabStop, "&O", 0, 0, 0, 0},
            {2, K::PushButton, StyleTabStop, "&C", 0, 0, 0, 0},
            {998, K::PushButton, StyleTabStop, "&H", 0, 0, 0, 0},
            {1902, K::Bitmap, StyleNone, "", 0, 0, 0, 0},
            {999, K::HorizontalLine, StyleNone, "", 0, 0, 0, 0},
            {1001, K::HorizontalLine, StyleNone, "", 0, 0, 0, 0},
            {1002, K::Frame, StyleNone, "", 0, 0, 0, 0},
        },
        HelpContextForTemplate(ReadyTemplateId),
    };
    return ready;
}

} // namespace varko
