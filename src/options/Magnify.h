#pragma once

// The magnification's bounds, its entry message and its switch.

#include "options/NumericEntry.h"
#include "options/Switch.h"

#include <string>
#include <string_view>

namespace varko {

struct TMagnifyBounds {
    double low;
    double high;
};

// 0.01 to 100 while "&Fit, then magnify" is checked, 0.001 to 1000 while it is not.
TMagnifyBounds MagnifyBounds(bool fit);

// "Entry must be a number from " and the bounds: the lower with 3 decimals, the upper with
// none ("Entry must be a number from 0.010 to 100").
std::string MagnifyMessage(bool fit);

// Seven characters read, steps of 0.01 within the bounds, three decimals below 1 unless fitted.
inline constexpr std::size_t MagnifyLength = 7;
TSpinRule MagnifyArrows(bool fit);
TEntryRule MagnifyEntry(bool fit);

// "/MF" (fit, then magnify) or "/M", and the magnification as typed; always passed.
TSwitch MagnifySwitch(std::string_view magnification, bool fit);

// The edit's text when "&Fit, then magnify" gets checked: a value above 100 becomes "100",
// one below 0.01 (an invalid text counts as 0) becomes "0.01"; otherwise the text stays.
std::string FitMagnifyText(std::string_view editText, std::size_t readLength);

} // namespace varko
