#pragma once

// The AutoPlot log: one line for every file AutoPlot handed to the converter, so that what an
// unattended plot server did, and why a file was kept, can be read afterwards. It lives in the
// per-user state directory and stays bounded: a full log becomes autoplot.log.1 (replacing an
// older one) and a new one begins.

#include "launch/Launcher.h"

#include <ctime>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace varko {

inline constexpr const char* AutoPlotLogName = "autoplot.log";
inline constexpr std::uintmax_t AutoPlotLogLimit = 256 * 1024; // bytes before the log moves on

// StateDirectory() / "autoplot.log".
std::filesystem::path AutoPlotLogPath();

struct TAutoPlotLogEntry {
    std::time_t when = 0;
    std::string file;      // the plot file's full path
    std::string status;    // "exit 0", "exit 3", "crashed", "not started", "still running"
    std::string lastError; // the converter's last line on standard error, "" for none
};

// How a run of the converter ended, as the log says it.
std::string LaunchStatusText(const TLaunchResult& result);

// One line of the log, without its line end: local time with its offset from UTC, the status,
// the file and, after " -- ", the converter's last error line. Control characters in the file
// name and the error line show as "?", so an entry is always one line.
std::string AutoPlotLogLine(const TAutoPlotLogEntry& entry);

// Appends the line to the log at `path` (making its directory); a log that has reached
// `limit` moves to `path` + ".1" first. False when it could not be written.
bool AppendAutoPlotLog(const std::filesystem::path& path, const std::string& line,
                       std::uintmax_t limit = AutoPlotLogLimit);

// The last line of a file that is not empty, read from at most its last 4 KB, without its line
// end; "" for an empty or missing file.
std::string LastLineOf(const std::filesystem::path& path);

} // namespace varko
