#pragma once

// One arriving file's way through AutoPlot, the same in the window and in the service: claimed
// so that no other AutoPlot on the folder takes it, handed to the converter, logged, and
// deleted once plotted.

#include "launch/AutoPlot.h"
#include "launch/AutoPlotClaim.h"
#include "launch/Launcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace varko {

// A claim goes stale when its holder has not rewritten it for this many ticks; the holder
// rewrites it at every tick.
inline constexpr int ClaimStaleTicks = 6;
std::chrono::milliseconds ClaimStaleAfter();

struct TPlotOutcome {
    enum class What {
        NotStarted, // the converter could not be started: the file stays
        Failed,     // the converter said it did not plot the file, or was killed: it stays
        Plotted,    // plotted and deleted
        NotDeleted, // plotted, but it could not be deleted
        Changed,    // plotted, but it was written to meanwhile: it stays, to be plotted anew
        TakenOver,  // plotted, but another AutoPlot took the claim meanwhile (this one stood
                    // still too long): the file is left to that one
        Cut,        // Varko is ending while the converter goes on: it stays
    };
    What what = What::NotStarted;
    TLaunchResult result;
    std::string reason; // the converter's last line on standard error
    bool plottedEarlier = false; // by an AutoPlot that ended before it deleted the file
};

class TArrivalPlot {
public:
    // Claims `file` of `directory`; nothing when another AutoPlot has it or it is not the
    // file listed any more. The claim is kept fresh from here on, while the event loop runs.
    static std::optional<TArrivalPlot> Claim(const std::string& directory, const TArrival& file,
                                             TClaimWatch& watch);
    TArrivalPlot(TArrivalPlot&&) noexcept;
    ~TArrivalPlot();

    const std::string& Path() const { return path_; }
    const TArrival& File() const { return file_; }

    // Starts the converter with `command` (the file's own command line), waits for it, writes
    // the AutoPlot log and deletes the file once plotted. A file that an AutoPlot which died
    // had plotted already is only deleted.
    TPlotOutcome Plot(TLaunchCommand command, int showCommand, const TDeleteFile& deleteFile);

    // The file stays unplotted for now (a question was answered No).
    void GiveUp() { claim_.Release(); }

private:
    TArrivalPlot(std::string path, TArrival file, TClaim claim);

    std::string path_;
    TArrival file_;
    TClaim claim_;
    std::unique_ptr<QTimer> beat_;
};

} // namespace varko
