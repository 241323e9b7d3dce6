#include "launch/EditorDefault.h"

#include <QStandardPaths>
#include <QString>

namespace varko {

std::string DefaultEditor()
{
#ifdef Q_OS_WIN
    return "NOTEPAD.EXE";
#else
    // Plain-text editors of the common desktops, the desktop defaults first.
    static const char* const editors[] = {
        "gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed",
        "featherpad", "leafpad", "l3afpad",
    };
    for (const char* editor : editors) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(editor)).isEmpty())
            return editor;
    }
    return "xdg-open";
#endif
}

} // namespace varko
