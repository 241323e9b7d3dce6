#pragma once

#include "platform/Template.h"

namespace varko {

// The main window TAMRO (template number 0). Its caption is set at setup.
namespace tamro {
enum : int {
    Mask = 600,
    Directories = 107,
    Matching = 110,
    SelectAll = 108,
    Selected = 101,
    ClearAll = 109,
    ConfigLabel = 747,
    AutoPlot = 106,
    ConfigName = 745,
    SelectedCaption = 605,
    Path = 601,
    MatchingCaption = 632,
};
}

const DialogTemplate& TamroTemplate();

} // namespace varko
