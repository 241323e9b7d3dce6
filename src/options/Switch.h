#pragma once

#include <string>

namespace varko {

// A converter switch as an option leaves it: its finished text and whether it is passed.
struct TSwitch {
    std::string text;
    bool enabled = false;

    friend bool operator==(const TSwitch&, const TSwitch&) = default;
};

} // namespace varko
