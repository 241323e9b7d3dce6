#pragma once

// The device writers: the bytes of PostScript, EPS, HP-GL/2, HP-GL, PCL raster, PCX, PNG and
// SVG output, written to an Output as they are made. PDF goes through the toolkit's PDF
// writer (QtPainting.h).

#include "converter/Paper.h"
#include "converter/Picture.h"
#include "converter/Render.h"
#include "converter/Switches.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace rastrex {

class Output {
public:
    virtual ~Output() = default;
    virtual bool Write(const char* data, std::size_t size) = 0;
    bool Write(std::string_view s) { return Write(s.data(), s.size()); }
    // A device that holds one picture per file begins its next picture.
    virtual bool NextImage() { return true; }
    virtual std::string Error() const { return "cannot write the output"; }
};

// Collects the bytes in memory (tests, small jobs).
class StringOutput : public Output {
public:
    bool Write(const char* data, std::size_t size) override
    {
        bytes.append(data, size);
        return true;
    }
    bool NextImage() override
    {
        ++images;
        return true;
    }
    std::string bytes;
    int images = 1;
};

// One picture for each page of the file, each tile and each copy the device makes itself.
struct Sheet {
    const Page* page;
    PagePlacement place;
    double pageW, pageH;
};

std::vector<Sheet> Sheets(const Picture& picture, const Switches& switches, PageMode mode, int softwareCopies,
                          double paperW = A4Width, double paperH = A4Height);

// The pixel size of a sheet at a resolution, or an error text when it would be too large.
std::string RasterSize(const Sheet& sheet, double dpiX, double dpiY, int& width, int& height);

// Writes the output of the switches' device, a page device on `paper`; returns an error
// text, empty on success.
std::string WriteDevice(const Picture& picture, const Switches& switches, Output& out, const Paper& paper = A4Paper());

// The conventional interface's image files. `dpi` is the raster resolution (PNG) or the
// grid of the vector formats' coordinates.
enum class ImageFormat { Png, Svg, PostScript };
std::string WriteImage(const Picture& picture, const Switches& switches, ImageFormat format, double dpi,
                       Output& out);

// For the raster writers: a raster job of a sheet at a resolution (with the toolkit's
// painting when the page needs it), and one row as 1-bit ink (1 = black), dithered by its
// grey level; `y` is the row's place on the page, for the dither.
std::string PrepareRaster(const Sheet& sheet, const Style& style, double dpiX, double dpiY, bool box, RasterJob& job);
void MonoRow(const Pixels& image, int row, int y, std::vector<unsigned char>& bits);

// PNG of one sheet, rendered in bands on every core and compressed in parallel.
std::string WritePng(const Sheet& sheet, const Style& style, double dpi, Output& out, bool boxWindow = false,
                     int threads = 0);

} // namespace rastrex
