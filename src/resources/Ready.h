#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int ReadyTemplateId = 768;         // "Ready to go"
inline constexpr int AutoPlotReadyTemplateId = 770; // "AutoPlot Ready"

// The controls of both: they differ only in their words.
namespace ready {
enum : int {
    Shown = 101,   // the name of the plot file, or AutoPlot's full path
    DontAsk = 102, // "&don't ask me anymore"
    Yes = 6,       // ends the dialog with 6
};
}

namespace detail {

// "Ready to go" and "AutoPlot Ready" differ only in their words. Button 6 is the Yes of these
// boxes: it ends the dialog with 6, not 1.
inline TDialogTemplate ReadyTemplateOf(int id, const char* caption, const char* heading, const char* question,
                                      const char* yes, int helpContext)
{
    using K = ControlKind;
    return TDialogTemplate{
        id, caption, 18, 18, 171, 102,
        {
            {-1, K::Static, StyleCentre, heading, 42, 8, 121, 9},
            {ready::Shown, K::Static, StyleCentre, "", 42, 19, 121, 9}, // what is about to go
            {-1, K::Static, StyleCentre, question, 42, 30, 121, 9},
            {ready::DontAsk, K::CheckBox, StyleTabStop, "&don't ask me anymore", 10, 56, 150, 10},
            {ready::Yes, K::PushButton, StyleDefault | StyleTabStop, yes, 8, 80, 49, 16},
            {IDCANCEL, K::PushButton, StyleTabStop, "&C", 61, 80, 49, 16},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 114, 80, 49, 16},
            {1902, K::Bitmap, StyleNone, "", 8, 8, 28, 30},
            {999, K::HorizontalLine, StyleNone, "", 0, 48, 171, 1},
            {1001, K::HorizontalLine, StyleNone, "", 0, 73, 171, 1},
            {1002, K::Frame, StyleNone, "", 38, 4, 129, 38},
        },
        helpContext,
    };
}

} // namespace detail

inline const TDialogTemplate& ReadyTemplate()
{
    static const TDialogTemplate ready =
        detail::ReadyTemplateOf(ReadyTemplateId, "Ready to go", "Ready to process", "Proceed?", "&O", 31);
    return ready;
}

inline const TDialogTemplate& AutoPlotReadyTemplate()
{
    static const TDialogTemplate ready = detail::ReadyTemplateOf(AutoPlotReadyTemplateId, "AutoPlot Ready",
                                                                "Ready to AutoPlot", "Proceed? (Delete)", "&Y", 32);
    return ready;
}

} // namespace varko
