#pragma once

// The device-independent picture: what the reader makes of a plot file and what every
// renderer and device writer draws from. Coordinates are plotter units (1/1016 inch), y up,
// after the file's own scaling and rotation. Points live in one store per page (PointStore.h:
// two and a half to four bytes a point where it is whole) and primitives point into it
// (Primitives.h: two bytes and a little each), so a million short vectors cost little more than
// their points.

#include "converter/PointStore.h"
#include "converter/Primitives.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace rastrex {

constexpr double UnitsPerInch = 1016.0;
constexpr double UnitsPerMm = UnitsPerInch / 25.4;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

struct Bounds {
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();

    bool Empty() const { return minX > maxX; }
    // Without branches: the points of a plot go every way, so a test of each is a missed guess
    // as often as not. A NaN leaves the bounds as they are.
    void Add(PointF p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    float Width() const { return Empty() ? 0 : maxX - minX; }
    float Height() const { return Empty() ? 0 : maxY - minY; }
};

// The numbers only dashed or mitered strokes and fills need, kept apart from the primitives.
struct PrimParams {
    std::uint32_t index = 0; // of the primitive
    float param1 = 0;        // strokes: pattern length in mm; fills: spacing in mm or shade %
    float param2 = 0;        // strokes: mm into the pattern where the stroke starts; fills: hatch angle in degrees
    std::uint16_t pattern = 0; // strokes: 1 + the index of the page's own pattern (UL), 0: the line type's
    std::uint16_t miter = 0;   // strokes: ten times the miter limit (LA), 0: 5

    double MiterLimit() const { return miter > 0 ? miter / 10.0 : 5.0; }
};

struct Page {
    PrimitiveList primitives;
    PointStore points;
    std::vector<PrimParams> params; // in the order of their primitives
    std::vector<std::vector<double>> patterns; // UL's dash patterns: on and off parts of the whole
    Bounds bounds; // of every point, widened by nothing: line widths are the renderer's

    bool Empty() const { return primitives.empty(); }
    // Adds a primitive `width` mm wide (fills: -1).
    void Add(Primitive p, float width)
    {
        p.width = width;
        primitives.push_back(p);
    }
    // The width of `p`, one of this page's primitives, in mm; below 0: the pen's.
    float WidthOf(const Primitive& p) const { return p.width; }
    float WidthOf(std::size_t index) const { return primitives.at(index).width; }
    // The number of points of primitive `index`.
    std::uint32_t CountOf(std::size_t index) const
    {
        assert(index < primitives.size());
        return points.CountBetween(primitives.FirstOf(index),
                                   index + 1 < primitives.size() ? primitives.FirstOf(index + 1) : points.End());
    }
    std::uint32_t CountOf(const Primitive& p) const { return CountOf(p.index); }
    // The points of `p`, one of this page's primitives, as floats, in `scratch`.
    std::span<const PointF> PointsOf(const Primitive& p, std::vector<PointF>& scratch) const
    {
        return points.Points(p.first, CountOf(p), scratch);
    }
    // The numbers of primitive `index`: zeros for a solid stroke.
    PrimParams ParamsOf(std::uint32_t index) const
    {
        std::size_t lo = 0, hi = params.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (params[mid].index < index)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < params.size() && params[lo].index == index ? params[lo] : PrimParams{index, 0, 0};
    }
};

// The pens of the picture, as the file set them: a pen the file never set keeps its "unset"
// mark and the converter's default or the pen switches decide. A pen of the file whose colour
// PC changed after it had drawn goes on as another pen of the picture, so that what it drew
// keeps its colour; `filePen` says which pen of the file each one stands for, and the pen
// switches of that pen apply to it.
struct FilePens {
    std::array<bool, PenCount> colourSet{};
    std::array<Rgb, PenCount> colour{};
    std::array<std::uint8_t, PenCount> filePen = [] {
        std::array<std::uint8_t, PenCount> same{};
        for (int p = 0; p < PenCount; ++p)
            same[std::size_t(p)] = std::uint8_t(p);
        return same;
    }();
};

struct Picture {
    std::vector<Page> pages;
    FilePens pens;
};

} // namespace rastrex
