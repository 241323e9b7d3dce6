// Time from start to the main window shown, for Varko and for a bare window built with the
// same Qt, in one run: each is started afresh as a new process, by turns, and tells through a
// pipe when its window was first shown (startup_varko and startup_bare, beside this program).
// The bare window runs twice, as it is and with one line of text: text makes a window read the
// font configuration, which is most of what Varko pays beyond a window without any.
// Prints the medians and the ratios. Usage: bench_startup [runs of each, at least 16]
// Without QT_QPA_PLATFORM and without a display the programs run on the offscreen platform.
// Varko starts with a configuration directory of its own (no last configuration), made here
// and removed at the end.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts `program` (with `argument` when it is not empty), waits for its report and its end;
// milliseconds from start to shown, or a negative number when it did not report.
double StartOnce(const std::string& program, const std::string& argument)
{
    int report[2];
    if (::pipe(report) != 0)
        return -1;
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC); // the program gets the writing end only
    const std::string fd = "BENCH_STARTUP_FD=" + std::to_string(report[1]);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(fd);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string name = program;
    std::string extra = argument;
    char* argv[] = {name.data(), argument.empty() ? nullptr : extra.data(), nullptr};

    const long long start = SteadyNs();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data());
    ::close(report[1]);
    if (spawned != 0) {
        ::close(report[0]);
        return -1;
    }
    std::string text;
    char buffer[64];
    ssize_t got;
    while ((got = ::read(report[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (text.empty())
        return -1;
    return (std::atoll(text.c_str()) - start) / 1e6;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = std::max(16, argc > 1 ? std::atoi(argv[1]) : 16);
    const fs::path here = fs::absolute(fs::path(argv[0])).parent_path();
    const std::string varko = (here / "startup_varko").string();
    const std::string bare = (here / "startup_bare").string();

    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/varko-bench-startup-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path scratch = made;
    fs::create_directories(scratch / "config");
    fs::create_directories(scratch / "runtime");
    fs::permissions(scratch / "runtime", fs::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    // The bare window twice: as the yardstick, and with one line of text, which makes it
    // read the font configuration as every window with text must.
    struct Contender {
        const char* name;
        std::string program;
        std::string argument;
        std::vector<double> times;
    };
    std::vector<Contender> contenders{{"Varko", varko, "", {}},
                                      {"bare window", bare, "", {}},
                                      {"bare window, one line of text", bare, "text", {}}};
    // One of each first, so that all find the libraries in the page cache alike.
    for (const Contender& c : contenders)
        StartOnce(c.program, c.argument);
    for (int i = 0; i < runs; ++i) {
        // By turns, a different one first every round, so that a busy moment slows all alike.
        for (std::size_t k = 0; k < contenders.size(); ++k) {
            Contender& c = contenders[(k + static_cast<std::size_t>(i)) % contenders.size()];
            const double ms = StartOnce(c.program, c.argument);
            if (ms < 0) {
                std::fprintf(stderr, "%s did not show its window\n", c.name);
                std::error_code ec;
                fs::remove_all(scratch, ec);
                return 1;
            }
            c.times.push_back(ms);
        }
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);

    std::printf("start to main window shown, median of %d fresh processes each (platform %s):\n", runs,
                std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "default");
    for (const Contender& c : contenders)
        std::printf("  %-30s %7.1f ms  (fastest %.1f, slowest %.1f)\n", c.name, Median(c.times),
                    *std::min_element(c.times.begin(), c.times.end()),
                    *std::max_element(c.times.begin(), c.times.end()));
    const double varkoMedian = Median(contenders[0].times);
    std::printf("  ratio to the bare window       %7.2f\n", varkoMedian / Median(contenders[1].times));
    std::printf("  ratio to it with text          %7.2f\n", varkoMedian / Median(contenders[2].times));
    return 0;
}
