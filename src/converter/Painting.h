#pragma once

// What the rasteriser does not draw itself (fills, dashed lines, other ends and corners, the
// window's box) is painted by a Painting, which the program loads with the toolkit only when a
// page needs one.

#include "converter/Geometry.h"
#include "converter/PenStyle.h"
#include "converter/Picture.h"
#include "converter/Rasterizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace rastrex {

// What the renderer does not draw itself, for one band: it is handed, in the picture's order,
// the runs of primitives that are not solid strokes, and the window's box last.
class BandPainter {
public:
    virtual ~BandPainter() = default;
    virtual void Paint(std::span<const std::uint32_t> primitives) = 0;
    virtual void Box(double x, double y, double w, double h, double lineWidth) = 0; // pixels of the band
};

class Painting {
public:
    virtual ~Painting() = default;
    // A painter for one band on the calling thread; `toDevice` maps plotter units to the
    // band's pixels.
    virtual std::unique_ptr<BandPainter> Begin(const Pixels& band, const Page& page, const Style& style,
                                               const Transform& toDevice, double pixelsPerMm) const = 0;
};

// Whether a page (with the window's box or without) needs a Painting.
bool NeedsPainting(const Page& page, bool boxWindow);

// The program says once where the Painting comes from; it is asked only when a page needs
// one. Without a source, or when it fails, `error` says why and nothing is returned.
using PaintingSource = std::function<const Painting*(std::string& error)>;
void SetPaintingSource(PaintingSource source);
const Painting* FindPainting(std::string& error);

} // namespace rastrex
