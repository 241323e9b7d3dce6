#include "launch/AutoPlot.h"

#include "browser/Browser.h"
#include "browser/DirList.h"
#include "config/FilePath.h"
#include "core/Commands.h"
#include "core/Settings.h"
#include "dialogs/AutoPlotParameters.h"
#include "dialogs/CommandLine.h"
#include "dialogs/Ready.h"
#include "launch/ArrivalPlot.h"
#include "launch/CommandLine.h"
#include "launch/ConverterCommands.h"
#include "launch/Launcher.h"
#include "platform/Accelerators.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Quit.h"
#include "platform/Window.h"
#include "resources/Ready.h"
#include "resources/Tamro.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varko {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
constexpr char Separator = '\\';
#else
bool IsSeparator(char c) { return c == '/'; }
constexpr char Separator = '/';
#endif

constexpr const char* DeletesFilesText = "WARNING!!, AutoPlot DELETES the file after it is plotted.";
constexpr const char* TemporaryDirectoryText =
    "You may want to place them in a temporary directory and AutoPlot from there. Proceed?";
constexpr const char* EnsureText = "Ensure the Plot File Mask, Current Directory and all other parameters are "
                                   "correctly set before proceeding.\r\nProceed?";
constexpr const char* NoLocationText =
    "You must specify the location of RASTREXW.EXE for me at least once.\n\rUse [Alt+G] to locate/select "
    "RASTREXW on your system.";
constexpr const char* IoFailureText = "I/O Failure, cannot continue operation.";

std::size_t FilePartStart(std::string_view pattern)
{
    for (std::size_t i = pattern.size(); i > 0; --i)
        if (IsSeparator(pattern[i - 1]))
            return i;
    return 0;
}

// Which file system object a path names now (through a link, the file it points to).
void Identify(const fs::path& file, TArrival& arrival)
{
#ifdef _WIN32
    (void)file;
    (void)arrival;
#else
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        arrival.device = static_cast<std::uint64_t>(info.st_dev);
        arrival.inode = static_cast<std::uint64_t>(info.st_ino);
    }
#endif
}

// The converter started but has not plotted the file: it said so, or it was killed.
std::string ConverterFailedText(const std::string& file, const TLaunchResult& result, const std::string& reason)
{
    const std::string how = result.crashed ? "it was ended abnormally"
                                           : "exit code " + std::to_string(result.exitCode);
    return "RASTREXW.EXE did not finish plotting " + file + " (" + how + (reason.empty() ? "" : ": " + reason) +
           ").\r\nThe file was not deleted. AutoPlot tries it again when the file changes or when "
           "AutoPlot is started again.";
}

} // namespace

// ---- the watched directory

std::string AutoPlotDirectory(std::string_view pathDisplay)
{
    std::string directory(pathDisplay);
    // An empty display leaves the search in the current directory (which follows the
    // browser) rather than at the root.
    if (!directory.empty() && !IsSeparator(directory.back()))
        directory += Separator;
    return directory;
}

std::string SearchDirectory(std::string_view pattern)
{
    return std::string(pattern.substr(0, FilePartStart(pattern)));
}

std::string SearchMask(std::string_view pattern)
{
    return std::string(pattern.substr(FilePartStart(pattern)));
}

std::string WatchProblem(const std::string& directory)
{
    std::error_code error;
    const fs::path where = PathFromText(directory.empty() ? std::string(".") : directory);
    // Without its final separator: a file named with one is no directory, but it is there.
    const fs::file_status status = fs::status(where.has_filename() ? where : where.parent_path(), error);
    if (status.type() == fs::file_type::not_found)
        return "it does not exist";
    if (error)
        return error.message();
    if (status.type() != fs::file_type::directory)
        return "it is not a directory";
#ifndef _WIN32
    if (::access(where.c_str(), R_OK | W_OK | X_OK) != 0)
        return std::error_code(errno, std::generic_category()).message();
#endif
    return {};
}

std::vector<TArrival> ListArrivals(const std::string& directory, const std::string& mask)
{
    std::vector<TArrival> files;
    const TFileMask fileMask(mask);
    std::error_code error;
    const fs::path where = directory.empty() ? fs::path(".") : PathFromText(directory);
    for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        std::string name = TextFromPath(it->path().filename());
        if (name.empty() || name[0] == '.' || !fileMask.Matches(name))
            continue;
        // A file removed or replaced while the directory is read is left for the next tick.
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || fileError)
            continue;
        const std::uintmax_t size = it->file_size(fileError);
        if (fileError)
            continue;
        const fs::file_time_type modified = it->last_write_time(fileError);
        if (fileError)
            continue;
        TArrival arrival{std::move(name), size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
        Identify(it->path(), arrival);
        files.push_back(std::move(arrival));
    }
    std::sort(files.begin(), files.end(), [](const TArrival& a, const TArrival& b) {
        return a.modified != b.modified ? a.modified < b.modified : a.name < b.name;
    });
    return files;
}

std::optional<TArrival> LookAt(const std::string& path)
{
    std::error_code error;
    const fs::path file = PathFromText(path);
    const std::uintmax_t size = fs::file_size(file, error);
    if (error)
        return std::nullopt;
    const fs::file_time_type modified = fs::last_write_time(file, error);
    if (error)
        return std::nullopt;
    TArrival arrival{TextFromPath(file.filename()), size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
    Identify(file, arrival);
    return arrival;
}

void TArrivalQueue::Reset()
{
    previous_.clear();
    setAside_.clear();
}

std::vector<TArrival> TArrivalQueue::Ready(const std::vector<TArrival>& listing)
{
    std::vector<TArrival> ready;
    std::map<std::string, TArrival> seen;
    for (const TArrival& file : listing) {
        seen.emplace(file.name, file);
        if (const auto aside = setAside_.find(file.name); aside != setAside_.end()) {
            if (aside->second.SameContentAs(file))
                continue;
            setAside_.erase(aside); // it changed: a new plot, once it is complete
        }
        if (file.size == 0)
            continue;
        const auto before = previous_.find(file.name);
        if (before != previous_.end() && before->second.SameContentAs(file))
            ready.push_back(file);
    }
    // A file that went away is forgotten: one of that name arriving later is a new file.
    std::erase_if(setAside_, [&](const auto& entry) { return seen.count(entry.first) == 0; });
    previous_ = std::move(seen);
    return ready;
}

void TArrivalQueue::SetAside(const TArrival& file)
{
    setAside_[file.name] = file;
}

// ---- AutoPlot

TAutoPlot::TAutoPlot(TSession& session, const TBrowser& browser, TConverterCommands& converter, int timerId)
    : c_(session), browser_(browser), converter_(converter), timerId_(timerId), deleteFile_(&DeleteFromDisk)
{
}

void TAutoPlot::Connect()
{
    c_.window.OnCommand(CM_AUTOPLOT, [this] { Toggle(); });
    c_.window.OnCommand(CM_AUTOPLOT_PARAMETERS, [this] { ShowParameters(); });
    // Any notification of the box toggles. It must be entered here: a click without a
    // notification handler would become command 106, the Maximized run mode.
    c_.window.OnNotify(tamro::AutoPlot, [this](int) { Toggle(); });
}

bool TAutoPlot::Active() const
{
    return c_.menu.GetMenuState(CM_AUTOPLOT) == MF_CHECKED;
}

void TAutoPlot::ShowOn(bool on)
{
    c_.menu.CheckMenuItem(CM_AUTOPLOT, on ? MF_CHECKED : MF_UNCHECKED);
    c_.autoPlotBox.SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
    c_.menu.EnableMenuItem(CM_AUTOPLOT_PARAMETERS, on ? MF_ENABLED : MF_GRAYED);
}

void TAutoPlot::SwitchOff()
{
    ShowOn(false);
    texts_.reset();
}

void TAutoPlot::Toggle()
{
    TSettings& s = c_.settings;
    QWidget* owner = c_.window.Widget();
    if (Active()) {
        ShowOn(false); // the working texts stay until the next start replaces them
        c_.window.KillTimer(timerId_);
        return;
    }
    if (MessageBox(owner, std::string(DeletesFilesText) + TemporaryDirectoryText, "AutoPlot DELETES files!",
                   MB_YESNO | MB_ICONHAND) != IDYES ||
        MessageBox(owner, EnsureText, "Start AutoPlot?", MB_YESNO | MB_ICONHAND) != IDYES) {
        c_.autoPlotBox.SetCheck(BF_UNCHECKED);
        return;
    }

    // Kept whole: a cut directory or mask would watch another place. What is watched is what
    // the matching list shows: a mask's own directory part has led the browser there, and the
    // file part is searched in it. A mask that could not be listed names nothing to watch.
    TAutoPlotTexts texts;
    texts.AutoPlotDir = AutoPlotDirectory(c_.path.GetText());
    texts.AutoPlotMask = c_.mask.GetText();
    texts.AutoPlotSpec =
        texts.AutoPlotDir + (browser_.MaskListed() ? SearchMask(texts.AutoPlotMask) : texts.AutoPlotMask);
    // A mask whose directory part no longer lists (typed key by key, "in/" has already moved
    // the browser into "in") names a directory that is not there: AutoPlot would be on and
    // plot nothing, with nobody told.
    const std::string watched = SearchDirectory(texts.AutoPlotSpec);
    if (const std::string why = WatchProblem(watched); !why.empty()) {
        MessageBox(owner, "AutoPlot cannot watch " + (watched.empty() ? std::string(".") : watched) + ": " + why + ".",
                   "Start AutoPlot?", MB_ICONHAND);
        c_.autoPlotBox.SetCheck(BF_UNCHECKED);
        return;
    }
    texts_ = std::make_shared<TAutoPlotTexts>(std::move(texts));
    ShowOn(true);
    texts_->AutoPlotSwitches = AutoPlotSwitchPart(s, c_.printPlotter);

    if (s.RXTWB) {
        s.CommandLine = texts_->AutoPlotSwitches;
        TCommandLineDialog confirm(owner, s, s.CommandLine);
        if (ExecDialog(confirm) == IDCANCEL) {
            SwitchOff();
            return;
        }
    }
    s.AutoPlotPrompt =
        MessageBox(owner, "Prompt for each file before plotting?", "Prompt on AutoPlot", MB_YESNO | MB_ICONQUESTION) ==
        IDYES;
    // Files that failed in an earlier run are tried again; every file waits one tick.
    queue_.Reset();
    watch_.emplace(ClaimStaleAfter());
    ticks_ = 0;
    SweepClaims(SearchDirectory(texts_->AutoPlotSpec), *watch_);
    c_.window.SetTimer(timerId_, AutoPlotPeriodMs);
}

void TAutoPlot::Tick()
{
    // A stop and a new start while a file waits for the converter start the timer again; the
    // file being handled must not be taken a second time by a tick inside that wait.
    if (handling_ || !texts_)
        return;
    const std::string directory = SearchDirectory(texts_->AutoPlotSpec);
    if (++ticks_ % ClaimSweepTicks == 0)
        SweepClaims(directory, *watch_);
    const std::vector<TArrival> ready = queue_.Ready(ListArrivals(directory, SearchMask(texts_->AutoPlotSpec)));
    if (ready.empty())
        return;
    c_.window.KillTimer(timerId_);
    handling_ = true;
    HandleFile(ready, directory);
    handling_ = false;
}

void TAutoPlot::HandleFile(const std::vector<TArrival>& ready, const std::string& directory)
{
    TSettings& s = c_.settings;
    QWidget* owner = c_.window.Widget();
    // The directory of the search: AutoPlotDir, and the mask's own directory part if it has one.
    s.AutoPlotFile = directory + ready.front().name;

    if (!converter_.LocateConverter()) {
        MessageBox(owner, NoLocationText, "RASTREXW.EXE Error", MB_ICONHAND);
        ShowOn(false);
        return;
    }
    // The first ready file no other AutoPlot on this folder has taken.
    std::optional<TArrivalPlot> plot = [&]() -> std::optional<TArrivalPlot> {
        for (const TArrival& file : ready)
            if (std::optional<TArrivalPlot> claimed = TArrivalPlot::Claim(directory, file, *watch_))
                return claimed;
        return std::nullopt;
    }();
    if (plot) {
        s.AutoPlotFile = plot->Path();
        if (!PlotClaimed(*plot))
            return;
    }

    if (Active()) {
        c_.window.SetTimer(timerId_, AutoPlotPeriodMs);
    } else {
        texts_.reset();
        c_.menu.EnableMenuItem(CM_AUTOPLOT_PARAMETERS, MF_GRAYED);
    }
}

bool TAutoPlot::PlotClaimed(TArrivalPlot& plot)
{
    TSettings& s = c_.settings;
    QWidget* owner = c_.window.Widget();
    // Built whole, whatever its length.
    const TLaunchCommand command = AutoPlotCommandLine(s, texts_->AutoPlotSwitches).Launch();

    int ready = IDYES;
    if (s.AutoPlotPrompt) {
        TReadyDialog dialog(owner, AutoPlotReadyTemplate(), s.AutoPlotFile, s.AutoPlotPrompt, s.ConfigChanged);
        ready = ExecDialog(dialog);
    }
    if (ready == IDCANCEL) {
        plot.GiveUp();
        SwitchOff();
        return false;
    }

    TPlotOutcome outcome;
    {
        // The wait dispatches messages without the accelerator table.
        TAcceleratorFilter::Pause pause;
        outcome = plot.Plot(command, s.AutoRunMode, deleteFile_);
    }
    if (QuitPosted())
        return false; // Varko is ending; the converter may still be running: the file stays

    switch (outcome.what) {
    case TPlotOutcome::What::NotStarted:
        // The file stays and the next tick tries it again.
        MessageBox(owner, "System Error Launching RASTREXW.EXE", "Error", MB_ICONASTERISK);
        break;
    case TPlotOutcome::What::Failed:
        // Not plotted: keep the file, say so once, and go on with the others.
        queue_.SetAside(plot.File());
        MessageBox(owner, ConverterFailedText(plot.Path(), outcome.result, outcome.reason), "AutoPlot Error",
                   MB_ICONHAND);
        break;
    case TPlotOutcome::What::NotDeleted:
        // Plotted already: plotting it again at every tick would print it again and again.
        queue_.SetAside(plot.File());
        MessageBox(owner, IoFailureText, "Error!", MB_ICONHAND);
        break;
    case TPlotOutcome::What::Plotted:
    case TPlotOutcome::What::Changed:
    case TPlotOutcome::What::TakenOver:
    case TPlotOutcome::What::Cut:
        break;
    }
    return true;
}

void TAutoPlot::ShowParameters()
{
    if (!texts_)
        return;
    // A file handled while the dialog is open may stop AutoPlot; the dialog keeps its texts.
    const std::shared_ptr<TAutoPlotTexts> texts = texts_;
    TAutoPlotParametersDialog dialog(c_.window.Widget(), c_.settings, *texts);
    ExecDialog(dialog);
}

} // namespace varko
