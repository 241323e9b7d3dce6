/*
 * Supplies two fixed lists, the makers and their devices, which are joined by the maker's text.
 * The menu builder takes the makers in order and, for each, picks the device rows whose maker text
 * is equal, so a maker has to appear in both lists to give a filled submenu. Both lists are built
 * at the first call of their function and stay the same afterwards, so callers may keep references
 * to them and to their rows while the program runs.
 */
#include "resources/DeviceTable.h"

#include "core/Commands.h"

namespace varko {

namespace {

// These texts are both the submenu captions and the keys that tie a device row to its maker. Using
// the same constant in both lists keeps the two equal; a row whose text matched no maker would be
// left out of the menu without any error. The ampersand is part of the key.
constexpr const char* Canon = "&Canon";
constexpr const char* Epson = "&Epson";
constexpr const char* Fujitsu = "&Fujitsu";
constexpr const char* Hp = "&Hewlett Packard";
constexpr const char* Ibm = "&IBM";
constexpr const char* Nec = "&NEC";
constexpr const char* PostScript = "&Postscript";
constexpr const char* Toshiba = "&Toshiba";
constexpr const char* Other = "&Other Devices";

// Marks a row to have a dividing line above it, so that the table need not spell out the last
// member after the resolution. The row is taken by value, changed and returned. For example,
// wrapping Canon's 128 draws a line between 130 and 128 inside the Canon submenu.
TDeviceRow Below(TDeviceRow row)
{
    row.lineBefore = true;
    return row;
}

} // namespace

// The order here is the order of the submenus, whatever the order of makers in the device table.
// Only the last entry, Other, asks for a line, which sets it apart from the eight named makers.
const std::vector<TDeviceMaker>& DeviceMakers()
{
    static const std::vector<TDeviceMaker> makers{
        {Canon, false}, {Epson, false}, {Fujitsu, false}, {Hp, false},   {Ibm, false},
        {Nec, false},   {PostScript, false}, {Toshiba, false}, {Other, true},
    };
    return makers;
}

// Within one maker the row order is the order of the items. Command 129 compresses, so No gives
// "/FD" and Yes gives "/FD!"; 125 has a null second switch and just gives "/F7". Code that reads
// the plain switch must allow for null too, since CM_DEVICE_BJC_800 has neither. An empty {}
// leaves the upper bound at 0, so TakesResolution() is false; {75, 1016} for 152 allows i from 75
// to 1016, and {75, 600, true} for 201 lets j follow.
const std::vector<TDeviceRow>& DeviceTable()
{
    // Rows with two switches ask whether to compress: the first is the No answer's.
    static const std::vector<TDeviceRow> rows{
        {Canon, 125, "&BJ IBM Mode, IBM ExecJet 360 X 360", "/F7", nullptr, {}},
        {Canon, 124, "B&J IBM Mode, IBM ExecJet 360 X 360 (2 pass)", "/F7+", nullptr, {}},
        {Canon, 137, "BJ/BJ&C Native Mode 360 X 360", "/F&", nullptr, {}},
        // The old program gave this item no work; nothing is known of its switch.
        {Canon, CM_DEVICE_BJC_800, "BJC &800 (360 X 360)", nullptr, nullptr, {}},
        {Canon, 141, "BJC Ca&PSL Mode 360 X 360", "/F@", nullptr, {}},
        {Canon, 127, "BJ/BJC &Epson Mode 360 X 360 (line overlap)", "/FB+", nullptr, {}},
        {Canon, 142, "BJ/BJC Ep&son Mode 360 X 360, Epson Stylus", "/FB", "/FB!", {}},
        {Canon, 130, "BJ (BJ&130 mode) 360 X 360", "/FJ", nullptr, {}},
        Below({Canon, 128, "&LBP (ISO/CaPSL mode) 150 X 150", "/FD-", "/FD-!", {}}),
        {Canon, 129, "LBP (&ISO/CaPSL mode) 300 X 300", "/FD", "/FD!", {}},
        {Canon, 143, "LBP (ISO/CaPSL mode) &600 X 600", "/FD+", "/FD+!", {}},

        {Epson, 131, "&9 pin 120 X 72", "/FN", nullptr, {}},
        {Epson, 132, "9 &pin (3 pass) 120 X 216", "/FA", "/FA!", {}},
        {Epson, 133, "9 pin (&6 pass) 240 X 216", "/FA*", "/FA*!", {}},
        {Epson, 139, "9 pin &alternate 120 X 72", "/FW", nullptr, {}},
        {Epson, 138, "9 pin a&lternate (3 pass) 120 X 216", "/FW+", nullptr, {}},
        {Epson, 140, "9 pin al&ternate (6 pass) 240 X 216", "/FW*", nullptr, {}},
        Below({Epson, 134, "&24 pin 180 X 180", "/FT", "/FT!", {}}),
        {Epson, 135, "2&4 pin (2 pass) 360 X 180", "/FT+", "/FT+!", {}},
        {Epson, 136, "24 pi&n (4 pass) 360 X 360", "/FT*", "/FT*!", {}},
        Below({Epson, 144, "&Esc / P2 360 X 360", "/F$", nullptr, {}}),
        {Epson, 148, "E&sc / P2 720 X 720", "/F$+", nullptr, {}},

        {Fujitsu, 145, "&24 pin 180 X 180", "/FF", "/FF!", {}},
        {Fujitsu, 146, "2&4 pin (2 pass) 360 X 180", "/FF+", "/FF+!", {}},
        {Fujitsu, 147, "24 &pin (4 pass) 360 X 360", "/FF*", "/FF*!", {}},

        {Hp, 154, "HP &DeskJet 500C, color PCL 150 X 150", "/FA-", "/FA-!", {}},
        {Hp, 155, "HP Desk&Jet 500C, color PCL 300 X 300", "/FA", "/FA!", {}},
        Below({Hp, 152, "HP-&GL 1016 X 1016", "/F8", nullptr, {75, 1016}}),
        {Hp, 150, "&HP-GL/2 Printers 600 X 600", "/F0-", "/F0-!", {75, 1200}},
        {Hp, 151, "H&P-GL/2 Raster Plotters 600 X 600", "/F0", "/F0!", {75, 1200}},
        Below({Hp, 162, "HP L&aserJet 150 X 150", "/FL-", "/FL-!", {}}),
        {Hp, 163, "HP La&serJet 300 X 300", "/FL", "/FL!", {}},
        {Hp, 156, "HP &LaserJet III, DeskJet 150 X 150", "/FI-", nullptr, {}},
        {Hp, 157, "HP LaserJet III, DeskJet &300 X 300", "/FI", nullptr, {}},
        {Hp, 165, "HP LaserJet &4 600 X 600", "/FI+", nullptr, {}},
        Below({Hp, 164, "HP-&RTL Raster Plotters 300 X 300", "/F0+", "/F0+!", {75, 600}}),
        Below({Hp, 160, "PaintJet &180 X 180", "/FP", "/FP!", {}}),
        {Hp, 161, "&QuietJet (PCL mode) 192 X 192", "/FQ", nullptr, {}},

        {Ibm, 170, "&9 pin 120 X 72", "/F1", nullptr, {}},
        {Ibm, 171, "9 p&in (2 pass) 120 X 144", "/F1+", nullptr, {}},
        {Ibm, 172, "9 pi&n (4 pass) 240 X 144", "/F1*", nullptr, {}},
        Below({Ibm, 177, "&24 pin alternate 1 180 X 180", "/F5", "/F5!", {}}),
        {Ibm, 178, "24 pin alternate &1 (2 pass) 360 X 180", "/F5+", "/F5+!", {}},
        {Ibm, 179, "24 pin alternate 1 (&4 pass) 360 X 360", "/F5*", "/F5*!", {}},
        {Ibm, 183, "24 pin al&ternate 2 180 X 180", "/FX", "/FX!", {}},
        {Ibm, 184, "24 pin alt&ernate 2 (2 pass) 360 X 180", "/FX+", "/FX+!", {}},
        {Ibm, 185, "24 pin alternate 2 (4 pass) &360 X 360", "/FX*", "/FX*!", {}},
        Below({Ibm, 175, "&LaserPrinter (PPDS mode) 150 X 150", "/F4-", "/F4-!", {}}),
        {Ibm, 176, "L&aserPrinter (PPDS mode) 300 X 300", "/F4", "/F4!", {}},
        {Ibm, 186, "La&serPrinter (PPDS mode) 600 X 600", "/F4+", "/F4+!", {}},
        Below({Ibm, 180, "&Proprinter X24 180 X 182", "/F6", "/F6!", {}}),
        {Ibm, 181, "P&roprinter X24 (2 pass) 360 X 182", "/F6+", "/F6+!", {}},
        {Ibm, 182, "Pr&oprinter X24 (4 pass) 360 X 364", "/F6*", "/F6*!", {}},
        Below({Ibm, 173, "&QuietWriter II 120 X 144", "/F2", nullptr, {}}),
        {Ibm, 174, "Quiet&Writer III 240 X 240", "/F3", nullptr, {}},

        {Nec, 190, "&24 pin 180 X 180", "/F9", "/F9!", {}},
        {Nec, 191, "2&4 pin (2 pass) 360 X 180", "/F9+", "/F9+!", {}},
        {Nec, 192, "24 &pin (4 pass) 360 X 360", "/F9*", "/F9*!", {}},

        {PostScript, 200, "&Append EPS preview bit map 72 X 72", "/FY", nullptr, {10, 1016, true}},
        {PostScript, 201, "&PostScript   i X j", "/FS", nullptr, {75, 600, true}},

        {Toshiba, 210, "&24 pin  180 X 180", "/FO", "/FO!", {}}, // two blanks, as the resource has it
        {Toshiba, 211, "2&4 pin (2 pass) 360 X 180", "/FO+", "/FO+!", {}},
        {Toshiba, 212, "24 &pin (4 pass) 360 X 360", "/FO*", "/FO*!", {}},

        {Other, 224, "&JRL J BubbleJet Epson Mode 360 X 360", "/F#", nullptr, {}},
        {Other, 221, "&Kodak Diconix Color 4 192 X 192", "/FK", nullptr, {}},
        {Other, 220, "&PDP Protracer (IBM mode) 360 X 360", "/FG", nullptr, {}},
        {Other, 225, "&Star Micronics SJ-144 360 X 360", "/F:", nullptr, {}},
        {Other, 222, "&Tektronix ColorQuick 216 X 216", "/FR", nullptr, {}},
        {Other, CM_DEVICE_DEFAULT_PRINTER, "&Windows Default Printer", "/FW%", "/FW%!", {}},
        {Other, 223, "&ZSoft PCX 100 X 100", "/FZ", nullptr, {75, 600, true}},
    };
    // The rows hold plain pointers to string literals, which last as long as the program, so
    // copying a row is cheap and leaves nothing to free.
    return rows;
}

} // namespace varko
