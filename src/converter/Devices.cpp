#include "converter/Devices.h"

#include "converter/DriverOutput.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace rastrex {
namespace {

// ------------------------------------------------------------------ small helpers

void Put32(std::string& s, std::uint32_t v)
{
    s.push_back(char(v >> 24));
    s.push_back(char(v >> 16));
    s.push_back(char(v >> 8));
    s.push_back(char(v));
}

void Put16le(std::string& s, unsigned v)
{
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}

// A number for a page description: at most three decimals, no trailing zeros.
std::string Num(double v)
{
    if (std::fabs(v) < 0.0005)
        v = 0;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

// Numbers times `scale`, apart by spaces.
std::string Nums(const std::vector<double>& values, double scale)
{
    std::string s;
    for (double v : values) {
        if (!s.empty())
            s += ' ';
        s += Num(v * scale);
    }
    return s;
}

// 8x8 ordered dither thresholds, 0..63.
constexpr int Bayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

} // namespace

// One row as 1-bit ink (1 = black), dithered by its grey level.
void MonoRow(const Pixels& image, int row, int y, std::vector<unsigned char>& bits)
{
    const int w = image.width;
    bits.assign(std::size_t((w + 7) / 8), 0);
    const std::uint32_t* px = image.Row(row);
    for (int x = 0; x < w; ++x) {
        const std::uint32_t c = px[x];
        const int l = (RedOf(c) * 299 + GreenOf(c) * 587 + BlueOf(c) * 114) / 1000;
        const int threshold = Bayer[y & 7][x & 7] * 4 + 2;
        if (l < threshold)
            bits[std::size_t(x >> 3)] |= std::uint8_t(0x80 >> (x & 7));
    }
}

namespace {

// ------------------------------------------------------------------ PNG

std::string PngChunk(const char* type, const std::string& data)
{
    std::string chunk;
    Put32(chunk, std::uint32_t(data.size()));
    chunk.append(type, 4);
    chunk += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    Put32(chunk, std::uint32_t(crc));
    return chunk;
}

// The rows of a band, filtered (type 1, "Sub") and compressed a row at a time as a piece of
// one deflate stream; the band's Adler-32 and length come first so that the pieces can be
// joined in order.
std::string PngBand(const Pixels& image, bool last)
{
    const int w = image.width;
    std::vector<unsigned char> row(std::size_t(w) * 3 + 1);
    std::string out(12, '\0');
    uLong adler = adler32(0, nullptr, 0);
    const std::uint64_t length = std::uint64_t(row.size()) * std::uint64_t(image.height);
    z_stream z{};
    deflateInit2(&z, 3, Z_DEFLATED, -12, 5, Z_DEFAULT_STRATEGY);
    unsigned char buffer[16384];
    auto drain = [&](int flush) {
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* px = image.Row(y);
        unsigned char* o = row.data();
        *o++ = 1;
        unsigned char pr = 0, pg = 0, pb = 0;
        for (int x = 0; x < w; ++x) {
            const unsigned char r = std::uint8_t(RedOf(px[x])), g = std::uint8_t(GreenOf(px[x])),
                                b = std::uint8_t(BlueOf(px[x]));
            *o++ = std::uint8_t(r - pr);
            *o++ = std::uint8_t(g - pg);
            *o++ = std::uint8_t(b - pb);
            pr = r;
            pg = g;
            pb = b;
        }
        adler = adler32(adler, row.data(), uInt(row.size()));
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        drain(Z_NO_FLUSH);
    }
    drain(last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
    std::memcpy(out.data(), &adler, 4);
    std::memcpy(out.data() + 4, &length, 8);
    return out;
}

// ------------------------------------------------------------------ PCL and PCX rows

// PCL compression mode 2 ("TIFF"): literal runs and repeated bytes.
void PackBits(const unsigned char* data, std::size_t n, std::string& out)
{
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 2) {
            out.push_back(char(1 - int(run)));
            out.push_back(char(data[i]));
            i += run;
            continue;
        }
        std::size_t lit = 1;
        while (i + lit < n && lit < 128 && !(i + lit + 1 < n && data[i + lit] == data[i + lit + 1]))
            ++lit;
        out.push_back(char(lit - 1));
        out.append(reinterpret_cast<const char*>(data + i), lit);
        i += lit;
    }
}

std::string PclBand(const Pixels& image, int y0, bool compressed)
{
    std::string out;
    std::vector<unsigned char> bits;
    std::string packed;
    for (int row = 0; row < image.height; ++row) {
        MonoRow(image, row, y0 + row, bits);
        std::size_t used = bits.size();
        while (used > 0 && bits[used - 1] == 0)
            --used; // white at the end of a row is not sent
        const char* data = reinterpret_cast<const char*>(bits.data());
        std::size_t size = used;
        if (compressed) {
            packed.clear();
            PackBits(bits.data(), used, packed);
            data = packed.data();
            size = packed.size();
        }
        out += "\x1b*b" + std::to_string(size) + "W";
        out.append(data, size);
    }
    return out;
}

void PcxRle(const unsigned char* data, std::size_t n, std::string& out)
{
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 63 && data[i + run] == data[i])
            ++run;
        if (run > 1 || (data[i] & 0xC0) == 0xC0)
            out.push_back(char(0xC0 | run));
        out.push_back(char(data[i]));
        i += run;
    }
}

enum class PcxKind { Colour24, FourPlane, Mono };

std::string PcxBand(const Pixels& image, int y0, PcxKind kind, int bytesPerLine)
{
    std::string out;
    std::vector<unsigned char> plane = std::vector<unsigned char>(std::size_t(bytesPerLine));
    const int w = image.width;
    for (int row = 0; row < image.height; ++row) {
        const std::uint32_t* px = image.Row(row);
        if (kind == PcxKind::Colour24) {
            for (int c = 0; c < 3; ++c) {
                std::fill(plane.begin(), plane.end(), 0);
                for (int x = 0; x < w; ++x)
                    plane[std::size_t(x)] = std::uint8_t(c == 0 ? RedOf(px[x]) : c == 1 ? GreenOf(px[x]) : BlueOf(px[x]));
                PcxRle(plane.data(), plane.size(), out);
            }
        } else if (kind == PcxKind::Mono) {
            std::vector<unsigned char> bits;
            MonoRow(image, row, y0 + row, bits);
            std::fill(plane.begin(), plane.end(), 0);
            for (std::size_t i = 0; i < bits.size(); ++i)
                plane[i] = std::uint8_t(~bits[i]); // in PCX a set bit is white
            PcxRle(plane.data(), plane.size(), out);
        } else {
            std::vector<int> index = std::vector<int>(std::size_t(w));
            for (int x = 0; x < w; ++x)
                index[std::size_t(x)] =
                    NearestOfSixteen(Rgb{std::uint8_t(RedOf(px[x])), std::uint8_t(GreenOf(px[x])), std::uint8_t(BlueOf(px[x]))});
            for (int bit = 0; bit < 4; ++bit) {
                std::fill(plane.begin(), plane.end(), 0);
                for (int x = 0; x < w; ++x) {
                    if (index[std::size_t(x)] & (1 << bit))
                        plane[std::size_t(x >> 3)] |= std::uint8_t(0x80 >> (x & 7));
                }
                PcxRle(plane.data(), plane.size(), out);
            }
        }
    }
    return out;
}

} // namespace

// ------------------------------------------------------------------ shared raster driving

std::string PrepareRaster(const Sheet& sheet, const Style& style, double dpiX, double dpiY, bool box,
                          RasterJob& job)
{
    int w = 0, h = 0;
    const std::string error = RasterSize(sheet, dpiX, dpiY, w, h);
    if (!error.empty())
        return error;
    job.page = sheet.page;
    job.style = &style;
    job.width = w;
    job.height = h;
    job.toDevice = sheet.place.toPage * Transform::Scale(dpiX, dpiY);
    job.pixelsPerMm = std::sqrt(dpiX * dpiY) / 25.4;
    job.boxWindow = box;
    job.boxX = sheet.place.windowX * dpiX;
    job.boxY = sheet.place.windowY * dpiY;
    job.boxW = sheet.place.windowW * dpiX;
    job.boxH = sheet.place.windowH * dpiY;
    // Fills, dashed lines and the box need the toolkit's painting, loaded only for them.
    if (NeedsPainting(*sheet.page, box)) {
        std::string why;
        job.painting = FindPainting(why);
        if (!job.painting)
            return why;
    }
    return {};
}

namespace {

// ------------------------------------------------------------------ vector paths

// Calls `stroke(points, prim, params)` and `fill(rings, prim, params)` with points in page inches
// (y down); a solid stroke's params are zeros.
template <typename Stroke, typename Fill>
void Walk(const Sheet& sheet, Stroke&& stroke, Fill&& fill)
{
    const Page& page = *sheet.page;
    const Transform& t = sheet.place.toPage;
    std::vector<Point> pts;
    std::vector<std::vector<Point>> rings;
    for (std::size_t i = 0; i < page.primitives.size(); ++i) {
        const Primitive& prim = page.primitives[i];
        auto mapped = [&](const Primitive& p) {
            std::vector<Point> out;
            out.reserve(p.count);
            for (std::uint32_t k = 0; k < p.count; ++k) {
                const PointF q = page.points[p.first + k];
                out.push_back(t.Map(Point{q.x, q.y}));
            }
            return out;
        };
        if (prim.kind == PrimKind::Stroke) {
            pts = mapped(prim);
            stroke(pts, prim, prim.HasParams() ? page.ParamsOf(std::uint32_t(i)) : PrimParams{});
        } else if (prim.kind == PrimKind::Fill) {
            const std::size_t head = i;
            rings.clear();
            rings.push_back(mapped(prim));
            while (i + 1 < page.primitives.size() && page.primitives[i + 1].kind == PrimKind::FillRing)
                rings.push_back(mapped(page.primitives[++i]));
            fill(rings, prim, page.ParamsOf(std::uint32_t(head)));
        }
    }
}

Rgb Shown(Rgb c, const Style& style)
{
    return style.reverse ? Rgb{std::uint8_t(255 - c.r), std::uint8_t(255 - c.g), std::uint8_t(255 - c.b)} : c;
}

// ------------------------------------------------------------------ PostScript

std::string PsColour(Rgb c)
{
    return Num(c.r / 255.0) + " " + Num(c.g / 255.0) + " " + Num(c.b / 255.0) + " C\n";
}

bool WritePostScriptPage(const Sheet& sheet, const Style& style, const Switches& s, double gridX, double gridY,
                         Output& out)
{
    const double H = sheet.pageH;
    auto X = [&](double x) { return Num(std::round(x * gridX) / gridX * 72); };
    auto Y = [&](double y) { return Num(std::round((H - y) * gridY) / gridY * 72); };
    std::string text = "save\n1 setlinecap 1 setlinejoin\n";
    if (style.reverse)
        text += "0 0 0 C 0 0 " + Num(sheet.pageW * 72) + " " + Num(H * 72) + " rectfill\n";
    // Only the window's part of the picture shows on its sheet (tiles cut the picture).
    text += X(sheet.place.windowX) + " " + Y(sheet.place.windowY + sheet.place.windowH) + " " +
            Num(sheet.place.windowW * 72) + " " + Num(sheet.place.windowH * 72) + " rectclip\n";
    std::string lastColour;
    double lastWidth = -1;
    std::string lastDash; // empty while the strokes are solid
    std::string lastEnds = "1 setlinecap 1 setlinejoin\n";
    auto solid = [&] {
        if (!lastDash.empty()) {
            text += "[] 0 setdash\n";
            lastDash.clear();
        }
    };
    bool ok = out.Write(text);
    text.clear();
    auto flush = [&] {
        if (text.size() > (1 << 16)) {
            ok = ok && out.Write(text);
            text.clear();
        }
    };
    Walk(
        sheet,
        [&](const std::vector<Point>& pts, const Primitive& prim, const PrimParams& params) {
            const std::string colour = PsColour(Shown(style.pens[prim.pen].colour, style));
            if (colour != lastColour) {
                text += colour;
                lastColour = colour;
            }
            const double widthMm = std::max(StrokeWidthMm(prim, style), 0.05), w = widthMm / 25.4 * 72;
            if (w != lastWidth) {
                text += Num(w) + " setlinewidth\n";
                lastWidth = w;
            }
            // Ends and corners as LA asks; by default round, and dashes flat as the toolkit paints them.
            const LineCap cap = CapOf(prim);
            const LineJoin join = JoinOf(prim);
            std::string ends = std::string(cap == LineCap::Butt ? "0" : cap == LineCap::Round ? "1" : "2") +
                               " setlinecap " + (join == LineJoin::Miter ? "0" : join == LineJoin::Round ? "1" : "2") +
                               " setlinejoin" + (join == LineJoin::Miter ? " " + Num(params.MiterLimit()) + " setmiterlimit" : "") + "\n";
            if (ends != lastEnds) {
                text += ends;
                lastEnds = std::move(ends);
            }
            if (prim.LineType() > 0) {
                std::string dash = "[" + Nums(DashLengthsMm(DashPartsOf(*sheet.page, prim, params), params.param1, widthMm), 72 / 25.4) +
                                   "] " + Num(params.param2 / 25.4 * 72) + " setdash\n";
                if (dash != lastDash) {
                    text += dash;
                    lastDash = std::move(dash);
                }
            } else {
                solid();
            }
            text += X(pts[0].x) + " " + Y(pts[0].y) + " M";
            if (pts.size() == 1)
                text += " 0 0 rlineto";
            for (std::size_t i = 1; i < pts.size(); ++i) {
                (text += ' ') += X(pts[i].x); (text += ' ') += Y(pts[i].y); text += " L";
            }
            text += " S\n";
            flush();
        },
        [&](const std::vector<std::vector<Point>>& rings, const Primitive& prim, const PrimParams& params) {
            const std::string colour = PsColour(Shown(FillColour(prim, params, style), style));
            text += colour;
            lastColour = colour;
            for (const auto& ring : rings) {
                text += X(ring[0].x) + " " + Y(ring[0].y) + " M";
                for (std::size_t i = 1; i < ring.size(); ++i) {
                    (text += ' ') += X(ring[i].x); (text += ' ') += Y(ring[i].y); text += " L";
                }
                text += " closepath\n";
            }
            text += prim.EvenOdd() ? "eofill\n" : "fill\n";
            flush();
        });
    if (s.boxWindow) {
        solid();
        text += "0 0 0 C 0.5 setlinewidth " + X(sheet.place.windowX) + " " +
                Y(sheet.place.windowY + sheet.place.windowH) + " " + Num(sheet.place.windowW * 72) + " " +
                Num(sheet.place.windowH * 72) + " rectstroke\n";
    }
    text += "restore\n";
    return ok && out.Write(text);
}

const char* PsProlog = "/M {moveto} bind def /L {lineto} bind def /S {stroke} bind def\n"
                       "/C {setrgbcolor} bind def\n";

std::string WritePostScript(const std::vector<Sheet>& sheets, const Style& style, const Switches& s, Output& out)
{
    const Device& d = s.device;
    const double gx = d.dpiX > 0 ? d.dpiX : 300, gy = d.dpiY > 0 ? d.dpiY : gx;
    std::string head = "%!PS-Adobe-3.0\n%%Creator: rastrexw\n%%Pages: " + std::to_string(sheets.size()) +
                       "\n%%BoundingBox: 0 0 " + std::to_string(int(std::ceil(sheets[0].pageW * 72))) + " " +
                       std::to_string(int(std::ceil(sheets[0].pageH * 72))) + "\n%%EndComments\n%%BeginProlog\n" +
                       PsProlog + "%%EndProlog\n%%BeginSetup\n";
    if (s.hardwareCopies && s.copies > 1)
        head += "/#copies " + std::to_string(s.copies) + " def\n";
    head += "<< /PageSize [" + Num(sheets[0].pageW * 72) + " " + Num(sheets[0].pageH * 72) +
            "] >> setpagedevice\n%%EndSetup\n";
    if (!out.Write(head))
        return out.Error();
    int number = 0;
    for (const Sheet& sheet : sheets) {
        ++number;
        const std::string n = std::to_string(number);
        if (!out.Write("%%Page: " + n + " " + n + "\n") || !WritePostScriptPage(sheet, style, s, gx, gy, out) ||
            !out.Write(s.noFormFeed && number == int(sheets.size()) ? "" : "showpage\n"))
            return out.Error();
    }
    return out.Write("%%EOF\n") ? std::string() : out.Error();
}

std::string WriteEps(const Sheet& sheet, const Picture& picture, const Switches& s, Output& out)
{
    const Style style = ResolveStyle(picture, s, false, 300);
    const int bw = int(std::ceil(sheet.pageW * 72 - 1e-6)), bh = int(std::ceil(sheet.pageH * 72 - 1e-6));
    std::string head = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: rastrexw\n%%BoundingBox: 0 0 " + std::to_string(bw) +
                       " " + std::to_string(bh) + "\n%%Pages: 1\n%%EndComments\n";
    // The preview: a 1-bit picture in the comments at the device's resolution, 0 white.
    const Style mono = ResolveStyle(picture, s, true, s.device.dpiX);
    RasterJob job;
    std::string error = PrepareRaster(sheet, mono, s.device.dpiX, s.device.dpiY, s.boxWindow, job);
    if (!error.empty())
        return error;
    const int bytesPerRow = (job.width + 7) / 8;
    const int linesPerRow = (bytesPerRow * 2 + 253) / 254;
    head += "%%BeginPreview: " + std::to_string(job.width) + " " + std::to_string(job.height) + " 1 " +
            std::to_string(linesPerRow * job.height) + "\n";
    if (!out.Write(head))
        return out.Error();
    static const char hex[] = "0123456789ABCDEF";
    const bool rendered = RenderRaster(
        job,
        [&](const Pixels& rows, int y0) {
            std::string text;
            std::vector<unsigned char> bits;
            for (int r = 0; r < rows.height; ++r) {
                MonoRow(rows, r, y0 + r, bits);
                for (int start = 0; start < bytesPerRow; start += 127) {
                    text += "% ";
                    for (int i = start; i < std::min(bytesPerRow, start + 127); ++i) {
                        text.push_back(hex[bits[std::size_t(i)] >> 4]);
                        text.push_back(hex[bits[std::size_t(i)] & 15]);
                    }
                    text += "\n";
                }
            }
            return text;
        },
        [&](const std::string& bytes) { return out.Write(bytes); });
    if (!rendered)
        return out.Error();
    if (!out.Write(std::string("%%EndPreview\n%%BeginProlog\n") + PsProlog + "%%EndProlog\n%%Page: 1 1\n"))
        return out.Error();
    if (!WritePostScriptPage(sheet, style, s, 1016, 1016, out) || !out.Write("%%EOF\n"))
        return out.Error();
    return {};
}

// ------------------------------------------------------------------ HP-GL/2 and HP-GL

// Horizontal lines that fill the rings (even-odd), for plotters without a fill command.
std::vector<std::pair<Point, Point>> ScanFill(const std::vector<std::vector<Point>>& rings, double step)
{
    std::vector<std::pair<Point, Point>> lines;
    double top = 1e300, bottom = -1e300;
    for (const auto& r : rings)
        for (const Point& p : r)
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    if (!(bottom > top) || step <= 0)
        return lines;
    const int count = int(std::min(100000.0, (bottom - top) / step));
    std::vector<double> xs;
    for (int i = 0; i <= count; ++i) {
        const double y = top + (i + 0.5) * step;
        xs.clear();
        for (const auto& r : rings)
            for (std::size_t k = 0; k < r.size(); ++k) {
                const Point a = r[k], b = r[(k + 1) % r.size()];
                if ((a.y <= y) != (b.y <= y))
                    xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
            lines.push_back({Point{xs[k], y}, Point{xs[k + 1], y}});
    }
    return lines;
}

std::string WriteHpgl(const std::vector<Sheet>& sheets, const Style& style, const Switches& s, bool two,
                      Output& out)
{
    const Device& d = s.device;
    const double dpi = d.dpiX > 0 ? d.dpiX : (two ? 600 : 1016);
    const bool pcl = two && d.base.rfind("/F0-", 0) == 0; // the printers' form, inside PCL
    std::string text;
    if (pcl) {
        text += "\x1b" "E";
        if (s.hardwareCopies && s.copies > 1)
            text += "\x1b&l" + std::to_string(s.copies) + "X";
        text += "\x1b%0B";
    }
    text += "IN;";
    // Plotter units are 1/1016 inch; the coordinates are written in dots of the device.
    const double unitsPerDot = UnitsPerInch / dpi;
    if (two) {
        text += "SC0," + Num(unitsPerDot) + ",0," + Num(unitsPerDot) + ",2;";
        // The pens used, with their colours and widths.
        std::array<bool, PenCount> used{};
        for (const Sheet& sh : sheets)
            for (const Primitive& p : sh.page->primitives)
                used[p.pen] = true;
        int highest = 1;
        for (int p = 0; p < PenCount; ++p)
            if (used[p])
                highest = p;
        text += "NP" + std::to_string(std::max(2, highest + 1)) + ";";
        for (int p = 1; p < PenCount; ++p)
            if (used[p]) {
                const Rgb c = Shown(style.pens[p].colour, style);
                text += "PC" + std::to_string(p) + "," + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                        std::to_string(c.b) + ";";
            }
    }
    if (!out.Write(text))
        return out.Error();
    text.clear();
    auto coord = [&](Point p, double pageH) {
        const double x = std::round(p.x * dpi), y = std::round((pageH - p.y) * dpi);
        if (two)
            return Num(x) + "," + Num(y);
        return Num(x * unitsPerDot) + "," + Num(y * unitsPerDot);
    };
    // The line type, kept over PG: empty while solid. HP-GL gives a pattern's length in parts of
    // the P1-P2 diagonal, so the first one sets P1 and P2 (coordinates are not scaled by them).
    std::string lineType;
    bool scalingPointsSet = false;
    constexpr double P2X = 10000, P2Y = 7500;
    auto setLineType = [&](std::string wanted) {
        if (wanted == lineType)
            return;
        if (!two && !wanted.empty() && !scalingPointsSet) {
            text += "IP0,0," + Num(P2X) + "," + Num(P2Y) + ";";
            scalingPointsSet = true;
        }
        text += wanted.empty() ? "LT;" : wanted;
        lineType = std::move(wanted);
    };
    constexpr int HighestHpglLineType = 6;
    const double mmPerPercent = std::hypot(P2X, P2Y) / UnitsPerMm / 100;
    int page = 0;
    for (const Sheet& sheet : sheets) {
        if (page++ > 0)
            text += "PG;";
        int pen = -1;
        double width = -1;
        std::string ends; // LA as last written; empty: never written, the device's own
        auto select = [&](const Primitive& prim, const PrimParams& params) {
            if (prim.pen != pen) {
                text += "SP" + std::to_string(prim.pen) + ";";
                pen = prim.pen;
                width = -1;
            }
            const double w = StrokeWidthMm(prim, style);
            if (two && w != width) {
                text += "PW" + Num(w) + ";";
                width = w;
            }
            // The ends and corners LA asked for, and round ones again after them.
            if (two && prim.kind == PrimKind::Stroke && (prim.Cap() != LineCap::Default || prim.Join() != LineJoin::Default || !ends.empty())) {
                const LineCap cap = CapOf(prim);
                const LineJoin join = JoinOf(prim);
                std::string wanted = std::string("LA1,") + (cap == LineCap::Butt ? "1" : cap == LineCap::Square ? "2" : "4") +
                                     ",2," + (join == LineJoin::Miter ? "2" : join == LineJoin::Bevel ? "5" : "4") +
                                     (join == LineJoin::Miter ? ",3," + Num(params.MiterLimit()) : "") + ";";
                if (wanted != ends) {
                    text += wanted;
                    ends = std::move(wanted);
                }
            }
        };
        bool ok = true;
        auto polyline = [&](const std::vector<Point>& pts) {
            text += "PU" + coord(pts[0], sheet.pageH) + ";PD";
            if (pts.size() == 1)
                text += coord(pts[0], sheet.pageH);
            for (std::size_t i = 1; i < pts.size(); ++i) {
                if (i > 1)
                    text += ',';
                text += coord(pts[i], sheet.pageH);
            }
            text += ";";
            if (text.size() > (1 << 16)) {
                ok = ok && out.Write(text);
                text.clear();
            }
        };
        Walk(
            sheet,
            [&](const std::vector<Point>& pts, const Primitive& prim, const PrimParams& params) {
                select(prim, params);
                if (prim.LineType() == 0) {
                    if (!lineType.empty())
                        setLineType({});
                    polyline(pts);
                    return;
                }
                // HP-GL/2 has line types 1 to 8 and lengths in mm; HP-GL has types 1 to 6 and
                // lengths of up to the whole diagonal. Neither can start a pattern part of the way
                // in, nor has the patterns of UL: such strokes are drawn as their dashes, unless they are too many to draw one
                // by one; then the nearest line type stands in (HP-GL's highest for its higher ones).
                const int type = std::min(prim.LineType(), HighestLineType);
                const double length = std::max(0.1, double(params.param1));
                const double lead = std::fmod(std::max(0.0, double(params.param2)), length);
                const bool inStep = std::min(lead, length - lead) <= 0.001;
                if (!inStep || params.pattern || (!two && (type > HighestHpglLineType || length > 100 * mmPerPercent))) {
                    std::vector<double> inches;
                    for (double mm : DashLengthsMm(DashPartsOf(*sheet.page, prim, params), length, StrokeWidthMm(prim, style)))
                        inches.push_back(mm / 25.4);
                    if (const auto pieces = DashPieces(pts, inches, params.param2 / 25.4, 100000)) {
                        setLineType({});
                        for (const std::vector<Point>& piece : *pieces)
                            polyline(piece);
                        return;
                    }
                }
                if (two)
                    setLineType("LT" + std::to_string(type) + "," + Num(length) + ",1;");
                else
                    setLineType("LT" + std::to_string(std::min(type, HighestHpglLineType)) + "," +
                                Num(std::min(length / mmPerPercent, 100.0)) + ";");
                polyline(pts);
            },
            [&](const std::vector<std::vector<Point>>& rings, const Primitive& prim, const PrimParams& params) {
                select(prim, params);
                if (!two && !lineType.empty())
                    setLineType({}); // HP-GL fills with strokes
                if (two) {
                    const int shade = int(std::lround(100 * std::clamp(style.pens[prim.pen].shade *
                        (prim.fill == FillType::Shade ? params.param1 / 100.0 : 1.0), 0.0, 1.0)));
                    text += shade >= 100 ? "FT1;" : "FT10," + std::to_string(shade) + ";";
                    text += "PU" + coord(rings[0][0], sheet.pageH) + ";PM0;";
                    for (std::size_t r = 0; r < rings.size(); ++r) {
                        if (r > 0)
                            text += "PU" + coord(rings[r][0], sheet.pageH) + ";";
                        text += "PD";
                        for (std::size_t i = 1; i < rings[r].size(); ++i) {
                            if (i > 1)
                                text += ',';
                            text += coord(rings[r][i], sheet.pageH);
                        }
                        text += "," + coord(rings[r][0], sheet.pageH) + ";PU;";
                        text += r + 1 < rings.size() ? "PM1;" : "PM2;";
                    }
                    text += prim.EvenOdd() ? "FP0;" : "FP1;";
                } else {
                    // HP-GL fills with strokes, one pen width apart.
                    const double step = std::max(StrokeWidthMm(prim, style), 0.1) / 25.4;
                    for (const auto& [a, b] : ScanFill(rings, step))
                        text += "PU" + coord(a, sheet.pageH) + ";PD" + coord(b, sheet.pageH) + ";";
                }
                if (text.size() > (1 << 16)) {
                    ok = ok && out.Write(text);
                    text.clear();
                }
            });
        if (!ok)
            return out.Error();
    }
    text += "PU;SP0;";
    if (two)
        text += "PG;";
    if (pcl)
        text += "\x1b%0A\x1b" "E";
    return out.Write(text) ? std::string() : out.Error();
}

// ------------------------------------------------------------------ SVG

std::string WriteSvg(const Sheet& sheet, const Style& style, Output& out)
{
    const double mmW = sheet.pageW * 25.4, mmH = sheet.pageH * 25.4;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "version=\"1.1\" width=\"" + Num(mmW) + "mm\" height=\"" + Num(mmH) + "mm\" viewBox=\"0 0 " +
                       Num(mmW) + " " + Num(mmH) + "\">\n<rect width=\"100%\" height=\"100%\" fill=\"" +
                       (style.reverse ? "black" : "white") + "\"/>\n"
                       "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    auto mm = [](double inch) { return Num(inch * 25.4); };
    auto colour = [&](Rgb c) {
        c = Shown(c, style);
        char name[8];
        std::snprintf(name, sizeof name, "#%02x%02x%02x", c.r, c.g, c.b);
        return std::string(name);
    };
    bool ok = out.Write(text);
    text.clear();
    Walk(
        sheet,
        [&](const std::vector<Point>& pts, const Primitive& prim, const PrimParams& params) {
            const double widthMm = std::max(StrokeWidthMm(prim, style), 0.05);
            text += "<polyline stroke=\"" + colour(style.pens[prim.pen].colour) + "\" stroke-width=\"" + Num(widthMm);
            // The group's ends and corners are round; LA's others, and the flat ends of dashes.
            if (const LineCap cap = CapOf(prim); cap != LineCap::Round)
                text += std::string("\" stroke-linecap=\"") + (cap == LineCap::Butt ? "butt" : "square");
            if (const LineJoin join = JoinOf(prim); join != LineJoin::Round)
                text += join == LineJoin::Bevel ? "\" stroke-linejoin=\"bevel"
                                                : "\" stroke-linejoin=\"miter\" stroke-miterlimit=\"" + Num(params.MiterLimit());
            if (prim.LineType() > 0)
                text += "\" stroke-dasharray=\"" +
                        Nums(DashLengthsMm(DashPartsOf(*sheet.page, prim, params), params.param1, widthMm), 1) + "\" stroke-dashoffset=\"" +
                        Num(params.param2);
            text += "\" points=\"";
            for (std::size_t i = 0; i < pts.size(); ++i) {
                if (i)
                    text += ' ';
                (text += mm(pts[i].x)) += ',';
                text += mm(pts[i].y);
            }
            if (pts.size() == 1)
                text += " " + mm(pts[0].x) + "," + mm(pts[0].y);
            text += "\"/>\n";
            if (text.size() > (1 << 16)) {
                ok = ok && out.Write(text);
                text.clear();
            }
        },
        [&](const std::vector<std::vector<Point>>& rings, const Primitive& prim, const PrimParams& params) {
            text += "<path stroke=\"none\" fill=\"" + colour(FillColour(prim, params, style)) + "\" fill-rule=\"" +
                    (prim.EvenOdd() ? "evenodd" : "nonzero") + "\" d=\"";
            for (const auto& ring : rings) {
                for (std::size_t i = 0; i < ring.size(); ++i) {
                    text += i ? " L" : "M";
                    (text += mm(ring[i].x)) += ',';
                    text += mm(ring[i].y);
                }
                text += " Z ";
            }
            text += "\"/>\n";
        });
    text += "</g>\n</svg>\n";
    return ok && out.Write(text) ? std::string() : out.Error();
}

// ------------------------------------------------------------------ raster devices

std::string WritePcl(const std::vector<Sheet>& sheets, const Picture& picture, const Switches& s, Output& out)
{
    const Device& d = s.device;
    const bool compressed = d.family == DeviceFamily::PclLaser3 || d.compressed;
    const Style style = ResolveStyle(picture, s, true, d.dpiX);
    std::string head = "\x1b" "E\x1b&l26A\x1b&l0E";
    if (s.hardwareCopies && s.copies > 1)
        head += "\x1b&l" + std::to_string(s.copies) + "X";
    head += "\x1b*t" + std::to_string(d.dpiX) + "R";
    if (!out.Write(head))
        return out.Error();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        RasterJob job;
        const std::string error = PrepareRaster(sheets[i], style, d.dpiX, d.dpiY, s.boxWindow, job);
        if (!error.empty())
            return error;
        std::string start = "\x1b*p0x0Y\x1b*r" + std::to_string(job.width) + "S\x1b*r1A";
        if (compressed)
            start += "\x1b*b2M";
        if (!out.Write(start))
            return out.Error();
        if (!RenderRaster(job, [&](const Pixels& rows, int y0) { return PclBand(rows, y0, compressed); },
                          [&](const std::string& b) { return out.Write(b); }))
            return out.Error();
        const bool last = i + 1 == sheets.size();
        if (!out.Write(std::string("\x1b*rB") + (s.noFormFeed && last ? "" : "\f")))
            return out.Error();
    }
    return out.Write("\x1b" "E") ? std::string() : out.Error();
}

std::string WritePcx(const Sheet& sheet, const Picture& picture, const Switches& s, Output& out)
{
    const Device& d = s.device;
    const PcxKind kind = s.colourMark == '~' ? PcxKind::Mono : s.colourMark == '`' ? PcxKind::FourPlane
                                                                                   : PcxKind::Colour24;
    const Style style = ResolveStyle(picture, s, false, d.dpiX);
    RasterJob job;
    const std::string error = PrepareRaster(sheet, style, d.dpiX, d.dpiY, s.boxWindow, job);
    if (!error.empty())
        return error;
    if (job.width > 65535 || job.height > 65535)
        return "the picture is too large for PCX (" + std::to_string(job.width) + " x " +
               std::to_string(job.height) + " pixels)";
    const int bitsPerPixel = kind == PcxKind::Colour24 ? 8 : 1;
    int bytesPerLine = (job.width * bitsPerPixel + 7) / 8;
    bytesPerLine += bytesPerLine & 1;
    std::string h;
    h.push_back(10); // ZSoft
    h.push_back(5);  // version 3.0
    h.push_back(1);  // run-length encoding
    h.push_back(char(bitsPerPixel));
    Put16le(h, 0);
    Put16le(h, 0);
    Put16le(h, unsigned(job.width - 1));
    Put16le(h, unsigned(job.height - 1));
    Put16le(h, unsigned(d.dpiX));
    Put16le(h, unsigned(d.dpiY));
    for (int i = 0; i < 16; ++i) {
        const Rgb c = kind == PcxKind::Mono ? (i == 0 ? SixteenColours[0] : SixteenColours[15]) : SixteenColours[std::size_t(i)];
        h.push_back(char(c.r));
        h.push_back(char(c.g));
        h.push_back(char(c.b));
    }
    h.push_back(0);
    h.push_back(char(kind == PcxKind::Colour24 ? 3 : kind == PcxKind::FourPlane ? 4 : 1));
    Put16le(h, unsigned(bytesPerLine));
    Put16le(h, 1); // colour or monochrome palette
    h.resize(128, '\0');
    if (!out.Write(h))
        return out.Error();
    if (!RenderRaster(job, [&](const Pixels& rows, int y0) { return PcxBand(rows, y0, kind, bytesPerLine); },
                      [&](const std::string& b) { return out.Write(b); }))
        return out.Error();
    return {};
}

} // namespace

std::vector<Sheet> Sheets(const Picture& picture, const Switches& switches, PageMode mode, int softwareCopies,
                          double paperW, double paperH)
{
    std::vector<Sheet> sheets;
    for (int copy = 0; copy < std::max(1, softwareCopies); ++copy)
        for (const Page& page : picture.pages) {
            const Placement placement = Place(page.bounds, switches, mode, paperW, paperH);
            for (const PagePlacement& p : placement.pages)
                sheets.push_back({&page, p, placement.pageW, placement.pageH});
        }
    return sheets;
}

std::string RasterSize(const Sheet& sheet, double dpiX, double dpiY, int& width, int& height)
{
    // A hair over a whole pixel is rounding, not another pixel.
    const double w = std::ceil(sheet.pageW * dpiX - 1e-6), h = std::ceil(sheet.pageH * dpiY - 1e-6);
    if (!(w >= 1 && h >= 1) || w > MaxRasterSide || h > MaxRasterSide || w * h > MaxRasterPixels) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "the picture is too large for a raster: %.0f x %.0f pixels (%.1f x %.1f inches at %g dpi); "
                      "fit it to the page (/IW or /MF) or lower the resolution",
                      w, h, sheet.pageW, sheet.pageH, dpiX);
        return text;
    }
    width = int(w);
    height = int(h);
    return {};
}

std::string WritePng(const Sheet& sheet, const Style& style, double dpi, Output& out, bool boxWindow, int threads)
{
    RasterJob job;
    const std::string error = PrepareRaster(sheet, style, dpi, dpi, boxWindow, job);
    if (!error.empty())
        return error;
    job.threads = threads;
    std::string head("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    Put32(ihdr, std::uint32_t(job.width));
    Put32(ihdr, std::uint32_t(job.height));
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    head += PngChunk("IHDR", ihdr);
    const std::uint32_t ppm = std::uint32_t(std::lround(dpi / 0.0254));
    std::string phys;
    Put32(phys, ppm);
    Put32(phys, ppm);
    phys.push_back(1);
    head += PngChunk("pHYs", phys);
    if (!out.Write(head))
        return out.Error();
    uLong adler = adler32(0, nullptr, 0);
    bool first = true;
    const int height = job.height;
    const bool ok = RenderRaster(
        job, [&](const Pixels& rows, int y0) { return PngBand(rows, y0 + rows.height >= height); },
        [&](const std::string& piece) {
            uLong a = 0;
            std::uint64_t length = 0;
            std::memcpy(&a, piece.data(), 4);
            std::memcpy(&length, piece.data() + 4, 8);
            adler = adler32_combine(adler, a, z_off_t(length));
            std::string data = first ? std::string("\x78\x01", 2) : std::string();
            first = false;
            data.append(piece, 12, std::string::npos);
            return out.Write(PngChunk("IDAT", data));
        });
    if (!ok)
        return out.Error();
    std::string tail;
    Put32(tail, std::uint32_t(adler));
    return out.Write(PngChunk("IDAT", tail) + PngChunk("IEND", "")) ? std::string() : out.Error();
}

std::string WriteDevice(const Picture& picture, const Switches& s, Output& out, const Paper& paper)
{
    const Device& d = s.device;
    const int softwareCopies = s.hardwareCopies ? 1 : s.copies;
    if (!s.prefix.empty() && !out.Write(ControlCodeBytes(s.prefix)))
        return out.Error();
    std::string error;
    switch (d.family) {
    case DeviceFamily::PostScript: {
        const auto sheets = Sheets(picture, s, PageMode::Paper, softwareCopies, paper.width, paper.height);
        error = WritePostScript(sheets, ResolveStyle(picture, s, false, d.dpiX), s, out);
        break;
    }
    case DeviceFamily::Hpgl2:
    case DeviceFamily::Hpgl: {
        const auto sheets = Sheets(picture, s, PageMode::Paper, softwareCopies, paper.width, paper.height);
        error = WriteHpgl(sheets, ResolveStyle(picture, s, false, d.dpiX), s, d.family == DeviceFamily::Hpgl2, out);
        break;
    }
    case DeviceFamily::PclLaser:
    case DeviceFamily::PclLaser3:
        error = WritePcl(Sheets(picture, s, PageMode::Paper, softwareCopies, paper.width, paper.height), picture, s, out);
        break;
    case DeviceFamily::PrinterDriver:
        // These printers cannot make copies themselves.
        error = WriteThroughDriver(Sheets(picture, s, PageMode::Paper, s.copies, paper.width, paper.height), picture, s,
                                   out);
        break;
    case DeviceFamily::Eps:
    case DeviceFamily::Pcx: {
        const auto sheets = Sheets(picture, s, PageMode::Extent, softwareCopies);
        for (std::size_t i = 0; i < sheets.size() && error.empty(); ++i) {
            if (i > 0 && !out.NextImage())
                return out.Error();
            error = d.family == DeviceFamily::Eps ? WriteEps(sheets[i], picture, s, out)
                                                  : WritePcx(sheets[i], picture, s, out);
        }
        break;
    }
    default:
        return "device " + d.base + " is not supported";
    }
    if (!error.empty())
        return error;
    if (!s.suffix.empty() && !out.Write(ControlCodeBytes(s.suffix)))
        return out.Error();
    return {};
}

std::string WriteImage(const Picture& picture, const Switches& s, ImageFormat format, double dpi, Output& out)
{
    const int copies = s.hardwareCopies ? 1 : s.copies;
    const auto sheets = Sheets(picture, s, format == ImageFormat::PostScript ? PageMode::Paper : PageMode::Extent, copies);
    if (sheets.empty())
        return "the plot file holds no picture";
    if (format == ImageFormat::PostScript) {
        Switches ps = s;
        ps.device.dpiX = ps.device.dpiY = int(dpi);
        return WritePostScript(sheets, ResolveStyle(picture, s, false, dpi), ps, out);
    }
    const Style style = ResolveStyle(picture, s, false, dpi);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0 && !out.NextImage())
            return out.Error();
        const std::string error = format == ImageFormat::Png ? WritePng(sheets[i], style, dpi, out, s.boxWindow)
                                                             : WriteSvg(sheets[i], style, out);
        if (!error.empty())
            return error;
    }
    return {};
}

} // namespace rastrex
