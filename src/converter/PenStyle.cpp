/*
 * Settles how each pen looks and answers questions about strokes and fills from the result.
 * ResolveStyle builds the Style that StrokeWidthMm, FillColour and UsesColour read, so it has to
 * run first. The sign of widthDots links them: a positive value is a width in dots, -1 makes the
 * switches' millimetre width beat the file's, and 0 leaves the file's width in force.
 */
#include "converter/PenStyle.h"

#include <algorithm>
#include <cmath>

namespace rastrex {
namespace {

Rgb Grey(Rgb c, bool shade)
{
    // The weights add up to 1000, so l stays within 0 to 255. Pure yellow gives 225: grey with
    // shade on, black without.
    const int l = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    if (l >= 250)
        return Rgb{255, 255, 255};
    if (!shade)
        return Rgb{0, 0, 0};
    return Rgb{std::uint8_t(l), std::uint8_t(l), std::uint8_t(l)};
}


} // namespace

Style ResolveStyle(const Picture& picture, const PenOptions& switches, bool monochromeDevice, double deviceDpi)
{
    Style style;
    style.deviceDpi = deviceDpi;
    style.reverse = switches.reverse;
    const bool colourOff = switches.colourMark == '~';
    style.monochrome = colourOff || monochromeDevice;
    for (int p = 0; p < PenCount; ++p) {
        PenStyle& s = style.pens[p];
        s.colour = picture.pens.colour[p];
        const int filePen = picture.pens.filePen[p];
        // The switches cover pens 1 to 40; a pen outside that range keeps the picture's colour and
        // the default width and shade.
        if (filePen >= 1 && filePen <= 40) {
            const PenSetting& set = switches.pens[filePen];
            if (set.colour)
                s.colour = Rgb{(*set.colour)[0], (*set.colour)[1], (*set.colour)[2]};
            s.translucent = set.colour && set.translucent;
            if (set.shade)
                s.shade = *set.shade;
            if (set.widthMm)
                s.widthMm = *set.widthMm;
            if (set.widthDots)
                s.widthDots = *set.widthDots;
        }
        // This comes after the switches so that a colour chosen there is reduced too.
        if (style.monochrome)
            s.colour = Grey(s.colour, switches.colourToShade);
        else if (switches.colourMark == '`')
            s.colour = SixteenColours[std::size_t(NearestOfSixteen(s.colour))];
    }
    // A width from the pen switches wins over the file's own; the file's wins over the default.
    for (int p = 0; p < PenCount; ++p) {
        const int filePen = picture.pens.filePen[p];
        if (filePen >= 1 && filePen <= 40 && (switches.pens[filePen].widthMm || switches.pens[filePen].widthDots))
            style.pens[p].widthDots = style.pens[p].widthDots ? style.pens[p].widthDots : -1;
    }
    return style;
}

const std::array<Rgb, 16> SixteenColours = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},     {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
}};

int NearestOfSixteen(Rgb c)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const Rgb p = SixteenColours[std::size_t(i)];
        const long dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the first of equals: (255, 165, 0) is 13625 away from both
        // entry 6 and entry 12, and 6 is returned.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

double StrokeWidthMm(const Page& page, const Primitive& prim, const Style& style)
{
    const PenStyle& ps = style.pens[prim.pen];
    // Three dots at 300 dpi come to 0.254 mm.
    if (ps.widthDots > 0)
        return ps.widthDots * 25.4 / style.deviceDpi;
    // A negative width here means the file's does not apply, and the pen's widthMm is used.
    const float width = ps.widthDots < 0 ? -1 : page.WidthOf(prim);
    return width < 0 ? ps.widthMm : width;
}

Rgb FillColour(const Primitive& prim, const PrimParams& params, const Style& style)
{
    const PenStyle& ps = style.pens[prim.pen];
    double density = ps.shade;
    if (prim.fill == FillType::Shade)
        density *= params.param1 / 100.0;
    density = std::clamp(density, 0.0, 1.0);
    // Mixes towards white as the density falls: a black pen at 25 percent gives 191 in each
    // channel.
    auto mix = [&](int v) { return std::uint8_t(std::lround(255 - (255 - v) * density)); };
    return Rgb{mix(ps.colour.r), mix(ps.colour.g), mix(ps.colour.b)};
}

bool UsesColour(const Picture& picture, const Style& style)
{
    std::array<bool, PenCount> seen{};
    for (const Page& page : picture.pages)
        for (const Primitive& prim : page.primitives) {
            // Pens share one colour across the picture, so checking each once is enough.
            if (seen[prim.pen])
                continue;
            seen[prim.pen] = true;
            const Rgb c = style.pens[prim.pen].colour;
            if (c.r != c.g || c.g != c.b)
                return true;
        }
    return false;
}

} // namespace rastrex
