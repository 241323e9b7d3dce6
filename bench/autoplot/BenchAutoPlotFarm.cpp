// Several AutoPlots without windows on one folder, as a plot server farm runs them: N instances
// of `varko --autoplot`, the stand-in converter, M files from slow writers (a tenth failing).
// Prints how long the farm took, files per second, and whether every good file was plotted
// exactly once and every failing one kept; then the CPU time one idle instance spends per tick.
//
//   bench_autoplot_farm [--folder DIR] [--instances N] [--files M] [--tick MS]
//
// --folder puts the watched folder elsewhere, on a network file system for instance (the
// farm's own files stay in a temporary directory); run the same on a second machine against
// the same folder to share it between machines.

#include "support/AutoPlotFarm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <string>

using namespace varko::test;

namespace {

// The time process `pid` has spent on a processor, in seconds (the scheduler's own count, in
// nanoseconds, where the clock ticks of /proc/PID/stat are too coarse for one idle tick).
double CpuSecondsOf(long pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    return nanoseconds / 1e9;
}

template <typename Done>
bool WaitFor(Done done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string folder;
    int instances = 4, files = 1000, tickMs = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--folder"))
            folder = argv[i + 1];
        else if (!std::strcmp(argv[i], "--instances"))
            instances = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--files"))
            files = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--tick"))
            tickMs = std::atoi(argv[i + 1]);
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 1;

    {
        TAutoPlotFarm farm(VARKO_PROGRAM, root.path().toStdString(), folder);
        if (!farm.WriteConfiguration()) {
            std::fprintf(stderr, "the configuration cannot be written\n");
            return 1;
        }
        for (int i = 0; i < instances; ++i)
            farm.Start(tickMs);
        QElapsedTimer wall;
        wall.start();
        const std::vector<TFarmFile> written = farm.Write(files, 8, 4, std::chrono::microseconds(500));
        const bool done = WaitFor([&] { return farm.GoodFilesGone(written) && farm.FailingFilesTried(written); },
                                  600000);
        const double seconds = wall.nsecsElapsed() / 1e9;
        const bool stopped = farm.StopAll();
        const TFarmTally tally = farm.Tally(written);
        std::printf("%d AutoPlots on %s, tick %d ms: %d files (%d failing) in %.2f s, %.0f files/s%s\n", instances,
                    farm.Folder().c_str(), tickMs, files, files / 10, seconds, files / seconds,
                    done ? "" : " (gave up waiting)");
        std::printf("  plotted once %d, more than once %d, good not plotted %d, failing kept %d, failing lost %d, "
                    "left in the folder %d, stopped cleanly %s: %s\n",
                    tally.plottedOnce, tally.plottedMoreThanOnce, tally.goodNotPlotted, tally.failedKept,
                    tally.failedLost, tally.leftovers, stopped ? "yes" : "no",
                    tally.Sound(files, files / 10) ? "sound" : "NOT SOUND");
        if (!folder.empty())
            for (const TFarmFile& file : written)
                std::filesystem::remove(farm.Folder() + "/" + file.name);
    }

    // One AutoPlot waiting on an empty folder: what a tick costs.
    QTemporaryDir idleRoot;
    TAutoPlotFarm idle(VARKO_PROGRAM, idleRoot.path().toStdString());
    idle.WriteConfiguration();
    QProcess& waiting = idle.Start(tickMs);
    QThread::msleep(1000); // started and settled
    const double before = CpuSecondsOf(waiting.processId());
    constexpr int Ticks = 100;
    QThread::msleep(static_cast<unsigned long>(Ticks * tickMs));
    const double spent = CpuSecondsOf(waiting.processId()) - before;
    idle.StopAll();
    std::printf("one idle AutoPlot: %.3f ms of CPU per tick (%d ticks of %d ms), %.3f %% of one core; at the "
                "5 s tick that is %.4f %%\n",
                1000 * spent / Ticks, Ticks, tickMs, 100 * spent / (Ticks * tickMs / 1000.0),
                100 * spent / Ticks / 5.0);
    return 0;
}
