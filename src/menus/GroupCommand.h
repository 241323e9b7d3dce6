#pragma once

#include "browser/Session.h"
#include "menus/MenuGroups.h"
#include "platform/Window.h"

#include <utility>

namespace varko {

// A command of a menu group that works like the others of its group: it does its own work on
// the settings (its switch text and flag), moves the group's check mark to its item and marks
// the configuration changed.
template <class Work>
void OnGroupCommand(TSession& shell, const TMenuGroup& group, int command, Work work)
{
    shell.window.OnCommand(command, [&shell, &group, command, work = std::move(work)] {
        work(shell.settings);
        CheckGroupItem(shell.menu, shell.settings, group, command);
        shell.settings.ConfigChanged = true;
    });
}

} // namespace varko
