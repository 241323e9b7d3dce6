/*
 * Enters the display mode commands into the main window: five store a fixed switch text in
 * shell.displayType, while SVGA builds its text from the mode a dialog leaves in the settings, and
 * a choice that goes through moves the group's mark.
 */
#include "menus/DisplayMenu.h"

#include "core/Commands.h"
#include "dialogs/SvgaMode.h"
#include "menus/GroupCommand.h"
#include "platform/ModalDialog.h"

namespace varko {

void ConnectDisplayCommands(TSession& shell)
{
    struct Mode {
        int command;
        const char* displaySwitch;
    };
    // Static because each handler keeps a reference to its row and runs after this function has
    // returned.
    static constexpr Mode modes[] = {
        {CM_DISPLAY_DEFAULT, "/FV%"},  {CM_DISPLAY_VGA, "/FV"},        {CM_DISPLAY_VESA_800, "/FV+"},
        {CM_DISPLAY_VESA_1024, "/FV*"}, {CM_DISPLAY_VESA_1280, "/FV^"},
    };
    for (const Mode& mode : modes)
        OnGroupCommand(shell, DisplayGroup(), mode.command,
                       [&shell, &mode](TSettings&) { shell.displayType = mode.displaySwitch; });

    // SVGA takes its mode from a dialog; after Cancel nothing changes.
    shell.window.OnCommand(CM_DISPLAY_SVGA, [&shell] {
        TSvgaModeDialog dialog(shell.window.Widget(), shell.settings);
        if (ExecDialog(dialog) != IDOK)
            return;
        shell.displayType = "/FV+" + shell.settings.SVGAMode.str();
        CheckGroupItem(shell.menu, shell.settings, DisplayGroup(), CM_DISPLAY_SVGA);
        shell.settings.ConfigChanged = true;
    });
}

} // namespace varko
