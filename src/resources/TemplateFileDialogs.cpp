#include "resources/Resources.h"

namespace varko {

// The two file dialogs: the open variant lists matching files and directories, the save
// variant only directories and drives. Neither has a Help button. Callers replace the
// caption by the one of their purpose.

const DialogTemplate& FileOpenTemplate()
{
    using K = ControlKind;
    static const DialogTemplate fileOpen{
        FileOpenTemplateId, "File Open", 0, 0, 0, 0,
        {
            {-1, K::Static, StyleNone, "File&name:", 0, 0, 0, 0},
            {100, K::Edit, StyleTabStop, "", 0, 0, 0, 0},
            {-1, K::Static, StyleNone, "Directory:", 0, 0, 0, 0},
            {101, K::Static, StyleNone, "", 0, 0, 0, 0}, // the current directory
            {-1, K::Static, StyleNone, "&Files:", 0, 0, 0, 0},
            {102, K::ListBox, StyleSorted | StyleVScroll | StyleTabStop, "", 0, 0, 0, 0},
            {-1, K::Static, StyleNone, "&Directories:", 0, 0, 0, 0},
            {103, K::ListBox, StyleSorted | StyleVScroll | StyleTabStop, "", 0, 0, 0, 0},
            {1, K::PushButton, StyleDefault | StyleTabStop, "OK", 0, 0, 0, 0},
            {2, K::PushButton, StyleTabStop, "Cancel", 0, 0, 0, 0},
        },
        HelpContextForTemplate(FileOpenTemplateId),
    };
    return fileOpen;
}

const DialogTemplate& FileSaveTemplate()
{
    using K = ControlKind;
    static const DialogTemplate fileSave{
        FileSaveTemplateId, "Single Binary Output File", 0, 0, 0, 0,
        {
            {-1, K::Static, StyleNone, "File&name:", 0, 0, 0, 0},
            {100, K::Edit, StyleTabStop, "", 0, 0, 0, 0},
            {-1, K::Static, StyleNone, "Directory:", 0, 0, 0, 0},
            {101, K::Static, StyleNone, "", 0, 0, 0, 0}, // the current directory
            {-1, K::Static, StyleNone, "&Directories:", 0, 0, 0, 0},
            {103, K::ListBox, StyleSorted | StyleVScroll | StyleTabStop, "", 0, 0, 0, 0},
            {1, K::PushButton, StyleDefault | StyleTabStop, "OK", 0, 0, 0, 0},
            {2, K::PushButton, StyleTabStop, "Cancel", 0, 0, 0, 0},
        },
        HelpContextForTemplate(FileSaveTemplateId),
    };
    return fileSave;
}

} // namespace varko
