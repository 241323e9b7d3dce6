#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int CommandLineTemplateId = 767; // "RastrexW Command Line"

namespace commandline {
enum : int {
    Line = 103,     // the command line, read-only
    DontShow = 104, // "&don't show me this anymore"
};
}

inline const TDialogTemplate& CommandLineTemplate()
{
    using K = ControlKind;
    // Only the command-line edit has its place from the old resource; the others are ours.
    static const TDialogTemplate commandLine{
        CommandLineTemplateId, "RastrexW Command Line", 18, 18, 258, 87,
        {
            {commandline::Line, K::Edit, StyleReadOnly | StyleAutoHScroll | StyleTabStop, "", 12, 6, 233, 12},
            {commandline::DontShow, K::CheckBox, StyleTabStop, "&don't show me this anymore", 12, 27, 160, 10},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&O", 116, 64, 42, 16},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 161, 64, 42, 16},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 206, 64, 42, 16},
            {1904, K::Bitmap, StyleNone, "", 12, 50, 28, 28}, // a picture, no command
            {105, K::Frame, StyleNone, "", 8, 3, 241, 18},
            {106, K::HorizontalLine, StyleNone, "", 0, 43, 258, 1},
        },
        30, // help context
    };
    return commandLine;
}

} // namespace varko
