#include "config/FilePath.h"
#include "launch/ArrivalPlot.h"

#include "config/VarkoIni.h"
#include "launch/AutoPlotLog.h"
#include "platform/Quit.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QTimer>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace varko {

namespace {

namespace fs = std::filesystem;

void Log(const std::string& path, const std::string& status, const std::string& reason)
{
    AppendAutoPlotLog(AutoPlotLogPath(), AutoPlotLogLine({std::time(nullptr), path, status, reason}));
}

} // namespace

std::chrono::milliseconds ClaimStaleAfter()
{
    return std::chrono::milliseconds(static_cast<long long>(ClaimStaleTicks) * TimerPeriod(AutoPlotPeriodMs));
}

bool DeleteFromDisk(const std::string& path)
{
    std::error_code error;
    fs::remove(PathFromText(path), error); // a file that is already gone counts as deleted
    return !error;
}

std::optional<TArrivalPlot> TArrivalPlot::Claim(const std::string& directory, const TArrival& file,
                                                TClaimWatch& watch)
{
    std::optional<TClaim> claim = TClaim::Take(directory, file, watch);
    if (!claim)
        return std::nullopt;
    // Claimed as listed: another AutoPlot may have plotted and deleted it, and a new file of
    // that name arrived, since this tick's listing.
    const std::string path = directory + file.name;
    const std::optional<TArrival> now = LookAt(path);
    if (!now || !now->SameContentAs(file))
        return std::nullopt;
    return TArrivalPlot(path, file, std::move(*claim));
}

TArrivalPlot::TArrivalPlot(std::string path, TArrival file, TClaim claim)
    : path_(std::move(path)), file_(std::move(file)), claim_(std::move(claim)), beat_(std::make_unique<QTimer>())
{
    beat_->setInterval(TimerPeriod(AutoPlotPeriodMs));
    QObject::connect(beat_.get(), &QTimer::timeout, [claim = &claim_] { claim->Touch(); });
    beat_->start();
}

TArrivalPlot::TArrivalPlot(TArrivalPlot&& other) noexcept
    : path_(std::move(other.path_)), file_(std::move(other.file_)), claim_(std::move(other.claim_)),
      beat_(std::make_unique<QTimer>())
{
    // The beat's connection names the claim it keeps fresh: a new one for the moved claim.
    beat_->setInterval(TimerPeriod(AutoPlotPeriodMs));
    QObject::connect(beat_.get(), &QTimer::timeout, [claim = &claim_] { claim->Touch(); });
    if (other.beat_ && other.beat_->isActive())
        beat_->start();
    other.beat_.reset();
}

TArrivalPlot::~TArrivalPlot() = default;

TPlotOutcome TArrivalPlot::Plot(TLaunchCommand command, int showCommand, const TDeleteFile& deleteFile)
{
    TPlotOutcome outcome;
    if (claim_.PlottedBefore()) {
        // Plotted by an AutoPlot that ended before it could delete the file.
        outcome.result = {LaunchStarted, true, 0, false, 0};
        outcome.plottedEarlier = true;
        Log(path_, "plotted before", "by an AutoPlot that ended before deleting it");
        beat_.reset();
        if (deleteFile(path_)) {
            outcome.what = TPlotOutcome::What::Plotted;
            claim_.Release();
        } else {
            outcome.what = TPlotOutcome::What::NotDeleted;
            claim_.Keep();
        }
        return outcome;
    }

    // Nobody may be there to answer a box of the converter's: it is told so, and what it says
    // on standard error goes to the log.
    command.environment.push_back("VARKO_UNATTENDED=1");
    const fs::path errors =
        StateDirectory() / ("converter-errors-" + std::to_string(QCoreApplication::applicationPid()) + ".txt");
    std::error_code unmade; // a state directory that cannot be made leaves the errors unread
    fs::create_directories(errors.parent_path(), unmade);
    command.errorFile = errors.string();

    outcome.result = LaunchAndWaitResult(command, showCommand);
    if (outcome.result.ended) {
        outcome.reason = LastLineOf(errors);
        fs::remove(errors, unmade);
    }
    Log(path_, LaunchStatusText(outcome.result), outcome.reason);

    if (!LaunchSucceeded(outcome.result.started)) {
        outcome.what = TPlotOutcome::What::NotStarted;
    } else if (!outcome.result.ended) {
        // Varko is ending; the converter goes on and holds the file until it ends.
        outcome.what = TPlotOutcome::What::Cut;
        beat_.reset();
        claim_.HandOver(outcome.result.processId);
        return outcome;
    } else if (outcome.result.crashed || outcome.result.exitCode != 0) {
        outcome.what = TPlotOutcome::What::Failed;
    } else {
        if (!claim_.MarkPlotted()) {
            outcome.what = TPlotOutcome::What::TakenOver;
            beat_.reset();
            claim_.Keep(); // not this one's to release
            return outcome;
        }
        // Written to while the converter read it, or another file moved into its place: not
        // what was plotted. It is taken again once it has settled.
        const std::optional<TArrival> now = LookAt(path_);
        if (now && !now->SameContentAs(file_)) {
            outcome.what = TPlotOutcome::What::Changed;
        } else if (deleteFile(path_)) {
            outcome.what = TPlotOutcome::What::Plotted;
        } else {
            outcome.what = TPlotOutcome::What::NotDeleted;
            beat_.reset();
            claim_.Keep();
            return outcome;
        }
    }
    beat_.reset();
    claim_.Release();
    return outcome;
}

} // namespace varko
