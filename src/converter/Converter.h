#pragma once

// The command-line front end of rastrexw. Two ways in:
//   rastrexw /pFILE [SWITCHES]        as Varko starts it: the plot file follows "/p" directly,
//                                     the whole switch part is one argument
//   rastrexw [options] FILE           for use on its own: --output, --dpi, --page, --switches
// The screen, printing and PDF, which need the toolkit, are handed in, so that everything else
// runs (and is tested) without a window and without the toolkit's libraries.

#include "converter/HpglReader.h"
#include "converter/Switches.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rastrex {

struct UiHooks {
    // Shows the picture (or, when `result.error` is set, that error) in a window; returns the
    // exit status.
    std::function<int(ReadResult&& result, const Switches& switches, const std::string& file)> display; // takes the picture over
    // Prints through the system's printing; returns an error text, empty on success.
    std::function<std::string(const Picture& picture, const Switches& switches, const std::string& file)> print;
    // Writes a PDF file; returns an error text, empty on success.
    std::function<std::string(const Picture& picture, const Switches& switches, const std::string& path, double dpi)>
        pdf;
};

std::string UsageText();
std::string VersionText();

// Runs one conversion; `args` holds argv[1..]. Errors and the reader's summary go to `err`.
int RunConverter(const std::vector<std::string>& args, const UiHooks& hooks, std::ostream& err);

// The reader's options that the switches set: page, chord angles, internal resolution.
ReaderOptions ReaderOptionsFor(const Switches& switches);

} // namespace rastrex
