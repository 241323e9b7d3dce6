#pragma once

#include "core/Settings.h"

#include <string>

namespace varko {

// What a device with an optional resolution appends to its switch once MinRes and MaxRes are
// the device's: OptResI, then "," and OptResJ unless the resolution is given in dpi or the
// device takes i alone, each in plain decimal. Nothing while the optional resolution is off,
// and nothing when a value is no whole number within MinRes..MaxRes: a value kept from
// another device would ask this one for what it cannot do.
std::string ResolutionSuffix(const TSettings& settings, bool withJ);

} // namespace varko
