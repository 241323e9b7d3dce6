#include "menus/MenuGroups.h"

#include "platform/Menu.h"
#include "resources/Resources.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace varko {

namespace {

void CollectItems(const MenuSpec& popup, std::set<int>& items)
{
    for (const MenuSpec& item : popup.items) {
        if (item.flags & MF_POPUP)
            CollectItems(item, items);
        else if (!(item.flags & MF_SEPARATOR))
            items.insert(item.command);
    }
}

const MenuSpec* FindPopup(const MenuSpec& menu, const char* text)
{
    for (const MenuSpec& item : menu.items) {
        if (!(item.flags & MF_POPUP))
            continue;
        if (item.text && std::strcmp(item.text, text) == 0)
            return &item;
        if (const MenuSpec* inner = FindPopup(item, text))
            return inner;
    }
    return nullptr;
}

const std::set<int>& ItemsOf(const TMenuGroup& group)
{
    static std::map<std::string, std::set<int>> cache;
    auto [at, added] = cache.try_emplace(group.popup);
    if (added)
        if (const MenuSpec* popup = FindPopup(MainMenu(), group.popup))
            CollectItems(*popup, at->second);
    return at->second;
}

} // namespace

const std::vector<TMenuGroup>& MenuGroups()
{
    static const std::vector<TMenuGroup> groups{
        DestinationGroup(), DisplayGroup(), DeviceGroup(), RunModeGroup(),
        OriginGroup(),      ScalingGroup(), PositionGroup(),
    };
    return groups;
}

const TMenuGroup& DestinationGroup()
{
    static const TMenuGroup group{"Plot &Destination", &TSettings::DestinationSave};
    return group;
}

const TMenuGroup& DeviceGroup()
{
    static const TMenuGroup group{"&Print / Plot Devices", &TSettings::PlotDeviceMenuSave};
    return group;
}

const TMenuGroup& DisplayGroup()
{
    static const TMenuGroup group{"&Display", &TSettings::DisplayMenuSave};
    return group;
}

const TMenuGroup& RunModeGroup()
{
    static const TMenuGroup group{"&RastrexW Run Mode", &TSettings::RastreRunModeSave};
    return group;
}

const TMenuGroup& OriginGroup()
{
    static const TMenuGroup group{"&Origin / Rotate", &TSettings::OriginSave};
    return group;
}

const TMenuGroup& PositionGroup()
{
    static const TMenuGroup group{"&Position", &TSettings::PosSave};
    return group;
}

const TMenuGroup& ScalingGroup()
{
    static const TMenuGroup group{"&Scaling Points", &TSettings::ScaleSave};
    return group;
}

bool InGroup(const TMenuGroup& group, int command)
{
    return ItemsOf(group).count(command) != 0;
}

void CheckGroupItem(TMenu& menu, TSettings& settings, const TMenuGroup& group, int command)
{
    const CommandNumber before = settings.*group.checked;
    if (InGroup(group, before))
        menu.CheckMenuItem(before, MF_UNCHECKED);
    menu.CheckMenuItem(command, MF_CHECKED);
    settings.*group.checked = static_cast<CommandNumber>(command);
}

void RestoreGroupMark(TMenu& menu, const TSettings& settings, const TMenuGroup& group, CommandNumber before)
{
    if (InGroup(group, before))
        menu.CheckMenuItem(before, MF_UNCHECKED);
    const CommandNumber now = settings.*group.checked;
    if (InGroup(group, now))
        menu.CheckMenuItem(now, MF_CHECKED);
}

} // namespace varko
