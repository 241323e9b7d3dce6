#include "menus/OptionCommands.h"

#include "core/Commands.h"
#include "dialogs/CopiesDialog.h"
#include "menus/GroupCommand.h"
#include "menus/OpenDialog.h"

namespace varko {

void ConnectOptionCommands(TShellContext& shell)
{
    // "&RastrexW Run Mode": how Print starts the converter's window.
    for (int command : {CM_RUN_NORMAL, CM_RUN_MINIMIZED, CM_RUN_MAXIMIZED})
        OnGroupCommand(shell, RunModeGroup(), command, [command](TSettings& s) {
            s.RunMode = static_cast<std::int16_t>(RunModeForCommand(static_cast<CommandNumber>(command)));
        });

    OpenOn<TCopiesDialog>(shell, CM_COPIES);
}

} // namespace varko
