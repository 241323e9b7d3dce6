#pragma once

// The switch part of the command line Varko passes: the device switch, the colour mark, the
// multipliers, the destination, the switch positions, the copies and the option tail, always
// in that order, each switch written directly after the one before. File names and control
// codes are free texts that may hold "/", so the part is read against that fixed order: a
// file name is the longest candidate whose directory exists and after which the rest still
// reads as switches; a control code is the shortest such candidate.

#include "converter/RenderOptions.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rastrex {

enum class DestinationKind { None, File, AppendFile, PrintManager, Port };

struct Destination {
    DestinationKind kind = DestinationKind::None;
    std::string file; // File, AppendFile
    std::string port; // "LPT1" .. "COM4", for Port
    std::string text; // the switch as given
};

struct Switches {
    Device device;
    char colourMark = 0; // '~' colour off, '`' four-plane colour, 0 neither
    bool multipliers = false;
    double hMult = 1, vMult = 1;
    Destination destination;
    std::string readOptions; // the letters after /Y
    int copies = 1;
    bool hardwareCopies = false;
    int page = 0; // 0: every page
    Position position = Position::Centred;
    double posX = 0, posY = 0; // inches
    int tilesX = 1, tilesY = 1;
    double tileOverlap = 0;
    std::vector<PenSetting> pens = std::vector<PenSetting>(41); // index = pen number 1..40
    std::string prefix, suffix; // the /J and /K texts as typed
    bool magnify = false;
    bool fitThenMagnify = false;
    double magnification = 1;
    int originCorner = 0; // 0 default; 1 top left, 2 bottom left, 3 bottom right, 4 top right
    bool originMirrored = false;
    ScaleFit scale = ScaleFit::None;
    bool boxWindow = false, noFormFeed = false, reverseImage = false;
    bool window = false;
    double windowW = 0, windowH = 0, marginLeft = 0, marginTop = 0; // inches
    std::string tempFile;
    bool tempForced = false;
    bool colourToShade = false, enhancedFont = false;
    double chordDefault = 10, chordMin = 5, chordMax = 180;
    double internalDpi = 1016;
};

struct SwitchParse {
    bool ok = false;
    Switches switches;
    std::string error;
};

// Tells whether a directory exists; the parser asks it for every file-name candidate.
using DirectoryExists = std::function<bool(const std::string&)>;
bool DirectoryExistsOnDisk(const std::string& path);

// Reads the switch part (argument 2). An empty part selects the default printer.
SwitchParse ParseSwitches(std::string_view part, const DirectoryExists& exists = DirectoryExistsOnDisk);

// The bytes a /J or /K text stands for: a list of decimal codes such as "27,69" gives those
// bytes, "^[" style pairs give control characters, anything else is sent as it is.
std::string ControlCodeBytes(std::string_view text);

// What the renderer and the device writers take from the switches, gathered once.
RenderOptions RenderOptionsFrom(const Switches& switches);

// Every device switch of the device menu, without resolution; the parser knows them all.
const std::vector<std::string_view>& KnownDevices();

} // namespace rastrex
