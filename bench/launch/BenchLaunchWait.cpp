// Varko's own CPU time while it waits for a converter that runs 10 seconds. The wait runs a
// nested event loop; it should sleep until the program ends, not poll.

#include "launch/Launcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // this process only, not the waited program
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string converter = argc > 1 ? argv[1] : VARKO_STANDIN;
    const char* sleepMs = argc > 2 ? argv[2] : "10000";
    qputenv("STANDIN_SLEEP_MS", sleepMs);
    qunsetenv("STANDIN_RECORD");

    QElapsedTimer wall;
    const double cpuBefore = CpuSeconds();
    wall.start();
    const varko::TLaunchResult result =
        varko::LaunchAndWaitResult({converter, {"/pbench.plt", "/FW%"}}, 1);
    const double wallSeconds = wall.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;

    if (!varko::LaunchSucceeded(result.started) || !result.ended) {
        std::fprintf(stderr, "the converter did not run (start result %d)\n", result.started);
        return 1;
    }
    std::printf("wait for the converter: wall %.3f s, Varko CPU %.4f s (user+system), "
                "%.3f %% of one core\n",
                wallSeconds, cpu, 100.0 * cpu / wallSeconds);
    return 0;
}
