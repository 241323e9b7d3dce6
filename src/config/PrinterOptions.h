#pragma once

// The per-user options file of the print service (~/.cups/lpoptions): a line per print queue,
// "Dest" or "Default" (the user's default printer), the queue's name and its options as
// key=value, values with blanks or quotes quoted. No Qt: the file's text in, its text out.

#include <map>
#include <string>

namespace varko {

// The print service's options of a print queue, by name: what the page setup of a printer
// keeps for the jobs sent to it.
using TPrinterOptions = std::map<std::string, std::string>;

// `file` with `options` merged into the line of `printer`: other lines, and the queue's other
// options, stay as they are. `asDefault` keeps the printer as the user's default printer too: a
// queue that has options in that file is no longer taken for the default otherwise.
std::string MergePrinterOptions(const std::string& file, const std::string& printer, const TPrinterOptions& options,
                                bool asDefault);

// The options that `file` keeps for `printer`.
TPrinterOptions KeptPrinterOptions(const std::string& file, const std::string& printer);

} // namespace varko
