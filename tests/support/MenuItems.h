#pragma once

// The device and destination items of menu 110, by the switch each one gives (their tables name
// them so), for tests that choose them.

#include "resources/DestinationTable.h"
#include "resources/DeviceTable.h"

#include <QtGlobal>

#include <string_view>

namespace varko::test {

// The device item whose switch (its No answer's, for a device that compresses) is `plain`.
inline int DeviceItem(std::string_view plain)
{
    for (const TDeviceRow& row : DeviceTable())
        if (row.plain && row.plain == plain)
            return row.command;
    qFatal("no device item gives %.*s", int(plain.size()), plain.data());
}

// The destination item that gives `switchText`.
inline int DestinationItem(std::string_view switchText)
{
    for (const TDestinationRow& row : DestinationTable())
        if (row.switchText == switchText)
            return row.command;
    qFatal("no destination item gives %.*s", int(switchText.size()), switchText.data());
}

} // namespace varko::test
