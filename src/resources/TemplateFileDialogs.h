#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int FileOpenTemplateId = 32515; // "File Open"
inline constexpr int FileSaveTemplateId = 32516; // "Single Binary Output File"

namespace filedialog {
enum : int {
    Name = 100,        // "File&name:"
    Directory = 101,   // the current directory
    Files = 102,       // open variant only
    Directories = 103,
};
}

const DialogTemplate& FileOpenTemplate();
const DialogTemplate& FileSaveTemplate();

} // namespace varko
