/*
 * Prints through Ghostscript: each sheet is rendered to a raster, wrapped in a small PostScript
 * page and piped into a gs process, whose device driver produces the printer's bytes. One process
 * serves all sheets, and its output goes to the caller's Output through a callback as it arrives.
 * The colour choice is made once and must be the same in the style, the page head and the packing
 * of pixels, as Ghostscript counts the image's bytes by the head alone.
 */
#include "converter/DriverOutput.h"

#include "converter/ChildProcess.h"
#include "converter/PrinterDrivers.h"

#include <sstream>

namespace rastrex {
namespace {

// What Ghostscript said went wrong: its "Error:" line, else its last line.
std::string Complaint(const std::string& errors)
{
    // An "Error:" line wins wherever it stands; otherwise the last line that is not empty is kept,
    // so trailing blank lines do not hide the message.
    std::istringstream lines(errors);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Error:", 0) == 0)
            return line;
        if (!line.empty())
            last = line;
    }
    return last.empty() ? "no reason given" : last;
}

// A stream's default of six digits would turn 1234.567 into 1234.57, and the page would no longer
// match its raster exactly.
std::string Number(double v)
{
    std::ostringstream text;
    text.precision(10);
    text << v;
    return text.str();
}

// A page of exactly the raster's size with the raster as its image, read from the input that
// follows: 1-bit ink (1 black) or 8-bit red, green and blue.
std::string PageHead(int width, int height, double dpiX, double dpiY, bool colour)
{
    // PostScript measures in points, 72 to the inch: 2480 pixels at 300 dpi give 595.2 points.
    const std::string w = Number(width * 72.0 / dpiX), h = Number(height * 72.0 / dpiY);
    const std::string pw = std::to_string(width), ph = std::to_string(height);
    // The scale stretches the image's unit square over the page, and the negative height in the
    // matrix puts the first row at the top. The gray Decode is reversed because a 1 bit is ink
    // here, while DeviceGray takes 1 as white. The raster must follow the final line break at once
    // and in full length, or the interpreter would read pixels as program text.
    return "<< /PageSize [" + w + " " + h + "] >> setpagedevice\n" + w + " " + h + " scale\n" +
           (colour ? "/DeviceRGB" : "/DeviceGray") + " setcolorspace\n<< /ImageType 1 /Width " + pw + " /Height " + ph +
           " /BitsPerComponent " + (colour ? "8 /Decode [0 1 0 1 0 1]" : "1 /Decode [1 0]") + " /ImageMatrix [" + pw +
           " 0 0 -" + ph + " 0 " + ph + "] /DataSource currentfile >> image\n";
}

} // namespace

std::string WriteThroughDriver(const std::vector<Sheet>& sheets, const Picture& picture, const RenderOptions& s,
                               Output& out)
{
    // The cheap checks come first, so an unknown device, an empty plot or a missing gs is reported
    // before a process is started.
    const PrinterDriver* driver = FindPrinterDriver(s.device.base);
    if (!driver)
        return "device " + s.device.base + " is not supported";
    if (sheets.empty())
        return "the plot file holds no picture";
    const std::string printer = std::string(driver->printer) + " (" + s.device.base + ")";
    if (!OnPath("gs"))
        return "the " + printer + " needs Ghostscript (gs), which is not installed (Debian: ghostscript)";
    // A colourMark of '~' makes even a colour driver print in one colour.
    const bool colour = driver->colour && s.pens.colourMark != '~';
    const Style style = ResolveStyle(picture, s.pens, !colour, driver->dpiX);

    // Standard output carries the printer's bytes, so whatever the PostScript side prints is sent
    // to standard error, where Complaint can find it.
    std::vector<std::string> args{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT", "-sstdout=%stderr",
                                  "-sDEVICE=" + std::string(driver->driver),
                                  "-r" + std::to_string(driver->dpiX) + "x" + std::to_string(driver->dpiY)};
    // A driver's options are one text split at white space, so a single option cannot contain a
    // blank.
    std::istringstream options{std::string(driver->options)};
    for (std::string option; options >> option;)
        args.push_back(option);
    // "-_" reads the program from standard input as a file: "-" would read it as a terminal,
    // a line at a time, twenty times slower.
    args.insert(args.end(), {"-sOutputFile=-", "-_"});
    bool outputFailed = false;
    ChildProcess gs;
    // The flag remembers that our own output refused the bytes, so that the final message does not
    // blame Ghostscript.
    if (!gs.Start("gs", args, true, [&](const char* data, std::size_t size) {
            outputFailed = !out.Write(data, size);
            return !outputFailed;
        }))
        return "cannot start Ghostscript for the " + printer + ": " + gs.Error();

    bool fed = true;
    for (const Sheet& sheet : sheets) {
        RasterJob job;
        const std::string error = PrepareRaster(sheet, style, driver->dpiX, driver->dpiY, s.boxWindow, job);
        if (!error.empty())
            return error; // Ghostscript is ended with its process
        const std::string head = PageHead(job.width, job.height, driver->dpiX, driver->dpiY, colour);
        // The chain stops at the first write that fails, and the loop then ends. The 10 is the
        // length of the showpage line with its two line breaks, and must change with that text.
        fed = gs.Write(head.data(), head.size()) &&
              RenderRaster(
                  job,
                  [&](const Pixels& rows, int y0) {
                      std::string bytes;
                      if (colour) {
                          bytes.reserve(std::size_t(rows.width) * 3 * std::size_t(rows.height));
                          for (int r = 0; r < rows.height; ++r) {
                              const std::uint32_t* px = rows.Row(r);
                              for (int x = 0; x < rows.width; ++x) {
                                  bytes.push_back(char(RedOf(px[x])));
                                  bytes.push_back(char(GreenOf(px[x])));
                                  bytes.push_back(char(BlueOf(px[x])));
                              }
                          }
                      } else {
                          // Each row starts on a new byte, as PostScript expects of image data.
                          // MonoRow is given y0 + r, the row's number counted from y0, besides its
                          // place r in the band.
                          std::vector<unsigned char> bits;
                          for (int r = 0; r < rows.height; ++r) {
                              MonoRow(rows, r, y0 + r, bits);
                              bytes.append(reinterpret_cast<const char*>(bits.data()), bits.size());
                          }
                      }
                      return bytes;
                  },
                  [&](const std::string& bytes) { return gs.Write(bytes.data(), bytes.size()); }) &&
              gs.Write("\nshowpage\n", 10);
        if (!fed)
            break;
    }
    // Finish is called even when feeding broke off, since the exit status and the error text are
    // needed for the message. A failed output is reported first, because it can be the cause of
    // the other failures.
    const std::optional<int> status = gs.Finish();
    if (outputFailed)
        return out.Error();
    if (!status || *status != 0 || !fed)
        return "Ghostscript's " + std::string(driver->driver) + " driver for the " + printer +
               " failed: " + Complaint(gs.Errors());
    return {};
}

} // namespace rastrex
