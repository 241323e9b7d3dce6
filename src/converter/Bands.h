#pragma once

// The banded renderer: a page is cut into bands of rows painted on every core, each band's
// bytes handed on in order as soon as it and those before it are done.

#include "converter/Geometry.h"
#include "converter/Painting.h"
#include "converter/PenStyle.h"
#include "converter/Picture.h"
#include "converter/Rasterizer.h"

#include <functional>
#include <string>
#include <vector>

namespace rastrex {

// The bounds of a primitive in whole plotter units, widened outwards to them: eight bytes, where
// a page of millions of primitives keeps one for each. A primitive with a point beyond 16 bits,
// or none, has none (Known() is false) and is measured from its points.
struct PrimitiveBox {
    std::int16_t minX = 1, minY = 1, maxX = 0, maxY = 0;
    bool Known() const { return minX <= maxX; }
};

// Where a raster job's time went, in seconds of its threads' time added up: finding the bands
// each primitive reaches, painting the bands (clearing, rasterising and blending), what the
// band function does with them (encoding), and waiting for the writer to catch up.
struct RasterTimes {
    double placing = 0, painting = 0, encoding = 0, waiting = 0;
};

// Paints a page of width x height pixels in bands of `bandHeight` rows on every core. For each
// band, in any order and on any thread, `band` is called with the band's rows and its first
// row; what it returns is handed to `write` in band order on the calling thread. `prepare`,
// when given, returns the rows to paint band `index` into (the caller's own); otherwise each
// thread paints into rows of its own.
struct RasterJob {
    const Page* page = nullptr;
    const Style* style = nullptr;
    const Painting* painting = nullptr; // needed when NeedsPainting says so
    Transform toDevice; // plotter units to pixels of the whole page
    double pixelsPerMm = 300 / 25.4;
    int width = 0, height = 0;
    int bandHeight = 16; // at most; the threads' own rows take fewer on a wide page
    int threads = 0; // 0: DefaultRenderThreads()
    bool boxWindow = false;
    double boxX = 0, boxY = 0, boxW = 0, boxH = 0; // pixels
    std::function<Pixels(int index, int y0, int rows)> prepare;
    // The box of each primitive (with its rings), when the caller keeps them: the bands are
    // then found from four corners instead of every point.
    const std::vector<PrimitiveBox>* primitiveBounds = nullptr;
    RasterTimes* times = nullptr; // when given, the threads' times are added to it
};

// The box of each primitive of a page, a fill with its rings; for RasterJob.
std::vector<PrimitiveBox> PrimitiveBounds(const Page& page);

using BandFunction = std::function<std::string(const Pixels& rows, int y0)>;
using WriteFunction = std::function<bool(const std::string& bytes)>;

bool RenderRaster(const RasterJob& job, const BandFunction& band, const WriteFunction& write);

// The threads a page is painted on: the CPUs the process may use (its affinity and its
// control group's quota), at most RASTREXW_THREADS.
int DefaultRenderThreads();

// The largest raster the converter makes; a bigger one is refused with a clear message.
constexpr double MaxRasterPixels = 1.2e9;
constexpr int MaxRasterSide = 200000;

} // namespace rastrex
