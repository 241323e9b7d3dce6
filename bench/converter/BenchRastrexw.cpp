// The converter's figures beside hp2xx's, measured in one run and side by side (each round runs
// every program once, in turn), as medians with their spread, on a generated HP-GL file of
// 200,000 polylines of 5 points (1,000,000 points, about 11 MB) and on one ten times its size
// (2,000,000 polylines, about 110 MB):
// - one thread and all cores against "hp2xx -t -q -m png -d 300" (the same pixels), to PNG at
//   300 dpi, antialiased; where one thread's time goes (reading, placing, rasterising and
//   blending, encoding);
// - each program's peak memory, the ten-times file's against its size, the display list and
//   the band buffers;
// - the reader alone, a gigabyte of one command, three printers through Ghostscript;
// - the display window's first picture from the program's start and its redraws after a zoom
//   and a pan, for both files (on the offscreen platform unless a display is given): the paint
//   of the last picture moved and scaled, and the exact picture that replaces it.
// Megabytes here are 2^20 bytes.
// Usage: bench_rastrexw [directory] [rounds]   (default: "bench-data" beside this program, in the
// build tree, where the files are made once and kept; 5 rounds)

#include "common/BenchPlot.h"
#include "converter/DisplayWindow.h"
#include "converter/Devices.h"
#include "converter/HpglReader.h"
#include "converter/Switches.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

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
#include <csignal>
#include <poll.h>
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

// Medians and spread of a figure over the rounds.
struct Spread {
    std::vector<double> values;
    double Median() const
    {
        if (values.empty())
            return -1;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double Low() const { return values.empty() ? -1 : *std::min_element(values.begin(), values.end()); }
    double High() const { return values.empty() ? -1 : *std::max_element(values.begin(), values.end()); }
    std::string Text(const char* unit, double scale = 1) const
    {
        char text[120];
        std::snprintf(text, sizeof text, "%.3f %s (%.3f to %.3f)", Median() * scale, unit, Low() * scale,
                      High() * scale);
        return text;
    }
};

// A program measured over the rounds: its times and peak memory.
struct Measured {
    Spread seconds, peakMb;
    int status = 0;
    void Add(const ChildRun& r)
    {
        if (r.status != 0)
            status = r.status;
        seconds.values.push_back(r.seconds);
        peakMb.values.push_back(r.peakKb / 1024.0);
    }
};

// The program's first paint as it reports it (RASTREXW_TIMING), from its own start; it is
// ended then. -1 when it reports none within 20 s.
double FirstPaintMs(const std::string& plot)
{
    int err[2];
    if (pipe(err) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<std::string> args = {RASTREXW, plot};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("RASTREXW_TIMING", "1", 1);
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    unsetenv("RASTREXW_TIMING");
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    double ms = -1;
    std::string text;
    const auto start = Clock::now();
    while (spawned == 0 && ms < 0 && Seconds(start) < 20) {
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(err[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, std::size_t(n));
        const std::size_t at = text.find("first paint ");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            ms = std::atof(text.c_str() + at + 12);
    }
    close(err[0]);
    if (spawned == 0) {
        kill(pid, SIGTERM);
        int status;
        waitpid(pid, &status, 0);
    }
    return ms;
}

bool Have(const char* program)
{
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Bytes counted and dropped: the profile's encoder output goes nowhere.
class CountingOutput : public rastrex::Output {
public:
    bool Write(const char*, std::size_t size) override
    {
        bytes += size;
        return true;
    }
    std::size_t bytes = 0;
};

struct Plot {
    std::string path;
    double mb = 0;
};

double DisplayListMb(const rastrex::Picture& picture)
{
    double bytes = 0;
    for (const rastrex::Page& page : picture.pages)
        bytes += double(page.points.Bytes()) + double(page.primitives.Bytes()) +
                 double(page.params.size()) * sizeof(rastrex::PrimParams);
    return bytes / 1048576.0;
}

// Processes events until the canvas shows its exact picture (or 20 s pass).
void AwaitExact(rastrex::DisplayWindow& window)
{
    const auto start = Clock::now();
    while (!window.Canvas().Exact() && Seconds(start) < 20) {
        QEventLoop loop;
        QObject::connect(&window.Canvas(), &rastrex::PlotCanvas::PictureExact, &loop, &QEventLoop::quit);
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
    window.grab(); // and paints it
}

// The display window on a file: from the start of reading to the first paint, then zooms in
// and out about points of the window and pans by whole pixels as a drag does. Each is timed
// twice from the request: to the window's paint of the last picture moved and scaled to the
// view (what the user sees at once), and to its paint of the exact picture, painted on the
// renderer's thread, that replaces it.
void DisplayFigures(const Plot& plot, Clock::time_point start, const char* from)
{
    rastrex::ReadResult r = rastrex::ReadPlotFile(plot.path);
    rastrex::DisplayWindow window(std::move(r.picture), rastrex::ParseSwitches("/FV%").switches, plot.path);
    window.resize(1200, 850);
    window.show();
    window.grab(); // paints the window as a screen would: it says the picture is being drawn
    AwaitExact(window);
    std::printf("  first picture %.3f s from %s, its render %.1f ms\n", Seconds(start), from, window.LastRenderMs());
    Spread zooms, pans, exactZooms, exactPans, renders[2];
    const int steps = 10;
    for (int i = 0; i < 2 * steps; ++i) {
        const bool zoom = i % 2 == 0;
        const auto t = Clock::now();
        if (zoom)
            window.ZoomAt(QPointF(300 + 30 * i, 400), i < steps ? 1.25 : 0.8);
        else
            window.PanBy(QPointF(i % 4 == 1 ? 40 : -40, 25));
        window.grab();
        (zoom ? zooms : pans).values.push_back(Seconds(t) * 1000);
        AwaitExact(window);
        (zoom ? exactZooms : exactPans).values.push_back(Seconds(t) * 1000);
        renders[zoom].values.push_back(window.LastRenderMs());
    }
    std::printf("  redraw after a wheel zoom (the last picture scaled): median %s, %d zooms\n", zooms.Text("ms").c_str(),
                steps);
    std::printf("  redraw after a drag (the last picture moved):        median %s, %d pans\n", pans.Text("ms").c_str(),
                steps);
    std::printf("  the exact picture in its place, after a zoom: median %s (its render %s)\n",
                exactZooms.Text("ms").c_str(), renders[1].Text("ms").c_str());
    std::printf("  the exact picture in its place, after a pan:  median %s (its render %s)\n",
                exactPans.Text("ms").c_str(), renders[0].Text("ms").c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir =
        argc > 1 && *argv[1] ? argv[1]
                 : (std::filesystem::absolute(std::filesystem::path(argv[0])).parent_path() / "bench-data").string();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::filesystem::create_directories(dir);
    Plot plots[2] = {{dir + "/polylines.hpgl"}, {dir + "/polylines-10x.hpgl"}};
    for (int i = 0; i < 2; ++i) {
        if (!std::filesystem::exists(plots[i].path) && !bench::MakePlot(plots[i].path, i == 0 ? 200000 : 2000000)) {
            std::fprintf(stderr, "cannot write %s\n", plots[i].path.c_str());
            return 1;
        }
        plots[i].mb = double(std::filesystem::file_size(plots[i].path)) / 1048576.0;
    }
    const Plot& plot = plots[0];
    const Plot& large = plots[1];
    const bool hp2xx = Have("hp2xx");
    std::printf("benchmark file: %s, %.1f MB, 200,000 polylines of 5 points\n", plot.path.c_str(), plot.mb);
    std::printf("ten-times file: %s, %.1f MB, 2,000,000 polylines of 5 points\n", large.path.c_str(), large.mb);
    std::printf("threads for all cores: %d; medians of %d rounds, (lowest to highest)\n\n",
                rastrex::DefaultRenderThreads(), rounds);

    // Every program is measured from a small starter of its own (PeakOf.cpp): its peak memory
    // is its own, the program's start included. Each round runs each program once, in turn.
    const std::vector<std::string> png = {RASTREXW, "--output", dir + "/rastrexw.png", "--dpi", "300", plot.path};
    const std::vector<std::string> theirs = {"hp2xx", "-t", "-q", "-m", "png", "-d", "300", "-f", dir + "/hp2xx.png",
                                             plot.path};
    Measured one, all, them;
    for (int i = 0; i < rounds; ++i) {
        setenv("RASTREXW_THREADS", "1", 1);
        one.Add(RunChild(png));
        unsetenv("RASTREXW_THREADS");
        if (hp2xx)
            them.Add(RunChild(theirs));
        all.Add(RunChild(png));
    }
    std::printf("PNG at 300 dpi, antialiased, the benchmark file:\n");
    std::printf("  rastrexw, one thread:  %s, peak %s\n", one.seconds.Text("s").c_str(), one.peakMb.Text("MB").c_str());
    std::printf("  rastrexw, all cores:   %s, peak %s\n", all.seconds.Text("s").c_str(), all.peakMb.Text("MB").c_str());
    if (hp2xx) {
        std::printf("  hp2xx -t -q -m png -d 300: %s, peak %s\n", them.seconds.Text("s").c_str(),
                    them.peakMb.Text("MB").c_str());
        std::printf("  one thread: %.2f x hp2xx's time (target at most 0.8); all cores: %.3f x (target at most 0.1)\n",
                    one.seconds.Median() / them.seconds.Median(), all.seconds.Median() / them.seconds.Median());
    } else {
        std::printf("  hp2xx is not installed (Debian package hp2xx): no comparison\n");
    }
    if (one.status || all.status)
        std::printf("  rastrexw failed (status %d)\n", one.status ? one.status : all.status);

    // A gigabyte of one command: pen-up pairs, read in pieces as a file is (before this
    // process reads anything else, so that its peak memory is the reader's); printed below.
    char gigabyte[200];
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
        std::snprintf(gigabyte, sizeof gigabyte, "1 GiB of one command: %.2f s, %s, peak memory of this process %.1f MB\n",
                      Seconds(start), r.error.empty() ? "read" : r.error.c_str(), after.ru_maxrss / 1024.0);
    }

    // Where one thread's time goes, in this process: the reader (curves are flattened into
    // points as they are read), then the raster job's own figures.
    {
        const auto t = Clock::now();
        const rastrex::ReadResult r = rastrex::ReadPlotFile(plot.path);
        const double reading = Seconds(t);
        const rastrex::RenderOptions options = rastrex::RenderOptionsFrom(rastrex::ParseSwitches("/FV%").switches);
        const auto sheets = rastrex::Sheets(r.picture, options, rastrex::PageMode::Extent, 1);
        rastrex::RasterTimes times;
        CountingOutput out;
        const auto w = Clock::now();
        rastrex::WritePng(sheets.at(0), rastrex::ResolveStyle(r.picture, options.pens, false, 300), 300, out, false, 1,
                          &times);
        const double whole = reading + Seconds(w);
        auto share = [&](double s) { return 100 * s / whole; };
        std::printf("  one thread's time, %.3f s in all: reading and flattening %.3f s (%.0f %%), placing %.3f s "
                    "(%.0f %%), rasterising and blending %.3f s (%.0f %%), encoding %.3f s (%.0f %%), the rest "
                    "(writing, waiting) %.3f s\n",
                    whole, reading, share(reading), times.placing, share(times.placing), times.painting,
                    share(times.painting), times.encoding, share(times.encoding),
                    whole - reading - times.placing - times.painting - times.encoding);
    }

    // The ten-times file: memory against the file's size, the display list and the band buffers.
    {
        Measured ours, hers;
        const int big = std::max(1, rounds / 2);
        for (int i = 0; i < big; ++i) {
            ours.Add(RunChild({RASTREXW, "--output", dir + "/rastrexw-10x.png", "--dpi", "300", large.path}));
            if (hp2xx && i == 0)
                hers.Add(RunChild({"hp2xx", "-t", "-q", "-m", "png", "-d", "300", "-f", dir + "/hp2xx-10x.png",
                                   large.path}));
        }
        const ChildRun idle = RunChild({RASTREXW, "--help"});
        double listMb = 0;
        {
            const rastrex::ReadResult r = rastrex::ReadPlotFile(large.path);
            listMb = DisplayListMb(r.picture);
        }
        const int threads = rastrex::DefaultRenderThreads();
        const double bandMb = std::min(2.0 * threads, 12.0);
        std::printf("\nthe ten-times file to PNG at 300 dpi, all cores: %s, peak %s = %.2f x the file (target at most "
                    "0.5)\n",
                    ours.seconds.Text("s").c_str(), ours.peakMb.Text("MB").c_str(), ours.peakMb.Median() / large.mb);
        std::printf("  display list %.1f MB + band buffers at most %.1f MB + the program at start %.1f MB = %.1f MB\n",
                    listMb, bandMb, idle.peakKb / 1024.0, listMb + bandMb + idle.peakKb / 1024.0);
        if (hp2xx)
            std::printf("  hp2xx -t on it: %.3f s, peak %.1f MB (one run)\n", hers.seconds.Median(), hers.peakMb.Median());
    }
    const ChildRun idle = RunChild({RASTREXW, "--help"});
    const ChildRun floor = RunChild({QT_FLOOR, "-platform", "offscreen"});
    std::printf("rastrexw --help: peak %.1f MB; a program that only starts QGuiApplication (offscreen): peak %.1f MB "
                "(the least the display or printing can take)\n",
                idle.peakKb / 1024.0, floor.peakKb / 1024.0);

    // The printers through Ghostscript's drivers: the page drawn at the driver's resolution and
    // streamed to gs. The peak is the larger of rastrexw and gs (the starter counts the
    // children it waited for).
    if (Have("gs")) {
        for (const char* device : {"/FT*", "/FA", "/F$+"}) {
            Measured m;
            for (int i = 0; i < std::min(rounds, 3); ++i)
                m.Add(RunChild({RASTREXW, "/p" + plot.path, std::string(device) + "/D" + dir + "/printer.prn"}));
            std::printf("rastrexw %-4s through Ghostscript: %s, peak %s (status %d)\n", device, m.seconds.Text("s").c_str(),
                        m.peakMb.Text("MB").c_str(), m.status);
        }
    } else {
        std::printf("Ghostscript (gs) is not installed: no printer devices\n");
    }

    // The reader alone, in this process.
    for (const Plot* p : {&plot, &large}) {
        Spread parse;
        std::size_t points = 0, primitives = 0;
        double listMb = 0;
        for (int i = 0; i < (p == &plot ? 2 * rounds + 1 : std::max(1, rounds / 2)); ++i) {
            const auto start = Clock::now();
            const rastrex::ReadResult r = rastrex::ReadPlotFile(p->path);
            parse.values.push_back(Seconds(start));
            points = r.picture.pages.empty() ? 0 : r.picture.pages[0].points.Count();
            primitives = r.picture.pages.empty() ? 0 : r.picture.pages[0].primitives.size();
            listMb = DisplayListMb(r.picture);
        }
        std::printf("the reader alone, %s: %s = %.0f MB/s (target at least 400 on the benchmark file), %zu points, %zu "
                    "primitives, display list %.1f MB\n",
                    p == &plot ? "benchmark file" : "ten-times file", parse.Text("s").c_str(), p->mb / parse.Median(),
                    points, primitives, listMb);
    }

    std::fputs(gigabyte, stdout);

    // The display: the program's own first paint (from its start, reading and the toolkit
    // included), then in this process from nothing to the first picture, and the redraws.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const Plot* p : {&plot, &large}) {
        Spread first;
        for (int i = 0; i < std::min(rounds, 3); ++i)
            first.values.push_back(FirstPaintMs(p->path) / 1000);
        std::printf("display, %s: rastrexw's first paint %s after its start (target for the ten-times file: 1 s)\n",
                    p == &plot ? "benchmark file" : "ten-times file", first.Text("s").c_str());
    }
    const auto start = Clock::now();
    int qargc = 1;
    char* qargv[] = {argv[0], nullptr};
    QApplication app(qargc, qargv);
    std::printf("display in this process (%s, 1200 x 850), benchmark file (targets: redraws within 20 ms):\n",
                QGuiApplication::platformName().toUtf8().constData());
    DisplayFigures(plot, start, "nothing (the toolkit started, the file read)");
    std::printf("display in this process, ten-times file (targets: redraws within 50 ms):\n");
    DisplayFigures(large, Clock::now(), "the start of reading");
    return 0;
}
