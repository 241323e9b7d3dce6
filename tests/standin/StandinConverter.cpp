// The recording stand-in converter. Every run appends one record to the file named by
// STANDIN_RECORD: its arguments, working directory, VARKO_SHOW_COMMAND, process id and its
// start and end times, and VARKO_UNATTENDED when it is set. It sleeps STANDIN_SLEEP_MS
// milliseconds, writes STANDIN_STDERR to its standard error, then ends with the code in
// STANDIN_EXIT, or is killed by a signal when STANDIN_EXIT is "crash". When STANDIN_STARTED
// names a file, it appends its process id there as it starts, so that a test can end a run
// that Varko leaves running. When an argument holds the text in STANDIN_FAIL_MATCHING, the run
// ends with code 3 and says why on its standard error, whatever STANDIN_EXIT says.
//
// One line per item, "key value"; every value is percent-encoded (each byte outside the
// printable ASCII range, the space and '%'), so arguments holding newlines or tabs cannot be
// confused with the record's structure. The record is written with one append, so records of
// programs running side by side never interleave.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#else
#include <process.h>
#endif

namespace {

std::string Encode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        if (c > 0x20 && c < 0x7F && c != '%') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

long long SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long WallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

long ProcessId()
{
#if defined(__unix__) || defined(__APPLE__)
    return static_cast<long>(::getpid());
#else
    return static_cast<long>(::_getpid());
#endif
}

bool AppendWhole(const char* path, const std::string& text)
{
#if defined(__unix__) || defined(__APPLE__)
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
#else
    std::FILE* file = std::fopen(path, "ab");
    if (!file)
        return false;
    std::setvbuf(file, nullptr, _IOFBF, text.size() + 1);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    const long long startSteady = SteadyNs();
    const long long startWall = WallMs();

    if (const char* started = std::getenv("STANDIN_STARTED"); started && *started)
        AppendWhole(started, std::to_string(ProcessId()) + "\n");

    const char* sleepMs = std::getenv("STANDIN_SLEEP_MS");
    if (sleepMs && *sleepMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoll(sleepMs)));

    const char* exitText = std::getenv("STANDIN_EXIT");
    bool crash = exitText && std::string(exitText) == "crash";
    int exitCode = exitText && !crash ? std::atoi(exitText) : 0;
    bool failsHere = false;
    if (const char* failing = std::getenv("STANDIN_FAIL_MATCHING"); failing && *failing)
        for (int i = 1; i < argc; ++i)
            failsHere = failsHere || std::string(argv[i]).find(failing) != std::string::npos;
    if (failsHere) {
        crash = false;
        exitCode = 3;
    }

    std::string record = "run\n";
    record += "argc " + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i)
        record += "arg " + Encode(argv[i]) + "\n";
    std::error_code error;
    record += "cwd " + Encode(std::filesystem::current_path(error).string()) + "\n";
    if (const char* show = std::getenv("VARKO_SHOW_COMMAND"))
        record += "show " + Encode(show) + "\n";
    if (const char* unattended = std::getenv("VARKO_UNATTENDED"))
        record += "unattended " + Encode(unattended) + "\n";
    record += "pid " + std::to_string(ProcessId()) + "\n";
    record += "start_steady_ns " + std::to_string(startSteady) + "\n";
    record += "start_wall_ms " + std::to_string(startWall) + "\n";
    record += "end_steady_ns " + std::to_string(SteadyNs()) + "\n";
    record += "end_wall_ms " + std::to_string(WallMs()) + "\n";
    record += std::string("exit ") + (crash ? "crash" : std::to_string(exitCode)) + "\n";
    record += "end\n";

    if (const char* path = std::getenv("STANDIN_RECORD"); path && *path) {
        if (!AppendWhole(path, record))
            return 125;
    }

    if (failsHere) {
        std::fputs("standin: cannot read the plot file\n", stderr);
        std::fflush(stderr);
    } else if (const char* said = std::getenv("STANDIN_STDERR"); said && *said) {
        std::fputs(said, stderr);
        std::fflush(stderr);
    }
    if (crash) {
#if defined(__unix__) || defined(__APPLE__)
        std::raise(SIGKILL);
#endif
        std::abort();
    }
    return exitCode;
}
