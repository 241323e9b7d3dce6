#pragma once

// Our stroke font for labels: each printable ASCII character as a few polylines on a small
// grid. A glyph is 8 units wide; its baseline is at 0, capitals and ascenders reach 12,
// small letters 8 and descenders -4. A character of width w and height h (the sizes of the
// SI and SR commands) maps 8 units to w and 12 units to h.

#include <string_view>
#include <vector>

namespace rastrex {

struct GlyphPoint {
    int x; // 0..8
    int y; // -4..13
};

// The strokes of a character; an unknown character draws the glyph of '?'.
const std::vector<std::vector<GlyphPoint>>& Glyph(unsigned char c);

constexpr double GlyphWidthUnits = 8.0;
constexpr double GlyphCapUnits = 12.0;

} // namespace rastrex
