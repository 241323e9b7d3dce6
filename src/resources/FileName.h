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

// The two file dialogs: the open variant lists matching files and directories, the save
// variant only directories and drives. Neither has a Help button. Callers replace the
// caption by the one of their purpose. The places are ours: files and directories side by
// side, the buttons beside the name.

inline const TDialogTemplate& FileOpenTemplate()
{
    using K = ControlKind;
    static const TDialogTemplate fileOpen{
        FileOpenTemplateId, "File Open", 20, 20, 212, 140,
        {
            {-1, K::Static, StyleNone, "File&name:", 6, 6, 40, 10},
            {filedialog::Name, K::Edit, StyleBorder | StyleAutoHScroll | StyleTabStop, "", 6, 16, 140, 12},
            {-1, K::Static, StyleNone, "Directory:", 6, 32, 40, 10},
            {filedialog::Directory, K::Static, StyleNone, "", 46, 32, 160, 10}, // the current directory
            {-1, K::Static, StyleNone, "&Files:", 6, 46, 60, 10},
            {filedialog::Files, K::ListBox, StyleSorted | StyleVScroll | StyleBorder | StyleTabStop, "", 6, 56, 98, 78},
            {-1, K::Static, StyleNone, "&Directories:", 110, 46, 60, 10},
            {filedialog::Directories, K::ListBox, StyleSorted | StyleVScroll | StyleBorder | StyleTabStop, "", 110, 56, 96, 78},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "OK", 156, 6, 50, 14},
            {IDCANCEL, K::PushButton, StyleTabStop, "Cancel", 156, 22, 50, 14},
        },
        0, // no Help button
    };
    return fileOpen;
}

inline const TDialogTemplate& FileSaveTemplate()
{
    using K = ControlKind;
    static const TDialogTemplate fileSave{
        FileSaveTemplateId, "Single Binary Output File", 20, 20, 212, 140,
        {
            {-1, K::Static, StyleNone, "File&name:", 6, 6, 40, 10},
            {filedialog::Name, K::Edit, StyleBorder | StyleAutoHScroll | StyleTabStop, "", 6, 16, 140, 12},
            {-1, K::Static, StyleNone, "Directory:", 6, 32, 40, 10},
            {filedialog::Directory, K::Static, StyleNone, "", 46, 32, 160, 10}, // the current directory
            {-1, K::Static, StyleNone, "&Directories:", 6, 46, 60, 10},
            {filedialog::Directories, K::ListBox, StyleSorted | StyleVScroll | StyleBorder | StyleTabStop, "", 6, 56, 200, 78},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "OK", 156, 6, 50, 14},
            {IDCANCEL, K::PushButton, StyleTabStop, "Cancel", 156, 22, 50, 14},
        },
        0, // no Help button
    };
    return fileSave;
}

} // namespace varko
