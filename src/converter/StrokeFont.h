#pragma once

// Our stroke font for labels: each printable ASCII character as a few polylines on a small
// grid, and the other characters of ISO 8859-1 and of Roman-8, the accented letters made of a
// letter and an accent. A glyph is 8 units wide; its baseline is at 0, capitals and ascenders
// reach 12, small letters 8 and descenders -4; the accents of capitals reach 15. A character
// of width w and height h (the sizes of the SI and SR commands) maps 8 units to w and 12 units
// to h.

#include <string_view>
#include <vector>

namespace rastrex {

struct GlyphPoint {
    float x; // 0..8
    float y; // -4..15
};

using Strokes = std::vector<std::vector<GlyphPoint>>;

// The strokes of a character by its code point; a character the font does not hold draws the
// glyph of '?'.
const Strokes& Glyph(char32_t c);
bool HasGlyph(char32_t c);

constexpr double GlyphWidthUnits = 8.0;
constexpr double GlyphCapUnits = 12.0;

} // namespace rastrex
