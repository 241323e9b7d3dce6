#pragma once

// The device writers' entry: the output of a device of the switches (PostScript, EPS, HP-GL/2,
// HP-GL, PCL raster, PCX, the printers through Ghostscript), and the image files of the
// conventional interface (PNG, SVG, PostScript). PDF goes through the toolkit's PDF writer
// (QtPainting.h).

#include "converter/Output.h"
#include "converter/Paper.h"
#include "converter/Picture.h"
#include "converter/RenderOptions.h"
#include "converter/Writers.h"

#include <string>

namespace rastrex {

// Writes the output of the options' device, a page device on `paper`; returns an error
// text, empty on success.
std::string WriteDevice(const Picture& picture, const RenderOptions& options, Output& out, const Paper& paper = A4Paper());

// The conventional interface's image files. `dpi` is the raster resolution (PNG) or the
// grid of the vector formats' coordinates.
enum class ImageFormat { Png, Svg, PostScript };
std::string WriteImage(const Picture& picture, const RenderOptions& options, ImageFormat format, double dpi,
                       Output& out);

} // namespace rastrex
