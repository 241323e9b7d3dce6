/*
 * Writes one sheet as an SVG document measured in millimetres. The head and the background go out
 * first, then Walk calls back with lines and with filled sets of rings, which become polyline and
 * path elements inside one group that sets the common line style. The text is gathered in a
 * buffer, and a failed write is remembered until the end, where the result is either an empty
 * string or the error of the output.
 */
#include "converter/Writers.h"

#include <cstdio>

namespace rastrex {

std::string WriteSvg(const Sheet& sheet, const Style& style, Output& out)
{
    // The viewBox gets the same numbers as the size, so one user unit is one millimetre: a sheet
    // 10 inches wide has 254 for both.
    const double mmW = sheet.pageW * 25.4, mmH = sheet.pageH * 25.4;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "version=\"1.1\" width=\"" + Num(mmW) + "mm\" height=\"" + Num(mmH) + "mm\" viewBox=\"0 0 " +
                       Num(mmW) + " " + Num(mmH) + "\">\n<rect width=\"100%\" height=\"100%\" fill=\"" +
                       (style.reverse ? "black" : "white") + "\"/>\n"
                       "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    auto mm = [](double inch) { return Num(inch * 25.4); };
    auto colour = [&](Rgb c) {
        c = Shown(c, style);
        // A '#', six hex digits and the terminating null fill the 8 bytes when no component
        // exceeds 255.
        char name[8];
        std::snprintf(name, sizeof name, "#%02x%02x%02x", c.r, c.g, c.b);
        return std::string(name);
    };
    bool ok = out.Write(text);
    text.clear();
    Walk(
        sheet,
        [&](const std::vector<Point>& pts, const Primitive& prim, const PrimParams& params) {
            const double widthMm = std::max(StrokeWidthMm(*sheet.page, prim, style), 0.05);
            // The last attribute value is left open here: each optional attribute starts with the
            // quote that closes the one before, and the points attribute closes the last of them.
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
            // The point is repeated to make a line of zero length, which SVG shows as a dot under
            // a round or square cap.
            if (pts.size() == 1)
                (((text += ' ') += mm(pts[0].x)) += ',') += mm(pts[0].y);
            text += "\"/>\n";
            if (text.size() > (1 << 16)) {
                ok = ok && out.Write(text);
                text.clear();
            }
        },
        [&](const std::vector<std::vector<Point>>& rings, const Primitive& prim, const PrimParams& params) {
            text += "<path stroke=\"none\" fill=\"" + colour(FillColour(prim, params, style)) + "\" fill-rule=\"" +
                    (prim.EvenOdd() ? "evenodd" : "nonzero") + "\" d=\"";
            // The rings share one path, since the fill rule can cut holes only among rings of the
            // same path.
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

} // namespace rastrex
