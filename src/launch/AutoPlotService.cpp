/*
 * Runs AutoPlot without a window: it checks a configuration, then watches a directory from a Qt
 * event loop and hands the files that arrive to the converter, one after another.
 * RunAutoPlotService reads the setup, installs the stop handlers and calls Run, whose timer drives
 * Tick. Tick claims, plots and journals the files that are ready. A stop request reaches the
 * service through the event loop, and `busy_` and `stopping_` let the file in work be finished
 * before the loop ends.
 */
#include "launch/AutoPlotService.h"

#include "browser/DirList.h"
#include "config/ConfigFile.h"
#include "config/FilePath.h"
#include "config/VarkoIni.h"
#include "launch/ArrivalPlot.h"
#include "launch/AutoPlotLog.h"
#include "launch/CommandLine.h"
#include "launch/Launcher.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <ctime>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace varko {

namespace {

namespace fs = std::filesystem;

// The journal's priorities (syslog's levels).
constexpr int Error = 3;
constexpr int Notice = 5;
constexpr int Info = 6;

std::string StartProblemText(int failure)
{
    switch (failure) {
    case LaunchFileNotFound:
        return "it was not found";
    case LaunchAccessDenied:
        return "it may not be run (a directory, or a file without the right to run it)";
    default:
        return "the system refuses to run it";
    }
}

} // namespace

// A name that exists or has a directory part is taken as it stands, even when nothing is there. A
// bare name is looked for in the configuration directory: "plots" gives "plots.VKC" there, while
// "plots.cfg" keeps its extension.
std::string ServiceConfigurationPath(const std::string& name)
{
    std::error_code error;
    const fs::path given = PathFromText(name);
    if (fs::exists(given, error) || given.has_parent_path())
        return name;
    fs::path inDirectory = ConfigDirectory() / given;
    if (!given.has_extension())
        inDirectory += ".VKC";
    return TextFromPath(inDirectory);
}

std::optional<TServiceSetup> ReadServiceSetup(const std::string& configFile, std::string& problem)
{
    TServiceSetup setup;
    TSettings& s = setup.settings;
    TFixedText<17> printPlotter;
    TFixedText<17> displayType;
    bool optResMenu = true;
    std::string said;
    // Nobody is there to answer a message, so each is answered with IDOK. The text of the last one
    // is kept and becomes the reason in `problem` when loading fails.
    TConfigUiFunction ui([&said](const std::string& text, const std::string&, unsigned) {
        said = text;
        return IDOK;
    });
    const TLoadResult loaded = ReadConfiguration(ui, configFile, {s, printPlotter, displayType, optResMenu});
    if (loaded.status != TLoadStatus::Loaded) {
        problem = "the configuration " + configFile + " cannot be used" + (said.empty() ? "" : ": " + said);
        return std::nullopt;
    }
    if (s.PlotFilePath.empty() || s.FileMask.empty()) {
        problem = "the configuration " + configFile + " names no plot file directory and mask (lines " +
                  std::to_string(PlotFilePathLine) + " and " + std::to_string(FileMaskLine) + ")";
        return std::nullopt;
    }
    // The mask may have a directory of its own, inside the plot file directory or anywhere.
    const std::string spec = JoinPath(AutoPlotDirectory(s.PlotFilePath.str()), s.FileMask.str());
    setup.directory = SearchDirectory(spec);
    setup.mask = SearchMask(spec);
    if (const std::string why = WatchProblem(setup.directory); !why.empty()) {
        problem = "the directory " + setup.directory + " cannot be watched: " + why;
        return std::nullopt;
    }
    if (!s.RastrexLocated || s.RastrexLoc.empty()) {
        problem = "the configuration " + configFile + " names no converter (line " + std::to_string(RastrexLocLine) +
                  ")";
        return std::nullopt;
    }
    // Zero means that the converter can be started; another value is the failure code that
    // StartProblemText puts into words.
    if (const int failure = ProgramStartProblem(s.RastrexLoc.str())) {
        problem = "the converter " + s.RastrexLoc.str() + " cannot be started: " + StartProblemText(failure);
        return std::nullopt;
    }
    setup.switches = AutoPlotSwitchPart(s, printPlotter);
    return setup;
}

TAutoPlotService::TAutoPlotService(TServiceSetup setup, std::FILE* journal)
    : setup_(std::move(setup)), journal_(journal), watch_(ClaimStaleAfter()), deleteFile_(&DeleteFromDisk)
{
}

void TAutoPlotService::Journal(int priority, const std::string& line)
{
    // One line whatever a name holds: the journal takes each line for an entry of its own.
    std::string oneLine = line;
    for (char& c : oneLine)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    // The priority stands in front in angle brackets, so a Notice begins with "<5>". The flush
    // brings each entry out at once, even when the stream is buffered.
    std::fprintf(journal_, "<%d>%s\n", priority, oneLine.c_str());
    std::fflush(journal_);
}

int TAutoPlotService::Run()
{
    // The converter runs where it runs in the window: in the watched directory.
    if (!setup_.directory.empty() && !ChangeCurrentDirectory(setup_.directory)) {
        Journal(Error, "AutoPlot cannot enter " + setup_.directory);
        return 2;
    }
    Journal(Info, "AutoPlot watches " + setup_.directory + setup_.mask + " for " + setup_.settings.RastrexLoc.str() +
                      (setup_.switches.empty() ? "" : " " + setup_.switches));
    // Claims left by holders that died before this start are cleared before the first tick looks
    // for files.
    SweepClaims(setup_.directory, watch_);
    QEventLoop loop;
    loop_ = &loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [this] { Tick(); });
    tick.start(TimerPeriod(AutoPlotPeriodMs));
    // The files there now are seen at once and taken at the next tick, once they are seen
    // unchanged.
    QTimer::singleShot(0, &loop, [this] { Tick(); });
    // A quit() before exec() has no effect, so an earlier Stop() is recognised by its flag.
    if (!stopping_)
        loop.exec();
    // `loop` is local to this call; with the pointer cleared, a later Stop() does not reach a loop
    // that is gone.
    loop_ = nullptr;
    Journal(Info, "AutoPlot stopped");
    return 0;
}

// While Tick is at work this just sets the flag, and Tick quits the loop when it is done. Calling
// it again does no harm.
void TAutoPlotService::Stop()
{
    stopping_ = true;
    if (!busy_ && loop_)
        loop_->quit();
}

void TAutoPlotService::Tick()
{
    // A tick that comes while an earlier one is still at work is dropped, so two ticks never work
    // on the queue at once.
    if (busy_ || stopping_)
        return;
    busy_ = true;
    // Ticks dropped above are not counted, so the time between sweeps grows while long plots run.
    if (++ticks_ % ClaimSweepTicks == 0)
        SweepClaims(setup_.directory, watch_);
    TSettings& s = setup_.settings;
    for (const TArrival& file : queue_.Ready(ListArrivals(setup_.directory, setup_.mask))) {
        // The flag is looked at between files: with three files ready and a stop during the first,
        // the other two are not claimed.
        if (stopping_)
            break;
        std::optional<TArrivalPlot> plot = TArrivalPlot::Claim(setup_.directory, file, watch_);
        if (!plot)
            continue; // another AutoPlot has it
        // The command line is built from the settings, so the file must be set in them first; each
        // file replaces the one before.
        s.AutoPlotFile = plot->Path();
        TLaunchCommand command = AutoPlotCommandLine(s, setup_.switches).Launch();
        command.ownedByVarko = true;
        const TPlotOutcome outcome = plot->Plot(command, s.AutoRunMode, deleteFile_);
        // Error holds unless a case below lowers it, so the outcomes that leave a file unplotted
        // or undeleted are journalled as errors.
        int priority = Error;
        std::string what;
        switch (outcome.what) {
        case TPlotOutcome::What::Plotted:
            priority = Info;
            what = "deleted";
            break;
        case TPlotOutcome::What::Changed:
            priority = Notice;
            what = "written to while plotted: kept, to be plotted anew";
            break;
        case TPlotOutcome::What::TakenOver:
            priority = Notice;
            what = "plotted, but another AutoPlot took it over meanwhile: left to it";
            break;
        case TPlotOutcome::What::Failed:
            what = "not plotted: kept";
            queue_.SetAside(file);
            break;
        case TPlotOutcome::What::NotDeleted:
            what = "plotted, but it cannot be deleted";
            queue_.SetAside(file);
            break;
        case TPlotOutcome::What::NotStarted:
        case TPlotOutcome::What::Cut:
            what = "the converter did not start: kept";
            break;
        }
        // For a file plotted earlier the status does not come from a launch result. Otherwise the
        // two parts join to, say, "exit 0, deleted", and the reason, if there is one, follows the
        // file name after " -- ".
        const std::string status = outcome.plottedEarlier ? "plotted before" : LaunchStatusText(outcome.result);
        Journal(priority, AutoPlotLogLine({std::time(nullptr), plot->Path(), status + ", " + what, outcome.reason}));
        if (outcome.what == TPlotOutcome::What::NotStarted)
            break; // the converter went away: the next tick tries again
    }
    busy_ = false;
    // A Stop() that came while `busy_` was set did not quit the loop, so that is made up for here.
    if (stopping_ && loop_)
        loop_->quit();
}

// ---- the process

namespace {

// The handlers are plain functions that get no object passed, so they find the service here. It is
// null except while RunAutoPlotService has a service to stop.
TAutoPlotService* running = nullptr;

#ifdef _WIN32
BOOL WINAPI OnConsoleEvent(DWORD)
{
    // Windows calls this handler on a thread of its own. The queued call moves Stop() to the
    // application's thread, so the service's flags need no lock. Returning TRUE keeps the default
    // handler from ending the process at Ctrl+C.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        if (running)
            running->Stop();
    }, Qt::QueuedConnection);
    return TRUE;
}
#else
// Read end first, then write end. Both are closed on exec, so that the converter does not inherit
// them, and the write end does not block, so that a full pipe cannot hang the signal handler.
int stopPipe[2] = {-1, -1};

void OnStopSignal(int)
{
    // Little more than write() is allowed in a signal handler; locks, allocation and Qt calls are
    // not. The byte's value does not matter, and a write that fails on a full pipe loses nothing,
    // since a stop is waiting there already.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}
#endif

} // namespace

int RunAutoPlotService(const std::string& name)
{
    const std::string configFile = ServiceConfigurationPath(name);
    std::string problem;
    std::optional<TServiceSetup> setup = ReadServiceSetup(configFile, problem);
    if (!setup) {
        std::fprintf(stderr, "<%d>varko: %s\n", Error, problem.c_str());
        return 2;
    }
    TAutoPlotService service(std::move(*setup), stderr);
    running = &service;
#ifdef _WIN32
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
    const int status = service.Run();
#else
    // A signal only writes a byte; the event loop reads it and stops the service.
    if (::pipe(stopPipe) != 0) {
        std::fprintf(stderr, "<%d>varko: %s\n", Error, "no pipe for the stop signals");
        return 2;
    }
    ::fcntl(stopPipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(stopPipe[1], F_SETFD, FD_CLOEXEC);
    ::fcntl(stopPipe[1], F_SETFL, O_NONBLOCK);
    QSocketNotifier stops(stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stops, &QSocketNotifier::activated, [] {
        char bytes[16];
        // The bytes must be read, or the notifier would fire again and again. Several signals may
        // be taken in one read, as one Stop() is enough for them.
        [[maybe_unused]] const ssize_t got = ::read(stopPipe[0], bytes, sizeof bytes);
        if (running)
            running->Stop();
    });
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted go on after the signal instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    const int status = service.Run();
    // The default action comes back before the service and the notifier go out of scope; from here
    // on a signal ends the process directly.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
#endif
    running = nullptr;
    return status;
}

} // namespace varko
