#include "menus/DeviceMenu.h"

#include "core/Commands.h"
#include "dialogs/OptionalResolution.h"
#include "menus/GroupCommand.h"
#include "options/DeviceSwitch.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "resources/DeviceTable.h"

namespace varko {

namespace {

constexpr const char* CompressionText = "Rastrex supports data compression on this device.\r\rDo you want to use it?";
constexpr const char* CompressionCaption = "Use Data Compression?";
constexpr const char* ResolutionText = "This device supports variable output resolution.\r\n\nWould you like to set it?";
constexpr const char* ResolutionCaption = "Adjust Resolution?";

bool Asked(TSession& shell, const char* text, const char* caption)
{
    return MessageBox(shell.window.Widget(), text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The device switch of a row, with the questions the row asks on the way.
void ChooseDevice(TSession& shell, const TDeviceRow& row)
{
    TSettings& s = shell.settings;
    // Without the question the answer counts as Yes.
    const bool compress =
        row.compressed && (!s.UseCompressionB || Asked(shell, CompressionText, CompressionCaption));
    shell.printPlotter = compress ? row.compressed : row.plain;
    if (row.TakesResolution()) {
        s.MinRes = row.resolution.low;
        s.MaxRes = row.resolution.high;
        if (Asked(shell, ResolutionText, ResolutionCaption)) {
            TOptionalResolutionDialog dialog(shell.window.Widget(), s);
            ExecDialog(dialog);
        } else {
            s.OptResB = false;
        }
        shell.printPlotter.append(ResolutionSuffix(s, row.resolution.withJ));
    }
    shell.menu.EnableMenuItem(CM_OPTIONAL_RESOLUTION, row.TakesResolution() ? MF_ENABLED : MF_GRAYED);
}

} // namespace

void ConnectDeviceCommands(TSession& shell)
{
    for (const TDeviceRow& row : DeviceTable()) {
        if (!row.plain) {
            // An item without work of its own: it changes nothing, not even the mark.
            shell.window.OnCommand(row.command, [] {});
            continue;
        }
        OnGroupCommand(shell, DeviceGroup(), row.command, [&shell, &row](TSettings&) { ChooseDevice(shell, row); });
    }
}

} // namespace varko
