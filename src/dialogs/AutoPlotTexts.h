#pragma once

#include <string>

namespace varko {

// The working texts of a run of AutoPlot, made when it starts.
struct TAutoPlotTexts {
    std::string AutoPlotDir;      // the browser's directory, ending in a separator
    std::string AutoPlotMask;     // the mask edit's text
    std::string AutoPlotSpec;     // AutoPlotDir + AutoPlotMask: what a tick searches
    std::string AutoPlotSwitches; // the Print switch part of the moment AutoPlot started
};

} // namespace varko
