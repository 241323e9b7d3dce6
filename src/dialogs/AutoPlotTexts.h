#pragma once

#include <string>

namespace varko {

// The working texts of a run of AutoPlot, made when it starts.
struct TAutoPlotTexts {
    std::string AutoPlotDir;      // the browser's directory, ending in a separator
    std::string AutoPlotMask;     // the mask edit's text
    std::string AutoPlotSpec;     // what a tick searches: AutoPlotDir + the mask's file part
    std::string AutoPlotSwitches; // the Print switch part of the moment AutoPlot started
};

} // namespace varko
