#pragma once

// The devices of "&Print / Plot Devices", one row per item in menu order, with everything a
// device command needs. Menu 110 is built from this table and the device commands read it, so
// each number, text and switch is written once.

#include <cstdint>
#include <vector>

namespace varko {

// The optional output resolution a device takes: its bounds, and whether j follows i.
struct TDeviceResolution {
    std::int16_t low = 0;
    std::int16_t high = 0; // 0: the device takes no optional resolution
    bool withJ = false;    // "," and j follow i, unless the resolution is given in dpi
};

struct TDeviceRow {
    const char* maker;      // the submenu of the item
    int command;
    const char* text;       // the item's text
    const char* plain;      // the switch; for a device that compresses, the No answer's; nullptr: none
    const char* compressed; // the Yes answer's switch; nullptr for a device that does not compress
    TDeviceResolution resolution;
    bool lineBefore = false; // a dividing line above the item in its submenu

    bool TakesResolution() const { return resolution.high > 0; }
};

// The makers' submenus in menu order; `lineBefore` puts a dividing line above one.
struct TDeviceMaker {
    const char* popup;
    bool lineBefore;
};

const std::vector<TDeviceMaker>& DeviceMakers();
const std::vector<TDeviceRow>& DeviceTable();

} // namespace varko
