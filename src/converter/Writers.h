#pragma once

// What the device writers share: the sheets a picture is printed on, a sheet's raster job, the
// 1-bit rows of the printers, the numbers of page descriptions, and a walk over a sheet's
// strokes and fills in page inches. Each writer has its file: PostScriptWriter.cpp (and EPS),
// Hpgl2Writer.cpp and HpglWriter.cpp (on HpglCommon.cpp), PclWriter.cpp, PcxWriter.cpp,
// PngWriter.cpp, SvgWriter.cpp, DriverOutput.cpp (the printers through Ghostscript), and PDF in
// QtPainting.cpp. Devices.cpp picks the writer of a device.

#include "converter/Output.h"
#include "converter/Picture.h"
#include "converter/Render.h"
#include "converter/RenderOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rastrex {

// One picture for each page of the file, each tile and each copy the device makes itself.
struct Sheet {
    const Page* page;
    PagePlacement place;
    double pageW, pageH;
};

std::vector<Sheet> Sheets(const Picture& picture, const RenderOptions& switches, PageMode mode, int softwareCopies,
                          double paperW = A4Width, double paperH = A4Height);

// The pixel size of a sheet at a resolution, or an error text when it would be too large.
std::string RasterSize(const Sheet& sheet, double dpiX, double dpiY, int& width, int& height);

// For the raster writers: a raster job of a sheet at a resolution (with the toolkit's
// painting when the page needs it), and one row as 1-bit ink (1 = black), dithered by its
// grey level; `y` is the row's place on the page, for the dither.
std::string PrepareRaster(const Sheet& sheet, const Style& style, double dpiX, double dpiY, bool box, RasterJob& job);
void MonoRow(const Pixels& image, int row, int y, std::vector<unsigned char>& bits);

// ---- the writers, one per output format

// PostScript pages on the paper of the sheets; `s.device`'s resolution is the grid of the coordinates.
std::string WritePostScript(const std::vector<Sheet>& sheets, const Style& style, const RenderOptions& s, Output& out);
// EPS of one sheet with a 1-bit preview at the device's resolution.
std::string WriteEps(const Sheet& sheet, const Picture& picture, const RenderOptions& s, Output& out);
// HP-GL/2 in dots of the device's resolution (HP-GL/2 inside PCL for /F0-).
std::string WriteHpgl2(const std::vector<Sheet>& sheets, const Style& style, const RenderOptions& s, Output& out);
// HP-GL in plotter units on the grid of the device's resolution.
std::string WriteHpgl(const std::vector<Sheet>& sheets, const Style& style, const RenderOptions& s, Output& out);
// PCL raster pages at the device's resolution.
std::string WritePcl(const std::vector<Sheet>& sheets, const Picture& picture, const RenderOptions& s, Output& out);
// PCX of one sheet: 24-bit colour, four planes with "`", one bit with "~".
std::string WritePcx(const Sheet& sheet, const Picture& picture, const RenderOptions& s, Output& out);
// PNG of one sheet, rendered in bands on every core and compressed in parallel.
// `times`, when given, gets where the threads' time went.
std::string WritePng(const Sheet& sheet, const Style& style, double dpi, Output& out, bool boxWindow = false,
                     int threads = 0, RasterTimes* times = nullptr);
// SVG of one sheet.
std::string WriteSvg(const Sheet& sheet, const Style& style, Output& out);

// ---- for the writers' own use

void Put32(std::string& s, std::uint32_t v);  // big-endian
void Put16le(std::string& s, unsigned v);     // little-endian
// A number for a page description: at most three decimals, no trailing zeros.
std::string Num(double v);
// Numbers times `scale`, apart by spaces.
std::string Nums(const std::vector<double>& values, double scale);
// A colour as the page shows it: inverted on a reversed image.
Rgb Shown(Rgb c, const Style& style);

// Calls `stroke(points, prim, params)` and `fill(rings, prim, params)` with points in page inches
// (y down); a solid stroke's params are zeros.
template <typename Stroke, typename Fill>
void Walk(const Sheet& sheet, Stroke&& stroke, Fill&& fill)
{
    const Page& page = *sheet.page;
    const Transform& t = sheet.place.toPage;
    std::vector<Point> pts;
    std::vector<std::vector<Point>> rings;
    std::vector<PointF> scratch;
    PrimitiveList::Cursor primitives(page.primitives);
    for (std::size_t i = 0; i < page.primitives.size(); ++i) {
        const Primitive prim = primitives[i];
        auto mapped = [&](const Primitive& p) {
            std::vector<Point> out;
            const std::span<const PointF> points = page.PointsOf(p, scratch);
            out.reserve(points.size());
            for (const PointF q : points)
                out.push_back(t.Map(Point{q.x, q.y}));
            return out;
        };
        if (prim.kind == PrimKind::Stroke) {
            pts = mapped(prim);
            stroke(pts, prim, prim.HasParams() ? page.ParamsOf(std::uint32_t(i)) : PrimParams{});
        } else if (prim.kind == PrimKind::Fill) {
            const std::size_t head = i;
            rings.clear();
            rings.push_back(mapped(prim));
            while (i + 1 < page.primitives.size() && primitives[i + 1].kind == PrimKind::FillRing)
                rings.push_back(mapped(primitives[++i]));
            fill(rings, prim, page.ParamsOf(std::uint32_t(head)));
        }
    }
}

} // namespace rastrex
