#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int ConfirmTemplateId = 744; // "Varko Confirmations"

namespace confirm {
enum : int {
    Ready = 101,       // "&Ready to go on multiple plots"
    SaveConfig = 102,  // "Con&figuration has changed"
    Quit = 103,        // "&Quiting Varko"
    CommandLine = 104, // "&RastrexW command line is ready"
    Deselect = 105,    // "Deselecting a &Selected File"
    Overwrite = 107,   // "Over&writing a configuration file"
    Compression = 108, // "&Device compression is supported"
};
}

const DialogTemplate& ConfirmTemplate();

} // namespace varko
