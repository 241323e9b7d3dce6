#include "menus/OptionCommands.h"

#include "core/Commands.h"
#include "dialogs/ConfirmDialog.h"
#include "dialogs/ControlCodesDialog.h"
#include "dialogs/CopiesDialog.h"
#include "dialogs/MagnifyDialog.h"
#include "dialogs/MarginsDialog.h"
#include "dialogs/MiscPlotterDialog.h"
#include "dialogs/MultiplierDialog.h"
#include "dialogs/PageDialog.h"
#include "dialogs/PenDialog.h"
#include "dialogs/TilingDialog.h"
#include "menus/DestinationMenu.h"
#include "menus/DeviceMenu.h"
#include "menus/DisplayMenu.h"
#include "menus/GroupCommand.h"
#include "menus/OpenDialog.h"
#include "menus/PlacementMenus.h"
#include "menus/TempFileMenu.h"

namespace varko {

void ConnectOptionCommands(TShellContext& shell)
{
    // "&RastrexW Run Mode": how Print starts the converter's window.
    for (int command : {CM_RUN_NORMAL, CM_RUN_MINIMIZED, CM_RUN_MAXIMIZED})
        OnGroupCommand(shell, RunModeGroup(), command, [command](TSettings& s) {
            s.RunMode = static_cast<std::int16_t>(RunModeForCommand(static_cast<CommandNumber>(command)));
        });

    OpenOn<TCopiesDialog>(shell, CM_COPIES);
    OpenOn<TMagnifyDialog>(shell, CM_MAGNIFICATION);
    OpenOn<TMiscPlotterDialog>(shell, CM_MISC_PLOTTER);
    OpenOn<TControlCodesDialog>(shell, CM_PRINTER_CODES);
    OpenOn<TPenDialog>(shell, CM_PEN_SETUP);
    OpenOn<TTilingDialog>(shell, CM_TILING);
    OpenOn<TMarginsDialog>(shell, CM_MARGINS);
    OpenOn<TConfirmDialog>(shell, CM_CONFIRMATIONS);
    ConnectPlacementMenus(shell);
    ConnectTempFileMenu(shell);

    ConnectDestinationCommands(shell);
    ConnectDeviceCommands(shell);
    ConnectDisplayCommands(shell);
    OpenOn<TMultiplierDialog>(shell, CM_MULTIPLIERS);
    OpenOn<TPageDialog>(shell, CM_PLOT_PAGE);
}

} // namespace varko
