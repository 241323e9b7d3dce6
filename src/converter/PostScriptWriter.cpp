/*
 * Writes laid-out sheets as PostScript text, either as a document of many pages or as one EPS
 * picture with a 1-bit preview in its comments. Both writers put out a header and the short
 * operators M, L, S and C, then share one page routine that wraps its drawing in save and restore.
 * That routine walks the sheet's strokes and fills and remembers the colour, width, dash and ends
 * it last wrote, so that strokes drawn alike don't repeat them. What it remembers must therefore
 * match what the text has set. Success is an empty string, and failed writes give the Output's own
 * error text.
 */
#include "converter/Writers.h"

#include <algorithm>
#include <cmath>

namespace rastrex {

namespace {

// Scales each component from 0..255 to PostScript's 0..1, so 255 becomes 1; C is the prolog's name
// for setrgbcolor.
std::string PsColour(Rgb c)
{
    return Num(c.r / 255.0) + " " + Num(c.g / 255.0) + " " + Num(c.b / 255.0) + " C\n";
}

bool WritePostScriptPage(const Sheet& sheet, const Style& style, const RenderOptions& s, double gridX, double gridY,
                         Output& out)
{
    const double H = sheet.pageH;
    // Inches snap to the device's dots before they become points: on a grid of 300, 1.001 gives
    // 300.3, then dot 300, then 72 points.
    auto X = [&](double x) { return Num(std::round(x * gridX) / gridX * 72); };
    // PostScript counts y from the bottom of the sheet, hence H - y: on an 11 inch sheet y = 1
    // lands at 720.
    auto Y = [&](double y) { return Num(std::round((H - y) * gridY) / gridY * 72); };
    std::string text = "save\n1 setlinecap 1 setlinejoin\n";
    // The black ground comes before the clip below, so it covers the whole sheet and not just the
    // window.
    if (style.reverse)
        text += "0 0 0 C 0 0 " + Num(sheet.pageW * 72) + " " + Num(H * 72) + " rectfill\n";
    // Only the window's part of the picture shows on its sheet (tiles cut the picture).
    text += X(sheet.place.windowX) + " " + Y(sheet.place.windowY + sheet.place.windowH) + " " +
            Num(sheet.place.windowW * 72) + " " + Num(sheet.place.windowH * 72) + " rectclip\n";
    std::string lastColour;
    // Below any real width, as widths are held to 0.05 mm or more, so the first stroke writes its
    // own.
    double lastWidth = -1;
    std::string lastDash; // empty while the strokes are solid
    // The same text as the page's opening line, so a first stroke with round ends and corners
    // writes nothing.
    std::string lastEnds = "1 setlinecap 1 setlinejoin\n";
    // A dash pattern stays in force until it is replaced, so it has to be cleared before anything
    // solid is stroked.
    auto solid = [&] {
        if (!lastDash.empty()) {
            text += "[] 0 setdash\n";
            lastDash.clear();
        }
    };
    bool ok = out.Write(text);
    text.clear();
    // Hands the text on in pieces of a little over 64 KB. After a failed write the text is still
    // cleared but no longer written, so memory stays bounded while the walk runs to its end.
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
            // The floor of 0.05 mm comes to about 0.14 points; a 0.35 mm pen gives about 0.99.
            const double widthMm = std::max(StrokeWidthMm(*sheet.page, prim, style), 0.05), w = widthMm / 25.4 * 72;
            if (w != lastWidth) {
                text += Num(w) + " setlinewidth\n";
                lastWidth = w;
            }
            // Ends and corners as LA asks; by default round, and dashes flat as the toolkit paints them.
            const LineCap cap = CapOf(prim);
            const LineJoin join = JoinOf(prim);
            // PostScript numbers caps 0 butt, 1 round, 2 square, and joins 0 miter, 1 round, 2
            // bevel. The miter limit is part of the text compared, so a change of limit alone is
            // written too.
            std::string ends = std::string(cap == LineCap::Butt ? "0" : cap == LineCap::Round ? "1" : "2") +
                               " setlinecap " + (join == LineJoin::Miter ? "0" : join == LineJoin::Round ? "1" : "2") +
                               " setlinejoin" + (join == LineJoin::Miter ? Num(params.MiterLimit()).insert(0, 1, ' ') + " setmiterlimit" : "") + "\n";
            if (ends != lastEnds) {
                text += ends;
                lastEnds = std::move(ends);
            }
            if (prim.LineType() > 0) {
                std::string dash = "[";
                dash += Nums(DashLengthsMm(DashPartsOf(*sheet.page, prim, params), params.param1, widthMm), 72 / 25.4);
                dash += "] " + Num(params.param2 / 25.4 * 72) + " setdash\n";
                if (dash != lastDash) {
                    text += dash;
                    lastDash = std::move(dash);
                }
            } else {
                solid();
            }
            text += X(pts[0].x) + " " + Y(pts[0].y) + " M";
            // A lone moveto strokes nothing; a line of no length with round caps leaves a dot.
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
            // Written without a comparison, but remembered, so that a following stroke of the same
            // colour can leave it out.
            text += colour;
            lastColour = colour;
            // The rings share one path and are painted once, so the fill rule can leave an inner
            // ring open as a hole.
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
        // Without this the box would take on the dashes of the last stroke.
        solid();
        text += "0 0 0 C 0.5 setlinewidth " + X(sheet.place.windowX) + " " +
                Y(sheet.place.windowY + sheet.place.windowH) + " " + Num(sheet.place.windowW * 72) + " " +
                Num(sheet.place.windowH * 72) + " rectstroke\n";
    }
    // Undoes this page's clip, colour and dash, so the next page can start from the same
    // assumptions.
    text += "restore\n";
    return ok && out.Write(text);
}

const char* PsProlog = "/M {moveto} bind def /L {lineto} bind def /S {stroke} bind def\n"
                       "/C {setrgbcolor} bind def\n";

} // namespace

std::string WritePostScript(const std::vector<Sheet>& sheets, const Style& style, const RenderOptions& s, Output& out)
{
    const Device& d = s.device;
    // A missing vertical resolution follows the horizontal one: 600 and 0 give a grid of 600 by
    // 600.
    const double gx = d.dpiX > 0 ? d.dpiX : 300, gy = d.dpiY > 0 ? d.dpiY : gx;
    // Needs at least one sheet: the bounding box and the page size are taken from the first.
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

std::string WriteEps(const Sheet& sheet, const Picture& picture, const RenderOptions& s, Output& out)
{
    const Style style = ResolveStyle(picture, s.pens, false, 300);
    // The small allowance keeps rounding noise from adding a point: 612.0000001 gives 612, not
    // 613.
    const int bw = int(std::ceil(sheet.pageW * 72 - 1e-6)), bh = int(std::ceil(sheet.pageH * 72 - 1e-6));
    std::string head = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: rastrexw\n%%BoundingBox: 0 0 " + std::to_string(bw) +
                       " " + std::to_string(bh) + "\n%%Pages: 1\n%%EndComments\n";
    // The preview: a 1-bit picture in the comments at the device's resolution, 0 white.
    const Style mono = ResolveStyle(picture, s.pens, true, s.device.dpiX);
    RasterJob job;
    // Prepared before anything is written, so an error here leaves the output untouched.
    std::string error = PrepareRaster(sheet, mono, s.device.dpiX, s.device.dpiY, s.boxWindow, job);
    if (!error.empty())
        return error;
    const int bytesPerRow = (job.width + 7) / 8;
    // A line holds 127 bytes as 254 hex digits. 300 bytes make 600 digits, and (600 + 253) / 254
    // gives 3 lines. The header announces this count, so it must agree with the loop that cuts the
    // rows below.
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
                        // High half first: the byte A5 is written as "A5".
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
    // The drawing uses a grid of 1016 steps to the inch, 0.025 mm each, whatever the preview's
    // resolution.
    if (!WritePostScriptPage(sheet, style, s, 1016, 1016, out) || !out.Write("%%EOF\n"))
        return out.Error();
    return {};
}

} // namespace rastrex
