/*
 * Turns the outcome of a converter run into one line of text, appends such lines to a log of
 * bounded size, and reads back the last line of a file. AutoPlotLogLine returns the line without
 * its end and AppendAutoPlotLog adds it. The functions share no state.
 */
#include "launch/AutoPlotLog.h"

#include "config/VarkoIni.h"

#include <fstream>
#include <system_error>

namespace varko {

namespace fs = std::filesystem;

namespace {

// The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and so as
// control characters. "a\nb" becomes "a?b".
std::string OneLine(std::string_view text)
{
    std::string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return line;
}

std::string LocalTime(std::time_t when)
{
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return std::string(text, length);
}

} // namespace

fs::path AutoPlotLogPath()
{
    return StateDirectory() / AutoPlotLogName;
}

std::string LaunchStatusText(const TLaunchResult& result)
{
    if (!LaunchSucceeded(result.started))
        return "not started";
    if (!result.ended)
        return "still running";
    if (result.crashed)
        return "crashed";
    return "exit " + std::to_string(result.exitCode);
}

std::string AutoPlotLogLine(const TAutoPlotLogEntry& entry)
{
    std::string line = LocalTime(entry.when) + " " + OneLine(entry.status) + " " + OneLine(entry.file);
    if (!entry.lastError.empty())
        line += " -- " + OneLine(entry.lastError);
    return line;
}

bool AppendAutoPlotLog(const fs::path& path, const std::string& line, std::uintmax_t limit)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const std::uintmax_t size = fs::file_size(path, ec);
    // A missing log sets `ec` and so skips the move. The size is tested before the append: with a
    // limit of 262144, a log of 262143 bytes still takes one more line whole.
    if (!ec && size >= limit) {
        fs::path older = path;
        older += ".1";
        fs::rename(path, older, ec);
    }
    std::ofstream log(path, std::ios::binary | std::ios::app);
    log << line << '\n';
    log.flush();
    return bool(log);
}

std::string LastLineOf(const fs::path& path)
{
    constexpr std::streamoff Tail = 4096;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    const std::streamoff start = size > Tail ? size - Tail : 0;
    in.seekg(start);
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    // Line ends at the tail go first, or the search below would find an empty last line: "a\nb\n"
    // becomes "a\nb", then "b".
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r'))
        tail.pop_back();
    const std::size_t lineStart = tail.find_last_of("\r\n");
    return lineStart == std::string::npos ? tail : tail.substr(lineStart + 1);
}

} // namespace varko
