/*
 * Connects the option commands to the main window. Run mode items go through OnGroupCommand and so
 * move their group's mark, while the dialog commands come from a table that pairs each number with
 * an Open instance for its dialog class. The remaining menus are connected by functions of their
 * own. Handlers hold the session by reference, so it must outlive them.
 */
#include "menus/OptionCommands.h"

#include "core/Commands.h"
#include "dialogs/ColorProcessing.h"
#include "dialogs/Confirmations.h"
#include "dialogs/ControlCodes.h"
#include "dialogs/Copies.h"
#include "dialogs/Magnify.h"
#include "dialogs/Margins.h"
#include "dialogs/MiscPlotter.h"
#include "dialogs/Multipliers.h"
#include "dialogs/OptionalResolution.h"
#include "dialogs/Page.h"
#include "dialogs/Pens.h"
#include "dialogs/Tiling.h"
#include "menus/DestinationMenu.h"
#include "menus/DeviceMenu.h"
#include "menus/DisplayMenu.h"
#include "menus/GroupCommand.h"
#include "menus/PlacementMenus.h"
#include "menus/TempFileMenu.h"
#include "platform/ModalDialog.h"

namespace varko {

namespace {

// The commands that open an option dialog, and the dialog each one opens with the main window
// as parent. How the dialog ends is its own business: it does everything itself.
struct TDialogCommand {
    int command;
    void (*open)(TSession& shell);
};

// Each instance has the same signature whatever the dialog class, which is what lets one table of
// plain function pointers hold them all.
template <class Dialog>
void Open(TSession& shell)
{
    Dialog dialog(shell.window.Widget(), shell.settings);
    ExecDialog(dialog);
}

constexpr TDialogCommand DialogCommands[] = {
    {CM_COPIES, &Open<TCopiesDialog>},
    {CM_MAGNIFICATION, &Open<TMagnifyDialog>},
    {CM_MISC_PLOTTER, &Open<TMiscPlotterDialog>},
    {CM_PRINTER_CODES, &Open<TControlCodesDialog>},
    {CM_PEN_SETUP, &Open<TPensDialog>},
    {CM_TILING, &Open<TTilingDialog>},
    {CM_MARGINS, &Open<TMarginsDialog>},
    {CM_CONFIRMATIONS, &Open<TConfirmationsDialog>},
    {CM_MULTIPLIERS, &Open<TMultipliersDialog>},
    {CM_PLOT_PAGE, &Open<TPageDialog>},
    {CM_COLOR_PROCESSING, &Open<TColorProcessingDialog>},
    {CM_OPTIONAL_RESOLUTION, &Open<TOptionalResolutionDialog>},
};

} // namespace

void ConnectOptionCommands(TSession& shell)
{
    // "&RastrexW Run Mode": how Print starts the converter's window.
    for (int command : {CM_RUN_NORMAL, CM_RUN_MINIMIZED, CM_RUN_MAXIMIZED})
        OnGroupCommand(shell, RunModeGroup(), command, [command](TSettings& s) {
            // Works on the handler's own copy of `command`, as the loop variable is gone by the
            // time the item is chosen.
            s.RunMode = static_cast<std::int16_t>(RunModeForCommand(static_cast<CommandNumber>(command)));
        });

    // Only the function pointer is stored here; the dialog is built anew at each command, from the
    // settings as they are then.
    for (const TDialogCommand& entry : DialogCommands)
        shell.window.OnCommand(entry.command, [&shell, open = entry.open] { open(shell); });
    ConnectPlacementMenus(shell);
    ConnectTempFileMenu(shell);

    ConnectDestinationCommands(shell);
    ConnectDeviceCommands(shell);
    ConnectDisplayCommands(shell);
}

} // namespace varko
