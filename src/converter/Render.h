#pragma once

// From the picture to pixels: how the pen switches and the file's pens make each pen look,
// where the picture lands on the page (origin, magnification, fit, window, position, tiling),
// and the banded renderer that paints a page on all cores. Solid strokes with round ends and
// corners, which plots are mostly made of, are drawn here; fills, dashed lines, other ends and
// corners and the window's box go to a Painting, which the program loads with the toolkit
// only when a page has them.

#include "converter/Geometry.h"
#include "converter/Picture.h"
#include "converter/Switches.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rastrex {

struct PenStyle {
    Rgb colour{0, 0, 0};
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

// Whether any stroke or fill of the picture is drawn in a colour other than a grey.
bool UsesColour(const Picture& picture, const Style& style);

// A fill's colour: the pen's, thinned by its shade and the fill's own percentage.
Rgb FillColour(const Primitive& prim, const PrimParams& params, const Style& style);

enum class PageMode {
    Extent, // the page is the picture (or the /L window): raster files, EPS, the screen
    Paper,  // a sheet of paper of a given size: printers and page descriptions
};

struct PagePlacement {
    Transform toPage;      // plotter units to page inches, y down, origin at the page's top left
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

// The sixteen colours of the four-plane devices, and the index of the one nearest to `c`
// (the first of equals).
extern const std::array<Rgb, 16> SixteenColours;
int NearestOfSixteen(Rgb c);

// The width a stroke is drawn with: the pen switches' width, else the file's, else the default.
double StrokeWidthMm(const Primitive& prim, const Style& style);

// A stroke's ends and corners as they are drawn: by default round, and dashes flat.
inline LineCap CapOf(const Primitive& prim)
{
    const LineCap cap = prim.Cap();
    return cap != LineCap::Default ? cap : prim.LineType() > 0 ? LineCap::Butt : LineCap::Round;
}
inline LineJoin JoinOf(const Primitive& prim)
{
    return prim.Join() == LineJoin::Default ? LineJoin::Round : prim.Join();
}

// Whether the renderer draws a primitive itself: a solid stroke with round ends and corners.
inline bool DrawnDirectly(const Primitive& prim)
{
    return prim.kind == PrimKind::Stroke && prim.LineType() == 0 && CapOf(prim) == LineCap::Round &&
           JoinOf(prim) == LineJoin::Round;
}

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

// Rows of 0xffRRGGBB pixels that someone else owns.
struct Pixels {
    std::uint32_t* bits = nullptr;
    int stride = 0; // pixels from one row to the next
    int width = 0, height = 0;

    std::uint32_t* Row(int y) const { return bits + std::ptrdiff_t(y) * stride; }
};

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
    int bandHeight = 16;
    int threads = 0; // 0: DefaultRenderThreads()
    bool boxWindow = false;
    double boxX = 0, boxY = 0, boxW = 0, boxH = 0; // pixels
    std::function<Pixels(int index, int y0, int rows)> prepare;
    // The bounds of each primitive (with its rings), when the caller keeps them: the bands are
    // then found from four corners instead of every point.
    const std::vector<Bounds>* primitiveBounds = nullptr;
};

// The bounds of each primitive of a page, a fill with its rings; for RasterJob.
std::vector<Bounds> PrimitiveBounds(const Page& page);

using BandFunction = std::function<std::string(const Pixels& rows, int y0)>;
using WriteFunction = std::function<bool(const std::string& bytes)>;

bool RenderRaster(const RasterJob& job, const BandFunction& band, const WriteFunction& write);

// The threads a page is painted on: the CPUs the process may use (its affinity and its
// control group's quota), at most RASTREXW_THREADS.
int DefaultRenderThreads();

// The largest raster the converter makes; a bigger one is refused with a clear message.
constexpr double MaxRasterPixels = 1.2e9;
constexpr int MaxRasterSide = 200000;

// The red, green and blue of a pixel.
constexpr int RedOf(std::uint32_t px) { return int((px >> 16) & 0xFF); }
constexpr int GreenOf(std::uint32_t px) { return int((px >> 8) & 0xFF); }
constexpr int BlueOf(std::uint32_t px) { return int(px & 0xFF); }

} // namespace rastrex
