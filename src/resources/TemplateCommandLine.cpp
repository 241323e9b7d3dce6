#include "resources/Resources.h"

namespace varko {

const DialogTemplate& CommandLineTemplate()
{
    using K = ControlKind;
    // Only the command-line edit has a place of its own; the layer lays out the rest.
    static const DialogTemplate commandLine{
        CommandLineTemplateId, "RastrexW Command Line", 18, 18, 258, 87,
        {
            {103, K::Edit, StyleReadOnly | StyleAutoHScroll | StyleTabStop, "", 12, 6, 233, 12},
            {104, K::CheckBox, StyleTabStop, "&don't show me this anymore", 0, 0, 0, 0},
            {1, K::PushButton, StyleDefault | StyleTabStop, "&O", 0, 0, 0, 0},
            {2, K::PushButton, StyleTabStop, "&C", 0, 0, 0, 0},
            {998, K::PushButton, StyleTabStop, "&H", 0, 0, 0, 0},
            {1904, K::Bitmap, StyleNone, "", 0, 0, 0, 0}, // a picture, no command
            {105, K::Frame, StyleNone, "", 0, 0, 0, 0},
            {106, K::HorizontalLine, StyleNone, "", 0, 0, 0, 0},
        },
        HelpContextForTemplate(CommandLineTemplateId),
    };
    return commandLine;
}

} // namespace varko
