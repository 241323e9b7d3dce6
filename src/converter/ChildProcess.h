#pragma once

// A program the converter starts without a shell: the print service's clients (lp, lpstat,
// lpoptions) and Ghostscript. Each argument reaches it as one argument. Its standard input
// is fed while its standard output is handed on as it comes, so that neither side waits on
// a full pipe; what it writes to standard error is kept (the last 64 KB) for the message.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rastrex {

// Whether `program` is an executable file in one of the directories of PATH.
bool OnPath(const std::string& program);

class ChildProcess {
public:
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    ChildProcess() = default;
    ~ChildProcess(); // a program still running is ended
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` (found on PATH) with `arguments`; with `input` its standard input is
    // fed by Write, else it reads nothing. `output` receives its standard output; a false
    // return stops the program. Returns false, with Error() set, when it cannot start.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, bool input, Sink output);

    // Feeds its standard input, handing on its output meanwhile. False once it has gone or
    // stopped reading.
    bool Write(const char* data, std::size_t size);

    // Ends its input and waits for it to end, at most `limit` (none: as long as it takes).
    // Returns its exit status, or nothing when it was ended by a signal or the limit.
    std::optional<int> Finish(std::optional<std::chrono::milliseconds> limit = std::nullopt);

    const std::string& Errors() const { return errors_; } // its standard error
    const std::string& Error() const { return error_; }   // why it could not run

private:
    // Waits until input can be written (when `wantWrite`) or the output pipes are drained;
    // false when the deadline passes.
    bool Pump(bool wantWrite, std::optional<std::chrono::steady_clock::time_point> deadline);
    void Kill();

    int pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    Sink sink_;
    bool sinkFailed_ = false;
    std::string errors_, error_, program_;
};

} // namespace rastrex
