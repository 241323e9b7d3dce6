#pragma once

// rastrexw on its own, as users of hp2xx expect it:
//   rastrexw [-o OUT] [-m FORMAT] [-d DPI] [--page N] [--switches TEXT] [-q] [--] FILE...
// "-" is standard input as a FILE and standard output as OUT. Several files are one plot of
// their pages in turn; with -m and no -o each file is converted on its own, into a file named
// after it. The format comes from -m or from the ending of OUT.

#include "converter/Converter.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rastrex {

struct OutputFormat {
    std::string_view name;        // for -m
    std::string_view endings;     // the file endings that choose it, apart by spaces
    std::string_view device;      // the device switch that writes it; empty for PNG, SVG and PDF
    int dpi;                      // what --dpi is when it is not given
    std::string_view description; // for the help
};

const std::vector<OutputFormat>& OutputFormats();

// The format -m names, or the one a file name's ending chooses (case aside).
const OutputFormat* FormatNamed(std::string_view name);
const OutputFormat* FormatOfFile(const std::string& path);

// Adds the pages of `more` after those of `into`, each file's pens in their own colours (a pen
// that `into` already gives another colour goes on as a pen of its own). Only when the
// picture's pens run out does a pen of `more` draw in `into`'s colour; the numbers of those
// pens of the file are returned for a warning.
std::vector<int> AppendPages(Picture& into, Picture&& more);

int RunStandalone(const std::vector<std::string>& args, const UiHooks& hooks, std::ostream& err);

} // namespace rastrex
