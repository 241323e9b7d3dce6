#include "menus/TempFileMenu.h"

#include "browser/Browser.h"
#include "browser/DirList.h"
#include "browser/Session.h"
#include "config/ConfigFile.h"
#include "core/Commands.h"
#include "dialogs/FileName.h"
#include "platform/ModalDialog.h"

#include <string>

namespace varko {

namespace {

void ChooseTempFile(TSession& shell, const std::string& prefix, int purpose)
{
    TSettings& s = shell.settings;
    const TSettings before = s;
    // The file dialog leaves the last directory it showed current; the browser's comes back.
    const std::string browserDirectory = CurrentDirectoryText();
    s.TempFileName = "TEMP.TMP";
    TFileNameDialog dialog(shell.window.Widget(), TFileNameDialog::Variant::Save, s.TempFileName, purpose);
    // Cut to the switch's room, a name would send the converter's file somewhere else.
    dialog.LimitPath(s.ParamTempFile.MaxLength - prefix.size());
    const bool chosen = ExecDialog(dialog) == IDOK;
    RestoreCurrentDirectory(shell.window, browserDirectory);
    if (chosen) {
        s.ParamTempFile = prefix + s.TempFileName.str();
        s.TempFileB = true;
    } else {
        s.TempFileB = false;
    }
    // A cancelled dialog renames the file and may switch it off: both are saved settings.
    if (chosen || SavedSettingsDiffer(before, s))
        s.ConfigChanged = true;
}

} // namespace

void ConnectTempFileMenu(TSession& shell)
{
    shell.window.OnCommand(CM_TEMP_FILENAME, [&shell] { ChooseTempFile(shell, "/T", 4); });
    shell.window.OnCommand(CM_TEMP_FORCE, [&shell] { ChooseTempFile(shell, "/T+", 5); });
}

} // namespace varko
