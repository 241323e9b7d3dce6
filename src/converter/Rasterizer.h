#pragma once

// The renderer's own rasteriser: solid strokes with round ends and corners, which plots are
// mostly made of, straight into rows of pixels. Everything else goes to a Painting (Painting.h).

#include "converter/Geometry.h"
#include "converter/PenStyle.h"
#include "converter/Picture.h"

#include <cstddef>
#include <cstdint>

namespace rastrex {

// Rows of 0xffRRGGBB pixels that someone else owns.
struct Pixels {
    std::uint32_t* bits = nullptr;
    int stride = 0; // pixels from one row to the next
    int width = 0, height = 0;

    std::uint32_t* Row(int y) const { return bits + std::ptrdiff_t(y) * stride; }
};

// The red, green and blue of a pixel.
constexpr int RedOf(std::uint32_t px) { return int((px >> 16) & 0xFF); }
constexpr int GreenOf(std::uint32_t px) { return int((px >> 8) & 0xFF); }
constexpr int BlueOf(std::uint32_t px) { return int(px & 0xFF); }


// Whether the rasteriser draws a primitive itself: a solid stroke with round ends and corners.
inline bool DrawnDirectly(const Primitive& prim)
{
    return prim.kind == PrimKind::Stroke && prim.LineType() == 0 && CapOf(prim) == LineCap::Round &&
           JoinOf(prim) == LineJoin::Round;
}

// A polyline of `count` points, mapped by `toPixels`, as capsules of radius `r` pixels: each
// pixel inked by how far its centre lies inside, with one pixel of soft edge (or none, without
// antialiasing). A translucent pen multiplies with what lies below. One point is a dot.
void DrawPolyline(const Pixels& target, const PointF* points, std::uint32_t count, const Transform& toPixels,
                  double r, Rgb colour, bool translucent, bool antialias);

// Whether the rasteriser inks eight pixels at a time where the processor has AVX2 (it does
// unless told otherwise); the pixels are the same either way. Returns whether it now does.
bool UseWideRows(bool wanted);

// Qt's own pixel loops may leave the wide vector registers dirty, which slows every SSE
// instruction after them; the rasteriser's callers clear them after the toolkit has painted.
void ClearWideRegisters();

} // namespace rastrex
