#pragma once

// The pen table's three lists (width, shade, colour), the steps through them, and the pen
// switches that the table gives: "/C" colours with their opacity marks, "/S" shades and "/W"
// widths, one code per pen described.

#include "core/Settings.h"
#include "options/Switch.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace varko {

inline constexpr int WidthCount = 29;
inline constexpr int ShadeCount = 11;
inline constexpr int ColorCount = 20;


using TPenTable = std::array<TPenRecord, PenCount + 1>;

// What the dialog shows for an index, and the code the switch takes for it. An index outside
// its list (only a damaged configuration file holds one) shows nothing and adds no code.
std::string_view WidthText(int index);
std::string_view ShadeText(int index);
std::string_view ColorName(int index);
std::string_view WidthCode(int index);
std::string_view ShadeCode(int index);
std::string_view ColorCode(int index);

// One step through a list numbered 1..count: the upper arrow adds 1 and after `count` comes
// 1, the lower arrow subtracts 1 and before 1 comes `count`. An index outside the list steps
// into it the same way: up gives 1, down gives `count`.
std::int16_t StepIndex(int index, int count, bool up);

// The pen number the dialog shows: PenNum, or 1 when it lies outside 1..40.
std::int16_t ShownPen(int penNum);

// How many pens the switches describe: pen 1 and the pens after it up to, not including, the
// first whose width is "off"; never more than 40.
int DescribedPens(const TPenTable& pens);

struct TPenSwitches {
    TSwitch color;
    TSwitch shade;
    TSwitch width;
};

// The three switches of the described pens. Each is passed only when a pen differs from the
// converter's default in it: a colour other than black or a translucent pen, a shade other
// than 100%, a width other than 0.2mm.
TPenSwitches PenSwitches(const TPenTable& pens);

} // namespace varko
