#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int PortDelayTemplateId = 631; // "Printer Port Delay"

namespace portdelay {
enum : int {
    Delay = 102,  // the delay, 001 to 999
    Arrows = 101, // its spin scroll bar
};
}

const DialogTemplate& PortDelayTemplate();

} // namespace varko
