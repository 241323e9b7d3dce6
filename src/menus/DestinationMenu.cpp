#include "menus/DestinationMenu.h"

#include "browser/Browser.h"
#include "browser/DirList.h"
#include "browser/Session.h"
#include "config/ConfigFile.h"
#include "dialogs/FileName.h"
#include "dialogs/PortDelay.h"
#include "menus/MenuGroups.h"
#include "platform/ModalDialog.h"
#include "platform/Window.h"
#include "resources/DestinationTable.h"

#include <cstring>
#include <functional>
#include <string>

namespace varko {

namespace {

// What every destination command does once its switch is known.
void ChooseDestination(TSession& shell, int command, const std::string& destination)
{
    TSettings& s = shell.settings;
    s.ParamDestination = destination;
    s.ConfigChanged = true;
    CheckGroupItem(shell.menu, s, DestinationGroup(), command);
    s.ParamDestinationB = true;
}

// A direct parallel port carries the delay when the delay dialog ends with OK.
void ChooseDelayedPort(TSession& shell, const TDestinationRow& row)
{
    TSettings& s = shell.settings;
    ChooseDestination(shell, row.command, row.switchText);
    TPortDelayDialog dialog(shell.window.Widget(), s);
    if (ExecDialog(dialog) == IDOK)
        s.ParamDestination.append("." + s.PortDelayPChar.str());
}

// A binary file: the save dialog first. Cancelled, it switches the destination off and leaves
// the mark and the switch as they were; the proposed name stays.
void ChooseBinaryFile(TSession& shell, const TDestinationRow& row)
{
    TSettings& s = shell.settings;
    const TSettings before = s;
    s.BinFileName = row.proposed;
    TFileNameDialog dialog(shell.window.Widget(), TFileNameDialog::Variant::Save, s.BinFileName, row.purpose);
    // The switch is the prefix and the path: a path it cannot hold whole is refused.
    dialog.LimitPath(s.ParamDestination.MaxLength - std::strlen(row.switchText));
    // The dialog leaves the last directory it showed current; the browser's comes back.
    const std::string browserDirectory = CurrentDirectoryText();
    const int result = ExecDialog(dialog);
    RestoreCurrentDirectory(shell.window, browserDirectory);
    if (result == IDOK) {
        ChooseDestination(shell, row.command, row.switchText + s.BinFileName.str());
        return;
    }
    s.ParamDestinationB = false;
    // The flag and the name are saved: a change of either is one to keep.
    if (SavedSettingsDiffer(before, s))
        s.ConfigChanged = true;
}

} // namespace

void ConnectDestinationCommands(TSession& shell)
{
    for (const TDestinationRow& row : DestinationTable()) {
        std::function<void()> command;
        switch (row.kind) {
        case DestinationKind::Port:
            command = [&shell, &row] { ChooseDestination(shell, row.command, row.switchText); };
            break;
        case DestinationKind::DelayedPort:
            command = [&shell, &row] { ChooseDelayedPort(shell, row); };
            break;
        case DestinationKind::BinaryFile:
            command = [&shell, &row] { ChooseBinaryFile(shell, row); };
            break;
        }
        shell.window.OnCommand(row.command, std::move(command));
    }
}

} // namespace varko
