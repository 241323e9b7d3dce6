#pragma once

// How each pen of a picture looks on a device: its colour, width and shade, from the file's pens,
// the converter's defaults and the pen switches; and how a stroke's ends and corners are drawn.

#include "converter/Picture.h"
#include "converter/RenderOptions.h"

#include <array>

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
Style ResolveStyle(const Picture& picture, const PenOptions& options, bool monochromeDevice, double deviceDpi);

// Whether any stroke or fill of the picture is drawn in a colour other than a grey.
bool UsesColour(const Picture& picture, const Style& style);

// A fill's colour: the pen's, thinned by its shade and the fill's own percentage.
Rgb FillColour(const Primitive& prim, const PrimParams& params, const Style& style);

// The sixteen colours of the four-plane devices, and the index of the one nearest to `c`
// (the first of equals).
extern const std::array<Rgb, 16> SixteenColours;
int NearestOfSixteen(Rgb c);

// The width a stroke of `page` is drawn with: the pen switches' width, else the file's, else
// the default.
double StrokeWidthMm(const Page& page, const Primitive& prim, const Style& style);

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

} // namespace rastrex
