/*
 * Turns a picture into printable sheets and a sheet into a raster job, with byte, number and
 * dither helpers for building output. Sheets and jobs point at the caller's pages and style rather
 * than owning them, so those must outlive them. PrepareRaster relies on RasterSize for the pixel
 * size, and both report failure as text, an empty string meaning success.
 */
#include "converter/Writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rastrex {

void Put32(std::string& s, std::uint32_t v)
{
    s.push_back(char(v >> 24));
    s.push_back(char(v >> 16));
    s.push_back(char(v >> 8));
    s.push_back(char(v));
}

// Bits above the low 16 are dropped: 0x12345 is written as 45 23.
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
    // Stripping zeros is safe for whole numbers because "%.3f" leaves a point to stop at: 100 goes
    // "100.000", "100.", "100".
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

namespace {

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
    // Rounds up to whole bytes, so 10 pixels take 2, and clears what a reused buffer held.
    bits.assign(std::size_t((w + 7) / 8), 0);
    const std::uint32_t* px = image.Row(row);
    for (int x = 0; x < w; ++x) {
        const std::uint32_t c = px[x];
        const int l = (RedOf(c) * 299 + GreenOf(c) * 587 + BlueOf(c) * 114) / 1000;
        // Thresholds run from 2 to 254, so black (0) always inks and white (255) never does; level
        // 128 inks 32 of every 64 pixels. Using `y` rather than `row` keeps the pattern unbroken
        // when the image holds only part of the page.
        const int threshold = Bayer[y & 7][x & 7] * 4 + 2;
        // The leftmost pixel is the high bit of its byte.
        if (l < threshold)
            bits[std::size_t(x >> 3)] |= std::uint8_t(0x80 >> (x & 7));
    }
}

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
    // The geometric mean gives one scale for unequal resolutions: 300 by 600 dpi is about 16.7
    // pixels per mm.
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
    } else {
        job.bandHeight = 128; // the rasteriser's own bands: as tall as the threads' budget allows
    }
    return {};
}

Rgb Shown(Rgb c, const Style& style)
{
    return style.reverse ? Rgb{std::uint8_t(255 - c.r), std::uint8_t(255 - c.g), std::uint8_t(255 - c.b)} : c;
}

std::vector<Sheet> Sheets(const Picture& picture, const RenderOptions& options, PageMode mode, int softwareCopies,
                          double paperW, double paperH)
{
    std::vector<Sheet> sheets;
    // Zero or negative counts still give one copy. Whole sets repeat, so pages 1 and 2 twice come
    // out 1, 2, 1, 2.
    for (int copy = 0; copy < std::max(1, softwareCopies); ++copy)
        for (const Page& page : picture.pages) {
            const Placement placement = Place(page.bounds, options.place, mode, paperW, paperH);
            for (const PagePlacement& p : placement.pages)
                sheets.push_back({&page, p, placement.pageW, placement.pageH});
        }
    return sheets;
}

std::string RasterSize(const Sheet& sheet, double dpiX, double dpiY, int& width, int& height)
{
    // A hair over a whole pixel is rounding, not another pixel.
    const double w = std::ceil(sheet.pageW * dpiX - 1e-6), h = std::ceil(sheet.pageH * dpiY - 1e-6);
    // Written as a negation so that NaN fails too. The limits are tested on doubles, before the
    // conversion to int could overflow; on failure `width` and `height` stay untouched.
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

} // namespace rastrex
