#pragma once

// The dash patterns of line types and UL, as lengths along a stroke, and the dashes they cut a
// polyline into; every renderer and writer dashes with these.

#include "converter/Geometry.h"
#include "converter/Picture.h"

#include <optional>
#include <vector>

namespace rastrex {

// Line types 1 to 8 as on and off lengths, in parts of the pattern (0 is a dot); a higher type
// is drawn as the highest.
constexpr int HighestLineType = 8;
const std::vector<double>& DashOf(int lineType);

// The on and off parts of a dashed stroke's pattern: the page's own (UL's), else its line type's.
const std::vector<double>& DashPartsOf(const Page& page, const Primitive& prim, const PrimParams& params);

// A dashed stroke's on and off lengths in mm, as every renderer and writer draws them: the
// parts of a pattern `patternMm` long (at least 0.1 mm), a dot as long as the line is wide,
// none shorter than a hundredth of the line's width.
std::vector<double> DashLengthsMm(const std::vector<double>& parts, double patternMm, double widthMm);
inline std::vector<double> DashLengthsMm(int lineType, double patternMm, double widthMm)
{
    return DashLengthsMm(DashOf(lineType), patternMm, widthMm);
}

// The on parts of a dash pattern along a polyline, each as the points it runs through;
// `lengths` are the pattern's on and off lengths and `start` how far into them the polyline
// begins, in the units of the points. None when there would be more than `most`.
std::optional<std::vector<std::vector<Point>>> DashPieces(const std::vector<Point>& pts,
                                                          const std::vector<double>& lengths, double start,
                                                          double most);

} // namespace rastrex
