#include "resources/Resources.h"

namespace varko {

const DialogTemplate& AutoPlotTemplate()
{
    using K = ControlKind;
    // The edits have sizes but no places; the layer lays the controls out. Each label
    // stands before the control it names. The decoration 102 comes after the edit 102, so
    // the edit keeps that number.
    static const DialogTemplate autoPlot{
        AutoPlotTemplateId, "Current AutoPlot Parameters", 18, 18, 224, 154,
        {
            {-1, K::Static, StyleNone, "Path:", 0, 0, 0, 0},
            {101, K::Edit, StyleReadOnly | StyleAutoHScroll | StyleTabStop, "", 0, 0, 165, 13},
            {-1, K::Static, StyleNone, "Mask:", 0, 0, 0, 0},
            {102, K::Edit, StyleReadOnly | StyleTabStop, "", 0, 0, 66, 13},
            {-1, K::Static, StyleNone, "RastrexW Command Line:", 0, 0, 0, 0},
            {103, K::Edit, StyleReadOnly | StyleAutoHScroll | StyleTabStop, "", 0, 0, 165, 13},
            {741, K::CheckBox, StyleTabStop, "&Prompt before starting each file?", 0, 0, 0, 0},
            {-1, K::Static, StyleNone, "RastrexW AutoPlot Run Mode:", 0, 0, 0, 0},
            {104, K::RadioButton, StyleGroup | StyleTabStop, "&Normal", 0, 0, 0, 0},
            {106, K::RadioButton, StyleNone, "&Minimized", 0, 0, 0, 0},
            {107, K::RadioButton, StyleDisabled, "Ma&ximized", 0, 0, 0, 0},
            {1, K::PushButton, StyleDefault | StyleTabStop, "&o", 0, 0, 0, 0},
            {2, K::PushButton, StyleTabStop, "&Co", 0, 0, 0, 0},
            {998, K::PushButton, StyleTabStop, "&h", 0, 0, 0, 0},
            {102, K::HorizontalLine, StyleNone, "", 0, 0, 0, 0},
            {105, K::Frame, StyleNone, "", 0, 0, 0, 0},
        },
        HelpContextForTemplate(AutoPlotTemplateId),
    };
    return autoPlot;
}

} // namespace varko
