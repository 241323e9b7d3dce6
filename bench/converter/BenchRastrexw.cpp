// Times rastrexw on a generated HP-GL file of 200,000 polylines of 5 points (1,000,000 points,
// about 11 MB) rendered to PNG at 300 dpi, antialiased, and in the same run hp2xx on the same
// file ("hp2xx -q -m png -d 300") when it is installed. Also: three printers of the device menu
// through Ghostscript (Epson 24-pin at 360 dpi, DeskJet 500C in colour, ESC/P 2 at 720 dpi),
// the reader alone, peak memory of
// each program (and of a program that only starts the toolkit), a gigabyte of one command
// through the reader, and the display window's first paint and redraws (on the offscreen
// platform unless a display is given). Megabytes here are 2^20 bytes.
// Usage: bench_rastrexw [directory]   (default: "bench-data" beside this program, in the build
// tree; the file is made once and kept there for the next run)

#include "converter/DisplayWindow.h"
#include "converter/HpglReader.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

bool MakePlot(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> x(0, 15000), y(0, 10000), step(-400, 400), pen(1, 6);
    std::fputs("IN;SP1;PW0.25;\n", f);
    for (int i = 0; i < 200000; ++i) {
        if (i % 20000 == 0)
            std::fprintf(f, "SP%d;\n", pen(random));
        int px = x(random), py = y(random);
        std::fprintf(f, "PU%d,%d;PD", px, py);
        for (int k = 0; k < 4; ++k) {
            px = std::clamp(px + step(random), 0, 15000);
            py = std::clamp(py + step(random), 0, 10000);
            std::fprintf(f, k ? ",%d,%d" : "%d,%d", px, py);
        }
        std::fputs(";\n", f);
    }
    std::fputs("PU;SP0;\n", f);
    return std::fclose(f) == 0;
}

struct ChildRun {
    double seconds = -1;
    long peakKb = 0;
    int status = -1;
};

// Runs a program through PEAK_OF, which reports its status, time and peak memory on a pipe.
ChildRun RunChild(std::vector<std::string> args)
{
    args.insert(args.begin(), PEAK_OF);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ChildRun run;
    int report[2];
    if (pipe(report) != 0)
        return run;
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, report[0]);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
    if (report[1] != 3)
        posix_spawn_file_actions_addclose(&actions, report[1]);
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(report[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return run;
    if (std::sscanf(text.c_str(), "%d %lf %ld", &run.status, &run.seconds, &run.peakKb) != 3)
        return ChildRun{};
    return run;
}

ChildRun Best(const std::vector<std::string>& args, int runs)
{
    ChildRun best;
    for (int i = 0; i < runs; ++i) {
        const ChildRun r = RunChild(args);
        if (r.status != 0)
            return r;
        if (best.seconds < 0 || r.seconds < best.seconds)
            best = r;
    }
    return best;
}

bool Have(const char* program)
{
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir =
        argc > 1 ? argv[1]
                 : (std::filesystem::absolute(std::filesystem::path(argv[0])).parent_path() / "bench-data").string();
    std::filesystem::create_directories(dir);
    const std::string plot = dir + "/polylines.hpgl";
    if (!std::filesystem::exists(plot) && !MakePlot(plot)) {
        std::fprintf(stderr, "cannot write %s\n", plot.c_str());
        return 1;
    }
    const double mb = double(std::filesystem::file_size(plot)) / 1048576.0;
    std::printf("plot file: %s, %.1f MB, 200,000 polylines of 5 points\n", plot.c_str(), mb);

    // Every program is measured from a small starter of its own (PeakOf.cpp): its peak memory
    // is its own, the program's start included.
    const ChildRun idle = RunChild({RASTREXW, "--help"});
    const ChildRun floor = RunChild({QT_FLOOR, "-platform", "offscreen"});
    const ChildRun ours = Best({RASTREXW, "--output", dir + "/rastrexw.png", "--dpi", "300", plot}, 3);
    std::printf("rastrexw --output png --dpi 300: %.3f s, peak memory %.1f MB = %.2f x the file (%.1f MB at start, "
                "so %.1f MB for the work)\n",
                ours.seconds, ours.peakKb / 1024.0, ours.peakKb / 1024.0 / mb, idle.peakKb / 1024.0,
                (ours.peakKb - idle.peakKb) / 1024.0);
    std::printf("a program that only starts QGuiApplication (offscreen) and ends: peak memory %.1f MB "
                "(the least the display or printing can take)\n",
                floor.peakKb / 1024.0);
    if (Have("hp2xx")) {
        const ChildRun theirs = Best({"hp2xx", "-q", "-m", "png", "-d", "300", "-f", dir + "/hp2xx.png", plot}, 3);
        std::printf("hp2xx -q -m png -d 300:          %.3f s, peak memory %.1f MB\n", theirs.seconds,
                    theirs.peakKb / 1024.0);
        if (theirs.status == 0 && ours.status == 0)
            std::printf("rastrexw is %.2f times as fast as hp2xx\n", theirs.seconds / ours.seconds);
    } else {
        std::printf("hp2xx is not installed (Debian package hp2xx): no comparison\n");
    }

    // The printers through Ghostscript's drivers: the page drawn at the driver's resolution and
    // streamed to gs. The peak is the larger of rastrexw and gs (the starter counts the
    // children it waited for).
    if (Have("gs")) {
        for (const char* device : {"/FT*", "/FA", "/F$+"}) {
            const ChildRun r = Best({RASTREXW, "/p" + plot, std::string(device) + "/D" + dir + "/printer.prn"}, 3);
            std::printf("rastrexw %-4s through Ghostscript: %.3f s, peak memory %.1f MB (status %d)\n", device, r.seconds,
                        r.peakKb / 1024.0, r.status);
        }
    } else {
        std::printf("Ghostscript (gs) is not installed: no printer devices\n");
    }

    // The reader alone, in this process.
    double parse = 1e9;
    std::size_t points = 0, primitives = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const rastrex::ReadResult r = rastrex::ReadPlotFile(plot);
        parse = std::min(parse, Seconds(start));
        points = r.picture.pages.empty() ? 0 : r.picture.pages[0].points.size();
        primitives = r.picture.pages.empty() ? 0 : r.picture.pages[0].primitives.size();
    }
    const double pictureMb = (double(points) * sizeof(rastrex::PointF) + double(primitives) * sizeof(rastrex::Primitive)) / 1048576.0;
    std::printf("parse alone: %.3f s (%.0f MB/s), %zu points, %zu primitives, picture %.1f MB\n", parse, mb / parse,
                points, primitives, pictureMb);

    // Whole runs, best of three each.
    // A gigabyte of one command: pen-up pairs, read in pieces as a file is.
    {
        std::string chunk;
        while (chunk.size() < (1u << 20))
            chunk += "1234,5678,";
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = Clock::now();
        rastrex::HpglReader reader;
        reader.Feed("IN;SP1;PA0,0;PD1,1;PU", 22);
        for (std::size_t fed = 0; fed < (std::size_t(1) << 30); fed += chunk.size())
            reader.Feed(chunk.data(), chunk.size());
        const rastrex::ReadResult r = reader.Finish();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        std::printf("1 GiB of one command: %.2f s, %s, peak memory of this process %.1f MB\n", Seconds(start),
                    r.error.empty() ? "read" : r.error.c_str(), after.ru_maxrss / 1024.0);
    }

    // The display: from nothing to the first paint of the file, then zooms and pans.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto start = Clock::now();
    int qargc = 1;
    char* qargv[] = {argv[0], nullptr};
    QApplication app(qargc, qargv);
    rastrex::ReadResult r = rastrex::ReadPlotFile(plot);
    rastrex::DisplayWindow window(std::move(r.picture), rastrex::ParseSwitches("/FV%").switches, plot);
    window.resize(1200, 850);
    window.show();
    window.grab(); // paints the window as a screen would
    std::printf("display (%s, 1200 x 850): file read and first paint %.3f s, the paint's render %.1f ms\n",
                QGuiApplication::platformName().toUtf8().constData(), Seconds(start), window.LastRenderMs());
    // Zooms in and out about points of the window, and pans by whole pixels as a drag does.
    double zoomWorst = 0, zoomSum = 0, panWorst = 0, panSum = 0;
    const int steps = 10;
    for (int i = 0; i < 2 * steps; ++i) {
        const bool zoom = i % 2 == 0;
        const auto t = Clock::now();
        if (zoom)
            window.ZoomAt(QPointF(300 + 30 * i, 400), i < steps ? 1.25 : 0.8);
        else
            window.PanBy(QPointF(i % 4 == 1 ? 40 : -40, 25));
        window.grab();
        const double ms = Seconds(t) * 1000;
        (zoom ? zoomWorst : panWorst) = std::max(zoom ? zoomWorst : panWorst, ms);
        (zoom ? zoomSum : panSum) += ms;
    }
    std::printf("display redraw after a wheel zoom: mean %.1f ms, worst %.1f ms (%d zooms)\n", zoomSum / steps,
                zoomWorst, steps);
    std::printf("display redraw after a drag: mean %.1f ms, worst %.1f ms (%d pans)\n", panSum / steps, panWorst,
                steps);
    return 0;
}
