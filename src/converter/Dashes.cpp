/*
 * Turns a line type or a page's own pattern into on and off lengths and cuts a polyline with them.
 * DashPartsOf picks the parts, DashLengthsMm scales them to millimetres, and DashPieces walks the
 * points. Throughout, even positions in a list are dashes and odd ones are gaps.
 */
#include "converter/Dashes.h"

#include <algorithm>
#include <cmath>

namespace rastrex {

// Each pattern from 1 up adds up to 1, so that scaling by the pattern length gives that length.
// Type 0 and below give the empty list. The table is static, so the returned reference stays
// valid.
const std::vector<double>& DashOf(int lineType)
{
    static const std::vector<double> patterns[HighestLineType + 1] = {
        {},
        {0.0, 1.0},
        {0.5, 0.5},
        {0.7, 0.3},
        {0.8, 0.1, 0.0, 0.1},
        {0.7, 0.1, 0.1, 0.1},
        {0.5, 0.1, 0.1, 0.1, 0.1, 0.1},
        {0.7, 0.1, 0.0, 0.1, 0.0, 0.1},
        {0.5, 0.1, 0.0, 0.1, 0.1, 0.1, 0.0, 0.1},
    };
    return patterns[std::clamp(lineType, 0, HighestLineType)];
}

const std::vector<double>& DashPartsOf(const Page& page, const Primitive& prim, const PrimParams& params)
{
    // Pattern numbers count from 1; 0 or a number past the page's list falls back to the line
    // type.
    if (params.pattern > 0 && params.pattern <= page.patterns.size())
        return page.patterns[params.pattern - 1u];
    return DashOf(prim.LineType());
}

std::vector<double> DashLengthsMm(const std::vector<double>& parts, double patternMm, double widthMm)
{
    const double length = std::max(0.1, patternMm);
    std::vector<double> lengths;
    for (double part : parts)
        lengths.push_back(part * length);
    // Dashes have flat ends, so a dot of no length would not show: it is as long as the line
    // is wide, as a pen leaves it, and the gap after it gives up that much.
    for (std::size_t i = 0; i + 1 < lengths.size(); i += 2)
        if (lengths[i] == 0) {
            lengths[i] = std::min(widthMm, lengths[i + 1]);
            lengths[i + 1] -= lengths[i];
        }
    for (double& l : lengths)
        l = std::max(0.01 * widthMm, l);
    return lengths;
}

std::optional<std::vector<std::vector<Point>>> DashPieces(const std::vector<Point>& pts,
                                                          const std::vector<double>& lengths, double start,
                                                          double most)
{
    std::vector<std::vector<Point>> pieces;
    double total = 0, along = 0;
    for (double l : lengths)
        total += l;
    for (std::size_t i = 1; i < pts.size(); ++i)
        along += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    // Half the lengths are dashes: 100 mm along a 4 mm pattern of four lengths gives 25 * 4 / 2 =
    // 50. The comparisons are negated so that NaN and an empty pattern are refused too.
    if (!(total > 0) || !(along / total * double(lengths.size()) / 2 <= most))
        return std::nullopt;
    if (pts.empty())
        return pieces;
    auto add = [&](Point p) {
        std::vector<Point>& piece = pieces.back();
        if (piece.empty() || piece.back().x != p.x || piece.back().y != p.y)
            piece.push_back(p);
    };
    std::size_t part = 0;
    // With lengths 3 and 1 and a start of 7.5, the remainder is 3.5. That passes the dash and lies
    // 0.5 into the gap, so left ends as 0.5.
    double left = std::fmod(std::max(0.0, start), total); // of the current part
    while (left > lengths[part]) {
        left -= lengths[part];
        part = (part + 1) % lengths.size();
    }
    left = lengths[part] - left;
    if (part % 2 == 0)
        pieces.emplace_back(1, pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Point a = pts[i - 1], b = pts[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 0)
            continue;
        double at = 0;
        while (length - at >= left) {
            at += left;
            const Point p{a.x + (b.x - a.x) * at / length, a.y + (b.y - a.y) * at / length};
            if (part % 2 == 0)
                add(p);
            part = (part + 1) % lengths.size();
            left = lengths[part];
            if (part % 2 == 0)
                pieces.emplace_back(1, p);
        }
        // What remains of the part carries over to the next segment, so the pattern runs on round
        // corners, and a dash takes the corner in as a point.
        left -= length - at;
        if (part % 2 == 0)
            add(b);
    }
    // A dash that would begin where the polyline ends has no length to show.
    if (part % 2 == 0 && pieces.back().size() == 1)
        pieces.pop_back();
    return pieces;
}

} // namespace rastrex
