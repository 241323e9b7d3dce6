#pragma once

// The command-line front end of rastrexw. Two ways in:
//   rastrexw /pFILE [SWITCHES]        as Varko starts it: the plot file follows "/p" directly,
//                                     the whole switch part is one argument
//   rastrexw [options] FILE...        for use on its own (Standalone.h)
// The screen, printing, PDF and the failure box, which need the toolkit, are handed in, so
// that everything else runs (and is tested) without a window and without the toolkit's
// libraries.

#include "converter/Devices.h"
#include "converter/HpglReader.h"
#include "converter/PlotReading.h"
#include "converter/Switches.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rastrex {

class Report;

struct UiHooks {
    // Shows a window at once and the plot in it once `load` has read it, until the window is
    // closed; returns an error text (the reading's own among them), empty on success.
    std::function<std::string(PlotLoad load, const Switches& switches, const std::string& file)> display;
    // Prints through the system's printing; returns an error text, empty on success.
    std::function<std::string(const Picture& picture, const Switches& switches, const std::string& file)> print;
    // Writes a PDF; returns an error text, empty on success.
    std::function<std::string(const Picture& picture, const RenderOptions& options, Output& out, double dpi)> pdf;
    // Shows why the conversion of `file` failed in a message box, when someone can see one.
    std::function<void(const std::string& file, const std::string& text)> failure;
};

std::string UsageText();
std::string VersionText();

// Runs one call of the program; `args` holds argv[1..]. Errors and warnings go to `err`. In
// Varko's form a failure is also shown by `hooks.failure`, unless VARKO_UNATTENDED is 1
// (AutoPlot: nobody is there to answer it).
int RunConverter(const std::vector<std::string>& args, const UiHooks& hooks, std::ostream& err);

// The reader's options that the switches set: page, chord angles, internal resolution.
ReaderOptions ReaderOptionsFor(const Switches& switches);

// Reads a plot file ("-": standard input); a directory is said to be one. With `progress`,
// it is told how far the reading has come and can stop it.
ReadResult ReadPlotInput(const std::string& path, const ReaderOptions& options, const ReadProgress& progress = {});

// Writes the device's bytes to the switches' destination: a file, or the print service on
// the paper of its queue. Returns the exit status.
int WriteToDestination(const Picture& picture, const Switches& switches, const std::string& plotFile, Report& report);

} // namespace rastrex
