/*
 * Writes sheets as PCL raster graphics. WritePcl sends the reset, page setup and resolution once;
 * for each sheet it then prepares a raster job, starts raster graphics, passes the bands
 * RenderRaster delivers through PclBand, and ends the graphics. The first failure stops the job
 * and returns its message; an empty string means success.
 */
#include "converter/Writers.h"


namespace rastrex {

namespace {

// PCL compression mode 2 ("TIFF"): literal runs and repeated bytes.
void PackBits(const unsigned char* data, std::size_t n, std::string& out)
{
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 2) {
            // A repeat is stored as 1 minus its length, so three equal bytes give -2 (0xFE)
            // followed by the byte.
            out.push_back(char(1 - int(run)));
            out.push_back(char(data[i]));
            i += run;
            continue;
        }
        std::size_t lit = 1;
        // The literal run stops before a pair of equal bytes: in A B C C it takes A B, and C C
        // becomes a repeat on the next pass.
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
        // An all-white row goes out with a count of 0; it must still be sent, because it moves the
        // printer down one row.
        out += "\x1b*b" + std::to_string(size) + "W";
        out.append(data, size);
    }
    return out;
}

} // namespace

std::string WritePcl(const std::vector<Sheet>& sheets, const Picture& picture, const RenderOptions& s, Output& out)
{
    const Device& d = s.device;
    // This one flag both announces mode 2 on each sheet and makes PclBand pack its rows; if the
    // two differed, the printer would misread the data.
    const bool compressed = d.family == DeviceFamily::PclLaser3 || d.compressed;
    const Style style = ResolveStyle(picture, s.pens, true, d.dpiX);
    // The literal is split because "\x1bE" would be read as one longer hex escape.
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

} // namespace rastrex
