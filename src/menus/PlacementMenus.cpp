/*
 * Connects the origin, position and scaling items. Origin and scaling rows each pair a command
 * with a switch text, and ConnectItems turns them into handlers. Centring clears the position
 * switch, while the two x,y items run a dialog first and then derive the switch from
 * ParamPosition.
 */
#include "menus/PlacementMenus.h"

#include "core/Commands.h"
#include "dialogs/Origin.h"
#include "menus/GroupCommand.h"
#include "options/Origin.h"
#include "options/Placement.h"
#include "platform/ModalDialog.h"

namespace varko {

namespace {

// "&Plot x,y @ Plot Center" and "Plot x,y @ Plot &Origin": nothing happens unless the
// dialog ends with OK; it has marked the configuration changed itself.
void PlotAtPosition(TSession& shell, int command)
{
    TSettings& s = shell.settings;
    TOriginDialog dialog(shell.window.Widget(), s);
    if (ExecDialog(dialog) != IDOK)
        return;
    CheckGroupItem(shell.menu, s, PositionGroup(), command);
    const TSwitch position = PositionSwitch(s.ParamPosition, command == CM_POSITION_AT_ORIGIN);
    s.ParamPosition = position.text;
    s.ParamPositionB = position.enabled;
}

// The member pointers say which text and flag a group writes, and N lets those texts differ in
// capacity.
template <std::size_t N>
void ConnectItems(TSession& shell, const TMenuGroup& group, const std::vector<TItemSwitch>& items,
                  TFixedText<N> TSettings::*text, bool TSettings::*enabled)
{
    for (const TItemSwitch& item : items)
        OnGroupCommand(shell, group, item.command, [item, text, enabled](TSettings& s) {
            s.*text = item.text;
            // An empty text means no switch, so choosing such an item turns the flag off as well.
            s.*enabled = *item.text != '\0';
        });
}

} // namespace

void ConnectPlacementMenus(TSession& shell)
{
    ConnectItems(shell, OriginGroup(), OriginItems(), &TSettings::ParamOrigin, &TSettings::OriginB);
    OnGroupCommand(shell, PositionGroup(), CM_POSITION_CENTERED, [](TSettings& s) {
        s.ParamPosition = "";
        s.ParamPositionB = false;
    });
    for (int command : {CM_POSITION_AT_CENTER, CM_POSITION_AT_ORIGIN})
        shell.window.OnCommand(command, [&shell, command] { PlotAtPosition(shell, command); });
    ConnectItems(shell, ScalingGroup(), ScalingItems(), &TSettings::ParamScale, &TSettings::ParamScaleB);
}

} // namespace varko
