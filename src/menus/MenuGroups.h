#pragma once

// The menu groups with one check mark: destination, device, display, run mode, origin,
// position and scaling. Each is the set of items under one popup of menu 110 and a setting
// (its key ends in "Save") that names the checked item. The popup is found by the group's
// default item (its setting's default), never by a caption; one that is missing stops the
// program at its first use of the groups.

#include "core/Settings.h"

#include <vector>

namespace varko {

class TMenu;

struct TMenuGroup {
    CommandNumber TSettings::*checked; // the setting that names the checked item
};

// The seven groups, in the order of MenuStateSettings (their lines 119 to 125).
const std::vector<TMenuGroup>& MenuGroups();

// Whether `command` is an item of the group's popup (or of a popup inside it).
bool InGroup(const TMenuGroup& group, int command);

// Moves the group's check mark to `command` and stores its number in the group's setting. The
// item the setting named loses its mark only when it is an item of this group: a number
// loaded from a damaged file never takes the mark off another group's item.
void CheckGroupItem(TMenu& menu, TSettings& settings, const TMenuGroup& group, int command);

// After a configuration load changed a group's setting from `before` to its value now: the
// mark leaves `before` and goes to the new item, each only if it is an item of the group.
void RestoreGroupMark(TMenu& menu, const TSettings& settings, const TMenuGroup& group, CommandNumber before);

// The groups by name, for the command groups.
const TMenuGroup& DestinationGroup();
const TMenuGroup& DeviceGroup();
const TMenuGroup& DisplayGroup();
const TMenuGroup& RunModeGroup();
const TMenuGroup& OriginGroup();
const TMenuGroup& PositionGroup();
const TMenuGroup& ScalingGroup();

} // namespace varko
