#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int AutoPlotTemplateId = 740; // "Current AutoPlot Parameters"

namespace autoplot {
enum : int {
    Path = 101,
    Mask = 102,
    Switches = 103,
    Prompt = 741, // "&Prompt before starting each file?"
    Normal = 104,
    Minimized = 106,
    Maximized = 107,
};
}

const DialogTemplate& AutoPlotTemplate();

} // namespace varko
