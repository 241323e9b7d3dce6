#pragma once

// The printers of the device menu whose language rastrexw does not write itself (dot matrix,
// ink jet, the Canon and IBM lasers): each device switch with the Ghostscript driver that
// speaks its printer's language and the resolution the page is drawn at. A device of the
// menu that is not here and not written by rastrexw is refused as not supported.

#include <string>
#include <string_view>
#include <vector>

namespace rastrex {

struct PrinterDriver {
    std::string_view device;  // the device switch without "!" (the drivers compress as they do)
    std::string_view driver;  // Ghostscript's -sDEVICE
    int dpiX, dpiY;           // the page is drawn at this resolution and the driver runs at it
    bool colour;              // the driver takes colour; others get a 1-bit page we dither
    std::string_view options; // more of the driver's parameters, apart by spaces
    std::string_view printer; // what it is, for the messages
};

// The driver of a device switch (with or without its "!"), or none.
const PrinterDriver* FindPrinterDriver(std::string_view device);

// Every row, in menu order.
const std::vector<PrinterDriver>& PrinterDrivers();

} // namespace rastrex
