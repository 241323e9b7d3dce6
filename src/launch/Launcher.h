#pragma once

#include <string>
#include <vector>

namespace varko {

// A program start, kept as program and arguments so that nothing is ever re-parsed: the
// program is argument 0 whatever it holds, and no shell sees any of it.
struct TLaunchCommand {
    std::string program;                // a path, used as is, or a bare name looked up on PATH
    std::vector<std::string> arguments; // each passed whole
    std::vector<std::string> environment = {}; // "NAME=value", over Varko's own environment
    // When set, the program's standard error goes into this file (made anew) instead of
    // Varko's: a file never holds the program up, and outlives Varko as the program may.
    std::string errorFile = {};
    // The program ends with Varko, and a Ctrl+C on Varko's terminal does not reach it: an
    // unattended Varko that dies must not leave a plot running that nobody will account for,
    // and one told to stop lets the plot in progress finish. Honoured on Linux.
    bool ownedByVarko = false;
};

// Start results, in the old numbering: above 32 means started.
inline constexpr int LaunchStarted = 33;
inline constexpr int LaunchOutOfResources = 0;
inline constexpr int LaunchFileNotFound = 2;
inline constexpr int LaunchAccessDenied = 5; // a directory, or a file that may not be run
inline constexpr int LaunchBadFormat = 11;   // the system refused to run the file

inline bool LaunchSucceeded(int result)
{
    return result > 32;
}

// Starts the program and goes on at once. The program runs in Varko's current directory and
// finds the show command (1 normal, 2 minimized, 3 maximized) in VARKO_SHOW_COMMAND; on Windows
// it is also its window's show state. The program is not Varko's child once started, so it
// leaves nothing behind when it ends.
int WinExec(const TLaunchCommand& command, int showCommand);

struct TLaunchResult {
    int started = LaunchOutOfResources; // what the start returned
    bool ended = false;    // the program ended during the wait (false: a quit cut the wait short)
    int exitCode = 0;      // valid when ended and not crashed
    bool crashed = false;  // ended by a signal or a crash
    long long processId = 0; // the program's, once started
};

// 0 when `program` can be started, else the failure a start would return.
int ProgramStartProblem(const std::string& program);

// Starts the program like WinExec and returns when it has ended, running a nested event loop
// meanwhile, so every window keeps working; the wait itself costs no CPU. A quit request ends
// the wait at once: the caller checks QuitPosted() afterwards. The program is not killed then.
TLaunchResult LaunchAndWaitResult(const TLaunchCommand& command, int showCommand);

// The same, returning what the start returned.
int LaunchAndWait(const TLaunchCommand& command, int showCommand);

// Programs whose wait a quit cut short are still running; their process objects are released
// one by one as they end. These two let tests watch that happen.
int OutlivingLaunchCount();
bool WaitForOutlivingLaunches(int timeoutMs);

} // namespace varko
