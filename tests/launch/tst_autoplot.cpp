// AutoPlot against the recording stand-in converter: the start and its questions, the frozen
// parameters, the prompt, the ticks and their failures, and the two dialogs.
#include "app/ShellWindow.h"
#include "browser/Browser.h"
#include "core/Commands.h"
#include "launch/AutoPlot.h"
#include "launch/AutoPlotLog.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "standin/StandinRecord.h"
#include "support/Seams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <set>

using namespace varko;
using test::ScriptedDialogs;
using test::ScriptedMessageBoxes;

namespace {

namespace fs = std::filesystem;

const std::string DeletesText = "WARNING!!, AutoPlot DELETES the file after it is plotted.You may want to place them "
                                "in a temporary directory and AutoPlot from there. Proceed?";
const std::string EnsureText = "Ensure the Plot File Mask, Current Directory and all other parameters are correctly "
                               "set before proceeding.\r\nProceed?";
const std::string PromptText = "Prompt for each file before plotting?";
const std::string NoLocationText = "You must specify the location of RASTREXW.EXE for me at least once.\n\rUse "
                                   "[Alt+G] to locate/select RASTREXW on your system.";

// Writes `size` bytes and dates the file `age` seconds after a fixed point in the past, so
// tests decide the arrival order.
void WriteFile(const std::string& path, std::size_t size, int age)
{
    static const fs::file_time_type past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    fs::last_write_time(path, past + std::chrono::seconds(age));
}

void Append(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

bool Exists(const std::string& path)
{
    return fs::exists(path);
}

std::vector<std::string> Names(const std::vector<TArrival>& files)
{
    std::vector<std::string> names;
    for (const TArrival& file : files)
        names.push_back(file.name);
    return names;
}

} // namespace

class AutoPlotTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Without widgets.
    void workingDirectory_data();
    void workingDirectory();
    void listingFollowsTheBrowserRules();
    void queueTakesOnlySettledFiles();

    // In the main window.
    void startQuestionsAndTheirNo_data();
    void startQuestionsAndTheirNo();
    void startFreezesTheParameters_data();
    void startFreezesTheParameters();
    void commandLineCancelAtStart();
    void aMaskWithADirectoryPartWatchesThere();
    void timerTicksReachAutoPlot();
    void filesInArrivalOrderOnePerTick();
    void promptBeforeEachFile_data();
    void promptBeforeEachFile();
    void checkBoxStopsWithoutAQuestion();
    void stopAndRestartDuringTheWait();
    void changedDuringTheRunIsKept();
    void replacedDuringTheRunIsKept();
    void missingLocationSwitchesOff();
    void converterFailureKeepsTheFile_data();
    void converterFailureKeepsTheFile();
    void everyFileHandedOverIsLogged();
    void theLogStaysBounded();
    void failedStartIsTriedAtTheNextTick();
    void deletionFailureIsNotPlottedAgain();
    void parametersDialog();
    void stoppedWhileTheParametersAreShown();

private:
    TAutoPlot& AutoPlot() { return window_->AutoPlot(); }
    TSettings& Settings() { return window_->Settings(); }
    std::string Watched(const std::string& name) const { return watch_ + "/" + name; }
    std::vector<test::StandinRun> Runs() const { return test::ReadStandinRecords(record_); }
    // Starts AutoPlot on the watched directory without the command-line dialog.
    void Start(bool prompt);
    void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            AutoPlot().Tick();
    }
    void VerifyOff();

    std::unique_ptr<TShellWindow> window_;
    QTemporaryDir dir_;
    std::string record_;
    std::string watch_;
    std::vector<int> periods_; // every period AutoPlot asked for
    int timerMs_ = 3600 * 1000; // the period actually used: the tests tick by hand
};

void AutoPlotTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toLocal8Bit());
    qputenv("XDG_STATE_HOME", (dir_.path() + "/state").toLocal8Bit());
}

void AutoPlotTest::init()
{
    static int run = 0;
    ++run;
    record_ = (dir_.path() + "/record" + QString::number(run)).toStdString();
    watch_ = (dir_.path() + "/watch" + QString::number(run)).toStdString();
    QVERIFY(QDir().mkpath(QString::fromStdString(watch_)));
    qputenv("STANDIN_RECORD", QByteArray::fromStdString(record_));
    qunsetenv("STANDIN_SLEEP_MS");
    qunsetenv("STANDIN_EXIT");
    periods_.clear();
    timerMs_ = 3600 * 1000;
    SetTimerPeriodHook([this](int ms) {
        periods_.push_back(ms);
        return timerMs_;
    });
    window_ = std::make_unique<TShellWindow>();
    TSettings& s = Settings();
    s.RastrexLoc = test::StandinProgram();
    s.RastrexLocated = true;
    QVERIFY(window_->Browser().ListDirectories(watch_));
    window_->MaskEdit->SetText("*.plt");
}

void AutoPlotTest::cleanup()
{
    window_.reset();
    SetTimerPeriodHook(nullptr);
}

void AutoPlotTest::Start(bool prompt)
{
    Settings().RXTWB = false;
    ScriptedMessageBoxes boxes({IDYES, IDYES, prompt ? IDYES : IDNO});
    window_->RouteCommand(CM_AUTOPLOT);
    QCOMPARE(boxes.shown.size(), std::size_t(3));
    QVERIFY(AutoPlot().Active());
    QCOMPARE(Settings().AutoPlotPrompt, prompt);
}

void AutoPlotTest::VerifyOff()
{
    QVERIFY(!AutoPlot().Active());
    QVERIFY(!window_->AutoPlotBox->isChecked());
    QVERIFY(window_->Menu().GetMenuState(CM_AUTOPLOT_PARAMETERS) & MF_GRAYED);
    QVERIFY(!window_->TimerRunning(window_->AutoPlotTimerId));
}

// ---- without widgets

void AutoPlotTest::workingDirectory_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("subdirectory") << "/srv/plots" << "*.plt" << "/srv/plots/" << "/srv/plots/*.plt";
    QTest::newRow("ends in a separator") << "/srv/plots/" << "*.plt" << "/srv/plots/" << "/srv/plots/*.plt";
    QTest::newRow("root") << "/" << "*.*" << "/" << "/*.*";
}

void AutoPlotTest::workingDirectory()
{
    QFETCH(QString, display);
    QFETCH(QString, mask);
    QFETCH(QString, directory);
    QFETCH(QString, pattern);
    const std::string dir = AutoPlotDirectory(display.toStdString());
    QCOMPARE(QString::fromStdString(dir), directory);
    const std::string searched = dir + mask.toStdString();
    QCOMPARE(QString::fromStdString(searched), pattern);
    QCOMPARE(QString::fromStdString(SearchDirectory(searched)), directory);
    QCOMPARE(QString::fromStdString(SearchMask(searched)), mask);
}

void AutoPlotTest::listingFollowsTheBrowserRules()
{
    WriteFile(Watched("b.plt"), 5, 20);
    WriteFile(Watched("a.PLT"), 5, 20); // same time: by name
    WriteFile(Watched("old.plt"), 5, 10);
    WriteFile(Watched("empty.plt"), 0, 30);
    WriteFile(Watched(".hidden.plt"), 5, 0);
    WriteFile(Watched("notes.txt"), 5, 0);
    WriteFile(Watched("target.dat"), 5, 40);
    fs::create_symlink(Watched("target.dat"), Watched("link.plt"));      // a file: listed
    fs::create_symlink(Watched("nothing.dat"), Watched("dangling.plt")); // names nothing
    fs::create_directory(Watched("folder.plt"));
    const std::vector<TArrival> files = ListArrivals(watch_ + "/", "*.plt");
    QCOMPARE(Names(files), std::vector<std::string>({"old.plt", "a.PLT", "b.plt", "empty.plt", "link.plt"}));
    QCOMPARE(files[0].size, std::uintmax_t(5));
    QCOMPARE(files[3].size, std::uintmax_t(0));
    QVERIFY(ListArrivals(watch_ + "/no such directory/", "*.*").empty());
}

void AutoPlotTest::queueTakesOnlySettledFiles()
{
    TArrivalQueue queue;
    // The ready files of a tick, by name ("-" for none).
    auto next = [&](std::vector<TArrival> listing) -> std::string {
        std::string names;
        for (const TArrival& file : queue.Ready(listing))
            names += (names.empty() ? "" : " ") + file.name;
        return names.empty() ? std::string("-") : names;
    };
    const TArrival a{"a", 10, 1}, empty{"e", 0, 0}, b{"b", 10, 2};
    QCOMPARE(next({empty, a}), std::string("-")); // first seen: waits one tick
    QCOMPARE(next({empty, a}), std::string("a")); // unchanged; the empty one is passed over
    // A file still growing is never taken; once it has settled it is.
    QCOMPARE(next({{"g", 4, 5}}), std::string("-"));
    QCOMPARE(next({{"g", 8, 6}}), std::string("-"));
    QCOMPARE(next({{"g", 8, 7}}), std::string("-")); // same size, newer time: still written to
    QCOMPARE(next({{"g", 8, 7}}), std::string("g"));
    // Set aside: passed over while unchanged, the next file is taken instead.
    queue.Reset();
    next({a, b});
    queue.SetAside(a);
    QCOMPARE(next({a, b}), std::string("b"));
    QCOMPARE(next({a}), std::string("-"));
    const TArrival rewritten{"a", 12, 3};
    QCOMPARE(next({rewritten}), std::string("-")); // changed: no longer aside, but not settled
    QVERIFY(!queue.IsSetAside("a"));
    QCOMPARE(next({rewritten}), std::string("a"));
    // A file set aside that goes away is forgotten; the same name later is a new file.
    queue.SetAside(rewritten);
    next({});
    QVERIFY(!queue.IsSetAside("a"));
    QCOMPARE(next({rewritten}), std::string("-"));
    QCOMPARE(next({rewritten}), std::string("a"));
    // A new start looks at everything afresh.
    queue.SetAside(rewritten);
    queue.Reset();
    QCOMPARE(next({rewritten}), std::string("-"));
    QCOMPARE(next({rewritten}), std::string("a"));
    // Every settled file is ready, in arrival order.
    queue.Reset();
    next({a, empty, b});
    QCOMPARE(next({a, empty, b}), std::string("a b"));
}

// ---- in the main window

void AutoPlotTest::startQuestionsAndTheirNo_data()
{
    QTest::addColumn<int>("noAt"); // which question is answered No
    QTest::newRow("deletes files") << 1;
    QTest::newRow("start") << 2;
}

void AutoPlotTest::startQuestionsAndTheirNo()
{
    QFETCH(int, noAt);
    ScriptedMessageBoxes boxes({noAt == 1 ? IDNO : IDYES, IDNO});
    ScriptedDialogs dialogs;
    window_->AutoPlotBox->click(); // the click sets the box before AutoPlot sees it
    QCOMPARE(int(boxes.shown.size()), noAt);
    QCOMPARE(boxes.shown[0].text, DeletesText);
    QCOMPARE(boxes.shown[0].caption, std::string("AutoPlot DELETES files!"));
    QCOMPARE(boxes.shown[0].flags, MB_YESNO | MB_ICONHAND);
    if (noAt == 2) {
        QCOMPARE(boxes.shown[1].text, EnsureText);
        QCOMPARE(boxes.shown[1].caption, std::string("Start AutoPlot?"));
        QCOMPARE(boxes.shown[1].flags, MB_YESNO | MB_ICONHAND);
    }
    VerifyOff();
    QVERIFY(!AutoPlot().Texts());
    QVERIFY(dialogs.captions.empty());
    // The box shares its number with the Maximized run mode; its click is not that command.
    QCOMPARE(Settings().RunMode, std::int16_t(1));
    QCOMPARE(Settings().RastreRunModeSave, CommandNumber(CM_RUN_NORMAL));
}

void AutoPlotTest::startFreezesTheParameters_data()
{
    QTest::addColumn<bool>("root");
    QTest::newRow("subdirectory with a long name") << false;
    QTest::newRow("root") << true;
}

void AutoPlotTest::startFreezesTheParameters()
{
    QFETCH(bool, root);
    TSettings& s = Settings();
    // A directory name long enough that the command line for a file in it passes 255.
    const std::string frozen = watch_ + "/" + std::string(200, 'd');
    QVERIFY(fs::create_directory(frozen));
    QVERIFY(window_->Browser().ListDirectories(root ? "/" : frozen));
    s.CopiesB = true;
    s.ParamCopies = "/Q2";
    s.RXTWB = true;
    const std::string directory = root ? "/" : frozen + "/";
    const std::string switches = "/FW%/Q2";

    ScriptedMessageBoxes boxes({IDYES, IDYES, IDNO});
    ScriptedDialogs dialogs({[&](TDialog& d) {
        QCOMPARE(d.windowTitle(), QString("RastrexW Command Line"));
        QCOMPARE(d.Control<TEdit>(103)->GetText(), switches); // no converter path, no file
        d.Press(IDOK);
    }});
    window_->RouteCommand(CM_AUTOPLOT);
    QCOMPARE(dialogs.Pending(), std::size_t(0));
    QCOMPARE(boxes.shown.size(), std::size_t(3));
    QCOMPARE(boxes.shown[2].text, PromptText);
    QCOMPARE(boxes.shown[2].caption, std::string("Prompt on AutoPlot"));
    QCOMPARE(boxes.shown[2].flags, MB_YESNO | MB_ICONQUESTION);
    QVERIFY(!s.AutoPlotPrompt);

    QCOMPARE(window_->Menu().GetMenuState(CM_AUTOPLOT), std::uint32_t(MF_CHECKED));
    QVERIFY(window_->AutoPlotBox->isChecked());
    QCOMPARE(window_->Menu().GetMenuState(CM_AUTOPLOT_PARAMETERS), std::uint32_t(MF_ENABLED));
    QVERIFY(window_->TimerRunning(window_->AutoPlotTimerId));
    // The tick, and what follows from it (when a claim of AutoPlot's goes stale).
    QVERIFY(!periods_.empty());
    QCOMPARE(std::set<int>(periods_.begin(), periods_.end()), std::set<int>({5000}));
    QVERIFY(AutoPlot().Texts());
    QCOMPARE(AutoPlot().Texts()->AutoPlotDir, directory);
    QCOMPARE(AutoPlot().Texts()->AutoPlotSpec, directory + "*.plt");

    // The browser and the options move on; AutoPlot keeps what it froze.
    QVERIFY(window_->Browser().ListDirectories(watch_));
    window_->MaskEdit->SetText("*.hpg");
    s.CopiesB = false;
    window_->ParamPrintPlotter = "/FLJ";
    ScriptedDialogs parameters({[&](TDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Current AutoPlot Parameters"));
        QCOMPARE(d.Control<TEdit>(101)->GetText(), directory);
        QCOMPARE(d.Control<TEdit>(102)->GetText(), std::string("*.plt"));
        QCOMPARE(d.Control<TEdit>(103)->GetText(), switches);
        d.Press(IDCANCEL);
    }});
    window_->RouteCommand(CM_AUTOPLOT_PARAMETERS);
    QCOMPARE(parameters.Pending(), std::size_t(0));
    if (root) {
        window_->AutoPlotBox->click(); // nothing at the root is ever ticked at
        return;
    }

    WriteFile(frozen + "/a.plt", 10, 0);
    WriteFile(Watched("b.hpg"), 10, 0); // where the browser looks now, with its mask
    Tick(2);
    const auto runs = Runs();
    QCOMPARE(runs.size(), std::size_t(1));
    QCOMPARE(runs[0].args, std::vector<std::string>({s.RastrexLoc.str(), "/p" + frozen + "/a.plt", switches}));
    QVERIFY(s.RastrexLoc.size() + runs[0].args[1].size() + switches.size() + 2 > 255); // nothing was cut
    QVERIFY(!Exists(frozen + "/a.plt"));
    QVERIFY(Exists(Watched("b.hpg")));
    QVERIFY(window_->TimerRunning(window_->AutoPlotTimerId));
}

// A mask with a directory of its own (absolute or below the browser's) watches that directory,
// as the matching list shows it. One that names no directory is refused with a box: AutoPlot
// would be on and plot nothing. Typed key by key, "sub/" has moved the browser into "sub"
// before the mask is whole, so "sub/*.plt" then names "sub/sub", which is not there.
void AutoPlotTest::aMaskWithADirectoryPartWatchesThere()
{
    const std::string sub = Watched("sub");
    QVERIFY(fs::create_directory(sub));
    struct Case {
        std::string mask;
        bool keyByKey;
        std::string missing; // the directory the box names, or empty when AutoPlot starts
    };
    const Case cases[] = {
        {sub + "/*.plt", false, ""},
        {"sub/*.plt", false, ""},
        {"nowhere/*.plt", false, watch_ + "/nowhere/"},
        {"sub/*.plt", true, sub + "/sub/"},
    };
    for (const Case& c : cases) {
        QVERIFY(window_->Browser().ListDirectories(watch_));
        window_->MaskEdit->SetText("*.plt");
        if (c.keyByKey) {
            for (std::size_t typed = 1; typed <= c.mask.size(); ++typed)
                window_->MaskEdit->SetText(c.mask.substr(0, typed));
        } else {
            window_->MaskEdit->SetText(c.mask);
        }
        WriteFile(sub + "/a.plt", 10, 0);
        WriteFile(Watched("here.plt"), 10, 0);
        const std::size_t before = Runs().size();
        if (c.missing.empty()) {
            Start(false);
            Tick(2);
            QVERIFY2(!Exists(sub + "/a.plt"), c.mask.c_str());
            QCOMPARE(Runs().size(), before + 1);
            window_->AutoPlotBox->click();
        } else {
            Settings().RXTWB = false;
            ScriptedMessageBoxes boxes({IDYES, IDYES, IDOK});
            window_->RouteCommand(CM_AUTOPLOT);
            QCOMPARE(boxes.shown.size(), std::size_t(3));
            QCOMPARE(boxes.shown[2].text, "AutoPlot cannot watch " + c.missing + ": it does not exist.");
            QCOMPARE(boxes.shown[2].caption, std::string("Start AutoPlot?"));
            QCOMPARE(boxes.shown[2].flags, MB_ICONHAND);
            QVERIFY2(Exists(sub + "/a.plt"), c.mask.c_str());
            QCOMPARE(Runs().size(), before);
        }
        QVERIFY2(Exists(Watched("here.plt")), c.mask.c_str());
        VerifyOff();
        fs::remove(sub + "/a.plt");
        fs::remove(Watched("here.plt"));
    }
}

void AutoPlotTest::commandLineCancelAtStart()
{
    Settings().RXTWB = true;
    ScriptedMessageBoxes boxes({IDYES, IDYES});
    ScriptedDialogs dialogs({[](TDialog& d) { d.Press(IDCANCEL); }});
    window_->RouteCommand(CM_AUTOPLOT);
    QCOMPARE(dialogs.Pending(), std::size_t(0));
    QCOMPARE(boxes.shown.size(), std::size_t(2)); // the prompt question is not asked
    QCOMPARE(boxes.unexpected, 0);
    VerifyOff();
    QVERIFY(!AutoPlot().Texts());
    QVERIFY(periods_.empty());
}

void AutoPlotTest::timerTicksReachAutoPlot()
{
    timerMs_ = 5;
    Start(false);
    WriteFile(Watched("a.plt"), 10, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!Exists(Watched("a.plt")), 10000);
    QCOMPARE(Runs().size(), std::size_t(1));
    QCOMPARE(periods_.front(), AutoPlotPeriodMs);
}

void AutoPlotTest::filesInArrivalOrderOnePerTick()
{
    Start(false);
    WriteFile(Watched("a.plt"), 10, 30);
    WriteFile(Watched("c.plt"), 10, 10);
    WriteFile(Watched("b.plt"), 10, 20);
    WriteFile(Watched("zero.plt"), 0, 0); // oldest, but empty
    WriteFile(Watched("growing.plt"), 1, 0);
    std::vector<std::string> plotted;
    for (int tick = 0; tick < 4; ++tick) {
        Append(Watched("growing.plt"), "more"); // written to between every two ticks
        Tick();
        const auto runs = Runs();
        QCOMPARE(int(runs.size()), std::max(0, tick)); // the first tick only looks
        if (tick > 0)
            plotted.push_back(runs.back().args[1]);
    }
    QCOMPARE(plotted, std::vector<std::string>({"/p" + Watched("c.plt"), "/p" + Watched("b.plt"),
                                                "/p" + Watched("a.plt")}));
    for (const char* name : {"a.plt", "b.plt", "c.plt"})
        QVERIFY(!Exists(Watched(name)));
    // Settled now: taken at the next tick. The empty file is left alone.
    Tick();
    QCOMPARE(Runs().size(), std::size_t(4));
    QVERIFY(!Exists(Watched("growing.plt")));
    Tick(2);
    QCOMPARE(Runs().size(), std::size_t(4));
    QVERIFY(Exists(Watched("zero.plt")));
}

void AutoPlotTest::promptBeforeEachFile_data()
{
    QTest::addColumn<QString>("answer"); // "off" when the prompt was refused at the start
    QTest::newRow("no prompt") << "off";
    QTest::newRow("yes") << "yes";
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("don't ask me anymore") << "dont-ask";
}

void AutoPlotTest::promptBeforeEachFile()
{
    QFETCH(QString, answer);
    TSettings& s = Settings();
    Start(answer != "off");
    s.ConfigChanged = false;
    WriteFile(Watched("a.plt"), 10, 0);
    WriteFile(Watched("b.plt"), 10, 1);
    ScriptedDialogs dialogs;
    if (answer != "off") {
        dialogs.Then([&](TDialog& d) {
            QCOMPARE(d.windowTitle(), QString("AutoPlot Ready"));
            QCOMPARE(d.Control<TStatic>(101)->GetText(), Watched("a.plt")); // the full path
            if (answer == "dont-ask")
                d.Press(102);
            d.Press(answer == "cancel" ? IDCANCEL : IDYES);
        });
    }
    if (answer == "yes")
        dialogs.Then([](TDialog& d) { d.Press(IDYES); });
    Tick(3);
    QCOMPARE(dialogs.unexpected + dialogs.leftOpen, 0);
    QCOMPARE(dialogs.Pending(), std::size_t(0));
    if (answer == "cancel") {
        VerifyOff();
        QVERIFY(!AutoPlot().Texts());
        QVERIFY(Runs().empty());
        QVERIFY(Exists(Watched("a.plt")));
        return;
    }
    QCOMPARE(Runs().size(), std::size_t(2));
    QVERIFY(!Exists(Watched("a.plt")));
    QVERIFY(!Exists(Watched("b.plt")));
    QCOMPARE(s.AutoPlotPrompt, answer == "yes");
    QCOMPARE(s.ConfigChanged, answer == "dont-ask");
}

void AutoPlotTest::checkBoxStopsWithoutAQuestion()
{
    Start(false);
    ScriptedMessageBoxes boxes;
    window_->AutoPlotBox->click();
    QVERIFY(boxes.shown.empty());
    VerifyOff();
    QVERIFY(AutoPlot().Texts()); // kept until the next start
    QCOMPARE(Settings().RunMode, std::int16_t(1));
    // Command 730 starts it again and stops it again the same way.
    Start(false);
    window_->RouteCommand(CM_AUTOPLOT);
    QVERIFY(boxes.shown.empty());
    VerifyOff();
}

void AutoPlotTest::stopAndRestartDuringTheWait()
{
    // While the converter runs the timer is dead; the user stops AutoPlot and starts it
    // again, which starts the timer, and its ticks come while the first file still waits.
    timerMs_ = 1;
    qputenv("STANDIN_SLEEP_MS", "300");
    Start(false);
    window_->KillTimer(window_->AutoPlotTimerId); // ticks by hand until the wait
    WriteFile(Watched("a.plt"), 10, 0);
    Tick();
    ScriptedMessageBoxes boxes({IDYES, IDYES, IDNO});
    bool stopped = false;
    bool timerDuringWait = true;
    QTimer::singleShot(30, window_.get(), [&] {
        timerDuringWait = window_->TimerRunning(window_->AutoPlotTimerId);
        window_->AutoPlotBox->click();
        stopped = !AutoPlot().Active();
        window_->RouteCommand(CM_AUTOPLOT);
    });
    Tick();
    QVERIFY(!timerDuringWait);
    QVERIFY(stopped);
    QCOMPARE(boxes.shown.size(), std::size_t(3));
    QCOMPARE(Runs().size(), std::size_t(1)); // the ticks inside the wait took nothing
    QVERIFY(!Exists(Watched("a.plt")));
    QVERIFY(AutoPlot().Active());
    QVERIFY(window_->TimerRunning(window_->AutoPlotTimerId));

    // Stopped during the wait, and not started again: the file is done, the timer stays dead.
    qputenv("STANDIN_SLEEP_MS", "200");
    window_->KillTimer(window_->AutoPlotTimerId);
    WriteFile(Watched("b.plt"), 10, 0);
    Tick();
    QTimer::singleShot(30, window_.get(), [&] { window_->AutoPlotBox->click(); });
    Tick();
    QCOMPARE(Runs().size(), std::size_t(2));
    QVERIFY(!Exists(Watched("b.plt")));
    VerifyOff();
    QVERIFY(!AutoPlot().Texts());
}

void AutoPlotTest::changedDuringTheRunIsKept()
{
    // Written to again while the converter read it: what was plotted is not what is there.
    qputenv("STANDIN_SLEEP_MS", "200");
    Start(false);
    WriteFile(Watched("a.plt"), 10, 0);
    Tick();
    QTimer::singleShot(30, window_.get(), [&] { Append(Watched("a.plt"), "the rest"); });
    Tick();
    QCOMPARE(Runs().size(), std::size_t(1));
    QVERIFY(Exists(Watched("a.plt")));
    qunsetenv("STANDIN_SLEEP_MS");
    Tick(); // changed since the last look (before the run): waits
    QCOMPARE(Runs().size(), std::size_t(1));
    Tick(); // settled: taken again, now whole
    QCOMPARE(Runs().size(), std::size_t(2));
    QVERIFY(!Exists(Watched("a.plt")));
}

void AutoPlotTest::replacedDuringTheRunIsKept()
{
    // Another file of the same size and time moved into its place while the converter read the
    // first one: the converter never saw it, so it stays, and a later tick plots it.
    qputenv("STANDIN_SLEEP_MS", "200");
    Start(false);
    WriteFile(Watched("a.plt"), 10, 0);
    WriteFile(dir_.path().toStdString() + "/other.plt", 10, 0);
    Tick();
    QTimer::singleShot(30, window_.get(), [&] { fs::rename(dir_.path().toStdString() + "/other.plt", Watched("a.plt")); });
    Tick();
    QCOMPARE(Runs().size(), std::size_t(1));
    QVERIFY(Exists(Watched("a.plt")));
    qunsetenv("STANDIN_SLEEP_MS");
    Tick(); // another file than the last look saw: it waits
    QCOMPARE(Runs().size(), std::size_t(1));
    Tick();
    QCOMPARE(Runs().size(), std::size_t(2));
    QVERIFY(!Exists(Watched("a.plt")));
}

void AutoPlotTest::missingLocationSwitchesOff()
{
    TSettings& s = Settings();
    Start(false);
    s.RastrexLocated = false;
    WriteFile(Watched("a.plt"), 10, 0);
    ScriptedDialogs dialogs({[](TDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Select Rastrex Location"));
        d.Press(IDCANCEL);
    }});
    ScriptedMessageBoxes boxes({IDOK});
    Tick(2);
    QCOMPARE(dialogs.Pending(), std::size_t(0));
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, NoLocationText);
    QCOMPARE(boxes.shown[0].caption, std::string("RASTREXW.EXE Error"));
    QCOMPARE(boxes.shown[0].flags, MB_ICONHAND);
    VerifyOff();
    QVERIFY(Runs().empty());
    QVERIFY(Exists(Watched("a.plt")));
}

void AutoPlotTest::converterFailureKeepsTheFile_data()
{
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QString>("how");
    QTest::newRow("exit code") << QByteArray("3") << "(exit code 3)";
    QTest::newRow("killed") << QByteArray("crash") << "(it was ended abnormally)";
}

void AutoPlotTest::converterFailureKeepsTheFile()
{
    QFETCH(QByteArray, exit);
    QFETCH(QString, how);
    Start(false);
    WriteFile(Watched("a.plt"), 10, 0);
    WriteFile(Watched("b.plt"), 10, 1);
    ScriptedMessageBoxes boxes({IDOK});
    qputenv("STANDIN_EXIT", exit);
    Tick(2);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, "RASTREXW.EXE did not finish plotting " + Watched("a.plt") + " " +
                                      how.toStdString() +
                                      ".\r\nThe file was not deleted. AutoPlot tries it again when the file "
                                      "changes or when AutoPlot is started again.");
    QCOMPARE(boxes.shown[0].caption, std::string("AutoPlot Error"));
    QCOMPARE(boxes.shown[0].flags, MB_ICONHAND);
    QVERIFY(Exists(Watched("a.plt")));
    QVERIFY(window_->TimerRunning(window_->AutoPlotTimerId));

    // The others go on; the failed file is not tried again while it stays as it is.
    qunsetenv("STANDIN_EXIT");
    Tick(3);
    QCOMPARE(Runs().size(), std::size_t(2));
    QVERIFY(!Exists(Watched("b.plt")));
    QVERIFY(Exists(Watched("a.plt")));
    QCOMPARE(boxes.shown.size(), std::size_t(1));

    // Changed: tried again once it has settled.
    Append(Watched("a.plt"), "fixed");
    Tick();
    QCOMPARE(Runs().size(), std::size_t(2));
    Tick();
    QCOMPARE(Runs().size(), std::size_t(3));
    QVERIFY(!Exists(Watched("a.plt")));

    // A new start tries it again too.
    qputenv("STANDIN_EXIT", exit);
    WriteFile(Watched("c.plt"), 10, 0);
    boxes.Answer(IDOK);
    Tick(2);
    QCOMPARE(Runs().size(), std::size_t(4));
    QCOMPARE(boxes.shown.size(), std::size_t(2));
    qunsetenv("STANDIN_EXIT");
    Tick();
    QCOMPARE(Runs().size(), std::size_t(4));
    window_->RouteCommand(CM_AUTOPLOT);
    Start(false);
    Tick(2);
    QCOMPARE(Runs().size(), std::size_t(5));
    QVERIFY(!Exists(Watched("c.plt")));
    QCOMPARE(boxes.unexpected, 0);
}

// The converter learns that nobody is there to answer it; what it said last on its standard
// error reaches the box and the log, which has a line for every file handed over.
void AutoPlotTest::everyFileHandedOverIsLogged()
{
    const QString log = dir_.path() + "/state/varko/autoplot.log";
    QFile::remove(log);
    Start(false);
    WriteFile(Watched("a.plt"), 10, 0);
    WriteFile(Watched("b.plt"), 10, 1);
    qputenv("STANDIN_EXIT", "1");
    qputenv("STANDIN_STDERR", "rastrexw: warming up\nrastrexw: device /FT is not supported\n");
    ScriptedMessageBoxes boxes({IDOK});
    Tick(2);
    qunsetenv("STANDIN_EXIT");
    qunsetenv("STANDIN_STDERR");
    Tick();
    const auto runs = Runs();
    QCOMPARE(runs.size(), std::size_t(2));
    for (const auto& run : runs)
        QCOMPARE(run.unattended, std::optional<std::string>("1"));
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QVERIFY2(boxes.shown[0].text.find("(exit code 1: rastrexw: device /FT is not supported)") != std::string::npos,
             boxes.shown[0].text.c_str());

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QRegularExpression time("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d{4} ");
    QVERIFY2(time.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QVERIFY2(lines[0].endsWith(" exit 1 " + QString::fromStdString(Watched("a.plt")) +
                               " -- rastrexw: device /FT is not supported"),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(" exit 0 " + QString::fromStdString(Watched("b.plt"))), qPrintable(lines[1]));
    // The converter's error file is gone once read.
    QCOMPARE(QDir(dir_.path() + "/state/varko").entryList(QDir::Files), QStringList({"autoplot.log"}));
}

void AutoPlotTest::theLogStaysBounded()
{
    const std::filesystem::path log = (dir_.path() + "/bounded/autoplot.log").toStdString();
    const std::string line(100, 'x');
    for (int i = 0; i < 100; ++i)
        QVERIFY(AppendAutoPlotLog(log, line, 1000));
    QVERIFY(fs::file_size(log) <= 1000 + line.size() + 1);
    fs::path older = log;
    older += ".1";
    QVERIFY(fs::file_size(older) <= 1000 + line.size() + 1);
    QCOMPARE(QDir(dir_.path() + "/bounded").entryList(QDir::Files), QStringList({"autoplot.log", "autoplot.log.1"}));
    // One line whatever the name holds.
    QCOMPARE(QString::fromStdString(AutoPlotLogLine({0, "/a\nb.plt", "exit 0", "bad\rline"})).section(' ', 1),
             QString("exit 0 /a?b.plt -- bad?line"));
}

void AutoPlotTest::failedStartIsTriedAtTheNextTick()
{
    TSettings& s = Settings();
    Start(false);
    s.RastrexLoc = Watched("no such converter");
    WriteFile(Watched("a.plt"), 10, 0);
    ScriptedMessageBoxes boxes({IDOK, IDOK});
    Tick(3);
    QCOMPARE(boxes.shown.size(), std::size_t(2)); // the second and the third tick
    for (const auto& box : boxes.shown) {
        QCOMPARE(box.text, std::string("System Error Launching RASTREXW.EXE"));
        QCOMPARE(box.caption, std::string("Error"));
        QCOMPARE(box.flags, MB_ICONASTERISK);
    }
    QVERIFY(Exists(Watched("a.plt")));
    QVERIFY(AutoPlot().Active());
    QVERIFY(window_->TimerRunning(window_->AutoPlotTimerId));
    s.RastrexLoc = test::StandinProgram();
    Tick();
    QCOMPARE(Runs().size(), std::size_t(1));
    QVERIFY(!Exists(Watched("a.plt")));
}

void AutoPlotTest::deletionFailureIsNotPlottedAgain()
{
    Start(false);
    std::vector<std::string> deletions;
    AutoPlot().SetDeleteFile([&](const std::string& path) {
        deletions.push_back(path);
        return false;
    });
    WriteFile(Watched("a.plt"), 10, 0);
    ScriptedMessageBoxes boxes({IDOK});
    Tick(4);
    QCOMPARE(deletions, std::vector<std::string>({Watched("a.plt")}));
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, std::string("I/O Failure, cannot continue operation."));
    QCOMPARE(boxes.shown[0].caption, std::string("Error!"));
    QCOMPARE(boxes.shown[0].flags, MB_ICONHAND);
    QCOMPARE(Runs().size(), std::size_t(1)); // plotted once, not at every tick
    QVERIFY(Exists(Watched("a.plt")));
    QVERIFY(AutoPlot().Active());
    QVERIFY(window_->TimerRunning(window_->AutoPlotTimerId));
}

void AutoPlotTest::parametersDialog()
{
    TSettings& s = Settings();
    Start(true);
    s.ConfigChanged = false;
    const TAutoPlotTexts frozen = *AutoPlot().Texts();

    // OK takes the prompt box and the run mode; the texts stay as they were.
    ScriptedDialogs dialogs({[](TDialog& d) {
        QVERIFY(d.Control<TCheckBox>(741)->isChecked());
        QVERIFY(d.Control<TRadioButton>(104)->isChecked());
        QVERIFY(!d.Control<TRadioButton>(107)->isEnabled());
        d.Press(741);
        d.Press(106);
        d.Press(IDOK);
    }});
    window_->RouteCommand(CM_AUTOPLOT_PARAMETERS);
    QCOMPARE(dialogs.Pending(), std::size_t(0));
    QVERIFY(!s.AutoPlotPrompt);
    QCOMPARE(s.AutoRunMode, std::int16_t(2));
    QVERIFY(!s.ConfigChanged);
    QCOMPARE(AutoPlot().Texts()->AutoPlotSpec, frozen.AutoPlotSpec);
    QCOMPARE(AutoPlot().Texts()->AutoPlotSwitches, frozen.AutoPlotSwitches);
    WriteFile(Watched("a.plt"), 10, 0);
    Tick(2); // no prompt any more
    QCOMPARE(Runs().size(), std::size_t(1));
    QCOMPARE(Runs()[0].show, std::optional<std::string>("2"));

    // Cancel changes nothing.
    dialogs.Then([](TDialog& d) {
        QVERIFY(d.Control<TRadioButton>(106)->isChecked());
        d.Press(104);
        d.Press(741);
        d.Press(IDCANCEL);
    });
    window_->RouteCommand(CM_AUTOPLOT_PARAMETERS);
    QCOMPARE(s.AutoRunMode, std::int16_t(2));
    QVERIFY(!s.AutoPlotPrompt);

    // A run mode without a button sets none, and OK keeps it; 3 has its grayed button.
    s.AutoRunMode = 7;
    dialogs.Then([](TDialog& d) {
        for (int id : {104, 106, 107})
            QVERIFY(!d.Control<TRadioButton>(id)->isChecked());
        d.Press(IDOK);
    });
    window_->RouteCommand(CM_AUTOPLOT_PARAMETERS);
    QCOMPARE(s.AutoRunMode, std::int16_t(7));
    s.AutoRunMode = 3;
    dialogs.Then([](TDialog& d) {
        QVERIFY(d.Control<TRadioButton>(107)->isChecked());
        d.Press(IDOK);
    });
    window_->RouteCommand(CM_AUTOPLOT_PARAMETERS);
    QCOMPARE(s.AutoRunMode, std::int16_t(3));
    QCOMPARE(dialogs.Pending(), std::size_t(0));

    // Grayed while AutoPlot is off: neither the item nor its key gives the command.
    window_->AutoPlotBox->click();
    QVERIFY(!window_->Menu().Action(CM_AUTOPLOT_PARAMETERS)->isEnabled());
    QVERIFY(window_->Menu().GetMenuState(CM_AUTOPLOT_PARAMETERS) & MF_GRAYED);
    QCOMPARE(dialogs.unexpected, 0);
}

void AutoPlotTest::stoppedWhileTheParametersAreShown()
{
    // The timer goes on while dialog 740 is open: a file arrives, and Cancel in "AutoPlot Ready"
    // stops AutoPlot. OK in 740 afterwards must not touch the texts the stop dropped.
    Start(true);
    WriteFile(Watched("a.plt"), 10, 0);
    ScriptedDialogs dialogs({[&](TDialog& parameters) {
                                 Tick(2);
                                 QVERIFY(!AutoPlot().Active());
                                 parameters.Press(IDOK);
                             },
                             [](TDialog& ready) { ready.Press(IDCANCEL); }});
    window_->RouteCommand(CM_AUTOPLOT_PARAMETERS);
    QCOMPARE(dialogs.unexpected + dialogs.leftOpen, 0);
    QCOMPARE(dialogs.Pending(), std::size_t(0));
    VerifyOff();
    QVERIFY(Exists(Watched("a.plt")));
}

QTEST_MAIN(AutoPlotTest)
#include "tst_autoplot.moc"
