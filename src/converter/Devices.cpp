/*
 * Turns a picture into sheets and hands them to the writer for the device family or image format
 * asked for. The sheets are placed either on paper or at the picture's extent, and carry the
 * copies that the device does not make itself. Errors travel as texts, empty for success, and the
 * first one ends the job, so bytes already written stay in the output.
 */
#include "converter/Devices.h"

#include "converter/DriverOutput.h"

namespace rastrex {

std::string WriteDevice(const Picture& picture, const RenderOptions& s, Output& out, const Paper& paper)
{
    const Device& d = s.device;
    // With copies = 3 the picture is laid out three times, or once if hardwareCopies leaves the
    // repeating to the device.
    const int softwareCopies = s.hardwareCopies ? 1 : s.copies;
    // The prefix goes out before any sheet is made, and the suffix only after a writer has
    // succeeded.
    if (!s.prefix.empty() && !out.Write(s.prefix))
        return out.Error();
    std::string error;
    switch (d.family) {
    case DeviceFamily::PostScript: {
        const auto sheets = Sheets(picture, s, PageMode::Paper, softwareCopies, paper.width, paper.height);
        error = WritePostScript(sheets, ResolveStyle(picture, s.pens, false, d.dpiX), s, out);
        break;
    }
    case DeviceFamily::Hpgl2:
    case DeviceFamily::Hpgl: {
        const auto sheets = Sheets(picture, s, PageMode::Paper, softwareCopies, paper.width, paper.height);
        const Style style = ResolveStyle(picture, s.pens, false, d.dpiX);
        error = d.family == DeviceFamily::Hpgl2 ? WriteHpgl2(sheets, style, s, out) : WriteHpgl(sheets, style, s, out);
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
        // These formats hold one picture each, so every sheet after the first needs NextImage
        // before its first byte; two copies of one page thus become two pictures.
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
    if (!s.suffix.empty() && !out.Write(s.suffix))
        return out.Error();
    return {};
}

std::string WriteImage(const Picture& picture, const RenderOptions& s, ImageFormat format, double dpi, Output& out)
{
    const int copies = s.hardwareCopies ? 1 : s.copies;
    const auto sheets = Sheets(picture, s, format == ImageFormat::PostScript ? PageMode::Paper : PageMode::Extent, copies);
    if (sheets.empty())
        return "the plot file holds no picture";
    if (format == ImageFormat::PostScript) {
        // WritePostScript takes no dpi of its own, so the grid travels in a copy of the options.
        // The fraction is cut there, while ResolveStyle gets the full value.
        RenderOptions ps = s;
        ps.device.dpiX = ps.device.dpiY = int(dpi);
        return WritePostScript(sheets, ResolveStyle(picture, s.pens, false, dpi), ps, out);
    }
    const Style style = ResolveStyle(picture, s.pens, false, dpi);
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
