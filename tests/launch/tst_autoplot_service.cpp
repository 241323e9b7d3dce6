// AutoPlot without a window, as the program runs it (`varko --autoplot`): what it needs of a
// configuration and how it says what is missing; one instance plotting and logging, and
// stopping after the file in hand; two and four instances on one folder with 1,000 files
// from slow writers, a tenth of them failing, every file plotted once; one instance killed
// while it plots, with nothing lost and nothing plotted twice.
#include "config/FilePath.h"
#include "launch/AutoPlotService.h"
#include "launch/CommandLine.h"
#include "support/AutoPlotFarm.h"
#include "support/OwnPrintService.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <random>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace varko;
using namespace varko::test;

namespace {

namespace fs = std::filesystem;

constexpr int FarmTickMs = 100;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class AutoPlotServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void whatASetupNeeds_data();
    void whatASetupNeeds();
    void theProgramSaysWhyItCannotStart();
    void aBareNameIsAConfigurationOfVarkos();
    void plotsEachFileWithItsOwnCommandLine();
    void stopsAfterTheFileInHand_data();
    void stopsAfterTheFileInHand();
    void severalOnOneFolderPlotEachFileOnce_data();
    void severalOnOneFolderPlotEachFileOnce();
    void oneKilledWhilePlottingLosesNothing();
    void printsThroughAPrintServer_data();
    void printsThroughAPrintServer();

private:
    std::string Root() const { return dir_->path().toStdString(); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void AutoPlotServiceTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Root() + "/config"));
}

void AutoPlotServiceTest::whatASetupNeeds_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("problem"); // empty: usable
    QTest::newRow("usable") << "" << "";
    QTest::newRow("no such configuration") << "missing" << "cannot be used";
    QTest::newRow("not a configuration") << "junk" << NotConfigurationText;
    QTest::newRow("no such directory") << "directory" << "cannot be watched: it does not exist";
    QTest::newRow("a file for a directory") << "file for directory" << "cannot be watched: it is not a directory";
    QTest::newRow("no converter located") << "unlocated" << "names no converter (line 73)";
    QTest::newRow("no such converter") << "converter" << "cannot be started: it was not found";
    QTest::newRow("a directory for a converter") << "directory for converter" << "cannot be started: it may not be run";
}

void AutoPlotServiceTest::whatASetupNeeds()
{
    QFETCH(QString, change);
    QFETCH(QString, problem);
    TAutoPlotFarm farm(VARKO_PROGRAM, Root());
    QVERIFY(farm.WriteConfiguration());
    std::string config = farm.ConfigurationPath();
    if (change == "missing") {
        config = Root() + "/none.VKC";
    } else if (change == "junk") {
        std::ofstream(config, std::ios::trunc) << "Not|this\n";
    } else if (!change.isEmpty()) {
        // The configuration with one setting changed.
        TSettings s;
        TFixedText<17> print, display;
        bool optRes = true;
        TConfigUiFunction ui({});
        const TConfigTarget target{s, print, display, optRes};
        QVERIFY(ReadConfiguration(ui, config, target).status == TLoadStatus::Loaded);
        if (change == "directory")
            s.PlotFilePath = Root() + "/nowhere";
        else if (change == "file for directory")
            s.PlotFilePath = config;
        else if (change == "unlocated")
            s.RastrexLoc = ""; // read back as not located
        else if (change == "converter")
            s.RastrexLoc = Root() + "/no-converter";
        else if (change == "directory for converter")
            s.RastrexLoc = Root();
        QVERIFY(WriteConfiguration(ui, config, target));
    }

    std::string said;
    const std::optional<TServiceSetup> setup = ReadServiceSetup(config, said);
    if (problem.isEmpty()) {
        QVERIFY2(setup, said.c_str());
        QCOMPARE(setup->directory, farm.Folder() + "/");
        QCOMPARE(setup->mask, std::string("*.plt"));
        QCOMPARE(setup->switches, AutoPlotSwitchPart(setup->settings, "/HP7475"));
    } else {
        QVERIFY(!setup);
        QVERIFY2(said.find(problem.toStdString()) != std::string::npos, said.c_str());
    }
}

void AutoPlotServiceTest::theProgramSaysWhyItCannotStart()
{
    QProcess program;
    program.start(VARKO_PROGRAM, {"--autoplot", QString::fromStdString(Root() + "/none.VKC")});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    const QByteArray said = program.readAllStandardError();
    QVERIFY2(said.startsWith("<3>varko: the configuration " + QByteArray::fromStdString(Root()) + "/none.VKC cannot be used"),
             said.constData());
}

void AutoPlotServiceTest::aBareNameIsAConfigurationOfVarkos()
{
    const std::string configs = Root() + "/config/varko/";
    QCOMPARE(ServiceConfigurationPath("server"), configs + "server.VKC");
    QCOMPARE(ServiceConfigurationPath("server.cfg"), configs + "server.cfg");
    QCOMPARE(ServiceConfigurationPath("./server"), std::string("./server"));
    // One that is there, in the current directory, is that one.
    const fs::path here = fs::current_path();
    fs::current_path(Root());
    std::ofstream("present.VKC") << "x";
    QCOMPARE(ServiceConfigurationPath("present.VKC"), std::string("present.VKC"));
    fs::current_path(here);
}

void AutoPlotServiceTest::plotsEachFileWithItsOwnCommandLine()
{
    TAutoPlotFarm farm(VARKO_PROGRAM, Root());
    QVERIFY(farm.WriteConfiguration());
    farm.Start(20);
    const std::vector<TFarmFile> files = farm.Write(3, 1, 1, std::chrono::microseconds(0));
    std::ofstream(farm.Folder() + "/other.hpg") << "IN;"; // not the mask's
    QTRY_VERIFY2_WITH_TIMEOUT(farm.GoodFilesGone(files) && farm.FailingFilesTried(files),
                              qPrintable(farm.Journal(0)), 20000);
    QVERIFY(farm.StopAll());

    const std::vector<StandinRun> runs = ReadStandinRecords(farm.RecordPath());
    QCOMPARE(runs.size(), std::size_t(3));
    TSettings s;
    const std::string switches = PrintSwitchPart(s, "/HP7475");
    for (const StandinRun& run : runs) {
        QCOMPARE(run.args.size(), switches.empty() ? std::size_t(2) : std::size_t(3));
        QVERIFY(run.args[1].rfind("/p" + farm.Folder() + "/f100", 0) == 0);
        if (!switches.empty())
            QCOMPARE(run.args[2], switches);
        QCOMPARE(run.cwd, farm.Folder());
        QCOMPARE(run.unattended, std::optional<std::string>("1"));
    }
    QVERIFY(fs::exists(farm.Folder() + "/other.hpg"));

    // The journal's form: a priority, then the log's line; and the AutoPlot log.
    const QString journal = farm.Journal(0);
    QVERIFY2(journal.startsWith("<6>AutoPlot watches " + QString::fromStdString(farm.Folder()) + "/*.plt for "),
             qPrintable(journal));
    QVERIFY2(journal.contains(QRegularExpression("<6>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d{4} exit 0, deleted " +
                                                 QRegularExpression::escape(QString::fromStdString(farm.Folder())) +
                                                 "/f1000.plt\n")),
             qPrintable(journal));
    QVERIFY2(journal.contains("exit 3, not plotted: kept " + QString::fromStdString(farm.Folder()) +
                              "/f1003-fail.plt -- standin: cannot read the plot file\n") ||
                 files.size() < 4,
             qPrintable(journal));
    QVERIFY(journal.endsWith("<6>AutoPlot stopped\n"));
    const std::string log = ReadAll(Root() + "/state/varko/autoplot.log");
    QCOMPARE(std::count(log.begin(), log.end(), '\n'), 3L);
    QVERIFY(log.find("exit 0 " + farm.Folder() + "/f1002.plt") != std::string::npos);
}

void AutoPlotServiceTest::stopsAfterTheFileInHand_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void AutoPlotServiceTest::stopsAfterTheFileInHand()
{
    QFETCH(int, signal);
    TAutoPlotFarm farm(VARKO_PROGRAM, Root());
    QVERIFY(farm.WriteConfiguration());
    QProcess& service = farm.Start(20, {"STANDIN_SLEEP_MS=700"});
    const std::vector<TFarmFile> files = farm.Write(2, 1, 1, std::chrono::microseconds(0));
    QTRY_VERIFY_WITH_TIMEOUT(!farm.ConvertersOf(service.processId()).empty(), 20000);
    const long converter = farm.ConvertersOf(service.processId()).front();
    // The converter is out of the way of the terminal's Ctrl+C: in a process group of its own.
    QVERIFY(::getpgid(static_cast<pid_t>(converter)) != ::getpgid(static_cast<pid_t>(service.processId())));

    QVERIFY(farm.StopAll(signal));
    // The file in hand was plotted and deleted, the other was left for the next start.
    const std::vector<StandinRun> runs = ReadStandinRecords(farm.RecordPath());
    QCOMPARE(runs.size(), std::size_t(1));
    QCOMPARE(runs[0].exit, std::string("0"));
    QCOMPARE(int(fs::exists(farm.Folder() + "/f1000.plt")) + int(fs::exists(farm.Folder() + "/f1001.plt")), 1);
    QVERIFY(service.readAllStandardError().endsWith("<6>AutoPlot stopped\n"));
}

void AutoPlotServiceTest::severalOnOneFolderPlotEachFileOnce_data()
{
    QTest::addColumn<int>("instances");
    QTest::newRow("two") << 2;
    QTest::newRow("four") << 4;
}

void AutoPlotServiceTest::severalOnOneFolderPlotEachFileOnce()
{
    QFETCH(int, instances);
    constexpr int Files = 1000;
    TAutoPlotFarm farm(VARKO_PROGRAM, Root());
    QVERIFY(farm.WriteConfiguration());
    for (int i = 0; i < instances; ++i)
        farm.Start(FarmTickMs);
    const std::vector<TFarmFile> files = farm.Write(Files, 8, 4, std::chrono::microseconds(500));
    QTRY_VERIFY_WITH_TIMEOUT(farm.GoodFilesGone(files) && farm.FailingFilesTried(files), 120000);
    QVERIFY(farm.StopAll());
    const TFarmTally tally = farm.Tally(files);
    QCOMPARE(tally.plottedOnce, Files - Files / 10);
    QCOMPARE(tally.plottedMoreThanOnce, 0);
    QCOMPARE(tally.failedKept, Files / 10);
    QVERIFY(tally.Sound(Files, Files / 10));
    // Each AutoPlot tries a failing file once at most.
    for (const auto& [file, exits] : farm.ExitsByFile())
        QVERIFY(int(exits.size()) <= (file.find(TAutoPlotFarm::FailingMark) != std::string::npos ? instances : 1));
}

void AutoPlotServiceTest::oneKilledWhilePlottingLosesNothing()
{
    constexpr int Files = 400;
    TAutoPlotFarm farm(VARKO_PROGRAM, Root());
    QVERIFY(farm.WriteConfiguration());
    // The one to be killed plots slowly, so that it is killed with a file in hand.
    QProcess& victim = farm.Start(FarmTickMs, {"STANDIN_SLEEP_MS=150"});
    farm.Start(FarmTickMs);
    farm.Start(FarmTickMs);
    std::thread writer;
    std::vector<TFarmFile> files;
    writer = std::thread([&] { files = farm.Write(Files, 4, 4, std::chrono::microseconds(500)); });
    // Killed while one of its converters runs, the first to the fifth.
    std::mt19937 random(std::random_device{}());
    const int killAt = std::uniform_int_distribution<int>(1, 5)(random);
    long converter = 0;
    std::set<long> seen;
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        const std::vector<long> running = farm.ConvertersOf(victim.processId());
        if (running.empty())
            return false;
        seen.insert(running.front());
        converter = running.front();
        return int(seen.size()) >= killAt;
    }(), 60000);
    ::kill(static_cast<pid_t>(victim.processId()), SIGKILL);
    QVERIFY(victim.waitForFinished(10000));
    // Its converter ends with it.
    QTRY_VERIFY_WITH_TIMEOUT(!fs::exists("/proc/" + std::to_string(converter)) ||
                                 ReadAll("/proc/" + std::to_string(converter) + "/stat").find(") Z") !=
                                     std::string::npos,
                             10000);
    writer.join();
    // The dead one's claims are taken over as their files are wanted, or cleared away by the
    // sweep within a dozen ticks. The survivors still look at the failing files each tick, and
    // a claim's piece is there for a moment as they do: once the folder was clean, it counts as
    // settled (the macro asks again after a wait, and a piece then would fail a sound run).
    bool settled = false;
    QTRY_VERIFY_WITH_TIMEOUT(settled = settled || (farm.GoodFilesGone(files) && farm.FailingFilesTried(files) &&
                                                   farm.Tally(files).leftovers == 0),
                             120000);
    QVERIFY(farm.StopAll());
    const TFarmTally tally = farm.Tally(files);
    QCOMPARE(tally.plottedMoreThanOnce, 0);
    QCOMPARE(tally.goodNotPlotted, 0);
    QCOMPARE(tally.plottedNotDeleted, 0);
    QCOMPARE(tally.failedLost, 0);
    QCOMPARE(tally.leftovers, 0);
    QVERIFY(tally.Sound(Files, Files / 10));
}

void AutoPlotServiceTest::printsThroughAPrintServer_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("queue");
    QTest::newRow("a port with a queue of its name") << "/DLPT1" << "LPT1";
    QTest::newRow("a port without one") << "/DCOM2" << "hall";
    QTest::newRow("the print manager") << "/DW" << "hall";
}

void AutoPlotServiceTest::printsThroughAPrintServer()
{
#ifndef VARKO_CONVERTER
    QSKIP("the converter is not built here");
#else
    QFETCH(QString, destination);
    QFETCH(QString, queue);
    // A print server reached over the network, as a plot server reaches one elsewhere. Its
    // backends, which run as its own user, write below this directory.
    QFile::setPermissions(dir_->path(), QFileDevice::Permissions(0x7755));
    TOwnPrintService printServer(QString::fromStdString(Root() + "/cups"));
    if (const QString why = printServer.Start(true); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(printServer.AddQueue("LPT1"));
    QVERIFY(printServer.AddQueue("hall"));
    QVERIFY(printServer.Run(TOwnPrintService::Lpadmin(), {"-d", "hall"}));

    TAutoPlotFarm farm(VARKO_PROGRAM, Root());
    QVERIFY(farm.WriteConfiguration([&](TSettings& s, TFixedText<17>& printPlotter) {
        s.RastrexLoc = VARKO_CONVERTER;
        printPlotter = "/FS";
        s.ParamDestination = destination.toStdString();
        s.ParamDestinationB = true;
    }));
    const QProcessEnvironment client = printServer.Environment();
    farm.Start(20, {"CUPS_SERVER=" + client.value("CUPS_SERVER"), "HOME=" + client.value("HOME")});
    std::vector<TFarmFile> files;
    for (const char* name : {"a.plt", "b.plt", "c.plt"}) {
        std::ofstream(farm.Folder() + "/" + name) << "IN;SP1;PA0,0;PD1016,0,1016,1016,0,1016,0,0;PU;";
        files.push_back({name, false});
    }
    QTRY_VERIFY2_WITH_TIMEOUT(farm.GoodFilesGone(files), qPrintable(farm.Journal(0)), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(printServer.JobsDone(queue), 30000);
    const std::optional<QByteArray> arrived = printServer.TakeArrived(queue);
    QVERIFY2(arrived, qPrintable(farm.Journal(0)));
    QCOMPARE(arrived->count("%!PS-Adobe-3.0"), 3);
    QVERIFY(farm.StopAll());
    QVERIFY2(!farm.Journal(0).contains("<3>"), qPrintable(farm.Journal(0)));
#endif
}

QTEST_GUILESS_MAIN(AutoPlotServiceTest)
#include "tst_autoplot_service.moc"
