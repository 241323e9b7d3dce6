#include "converter/PrinterDrivers.h"

namespace rastrex {

const std::vector<PrinterDriver>& PrinterDrivers()
{
    // Where a printer's resolution is one its driver cannot run at, the nearest it can is used
    // (the 9-pin IBM passes, the 360 dpi rows of the IBM 24-pin printers, the Canon lasers,
    // whose driver knows only 300 dpi). /FA is both the DeskJet 500C at 300 dpi and the Epson
    // 9-pin in three passes in the menu: it is the DeskJet, like /FA- beside it.
    static const std::vector<PrinterDriver> rows{
        // Canon
        {"/F7", "bj200", 360, 360, false, "", "Canon BJ in IBM mode"},
        {"/F7+", "bj200", 360, 360, false, "", "Canon BJ in IBM mode"},
        {"/F&", "bjc600", 360, 360, true, "", "Canon BJ/BJC native mode"},
        {"/F@", "lbp8", 300, 300, false, "", "Canon BJC in CaPSL mode"},
        {"/FB+", "lq850", 360, 360, false, "", "Canon BJ/BJC in Epson mode"},
        {"/FB", "stcolor", 360, 360, false, "-sDithering=gsmono", "Canon BJ/BJC in Epson mode (ESC/P 2)"},
        {"/FD-", "lbp8", 300, 300, false, "", "Canon LBP (ISO/CaPSL)"},
        {"/FD", "lbp8", 300, 300, false, "", "Canon LBP (ISO/CaPSL)"},
        {"/FD+", "lbp8", 300, 300, false, "", "Canon LBP (ISO/CaPSL)"},
        // Epson
        {"/FN", "epson", 120, 72, false, "", "Epson 9-pin"},
        {"/FA*", "eps9high", 240, 216, false, "", "Epson 9-pin"},
        {"/FW", "epson", 120, 72, false, "", "Epson 9-pin (alternate)"},
        {"/FW+", "eps9mid", 120, 216, false, "", "Epson 9-pin (alternate)"},
        {"/FW*", "eps9mid", 240, 216, false, "", "Epson 9-pin (alternate)"},
        {"/FT", "epson", 180, 180, false, "", "Epson 24-pin"},
        {"/FT+", "epson", 360, 180, false, "", "Epson 24-pin"},
        {"/FT*", "lq850", 360, 360, false, "", "Epson 24-pin"},
        {"/F$", "stcolor", 360, 360, false, "-sDithering=gsmono", "Epson ESC/P 2"},
        {"/F$+", "stcolor", 720, 720, false, "-sDithering=gsmono", "Epson ESC/P 2"},
        // Fujitsu: their 24-pin printers take the Epson 24-pin language
        {"/FF", "epson", 180, 180, false, "", "Fujitsu 24-pin"},
        {"/FF+", "epson", 360, 180, false, "", "Fujitsu 24-pin"},
        {"/FF*", "lq850", 360, 360, false, "", "Fujitsu 24-pin"},
        // Hewlett Packard
        {"/FA-", "cdj500", 150, 150, true, "", "HP DeskJet 500C"},
        {"/FA", "cdj500", 300, 300, true, "", "HP DeskJet 500C"},
        {"/FP", "paintjet", 180, 180, true, "", "HP PaintJet"},
        {"/FQ", "laserjet", 192, 192, false, "", "HP QuietJet (PCL)"},
        // IBM
        {"/F1", "ibmpro", 120, 72, false, "", "IBM 9-pin"},
        {"/F1+", "ibmpro", 120, 72, false, "", "IBM 9-pin"},
        {"/F1*", "ibmpro", 240, 72, false, "", "IBM 9-pin"},
        {"/F5", "ibmpro", 180, 180, false, "", "IBM 24-pin (alternate graphics)"},
        {"/F5+", "ibmpro", 360, 180, false, "", "IBM 24-pin (alternate graphics)"},
        {"/F5*", "ibmpro", 360, 180, false, "", "IBM 24-pin (alternate graphics)"},
        {"/FX", "ibmpro", 180, 180, false, "", "IBM 24-pin (alternate graphics)"},
        {"/FX+", "ibmpro", 360, 180, false, "", "IBM 24-pin (alternate graphics)"},
        {"/FX*", "ibmpro", 360, 180, false, "", "IBM 24-pin (alternate graphics)"},
        {"/F6", "bj10e", 180, 180, false, "", "IBM Proprinter X24"},
        {"/F6+", "bj10e", 360, 180, false, "", "IBM Proprinter X24"},
        {"/F6*", "bj10e", 360, 180, false, "", "IBM Proprinter X24"},
        // NEC
        {"/F9", "necp6", 180, 180, false, "", "NEC 24-pin"},
        {"/F9+", "necp6", 360, 180, false, "", "NEC 24-pin"},
        {"/F9*", "necp6", 360, 360, false, "", "NEC 24-pin"},
        // Other devices
        {"/F#", "lq850", 360, 360, false, "", "JRL BubbleJet in Epson mode"},
        {"/FG", "bj10e", 360, 360, false, "", "PDP Protracer in IBM mode"},
        {"/F:", "sj48", 360, 360, false, "", "Star SJ-144"},
    };
    return rows;
}

const PrinterDriver* FindPrinterDriver(std::string_view device)
{
    if (!device.empty() && device.back() == '!')
        device.remove_suffix(1);
    for (const PrinterDriver& row : PrinterDrivers())
        if (row.device == device)
            return &row;
    return nullptr;
}

} // namespace rastrex
