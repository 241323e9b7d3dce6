#pragma once

// AutoPlot: Varko as an unattended plot server. While it is on, a window timer of the main
// window looks into the directory that was shown in the browser when AutoPlot started, hands
// each arriving plot file to the converter with the Print switches of that moment, waits for
// the converter to end and deletes the file.

#include "browser/Session.h"
#include "dialogs/AutoPlotTexts.h"
#include "launch/AutoPlotClaim.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varko {

class TArrivalPlot;
class TBrowser;
class TConverterCommands;

// ---- The watched directory, without widgets

// What a tick knows of one file: its name in the watched directory, which file system object
// it is, its size and its modification time. Two looks that give the same object, size and
// time mean nobody wrote to it in between, nor put another file in its place (one moved in
// with the same size and time, as `mv` of a copy that keeps times does).
struct TArrival {
    std::string name;
    std::uintmax_t size = 0;
    std::int64_t modified = 0; // modification time, in the file system's own ticks
    std::uint64_t device = 0;  // device and inode; 0 where the system gives none
    std::uint64_t inode = 0;

    bool SameContentAs(const TArrival& other) const
    {
        return size == other.size && modified == other.modified && device == other.device &&
               inode == other.inode;
    }
};

// The working directory text of AutoPlot: the path display's text with a separator appended
// when it does not already end in one (so a root keeps its single separator).
std::string AutoPlotDirectory(std::string_view pathDisplay);

// The directory part of a search pattern (up to and including its last separator) and the
// mask after it.
std::string SearchDirectory(std::string_view pattern);
std::string SearchMask(std::string_view pattern);

// Why AutoPlot cannot watch `directory` (it lists it, reads its files and deletes them), or
// nothing when it can.
std::string WatchProblem(const std::string& directory);

// The files of `directory` that `mask` matches, by the browser's rules: regular files (or
// links to them) whose names do not begin with a dot, the mask matched case-insensitively
// with DOS wildcards. They come in arrival order: the oldest modification time first, then by
// name. A directory that cannot be read has no files.
std::vector<TArrival> ListArrivals(const std::string& directory, const std::string& mask);

// The deletion of a plotted file; true when the file is gone.
using TDeleteFile = std::function<bool(const std::string& path)>;
bool DeleteFromDisk(const std::string& path);

// The size and modification time of one file, or nothing when it is gone.
std::optional<TArrival> LookAt(const std::string& path);

// Chooses the file a tick hands to the converter. A file is taken only when it is not empty
// and was seen with the same size and time at the previous tick: a file still being copied
// in is never taken, and a file seen for the first time waits one tick. A file set aside (the
// converter failed on it, or it could not be deleted) is passed over until it changes.
class TArrivalQueue {
public:
    // Forgets everything: a new start of AutoPlot looks at every file afresh.
    void Reset();
    // Takes this tick's listing (in arrival order); the files ready to plot, in that order.
    std::vector<TArrival> Ready(const std::vector<TArrival>& listing);
    // Passes over `file` as long as it keeps this size and time.
    void SetAside(const TArrival& file);
    bool IsSetAside(const std::string& name) const { return setAside_.count(name) != 0; }

private:
    std::map<std::string, TArrival> previous_; // the files of the previous tick
    std::map<std::string, TArrival> setAside_;
};

// ---- AutoPlot in the main window


inline constexpr int AutoPlotPeriodMs = 5000;
// Every this many ticks, AutoPlot clears what dead AutoPlots left on the folder.
inline constexpr int ClaimSweepTicks = 12;

class TAutoPlot {
public:
    // `timerId` names the main window's timer of AutoPlot.
    TAutoPlot(TSession& session, const TBrowser& browser, TConverterCommands& converter, int timerId);

    // Enters commands 730 and 731 and the notification of box 106 into the window's table.
    void Connect();

    // Starts AutoPlot (after its questions) when it is off, stops it when it is on.
    void Toggle();
    // One look into the watched directory; handles at most one file.
    void Tick();
    // Shows the frozen parameters (dialog 740).
    void ShowParameters();
    // On exactly when item 730 carries its check mark.
    bool Active() const;

    // The working texts, while they are allocated.
    const TAutoPlotTexts* Texts() const { return texts_.get(); }
    const TArrivalQueue& Queue() const { return queue_; }

    // Tests replace the deletion to make deletions fail whoever runs them.
    void SetDeleteFile(TDeleteFile deleteFile) { deleteFile_ = std::move(deleteFile); }

private:
    void ShowOn(bool on);
    void SwitchOff(); // off with the working texts released
    void HandleFile(const std::vector<TArrival>& ready, const std::string& directory);
    bool PlotClaimed(TArrivalPlot& plot); // false: AutoPlot stopped, or Varko is ending

    TSession& c_;
    const TBrowser& browser_;        // where the matching list comes from
    TConverterCommands& converter_; // for LocateConverter
    int timerId_;
    // Shared with an open parameters dialog, which may outlive a stop that drops them.
    std::shared_ptr<TAutoPlotTexts> texts_;
    TArrivalQueue queue_;
    std::optional<TClaimWatch> watch_; // made at each start, for that start's tick
    int ticks_ = 0;
    TDeleteFile deleteFile_;
    bool handling_ = false; // a tick is handling a file (and may be waiting for the converter)
};

} // namespace varko
