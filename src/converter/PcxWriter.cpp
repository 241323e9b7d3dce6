/*
 * Writes one sheet as a PCX picture: a 128-byte header, then run-length coded scan lines. The
 * colour mark selects mono, four planes or 24-bit colour, and that choice fixes the bits per
 * pixel, plane count and line length in the header, which PcxBand has to match for each band it
 * codes. Nothing is written until the raster is prepared and its size has passed the check.
 */
#include "converter/Writers.h"

#include <algorithm>

namespace rastrex {

namespace {

void PcxRle(const unsigned char* data, std::size_t n, std::string& out)
{
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        // The count has six bits, so 100 equal bytes become runs of 63 and 37.
        while (i + run < n && run < 63 && data[i + run] == data[i])
            ++run;
        // A byte with both top bits set would be read as a count, so it needs one even when it
        // stands alone: 0xFF becomes 0xC1 0xFF, while a single 0x12 is stored as it is.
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
                // Each plane of a line is coded by itself, so no run crosses from one plane into
                // the next.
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
            // Plane n holds bit n of the colour index: a pixel of index 5 is set in planes 0 and
            // 2.
            for (int bit = 0; bit < 4; ++bit) {
                std::fill(plane.begin(), plane.end(), 0);
                for (int x = 0; x < w; ++x) {
                    // The leftmost pixel is the top bit of its byte, so x = 10 sets 0x20 in byte
                    // 1.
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

std::string WritePcx(const Sheet& sheet, const Picture& picture, const RenderOptions& s, Output& out)
{
    const Device& d = s.device;
    const PcxKind kind = s.pens.colourMark == '~' ? PcxKind::Mono : s.pens.colourMark == '`' ? PcxKind::FourPlane
                                                                                   : PcxKind::Colour24;
    const Style style = ResolveStyle(picture, s.pens, false, d.dpiX);
    RasterJob job;
    const std::string error = PrepareRaster(sheet, style, d.dpiX, d.dpiY, s.boxWindow, job);
    if (!error.empty())
        return error;
    // The header keeps sizes in 16-bit fields.
    if (job.width > 65535 || job.height > 65535)
        return "the picture is too large for PCX (" + std::to_string(job.width) + " x " +
               std::to_string(job.height) + " pixels)";
    const int bitsPerPixel = kind == PcxKind::Colour24 ? 8 : 1;
    int bytesPerLine = (job.width * bitsPerPixel + 7) / 8;
    // PCX lines have an even number of bytes: a mono picture 801 pixels wide needs 101 and gets
    // 102.
    bytesPerLine += bytesPerLine & 1;
    std::string h;
    h.push_back(10); // ZSoft
    h.push_back(5);  // version 3.0
    h.push_back(1);  // run-length encoding
    h.push_back(char(bitsPerPixel));
    Put16le(h, 0);
    Put16le(h, 0);
    // The window's corners are inclusive, hence one less than the width and height.
    Put16le(h, unsigned(job.width - 1));
    Put16le(h, unsigned(job.height - 1));
    Put16le(h, unsigned(d.dpiX));
    Put16le(h, unsigned(d.dpiY));
    for (int i = 0; i < 16; ++i) {
        // The order is that of the table NearestOfSixteen indexes, so a four-plane pixel finds its
        // own colour; mono has black at 0 and white in the other entries.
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

} // namespace rastrex
