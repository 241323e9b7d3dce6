#pragma once

// The printers whose language Ghostscript's drivers write: each sheet is drawn by our own
// renderer at the driver's resolution and handed, band by band, to the Ghostscript program as
// an image on a page of the sheet's size; what its driver writes goes to the output as it
// comes. Ghostscript runs as a program of its own (with -dSAFER, started without a shell), so
// its memory is not the converter's and it works while the next bands are drawn.

#include "converter/Devices.h"

#include <string>
#include <vector>

namespace rastrex {

// Writes the sheets in the language of the switches' device (PrinterDrivers.h); returns an
// error text, empty on success.
std::string WriteThroughDriver(const std::vector<Sheet>& sheets, const Picture& picture, const RenderOptions& options,
                               Output& out);

} // namespace rastrex
