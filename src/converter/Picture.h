#pragma once

// The device-independent picture: what the reader makes of a plot file and what every
// renderer and device writer draws from. Coordinates are plotter units (1/1016 inch), y up,
// after the file's own scaling and rotation. Points live in one store per page (PointStore.h:
// three or four bytes a point where it is whole) and primitives point into it, so a million short
// vectors cost little more than their points.

#include "converter/PointStore.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <limits>
#include <vector>

namespace rastrex {

constexpr double UnitsPerInch = 1016.0;
constexpr double UnitsPerMm = UnitsPerInch / 25.4;
constexpr int PenCount = 256; // pens 0..255; the pen switches describe pens 1..40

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
    void Add(PointF p)
    {
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
    }
    float Width() const { return Empty() ? 0 : maxX - minX; }
    float Height() const { return Empty() ? 0 : maxY - minY; }
};

enum class PrimKind : std::uint8_t {
    Stroke,   // open polyline
    Fill,     // first ring of a filled area
    FillRing, // a further ring of the fill before it
};

enum class FillType : std::uint8_t { Solid, Hatch, CrossHatch, Shade };

// How a stroke's ends and corners are drawn (LA). By default as a pen leaves them: round, and
// the dashes of a line type flat.
enum class LineCap : std::uint8_t { Default, Butt, Square, Round };
enum class LineJoin : std::uint8_t { Default, Miter, Bevel, Round };

// Eight bytes: a page of a million vectors holds hundreds of thousands of these. A stroke's
// width is the page's (Page::WidthOf), kept once for every run of primitives of one width, and
// its number of points the page's too (Page::CountOf): its points run up to the next one's.
struct Primitive {
    PrimKind kind = PrimKind::Stroke;
    std::uint8_t pen = 1;
    FillType fill = FillType::Solid; // fills only
    // Strokes: the line type in bits 0 to 3 (0 solid, 1..8 dashed), the LineCap in bits 4 and 5,
    // the LineJoin in bits 6 and 7. Fills: 1 for the even-odd rule.
    std::uint8_t mode = 0;
    std::uint32_t first = 0; // where its points start in the page's PointStore

    int LineType() const { return kind == PrimKind::Stroke ? mode & 15 : 0; }
    LineCap Cap() const { return kind == PrimKind::Stroke ? LineCap(mode >> 4 & 3) : LineCap::Default; }
    LineJoin Join() const { return kind == PrimKind::Stroke ? LineJoin(mode >> 6 & 3) : LineJoin::Default; }
    void SetStroke(int lineType, LineCap cap, LineJoin join)
    {
        mode = std::uint8_t(lineType | int(cap) << 4 | int(join) << 6);
    }
    // Whether the stroke has numbers in the page's params: a dash pattern, or a miter limit.
    bool HasParams() const { return LineType() > 0 || Join() == LineJoin::Miter; }
    bool EvenOdd() const { return mode != 0; }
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

// From primitive `from` on, up to the next run, the primitives are drawn `width` mm wide
// (below 0: the pen's width). Consecutive strokes nearly always share their width.
struct WidthRun {
    std::uint32_t from = 0;
    float width = -1;
};

struct Page {
    std::vector<Primitive> primitives;
    std::vector<WidthRun> widths; // in the order of their primitives
    PointStore points;
    std::vector<PrimParams> params; // in the order of their primitives
    std::vector<std::vector<double>> patterns; // UL's dash patterns: on and off parts of the whole
    Bounds bounds; // of every point, widened by nothing: line widths are the renderer's

    bool Empty() const { return primitives.empty(); }
    // Adds a primitive `width` mm wide (fills: -1).
    void Add(const Primitive& p, float width)
    {
        if (widths.empty() || widths.back().width != width)
            widths.push_back({std::uint32_t(primitives.size()), width});
        primitives.push_back(p);
    }
    // The width of primitive `index`, in mm; below 0: the pen's.
    float WidthOf(std::uint32_t index) const
    {
        if (widths.size() == 1)
            return widths[0].width;
        std::size_t lo = 0, hi = widths.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (widths[mid].from <= index)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo > 0 ? widths[lo - 1].width : -1;
    }
    // The width of `p`, one of this page's primitives.
    float WidthOf(const Primitive& p) const
    {
        assert(&p >= primitives.data() && &p < primitives.data() + primitives.size());
        return WidthOf(std::uint32_t(&p - primitives.data()));
    }
    // The number of points of `p`, one of this page's primitives.
    std::uint32_t CountOf(const Primitive& p) const
    {
        assert(&p >= primitives.data() && &p < primitives.data() + primitives.size());
        const Primitive* next = &p + 1;
        return points.CountBetween(p.first, next < primitives.data() + primitives.size() ? next->first : points.End());
    }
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
