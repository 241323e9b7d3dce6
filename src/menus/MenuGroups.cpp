/*
 * Keeps one check mark per menu group. A group is only a pointer to the setting that names its
 * checked item; which items belong to it is worked out from the menu tree at the first membership
 * test and then kept. MenuStateSettings gives the shared order: a setting's position there is its
 * index in both the group list and the item sets. The two functions that move marks consult those
 * sets before they clear one.
 */
#include "menus/MenuGroups.h"

#include "platform/Menu.h"
#include "resources/Resources.h"

#include <QtGlobal>

#include <array>
#include <set>

namespace varko {

namespace {

// Popups contribute the items inside them, at any depth, but not a number of their own.
void CollectItems(const TMenuSpec& popup, std::set<int>& items)
{
    for (const TMenuSpec& item : popup.items) {
        if (item.flags & MF_POPUP)
            CollectItems(item, items);
        else if (!(item.flags & MF_SEPARATOR))
            items.insert(item.command);
    }
}

std::set<int> ItemsBelow(const TMenuSpec& popup)
{
    std::set<int> items;
    CollectItems(popup, items);
    return items;
}

// The group's default item (its setting's default) and no other group's: the highest popup
// that holds it and none of theirs holds the group.
const TMenuSpec* GroupPopup(const TMenuSpec& menu, CommandNumber own, const std::set<int>& others)
{
    for (const TMenuSpec& item : menu.items) {
        if (!(item.flags & MF_POPUP))
            continue;
        const std::set<int> items = ItemsBelow(item);
        if (!items.count(own))
            continue;
        bool alone = true;
        for (int other : others)
            alone = alone && !items.count(other);
        // With own 5 and others {9}, a popup holding both is searched further, and one inside it
        // holding 5 without 9 is returned. If 5 is a direct item of the mixed popup, no deeper
        // popup has it and the result is null.
        return alone ? &item : GroupPopup(item, own, others);
    }
    return nullptr;
}

std::size_t IndexOf(CommandNumber TSettings::*checked)
{
    for (std::size_t group = 0; group < MenuStateSettings.size(); ++group)
        if (MenuStateSettings[group] == checked)
            return group;
    qFatal("no menu group keeps its state in that setting");
}

const std::set<int>& ItemsOf(const TMenuGroup& group)
{
    static const std::array<std::set<int>, MenuGroupCount> items = [] {
        // Fresh defaults, not the session's settings: the sets must not depend on which items
        // happen to be checked now.
        const TSettings defaults;
        std::array<std::set<int>, MenuGroupCount> found;
        for (std::size_t group = 0; group < MenuStateSettings.size(); ++group) {
            const CommandNumber own = defaults.*MenuStateSettings[group];
            std::set<int> others;
            for (CommandNumber TSettings::*other : MenuStateSettings)
                if (other != MenuStateSettings[group])
                    others.insert(defaults.*other);
            const TMenuSpec* popup = GroupPopup(MainMenu(), own, others);
            // A group whose popup cannot be found would take no item and move no mark.
            if (!popup)
                qFatal("menu 110 has no popup for the group of item %d", int(own));
            found[group] = ItemsBelow(*popup);
        }
        return found;
    }();
    return items[IndexOf(group.checked)];
}

const TMenuGroup& GroupOf(CommandNumber TSettings::*checked)
{
    return MenuGroups()[IndexOf(checked)];
}

} // namespace

const std::vector<TMenuGroup>& MenuGroups()
{
    // Static and unchanged once built, because the handlers of OnGroupCommand hold references to
    // its elements.
    static const std::vector<TMenuGroup> groups = [] {
        std::vector<TMenuGroup> all;
        for (CommandNumber TSettings::*state : MenuStateSettings)
            all.push_back({state});
        return all;
    }();
    return groups;
}

const TMenuGroup& DestinationGroup()
{
    return GroupOf(&TSettings::DestinationSave);
}

const TMenuGroup& DeviceGroup()
{
    return GroupOf(&TSettings::PlotDeviceMenuSave);
}

const TMenuGroup& DisplayGroup()
{
    return GroupOf(&TSettings::DisplayMenuSave);
}

const TMenuGroup& RunModeGroup()
{
    return GroupOf(&TSettings::RastreRunModeSave);
}

const TMenuGroup& OriginGroup()
{
    return GroupOf(&TSettings::OriginSave);
}

const TMenuGroup& PositionGroup()
{
    return GroupOf(&TSettings::PosSave);
}

const TMenuGroup& ScalingGroup()
{
    return GroupOf(&TSettings::ScaleSave);
}

bool InGroup(const TMenuGroup& group, int command)
{
    return ItemsOf(group).count(command) != 0;
}

void CheckGroupItem(TMenu& menu, TSettings& settings, const TMenuGroup& group, int command)
{
    const CommandNumber before = settings.*group.checked;
    // Clearing comes first: when `command` is already the checked item, the opposite order would
    // leave the group without a mark.
    if (InGroup(group, before))
        menu.CheckMenuItem(before, MF_UNCHECKED);
    // `command` is not tested against the group, so the caller must pass one of its items.
    menu.CheckMenuItem(command, MF_CHECKED);
    settings.*group.checked = static_cast<CommandNumber>(command);
}

void RestoreGroupMark(TMenu& menu, const TSettings& settings, const TMenuGroup& group, CommandNumber before)
{
    // The setting already holds the new value, so the old item is known only from `before`.
    if (InGroup(group, before))
        menu.CheckMenuItem(before, MF_UNCHECKED);
    const CommandNumber now = settings.*group.checked;
    if (InGroup(group, now))
        menu.CheckMenuItem(now, MF_CHECKED);
}

} // namespace varko
