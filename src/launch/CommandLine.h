#pragma once

#include "core/Settings.h"
#include "launch/Launcher.h"

#include <string>
#include <string_view>

namespace varko {

// The converter's command line for one plot file. The text is what the confirmation dialog
// shows; the start uses the three parts as they are, so nothing is ever split again.
struct TConverterCommand {
    std::string program;  // RastrexLoc
    std::string plotFile; // full path, follows "/p" directly
    std::string switches; // the switch part after the single space

    // program + " /p" + plotFile + " " + switches, whatever its length: no piece is cut.
    std::string Text() const;
    // Argument 1 is "/p" + plotFile, argument 2 the switch part (left out when it is empty,
    // as a command line ending in a space carries nothing after it).
    TLaunchCommand Launch() const;
};

// The editor's command line: the editor, one space, the file.
struct TEditorCommand {
    std::string program; // Editor
    std::string file;

    std::string Text() const;
    TLaunchCommand Launch() const; // argument 1 is the file
};

// "~" when colour processing is off, "`" for four-plane colour, otherwise nothing.
std::string_view ColourMark(const TSettings& settings);

// Appends the switch texts of the fifteen options whose flags are set, in their fixed order,
// each exactly as stored, with no separator of its own.
void AppendOptionSwitches(const TSettings& settings, std::string& commandLine);

// The switch part of a Print: the device switch, the colour mark, the multipliers, the
// destination, the switch positions, the copies and the option switches, each under its flag.
std::string PrintSwitchPart(const TSettings& settings, std::string_view printPlotter);

// The switch part of a Display: the display switch, the colour mark and the option switches.
// Multipliers, destination, switch positions and copies never take part.
std::string DisplaySwitchPart(const TSettings& settings, std::string_view displayType);

// AutoPlot passes the Print switches frozen when AutoPlot starts.
inline std::string AutoPlotSwitchPart(const TSettings& settings, std::string_view printPlotter)
{
    return PrintSwitchPart(settings, printPlotter);
}

TConverterCommand PrintCommandLine(const TSettings& settings, std::string_view printPlotter,
                                  std::string_view plotFile);
TConverterCommand DisplayCommandLine(const TSettings& settings, std::string_view displayType,
                                    std::string_view plotFile);
// RastrexLoc + " /p" + AutoPlotFile + " " + the switch part frozen at the start of AutoPlot.
TConverterCommand AutoPlotCommandLine(const TSettings& settings, std::string_view autoPlotSwitches);

TEditorCommand EditCommandLine(const TSettings& settings, std::string_view file);

} // namespace varko
