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

const DialogTemplate& ReadyTemplate();
const DialogTemplate& AutoPlotReadyTemplate();

} // namespace varko
