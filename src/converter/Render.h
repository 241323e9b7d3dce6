#pragma once

// From the picture to pixels or to a painter: how the pen switches and the file's pens make
// each pen look, where the picture lands on the page (origin, magnification, fit, window,
// position, tiling), and the banded renderer that paints a page on all cores.

#include "converter/Picture.h"
#include "converter/Switches.h"

#include <QColor>
#include <QImage>
#include <QTransform>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QPainter;

namespace rastrex {

struct PenStyle {
    QColor colour = Qt::black;
    double widthMm = 0.2;
    int widthDots = 0; // a width in device dots wins over widthMm
    bool translucent = false;
    double shade = 1.0; // fill density
};

struct Style {
    std::array<PenStyle, PenCount> pens;
    bool reverse = false;      // white on black
    bool monochrome = false;   // everything black (or grey with colour-to-shade)
    double deviceDpi = 300;    // what a width in dots refers to
    bool antialias = true;
    double minWidthPx = 1.0;   // thinner lines are drawn this wide
};

// Pens as the file set them, then the converter's defaults, then the pen switches; "~" turns
// colour off, "`" keeps the sixteen colours of four colour planes.
Style ResolveStyle(const Picture& picture, const Switches& switches, bool monochromeDevice, double deviceDpi);

enum class PageMode {
    Extent, // the page is the picture (or the /L window): raster files, EPS, the screen
    Paper,  // a sheet of paper of a given size: printers and page descriptions
};

struct PagePlacement {
    QTransform toPage;     // plotter units to page inches, y down, origin at the page's top left
    double windowX = 0, windowY = 0, windowW = 0, windowH = 0; // inches on the page, for the box
};

struct Placement {
    double pageW = 0, pageH = 0; // inches
    std::vector<PagePlacement> pages; // one per tile
};

// A4 portrait, in inches: the paper of the page devices unless the printer says otherwise.
constexpr double A4Width = 8.27;
constexpr double A4Height = 11.69;

Placement Place(const Bounds& picture, const Switches& switches, PageMode mode, double paperW = A4Width,
                double paperH = A4Height);

// The width a stroke is drawn with: the pen switches' width, else the file's, else the default.
double StrokeWidthMm(const Primitive& prim, const Style& style);

// Paints the primitives of `page` with `toDevice` (plotter units to device pixels). `only`
// limits the painting to those primitives (a band's share); `pixelsPerMm` converts widths.
// `direct`, the RGB32 image the painter paints on, lets solid strokes skip the painter.
void PaintPage(QPainter& painter, const Page& page, const Style& style, const QTransform& toDevice,
               double pixelsPerMm, std::optional<std::span<const std::uint32_t>> only = std::nullopt,
               QImage* direct = nullptr);

// Paints a page of width x height pixels in bands of `bandHeight` rows on every core. For each
// band, in any order and on any thread, `band` is called with the band's rows (Format_RGB32)
// and its first row; what it returns is handed to `write` in band order on the calling thread.
// `prepare`, when given, returns the image to paint band `index` into (the caller's own rows);
// otherwise each thread paints into an image of its own.
struct RasterJob {
    const Page* page = nullptr;
    const Style* style = nullptr;
    QTransform toDevice; // plotter units to pixels of the whole page
    double pixelsPerMm = 300 / 25.4;
    int width = 0, height = 0;
    int bandHeight = 16;
    int threads = 0; // 0: every core
    bool boxWindow = false;
    double boxX = 0, boxY = 0, boxW = 0, boxH = 0; // pixels
    std::function<QImage(int index, int y0, int rows)> prepare;
    // The bounds of each primitive (with its rings), when the caller keeps them: the bands are
    // then found from four corners instead of every point.
    const std::vector<Bounds>* primitiveBounds = nullptr;
};

// The bounds of each primitive of a page, a fill with its rings; for RasterJob.
std::vector<Bounds> PrimitiveBounds(const Page& page);

using BandFunction = std::function<std::string(const QImage& rows, int y0)>;
using WriteFunction = std::function<bool(const std::string& bytes)>;

bool RenderRaster(const RasterJob& job, const BandFunction& band, const WriteFunction& write);

// The largest raster the converter makes; a bigger one is refused with a clear message.
constexpr double MaxRasterPixels = 1.2e9;
constexpr int MaxRasterSide = 200000;

} // namespace rastrex
