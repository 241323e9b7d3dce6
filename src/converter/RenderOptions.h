#pragma once

// What the renderer and the device writers are told: the device, how the pens look, where the
// picture goes on the page, and the copies, box and codes of the output. The command line's
// switches are read into it once (RenderOptionsFrom in Switches.h); nothing below the command
// line reads the switches themselves.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rastrex {

enum class DeviceFamily {
    Display,        // /FV...: a window on the screen
    DefaultPrinter, // /FW%: the system's default printer, through the print dialog's machinery
    PostScript,     // /FS
    Eps,            // /FY: encapsulated PostScript with a preview bitmap
    Hpgl2,          // /F0...
    Hpgl,           // /F8
    PclLaser,       // /FL...: LaserJet raster
    PclLaser3,      // /FI...: LaserJet III and later, compressed raster
    Pcx,            // /FZ
    PrinterDriver,  // a printer whose language Ghostscript's driver for it writes (PrinterDrivers.h)
    Unsupported,    // every other device of the menu
};

struct Device {
    std::string text;             // the switch as given, e.g. "/FS300,400"
    std::string base;             // the device without its resolution, e.g. "/FS"
    DeviceFamily family = DeviceFamily::DefaultPrinter;
    bool compressed = false;      // the "!" variant
    int dpiX = 0, dpiY = 0;       // resolution in force: the one given or the device's own
    bool resolutionGiven = false;
    std::string svgaMode;         // /FV+ followed by a mode
};

enum class Position { Centred, CentreAt, OriginAt };
enum class ScaleFit { None, Margin, NoMargin, Ratio, RatioNoMargin };

// One pen as the pen switches describe it; a field left empty keeps the converter's choice.
struct PenSetting {
    std::optional<std::array<unsigned char, 3>> colour;
    bool translucent = false;
    std::optional<double> shade; // fill density, 0..1
    std::optional<double> widthMm;
    std::optional<int> widthDots; // a width in device dots
};

// The pen switches, the colour mark and the reversed image: how every pen looks.
struct PenOptions {
    std::vector<PenSetting> pens = std::vector<PenSetting>(41); // index = pen number 1..40
    char colourMark = 0; // '~' colour off, '`' four-plane colour, 0 neither
    bool colourToShade = false;
    bool reverse = false; // white on black
};

// Where the picture lands on the page and how large: origin, magnification, fit, multipliers,
// window, position and tiles.
struct PlaceOptions {
    bool multipliers = false;
    double hMult = 1, vMult = 1;
    Position position = Position::Centred;
    double posX = 0, posY = 0; // inches
    int tilesX = 1, tilesY = 1;
    double tileOverlap = 0;
    bool magnify = false;
    bool fitThenMagnify = false;
    double magnification = 1;
    int originCorner = 0; // 0 default; 1 top left, 2 bottom left, 3 bottom right, 4 top right
    bool originMirrored = false;
    ScaleFit scale = ScaleFit::None;
    bool window = false;
    double windowW = 0, windowH = 0, marginLeft = 0, marginTop = 0; // inches
};

struct RenderOptions {
    Device device;
    PenOptions pens;
    PlaceOptions place;
    int copies = 1;
    bool hardwareCopies = false; // the device makes the copies
    bool boxWindow = false, noFormFeed = false;
    std::string prefix, suffix; // the bytes sent before and after the output (/J and /K)
};

} // namespace rastrex
