#pragma once

// Printing through the toolkit: the /FW% device on the default printer (or the queue named
// like the port, or a PDF file for a file destination), and the display window's printing
// through the system's print dialog. Both paint the same sheets on the printer's paper.

#include "converter/Picture.h"
#include "converter/Switches.h"

#include <string>

class QPrinter;

namespace rastrex {

// Prints on the printer the switches' destination names; returns an error text, empty on
// success.
std::string PrintPicture(const Picture& picture, const Switches& switches, const std::string& file);

// Paints the sheets of pages `first` to `last` (0-based, within the picture) on `printer`, on
// its paper, as the switches place them; the printer is set up already. Returns an error text,
// empty on success.
std::string PrintPages(QPrinter& printer, const Picture& picture, const Switches& switches, int first, int last);

// Whether the picture is best printed in colour (a queue without a driver of its own starts
// in grey).
bool PrintsInColour(const Picture& picture, const Switches& switches);

} // namespace rastrex
