/*
 * Delivers device bytes to a file, to standard output or to the system's print service. The
 * outputs keep their first failure as text in error_ and answer with false. Work with the print
 * service goes through RunClient, which runs lpstat, lpoptions or lp and collects what they say.
 * For a print job FindQueue comes first, then QueuePaper for the paper to render on, then
 * SubmitRawJob with the finished spool file.
 */
#include "converter/Destination.h"

#include "converter/ChildProcess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace rastrex {
namespace {

constexpr int ClientTimeoutMs = 60000;

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// exitCode stays -1 when the client did not start, was ended by a signal or ran out of time, so a
// test for 0 covers these cases as well.
struct ClientRun {
    bool started = false;
    int exitCode = -1;
    std::string out, err;
};

// Runs a print-service client with no input, collecting what it prints, for at most a minute.
ClientRun RunClient(const std::string& program, const std::vector<std::string>& arguments)
{
    ClientRun run;
    ChildProcess client;
    if (!client.Start(program, arguments, false, [&](const char* data, std::size_t size) {
            run.out.append(data, size);
            return true;
        }))
        return run;
    run.started = true;
    // Finish does the reading, so out and the client's errors are complete only after it.
    const std::optional<int> status = client.Finish(std::chrono::milliseconds(ClientTimeoutMs));
    run.err = client.Errors();
    // No status together with an error text means the client gave no answer in time; that says
    // more than what it had written so far.
    if (!status && !client.Error().empty())
        run.err = client.Error();
    run.exitCode = status.value_or(-1);
    return run;
}

std::string Trimmed(std::string s)
{
    // The cast matters: isspace is undefined for negative values, which bytes above 127 can be as
    // plain char.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t a = 0;
    while (a < s.size() && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    return s.substr(a);
}

// The exit status alone does not decide; the client must also name the queue in its output.
bool QueueExists(const std::string& name)
{
    const ClientRun run = RunClient("lpstat", {"-p", name});
    return run.started && run.exitCode == 0 && run.out.find(name) != std::string::npos;
}

} // namespace

FileOutput::FileOutput(std::string path, bool append) : path_(std::move(path)), append_(append) {}

FileOutput::~FileOutput()
{
    if (file_)
        std::fclose(file_);
}

bool FileOutput::OpenFile(const std::string& path, bool append)
{
    file_ = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!file_) {
        error_ = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool FileOutput::Open()
{
    return OpenFile(path_, append_);
}

// Needs a successful Open before it. The message names the numbered file being written, which
// after NextImage is no longer path_.
bool FileOutput::Write(const char* data, std::size_t size)
{
    if (!file_)
        return false;
    if (size && std::fwrite(data, 1, size, file_) != size) {
        error_ = "cannot write " + ImageFileName(path_, image_) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Later images get files of their own and are opened afresh, even when the first was appended to.
// If closing the current file fails, no new one is begun.
bool FileOutput::NextImage()
{
    if (!Close())
        return false;
    ++image_;
    return OpenFile(ImageFileName(path_, image_), false);
}

// Can be called again: with no file open it tells whether an error has been recorded. An error
// from an earlier write is kept, not replaced by that of fclose.
bool FileOutput::Close()
{
    if (!file_)
        return error_.empty();
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok && error_.empty())
        error_ = "cannot write " + ImageFileName(path_, image_) + ": " + std::strerror(errno);
    return ok;
}

bool StandardOutput::Write(const char* data, std::size_t size)
{
    if (!error_.empty())
        return false;
    if (size && std::fwrite(data, 1, size, stdout) != size) {
        error_ = std::string("cannot write to standard output: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Fails without exception, and the error it sets makes later calls of Write fail too.
bool StandardOutput::NextImage()
{
    error_ = format_ + " holds one picture and standard output takes one file: this plot has more pages or tiles "
                       "(choose one with --page, or write to a file)";
    return false;
}

// Flushes but leaves stdout open; the flush is where buffered bytes can still fail.
bool StandardOutput::Close()
{
    if (std::fflush(stdout) != 0 && error_.empty())
        error_ = std::string("cannot write to standard output: ") + std::strerror(errno);
    return error_.empty();
}

std::string ImageFileName(const std::string& path, int n)
{
    if (n <= 1)
        return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    std::string suffix = "-";
    suffix += std::to_string(n);
    // A dot in a directory name or at the start of the file name begins no extension. "out/a.plt"
    // with 2 gives "out/a-2.plt", while ".plt" gives ".plt-2". Without a slash, slash + 1 wraps
    // round to 0, so the last test holds there as well.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

std::string NextNumberedName(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    const std::string ext = path.substr(dot + 1);
    // Three digits exactly, which also keeps stoi below 1000. Other names are returned as they
    // are, and an existing file of that name is written over.
    if (ext.size() != 3 || !std::all_of(ext.begin(), ext.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return path;
    // The search starts at the number given: for "plot.007", with 007 and 008 taken, the result is
    // "plot.009".
    for (int n = std::stoi(ext); n <= 999; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        const std::string candidate = path.substr(0, dot + 1) + number;
        if (!Exists(candidate))
            return candidate;
    }
    return path; // all thousand taken: the last is written again
}

namespace {

// Whether the print service answers at all: "scheduler is not running" otherwise.
bool ServiceRunning(std::string& why)
{
    const ClientRun run = RunClient("lpstat", {"-r"});
    const std::string said = Trimmed(run.out + run.err);
    if (run.started && said.find("not running") == std::string::npos)
        return true;
    const char* server = std::getenv("CUPS_SERVER");
    why = "the print service cannot be reached (" + (run.started ? said : std::string("lpstat did not start")) +
          (server && *server ? std::string(", CUPS_SERVER is ") + server : std::string()) + ")";
    return false;
}

} // namespace

PrintQueue FindQueue(const Destination& destination)
{
    PrintQueue queue;
    if (!OnPath("lpstat") || !OnPath("lp")) {
        queue.error = "the system print service cannot be reached (lp and lpstat are missing)";
        return queue;
    }
    if (destination.kind == DestinationKind::Port) {
        std::string lower = destination.port;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // The port is tried as written and then in lower case, "LPT1" and then "lpt1". If neither
        // is a queue, the default queue below is used instead of failing.
        for (const std::string& name : {destination.port, lower})
            if (QueueExists(name)) {
                queue.name = name;
                return queue;
            }
    }
    const ClientRun run = RunClient("lpstat", {"-d"});
    const std::string marker = "destination: ";
    // From "system default destination: office" this takes "office". Without the marker the name
    // stays empty, which callers take as failure.
    const std::size_t at = run.out.find(marker);
    if (run.started && run.exitCode == 0 && at != std::string::npos)
        queue.name = Trimmed(run.out.substr(at + marker.size()));
    if (queue.name.empty()) {
        // A service that is not there says only that it has no default: ask it whether it runs.
        std::string unreachable;
        const bool running = ServiceRunning(unreachable);
        // The most basic cause is given first: a service out of reach, then a client that did not
        // start, then the client's own words.
        const std::string why = !running ? unreachable
                                : run.started ? Trimmed(run.err.empty() ? run.out : run.err)
                                              : "lpstat did not start";
        if (destination.kind == DestinationKind::Port)
            queue.error = "cannot open port " + destination.port + ": " +
                          (running ? "there is no print queue named " + destination.port + " and no default print queue (" +
                                         why + ")"
                                   : why);
        else
            queue.error = running ? "there is no default print queue (" + why + ")" : why;
    }
    return queue;
}

Paper QueuePaper(const std::string& queue)
{
    // The user's own options for the queue and the service's default, as lpoptions merges them.
    const ClientRun run = RunClient("lpoptions", {"-p", queue});
    const std::string marker = "media=";
    std::size_t at = run.out.find(marker);
    // Only a whole option name counts, at the start or after a space, so a longer name that ends
    // in "media=" is passed over.
    while (at != std::string::npos && at > 0 && run.out[at - 1] != ' ')
        at = run.out.find(marker, at + 1);
    if (run.started && run.exitCode == 0 && at != std::string::npos) {
        std::string value = run.out.substr(at + marker.size());
        value = value.substr(0, value.find(' '));
        // Takes the text between single quotes: 'A4' has its closing quote at 3, so two characters
        // are kept from 1. A medium that PaperOfMedium does not know falls through to the locale's
        // paper.
        if (!value.empty() && value.front() == '\'')
            value = value.substr(1, value.find('\'', 1) - 1);
        if (const std::optional<Paper> paper = PaperOfMedium(value))
            return *paper;
    }
    return LocalePaper();
}

std::string SubmitRawJob(const std::string& file, const std::string& queue, const std::string& title)
{
    // The bytes are already in the printer's language, so "raw" asks the service to pass them on
    // unconverted. The "--" ends the options, so that a file name beginning with "-" is not read
    // as one.
    const ClientRun run = RunClient("lp", {"-d", queue, "-o", "raw", "-t", title, "--", file});
    if (!run.started)
        return "the print service cannot be reached (lp did not start)";
    if (run.exitCode != 0)
        return "the print service refused the job for " + queue + ": " +
               Trimmed(run.err.empty() ? run.out : run.err);
    return {};
}

} // namespace rastrex
