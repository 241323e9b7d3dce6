// Claims of arriving files, on the local file system: one holder at a time, also when many
// race for one file or for one stale claim; a dead holder's claim taken over (at once on this
// machine, after six unchanged ticks from another); what dead holders leave cleared away.
#include "launch/ArrivalPlot.h"
#include "launch/AutoPlot.h"
#include "launch/AutoPlotClaim.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <barrier>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

using namespace varko;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto StaleAfter = 30s;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A process id that no process has now.
std::int64_t DeadProcessId()
{
    QProcess process;
    process.start("true", {});
    process.waitForFinished();
    return process.processId() ? process.processId() : 999999999;
}

} // namespace

class AutoPlotClaimTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void oneHolderAtATime();
    void aDeadHoldersClaim_data();
    void aDeadHoldersClaim();
    void anotherMachinesClaimGoesStaleWhenItStopsBeating();
    void onlyOneOfManyTakesAFileOrAStaleClaim_data();
    void onlyOneOfManyTakesAFileOrAStaleClaim();
    void aKeptClaimIsOnlyDeletedOnceMore();
    void aClaimHandedToTheConverterLastsAsLongAsIt();
    void theSweepClearsWhatDeadHoldersLeft();
    void aHolderThatLostItsClaimLeavesTheFile();

private:
    std::string Directory() const { return dir_->path().toStdString() + "/"; }
    TArrival Plot(const std::string& name, const std::string& content = "IN;PA0,0;")
    {
        std::ofstream(Directory() + name, std::ios::binary) << content;
        return *LookAt(Directory() + name);
    }
    void WriteClaim(const std::string& name, const TClaimRecord& record)
    {
        std::ofstream(Directory() + name, std::ios::binary | std::ios::trunc) << record.Text();
    }
    TClaimRecord Holder(std::int64_t pid, const TArrival& file, std::string machine = TClaim::Self().machine)
    {
        TClaimRecord record;
        record.machine = std::move(machine);
        record.pid = pid;
        record.token = "0123456789abcdef";
        record.size = file.size;
        record.modified = file.modified;
        record.device = file.device;
        record.inode = file.inode;
        return record;
    }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Directory()))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void AutoPlotClaimTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void AutoPlotClaimTest::oneHolderAtATime()
{
    const TArrival file = Plot("a.plt");
    TClaimWatch watch(StaleAfter);
    std::optional<TClaim> claim = TClaim::Take(Directory(), file, watch);
    QVERIFY(claim);
    QCOMPARE(claim->Path(), ClaimPathOf(Directory(), "a.plt"));
    QVERIFY(claim->Held());
    QVERIFY(!claim->PlottedBefore());
    // Another AutoPlot, in this process or not, finds it held; nobody's listing shows it.
    TClaimWatch other(StaleAfter);
    QVERIFY(!TClaim::Take(Directory(), file, other));
    QCOMPARE(ListArrivals(Directory(), "*").size(), std::size_t(1));
    QVERIFY(claim->Touch());
    QVERIFY(!TClaim::Take(Directory(), file, other));

    claim->Release();
    QCOMPARE(Names(), std::set<std::string>({"a.plt"}));
    QVERIFY(TClaim::Take(Directory(), file, other));
    QCOMPARE(Names(), std::set<std::string>({"a.plt"})); // released as it went
}

void AutoPlotClaimTest::aDeadHoldersClaim_data()
{
    QTest::addColumn<bool>("plotted");
    QTest::addColumn<bool>("sameFile");
    QTest::addColumn<bool>("plottedBefore");
    QTest::newRow("claimed") << false << true << false;
    QTest::newRow("plotted, not deleted yet") << true << true << true;
    // A new file of that name arrived after the holder deleted the one it plotted.
    QTest::newRow("plotted, another file now") << true << false << false;
}

void AutoPlotClaimTest::aDeadHoldersClaim()
{
    QFETCH(bool, plotted);
    QFETCH(bool, sameFile);
    QFETCH(bool, plottedBefore);
    const TArrival file = Plot("a.plt");
    TClaimRecord dead = Holder(DeadProcessId(), file);
    dead.plotted = plotted;
    if (!sameFile)
        dead.inode += 1;
    WriteClaim(".a.plt.varko-claim", dead);

    TClaimWatch watch(StaleAfter);
    std::optional<TClaim> claim = TClaim::Take(Directory(), file, watch);
    QVERIFY(claim);
    QCOMPARE(claim->PlottedBefore(), plottedBefore);
    QVERIFY(claim->Held());
    claim->Release();
    QCOMPARE(Names(), std::set<std::string>({"a.plt"}));
}

void AutoPlotClaimTest::anotherMachinesClaimGoesStaleWhenItStopsBeating()
{
    const TArrival file = Plot("a.plt");
    TClaimRecord remote = Holder(TClaim::Self().pid, file, "plotter-2/boot/4026531836");
    WriteClaim(".a.plt.varko-claim", remote);
    TClaimWatch::Clock::time_point now{};
    TClaimWatch watch(StaleAfter);
    watch.SetClock([&now] { return now; });

    QVERIFY(!TClaim::Take(Directory(), file, watch));
    now += StaleAfter - 1s;
    QVERIFY(!TClaim::Take(Directory(), file, watch));
    // It beats: the wait begins again.
    remote.beat = 1;
    WriteClaim(".a.plt.varko-claim", remote);
    now += 2s;
    QVERIFY(!TClaim::Take(Directory(), file, watch));
    now += StaleAfter - 1s;
    QVERIFY(!TClaim::Take(Directory(), file, watch));
    now += 1s;
    std::optional<TClaim> claim = TClaim::Take(Directory(), file, watch);
    QVERIFY(claim);
    QVERIFY(claim->Held());

    // A claim cut short by its writer's death is judged the same way.
    claim->Release();
    std::ofstream(Directory() + ".a.plt.varko-claim") << "varko-claim 1\nholder plotter-2";
    QVERIFY(!TClaim::Take(Directory(), file, watch));
    now += StaleAfter;
    QVERIFY(TClaim::Take(Directory(), file, watch));
}

void AutoPlotClaimTest::onlyOneOfManyTakesAFileOrAStaleClaim_data()
{
    QTest::addColumn<bool>("stale");
    QTest::newRow("a new file") << false;
    QTest::newRow("a dead holder's claim") << true;
}

void AutoPlotClaimTest::onlyOneOfManyTakesAFileOrAStaleClaim()
{
    QFETCH(bool, stale);
    constexpr int Takers = 8;
    constexpr int Rounds = 150;
    const std::int64_t dead = DeadProcessId();
    for (int round = 0; round < Rounds; ++round) {
        const std::string name = "r" + std::to_string(round) + ".plt";
        const TArrival file = Plot(name);
        if (stale)
            WriteClaim("." + name + ".varko-claim", Holder(dead, file));
        std::atomic<int> winners{0};
        std::barrier start(Takers);
        std::vector<std::optional<TClaim>> claims(Takers);
        std::vector<std::thread> takers;
        for (int i = 0; i < Takers; ++i)
            takers.emplace_back([&, i] {
                TClaimWatch watch(StaleAfter); // each an AutoPlot of its own
                start.arrive_and_wait();
                if (std::optional<TClaim> claim = TClaim::Take(Directory(), file, watch)) {
                    claims[i].emplace(std::move(*claim));
                    ++winners;
                }
            });
        for (std::thread& taker : takers)
            taker.join();
        QCOMPARE(winners.load(), 1);
        for (std::optional<TClaim>& claim : claims)
            if (claim) {
                QVERIFY(claim->Held());
                claim->Release();
            }
        fs::remove(Directory() + name);
    }
    // No claim, piece or take-over left behind.
    QCOMPARE(Names(), std::set<std::string>());
}

void AutoPlotClaimTest::aKeptClaimIsOnlyDeletedOnceMore()
{
    const TArrival file = Plot("a.plt");
    TClaimWatch watch(StaleAfter);
    std::optional<TClaim> claim = TClaim::Take(Directory(), file, watch);
    QVERIFY(claim && claim->MarkPlotted());
    claim->Keep(); // the deletion failed
    claim.reset();
    QVERIFY(fs::exists(ClaimPathOf(Directory(), "a.plt")));
    // Taken again by this process, which holds it no longer: it is only to be deleted.
    std::optional<TClaim> again = TClaim::Take(Directory(), file, watch);
    QVERIFY(again);
    QVERIFY(again->PlottedBefore());
    again->Release();
    // Once the file has changed it is a new plot.
    const TArrival changed = Plot("a.plt", "IN;PA0,0;PD10,10;");
    std::optional<TClaim> kept = TClaim::Take(Directory(), changed, watch);
    QVERIFY(kept && kept->MarkPlotted());
    kept->Keep();
    const TArrival rewritten = Plot("a.plt", "IN;PA0,0;PD10,10;PU;PD20,20;");
    std::optional<TClaim> renewed = TClaim::Take(Directory(), rewritten, watch);
    QVERIFY(renewed);
    QVERIFY(!renewed->PlottedBefore());
}

void AutoPlotClaimTest::aClaimHandedToTheConverterLastsAsLongAsIt()
{
    const TArrival file = Plot("a.plt");
    TClaimWatch watch(StaleAfter);
    QProcess converter;
    converter.start("sleep", {"30"});
    QVERIFY(converter.waitForStarted());
    std::optional<TClaim> claim = TClaim::Take(Directory(), file, watch);
    QVERIFY(claim);
    claim->HandOver(converter.processId());
    QVERIFY(!claim->Held()); // this holder's no more
    claim.reset();
    QVERIFY(fs::exists(ClaimPathOf(Directory(), "a.plt")));
    QVERIFY(!TClaim::Take(Directory(), file, watch));
    converter.kill();
    QVERIFY(converter.waitForFinished());
    std::optional<TClaim> after = TClaim::Take(Directory(), file, watch);
    QVERIFY(after);
    QVERIFY(!after->PlottedBefore());
}

void AutoPlotClaimTest::theSweepClearsWhatDeadHoldersLeft()
{
    const std::int64_t dead = DeadProcessId();
    const TArrival gone = Plot("gone.plt");
    const TArrival failed = Plot("failed.plt");
    const TArrival held = Plot("held.plt");
    const TArrival guarded = Plot("guarded.plt");
    TClaimWatch watch(StaleAfter);
    // Dead holders' claims of a file deleted and of one kept; a live holder's claim of a file
    // deleted meanwhile.
    WriteClaim(".gone.plt.varko-claim", Holder(dead, gone));
    WriteClaim(".failed.plt.varko-claim", Holder(dead, failed));
    std::optional<TClaim> live = TClaim::Take(Directory(), held, watch);
    QVERIFY(live);
    // A piece of a claim whose writer died while writing it.
    TClaimRecord piece = Holder(dead, gone);
    piece.token = "fedcba9876543210";
    WriteClaim(".gone.plt.varko-claim.fedcba9876543210.new", piece);
    // A dead holder's claim of a file it plotted and could not delete, with a dead taker's
    // take-over of it; a dead taker's take-over of a claim that has changed since.
    TClaimRecord guard = Holder(dead, guarded);
    guard.token = "00000000000000aa";
    guard.plotted = true;
    WriteClaim(".guarded.plt.varko-claim", guard);
    WriteClaim(".guarded.plt.varko-claim.00000000000000aa", Holder(dead, guarded));
    WriteClaim(".held.plt.varko-claim.00000000000000bb", Holder(dead, held));
    fs::remove(Directory() + "gone.plt");
    fs::remove(Directory() + "held.plt");

    SweepClaims(Directory(), watch);
    QCOMPARE(Names(), std::set<std::string>({"failed.plt", "guarded.plt", ".guarded.plt.varko-claim",
                                             ".guarded.plt.varko-claim.00000000000000aa", ".held.plt.varko-claim"}));
    // The plotted file's claim is taken over through its dead taker's take-over, to be deleted.
    std::optional<TClaim> taken = TClaim::Take(Directory(), guarded, watch);
    QVERIFY(taken);
    QVERIFY(taken->PlottedBefore());
    taken->Release();
    live->Release();
    QCOMPARE(Names(), std::set<std::string>({"failed.plt", "guarded.plt"}));
}

void AutoPlotClaimTest::aHolderThatLostItsClaimLeavesTheFile()
{
    // While the converter runs, another AutoPlot takes the claim over (this one stood still for
    // six ticks): the plot is done, but the file is the other one's now, and stays.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(Directory() + "state"));
    const TArrival file = Plot("a.plt");
    TClaimWatch watch(StaleAfter);
    std::optional<TArrivalPlot> plot = TArrivalPlot::Claim(Directory(), file, watch);
    QVERIFY(plot);
    const std::string claim = ClaimPathOf(Directory(), "a.plt");
    TClaimRecord other = Holder(TClaim::Self().pid, file, "plotter-2/boot/4026531836");
    const std::string taken = Directory() + "taken";
    std::ofstream(taken) << other.Text();
    const TPlotOutcome outcome = plot->Plot({"/bin/sh", {"-c", "cp \"$0\" \"$1\"", taken, claim}}, 1, &DeleteFromDisk);
    QCOMPARE(outcome.what, TPlotOutcome::What::TakenOver);
    QVERIFY(fs::exists(Directory() + "a.plt"));
    QCOMPARE(TClaimRecord::Parse(ReadAll(claim)).machine, other.machine);
    qunsetenv("XDG_STATE_HOME");
}

QTEST_GUILESS_MAIN(AutoPlotClaimTest)
#include "tst_autoplot_claim.moc"
