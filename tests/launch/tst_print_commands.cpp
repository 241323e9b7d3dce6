/*
 * Routes print, display, edit and location commands through a TShellWindow and checks what the
 * started program recorded about its arguments, show mode, directory and times. A test sets the
 * window's settings directly, fills the Selected list, queues answers for the expected dialogs and
 * message boxes, and then routes a command or triggers a menu action. The answers must be queued
 * before the command, because the dialogs open and close inside that call. Afterwards the record
 * file tells which programs ran, in what order, and whether the command waited for them. The
 * window and the record path are replaced before every test function and data row, while the
 * temporary directory and the process environment are shared by the whole suite.
 */
#include "app/ShellWindow.h"
#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "core/Commands.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "standin/StandinRecord.h"
#include "support/Seams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace varko;
using test::ScriptedDialogs;
using test::ScriptedMessageBoxes;

namespace {

// Gives a reading that can be set against startSteadyNs and endSteadyNs of a record. A steady
// clock does not jump when the system time is adjusted, so an order found between two readings
// holds.
std::int64_t SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Compared byte for byte, so the uneven mix of \n and \r\n is part of the expected text.
const std::string NothingToDo =
    "ah...I have nothing to do\n\r\nYou need to select some files from the Matching Files list.";

} // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void emptyListRefusesEveryCommand_data();
    void emptyListRefusesEveryCommand();
    void oneFileDoesNotWait();
    void twoFilesWaitForEachConverter();
    void confirmationsStopOrSkip_data();
    void confirmationsStopOrSkip();
    void dontAskThenYesPrintsTheRest();
    void displayUsesItsLineAndNormalShow();
    void locatingTheConverter();
    void aStartThatFailsGoesOnWithTheNext();
    void editAsksPerFile();
    void specifyEditor();
    void aVanishedBrowserDirectoryAfterTheDialogs();
    void runModeMenu();
    void namesThatAreNotTextReachTheConverter();

private:
    // The window goes first: its end writes the recent list into the configuration directory,
    // which lives in the temporary directory.
    QTemporaryDir dir_;
    // Declared after dir_ because members are destroyed in reverse order, which gives the end
    // described above.
    std::unique_ptr<TShellWindow> window_;
    // Path of the record file for the current test; init() changes it before each run.
    std::string record_;
    // Directory the plot names are built on. Names such as a.plt are just put in the list; the
    // last test is the one that writes real plot files, in a subdirectory.
    std::string plots_;
};

// Runs once, before the first init(), so the configuration directory is redirected before any
// window is made and the user's own configuration stays out of the tests.
void PrintCommandsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toLocal8Bit());
    plots_ = (dir_.path() + "/plots").toStdString();
    QVERIFY(QDir().mkpath(QString::fromStdString(plots_)));
    test::GuardAgainstRealModals();
}

void PrintCommandsTest::init()
{
    // Counts up across tests and data rows (record1, record2, ...), so a test starts with no
    // records of its own and a program still running from an earlier test holds the earlier path.
    static int run = 0;
    record_ = (dir_.path() + "/record" + QString::number(++run)).toStdString();
    qputenv("STANDIN_RECORD", QByteArray::fromStdString(record_));
    // The environment outlives a test function, so without this the delay set by one test would
    // also slow the programs started by the next.
    qunsetenv("STANDIN_SLEEP_MS");
    qunsetenv("STANDIN_EXIT");
    // The new window is built before the assignment destroys the old one, so for a moment both
    // exist.
    window_ = std::make_unique<TShellWindow>();
    TSettings& s = window_->Settings();
    // Known location and editor by default; tests that need the locate dialog clear RastrexLocated
    // themselves.
    s.RastrexLoc = test::StandinProgram();
    s.RastrexLocated = true;
    s.Editor = test::StandinProgram();
}

// The rows hold plain command numbers, not the CM_ names, so they pin the numbers themselves.
void PrintCommandsTest::emptyListRefusesEveryCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("print") << 114;
    QTest::newRow("display") << 112;
    QTest::newRow("edit") << 113;
}

void PrintCommandsTest::emptyListRefusesEveryCommand()
{
    QFETCH(int, command);
    // With files selected, Print would now open the locate dialog, as locatingTheConverter shows.
    // That no dialog appears here proves the empty list is noticed first.
    window_->Settings().RastrexLocated = false; // not even asked for
    ScriptedMessageBoxes boxes({IDOK});
    ScriptedDialogs dialogs;
    window_->RouteCommand(command);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, NothingToDo);
    QCOMPARE(boxes.shown[0].caption, std::string("No Files Selected"));
    QCOMPARE(boxes.shown[0].flags, MB_ICONQUESTION);
    QCOMPARE(dialogs.captions.size(), std::size_t(0));
}

// A single file is started and left to run. The started program sleeps 400 ms, so finding no
// record right after the command shows that Print returned before the program had finished.
void PrintCommandsTest::oneFileDoesNotWait()
{
    qputenv("STANDIN_SLEEP_MS", "400");
    TSettings& s = window_->Settings();
    // RXTWB off drops the command line dialog and ReadyB off drops the ready question, so Print
    // runs without any dialog.
    s.RXTWB = false;
    s.ReadyB = false;
    s.RunMode = 2;
    // The space in the name checks that the path arrives as one argument and is not split in two.
    const std::string plot = plots_ + "/one file.plt";
    window_->Selected->AddString(plot);
    ScriptedMessageBoxes boxes;
    window_->RouteCommand(CM_PRINT);
    QCOMPARE(test::ReadStandinRecords(record_).size(), std::size_t(0)); // still running
    // Polls for up to 10 seconds because nothing else tells the test when the program has ended.
    QTRY_COMPARE_WITH_TIMEOUT(test::ReadStandinRecords(record_).size(), std::size_t(1), 10000);
    const auto run = test::ReadStandinRecords(record_)[0];
    QCOMPARE(run.args, std::vector<std::string>({s.RastrexLoc.str(), "/p" + plot, "/FW%"}));
    QCOMPARE(run.show, std::optional<std::string>("2"));
    QVERIFY(boxes.shown.empty());
}

// With several files Print waits for one converter before it turns to the next file. The scripts
// note the time of each command line dialog, which is then compared with the recorded end of the
// converter before it.
void PrintCommandsTest::twoFilesWaitForEachConverter()
{
    qputenv("STANDIN_SLEEP_MS", "200");
    TSettings& s = window_->Settings();
    window_->Selected->AddString(plots_ + "/a.plt");
    window_->Selected->AddString(plots_ + "/b.plt");
    std::vector<std::int64_t> asked;
    std::vector<std::string> lines;
    std::vector<int> highlighted;
    // Runs once per file and collects one entry in each list: when the dialog was open, which line
    // it offered and which list item was highlighted.
    auto confirm = [&](TDialog& d) {
        asked.push_back(SteadyNowNs());
        lines.push_back(d.Control<TEdit>(103)->GetText());
        highlighted.push_back(window_->Selected->GetSelIndex());
        d.Press(IDOK);
    };
    // confirm has already added its entry when this runs, so a size of 1 means the first file and
    // 2 the second. A failed QCOMPARE in here leaves just the lambda, before Press, so the dialog
    // is not answered.
    auto ready = [&](TDialog& d) {
        QCOMPARE(d.Control<TStatic>(101)->GetText(), std::string(asked.size() == 1 ? "a.plt" : "b.plt"));
        d.Press(IDYES);
    };
    ScriptedDialogs dialogs({confirm, ready, confirm, ready});
    window_->RouteCommand(CM_PRINT);
    QCOMPARE(dialogs.Pending(), std::size_t(0));
    QCOMPARE(dialogs.unexpected + dialogs.leftOpen, 0);
    const auto runs = test::ReadStandinRecords(record_);
    QCOMPARE(runs.size(), std::size_t(2)); // both ended before Print returned
    QVERIFY(asked[1] > runs[0].endSteadyNs); // the second question came after the first ended
    QVERIFY(runs[1].startSteadyNs > runs[0].endSteadyNs);
    QCOMPARE(lines[0], s.RastrexLoc.str() + " /p" + plots_ + "/a.plt /FW%");
    QCOMPARE(highlighted, std::vector<int>({0, 1}));
    // The setting keeps the line of the last file processed, here b.plt.
    QCOMPARE(s.CommandLine, s.RastrexLoc.str() + " /p" + plots_ + "/b.plt /FW%");
}

// Cancelling either dialog ends the whole command, so nothing starts. Any other result of the
// ready dialog than Yes drops that file alone, so b.plt is still printed and one converter is
// started.
void PrintCommandsTest::confirmationsStopOrSkip_data()
{
    QTest::addColumn<QString>("first");  // what the first file's dialogs do
    QTest::addColumn<int>("started");    // converters started in all
    QTest::newRow("cancel the command line") << "line-cancel" << 0;
    QTest::newRow("cancel ready") << "ready-cancel" << 0;
    QTest::newRow("another ready result skips the file") << "ready-other" << 1;
}

void PrintCommandsTest::confirmationsStopOrSkip()
{
    QFETCH(QString, first);
    QFETCH(int, started);
    window_->Selected->AddString(plots_ + "/a.plt");
    window_->Selected->AddString(plots_ + "/b.plt");
    ScriptedDialogs dialogs;
    if (first == "line-cancel") {
        dialogs.Then([](TDialog& d) { d.Press(IDCANCEL); });
    } else {
        // The ready question comes after an accepted command line, so both ready rows first press
        // OK here.
        dialogs.Then([](TDialog& d) { d.Press(IDOK); });
        if (first == "ready-cancel")
            dialogs.Then([](TDialog& d) { d.Press(IDCANCEL); });
        else
            dialogs.Then([](TDialog& d) { d.EndDialog(IDOK); });
    }
    // Scripts for b.plt are queued just for the row that goes on. In the cancel rows a dialog for
    // b.plt would find no script and be counted as unexpected.
    if (started == 1) {
        dialogs.Then([](TDialog& d) { d.Press(IDOK); });
        dialogs.Then([](TDialog& d) { d.Press(IDYES); });
    }
    window_->RouteCommand(CM_PRINT);
    QCOMPARE(dialogs.unexpected + dialogs.leftOpen, 0);
    QCOMPARE(dialogs.Pending(), std::size_t(0));
    const auto runs = test::ReadStandinRecords(record_);
    QCOMPARE(int(runs.size()), started);
    if (started == 1)
        QCOMPARE(runs[0].args[1], "/p" + plots_ + "/b.plt");
}

// One script serves three files: ticking the box and answering Yes clears ReadyB, so b.plt and
// c.plt start without a question and three records result.
void PrintCommandsTest::dontAskThenYesPrintsTheRest()
{
    TSettings& s = window_->Settings();
    s.RXTWB = false;
    for (const char* name : {"/a.plt", "/b.plt", "/c.plt"})
        window_->Selected->AddString(plots_ + name);
    ScriptedDialogs dialogs({[](TDialog& d) {
        d.Press(102); // "&don't ask me anymore"
        d.Press(IDYES);
    }});
    window_->RouteCommand(CM_PRINT);
    QCOMPARE(dialogs.unexpected, 0);
    QVERIFY(!s.ReadyB);
    QVERIFY(s.ConfigChanged);
    QCOMPARE(test::ReadStandinRecords(record_).size(), std::size_t(3));
}

// Display builds a line of its own. The copies switch /Q3 and the multiplier are turned on, yet
// the arguments are just the program, the file and /FV%, and the show mode is 1 although RunMode
// is 2.
void PrintCommandsTest::displayUsesItsLineAndNormalShow()
{
    TSettings& s = window_->Settings();
    s.RXTWB = false;
    s.ReadyB = false;
    s.RunMode = 2;
    s.CopiesB = true;
    s.ParamCopies = "/Q3";
    s.MultipltierB = true;
    window_->Selected->AddString(plots_ + "/a.plt");
    window_->Selected->AddString(plots_ + "/b.plt");
    window_->RouteCommand(CM_DISPLAY);
    // Read without polling: two files were selected, so the command has waited for both programs.
    const auto runs = test::ReadStandinRecords(record_);
    QCOMPARE(runs.size(), std::size_t(2));
    QCOMPARE(runs[0].args, std::vector<std::string>({s.RastrexLoc.str(), "/p" + plots_ + "/a.plt", "/FV%"}));
    QCOMPARE(runs[0].show, std::optional<std::string>("1"));
}

// Follows RastrexLocated through three stages in one window: unknown, chosen, and cleared again by
// a cancelled dialog. The stages build on one another, so their order matters.
void PrintCommandsTest::locatingTheConverter()
{
    TSettings& s = window_->Settings();
    s.RXTWB = false;
    s.ReadyB = false;
    // The directory the browser shows at the start; the process must be back in it once the locate
    // dialog has closed.
    const std::string browserDirectory = window_->PathDisplay->GetText();
    window_->Selected->AddString(plots_ + "/a.plt");

    // Print without a location asks for it; Cancel gives the error and nothing starts.
    s.RastrexLocated = false;
    {
        ScriptedDialogs dialogs({[&](TDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Select Rastrex Location"));
            QCOMPARE(d.Control<TEdit>(100)->GetText(), std::string("RASTREXW.*"));
            d.Press(IDCANCEL);
        }});
        ScriptedMessageBoxes boxes({IDOK});
        window_->RouteCommand(CM_PRINT);
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text, std::string("You must specify the location of RASTREXW.EXE for me at least "
                                                  "once.\n\rUse [Alt+G] to locate/select RASTREXW on your system."));
        QCOMPARE(boxes.shown[0].caption, std::string("RASTREXW.EXE Error"));
        QCOMPARE(boxes.shown[0].flags, MB_ICONHAND);
        QCOMPARE(dialogs.Pending(), std::size_t(0));
    }
    // Choosing it: the location is known, the browser's directory is current again.
    const std::string program = test::StandinProgram();
    {
        ScriptedDialogs dialogs({[&](TDialog& d) {
            d.Control<TEdit>(100)->SetText(program);
            d.Press(IDOK);
        }});
        window_->RouteCommand(CM_LOCATE_CONVERTER);
        QVERIFY(s.RastrexLocated);
        QCOMPARE(s.RastrexLoc.str(), program);
        QCOMPARE(s.RastrexMask.str(), program); // the next locate dialog starts from it
        QVERIFY(s.ConfigChanged);
        QCOMPARE(QDir::currentPath().toStdString(), browserDirectory);
    }
    // 111 then Cancel: the next Print asks again although a location was known.
    {
        // Two cancels are needed: one for the locate command and one for the dialog that Print
        // opens because the first cancel cleared RastrexLocated.
        ScriptedDialogs dialogs({[](TDialog& d) { d.Press(IDCANCEL); }, [](TDialog& d) { d.Press(IDCANCEL); }});
        ScriptedMessageBoxes boxes({IDOK});
        window_->RouteCommand(CM_LOCATE_CONVERTER);
        QVERIFY(!s.RastrexLocated);
        window_->RouteCommand(CM_PRINT);
        QCOMPARE(dialogs.Pending(), std::size_t(0));
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].caption, std::string("RASTREXW.EXE Error"));
    }
}

// RastrexLocated stays true from init(), so the path is used without asking and the failure comes
// from the start itself. Two files give two boxes, which shows that the first failure does not end
// the loop.
void PrintCommandsTest::aStartThatFailsGoesOnWithTheNext()
{
    TSettings& s = window_->Settings();
    s.RXTWB = false;
    s.ReadyB = false;
    window_->Selected->AddString(plots_ + "/a.plt");
    window_->Selected->AddString(plots_ + "/b.plt");
    s.RastrexLoc = (dir_.path() + "/no such converter").toStdString();
    ScriptedMessageBoxes boxes({IDOK, IDOK});
    window_->RouteCommand(CM_PRINT);
    QCOMPARE(boxes.shown.size(), std::size_t(2)); // one per file: the second file was tried too
    for (const auto& box : boxes.shown) {
        QCOMPARE(box.text, std::string("System Error Launching RASTREXW.EXE"));
        QCOMPARE(box.caption, std::string("Error"));
        QCOMPARE(box.flags, MB_ICONASTERISK);
    }
}

// Edit asks with a message box, not a dialog, for each file. Yes, No, Yes over three files starts
// two editors, so the second record belongs to c.plt.
void PrintCommandsTest::editAsksPerFile()
{
    TSettings& s = window_->Settings();
    s.RastrexLocated = false; // plays no part
    for (const char* name : {"/a.plt", "/skip me.plt", "/c.plt"})
        window_->Selected->AddString(plots_ + name);
    ScriptedMessageBoxes boxes({IDYES, IDNO, IDYES});
    ScriptedDialogs dialogs;
    window_->RouteCommand(CM_EDIT);
    QCOMPARE(dialogs.captions.size(), std::size_t(0));
    QCOMPARE(boxes.shown.size(), std::size_t(3));
    QCOMPARE(boxes.shown[1].text, std::string("Ready to Edit skip me.plt\r\n\r\n Proceed?"));
    QCOMPARE(boxes.shown[1].caption, std::string("Ready to go."));
    QCOMPARE(boxes.shown[1].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Read at once, so this relies on both editors having ended before the command returned.
    const auto runs = test::ReadStandinRecords(record_);
    QCOMPARE(runs.size(), std::size_t(2));
    QCOMPARE(runs[0].args, std::vector<std::string>({s.Editor.str(), plots_ + "/a.plt"}));
    QCOMPARE(runs[1].args[1], plots_ + "/c.plt");
    QCOMPARE(runs[1].show, std::optional<std::string>("1"));

    // Cancel stops the rest.
    ScriptedMessageBoxes cancel({IDCANCEL});
    // The three files are still selected. One box and an unchanged count of two records show that
    // Cancel ends the command at the first file.
    window_->RouteCommand(CM_EDIT);
    QCOMPARE(cancel.shown.size(), std::size_t(1));
    QCOMPARE(test::ReadStandinRecords(record_).size(), std::size_t(2));
}

// Choosing an editor stores its path, marks the configuration as changed and returns to the
// browser's directory; cancelling does none of the storing or marking.
void PrintCommandsTest::specifyEditor()
{
    TSettings& s = window_->Settings();
    const std::string browserDirectory = window_->PathDisplay->GetText();
    const std::string editor = test::StandinProgram();
    ScriptedDialogs dialogs({[&](TDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Select Text Editor"));
        QCOMPARE(d.Control<TEdit>(100)->GetText(), std::string("*")); // programs here have no extension
        d.Control<TEdit>(100)->SetText(editor);
        d.Press(IDOK);
    }});
    ScriptedMessageBoxes boxes;
    window_->RouteCommand(CM_SPECIFY_EDITOR);
    QCOMPARE(s.Editor.str(), editor);
    QVERIFY(s.ConfigChanged);
    QVERIFY(boxes.shown.empty());
    QCOMPARE(QDir::currentPath().toStdString(), browserDirectory);
    // Cancel keeps the editor.
    s.ConfigChanged = false;
    // ConfigChanged was reset just before, so the last check sees what this cancelled dialog does
    // and not the mark left by the first one.
    ScriptedDialogs cancel({[](TDialog& d) { d.Press(IDCANCEL); }});
    window_->RouteCommand(CM_SPECIFY_EDITOR);
    QCOMPARE(s.Editor.str(), editor);
    QVERIFY(!s.ConfigChanged);
}

// Both location commands go back to the browser's directory when their dialog closes, even after
// Cancel. The script deletes that directory while the dialog is open, so the return fails and one
// message box must say so.
void PrintCommandsTest::aVanishedBrowserDirectoryAfterTheDialogs()
{
    const QString browser = dir_.path() + "/browser";
    QVERIFY(QDir().mkpath(browser));
    QVERIFY(window_->Browser().ListDirectories(browser.toStdString()));
    struct Case {
        int command;
        std::string text;
    };
    // The two messages differ in one letter, "resetting" for 111 and "reseting" for 713, and are
    // compared exactly.
    for (const Case& c : {Case{111, "Error in resetting File Directory"}, Case{713, "Error in reseting File Directory"}}) {
        // Made and listed again on each pass, because the script of the pass before removed it.
        QVERIFY(QDir().mkpath(browser));
        QVERIFY(window_->Browser().ListDirectories(browser.toStdString()));
        ScriptedDialogs dialogs({[&](TDialog& d) {
            QVERIFY(QDir(browser).removeRecursively()); // gone while the dialog was open
            d.Press(IDCANCEL);
        }});
        ScriptedMessageBoxes boxes({IDOK});
        window_->RouteCommand(c.command);
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text, c.text);
        QCOMPARE(boxes.shown[0].caption, std::string("Plot File Directory Error"));
        QCOMPARE(boxes.shown[0].flags, MB_ICONQUESTION);
    }
}

// Triggers the menu actions themselves. Minimized stores 2 and Normal stores 1, and the check mark
// moves with the choice; oneFileDoesNotWait shows that the stored 2 reaches the converter as its
// show mode.
void PrintCommandsTest::runModeMenu()
{
    TSettings& s = window_->Settings();
    TMenu& menu = window_->Menu();
    window_->Menu().Action(CM_RUN_MINIMIZED)->trigger();
    QCOMPARE(s.RunMode, std::int16_t(2));
    QCOMPARE(s.RastreRunModeSave, CommandNumber(CM_RUN_MINIMIZED));
    QVERIFY(menu.GetMenuState(CM_RUN_MINIMIZED) & MF_CHECKED);
    QVERIFY(!(menu.GetMenuState(CM_RUN_NORMAL) & MF_CHECKED));
    QVERIFY(s.ConfigChanged);
    QVERIFY(!menu.Action(CM_RUN_MAXIMIZED)->isEnabled()); // Maximized cannot be chosen
    window_->Menu().Action(CM_RUN_NORMAL)->trigger();
    QCOMPARE(s.RunMode, std::int16_t(1));
    QVERIFY(!(menu.GetMenuState(CM_RUN_MINIMIZED) & MF_CHECKED));
}

// Follows raw bytes from the directory list to the converter's arguments. A conversion to QString
// and back on the way would replace the bytes 0xFE and 0xFF, and the names would no longer match.
void PrintCommandsTest::namesThatAreNotTextReachTheConverter()
{
    // Legal names that are not UTF-8: a directory entered from the directory list, its files
    // selected and printed two at a time (waited for) and one alone (not waited for).
    const std::string odd = plots_ + "/d\xFF";
    // Made with std::filesystem because it takes the bytes as they are, while QDir would need a
    // QString.
    QVERIFY(std::filesystem::create_directory(odd));
    // A hex escape takes in all hex digits that follow it. Here the dot ends \xFE; a letter from a
    // to f in its place would become part of the escape.
    for (const char* name : {"/p\xFE.plt", "/q\xFE.plt"})
        std::ofstream(odd + name) << "IN;";
    TSettings& s = window_->Settings();
    s.RXTWB = false;
    s.ReadyB = false;
    QVERIFY(window_->Browser().ListDirectories(plots_));
    window_->MaskEdit->SetText("*.plt");
    // Stays -1 if the list has no entry with exactly these bytes, and the check after the loop
    // then stops the test.
    int entry = -1;
    for (int i = 0; i < window_->Directories->GetCount(); ++i)
        if (window_->Directories->GetString(i) == "[d\xFF]")
            entry = i;
    QVERIFY(entry >= 0);
    window_->Directories->SetSelIndex(entry);
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    window_->Browser().OpenDirectory(true);
    QCOMPARE(window_->PathDisplay->GetText(), odd);
    QCOMPARE(s.PlotFilePath.str(), odd);
    QCOMPARE(window_->Matching->GetCount(), 2);
    window_->SelectAllButton->click();
    QCOMPARE(window_->Selected->GetString(1), odd + "/q\xFE.plt");

    window_->RouteCommand(CM_PRINT);
    // Leaves p alone in the list, so the next Print handles a single file and does not wait. The
    // records are therefore polled until there are three: p and q from the first Print, then p
    // again.
    window_->Selected->DeleteString(1);
    window_->RouteCommand(CM_PRINT);
    QTRY_COMPARE_WITH_TIMEOUT(test::ReadStandinRecords(record_).size(), std::size_t(3), 10000);
    const auto runs = test::ReadStandinRecords(record_);
    QCOMPARE(runs[0].args[1], "/p" + odd + "/p\xFE.plt");
    QCOMPARE(runs[1].args[1], "/p" + odd + "/q\xFE.plt");
    QCOMPARE(runs[2].args[1], "/p" + odd + "/p\xFE.plt");
    // The converters must run in the directory the browser shows, whose name is itself not valid
    // UTF-8.
    for (const auto& run : runs)
        QCOMPARE(run.cwd, odd);
    QVERIFY(boxes.shown.empty());
    QCOMPARE(dialogs.unexpected, 0);
    // Moves the browser out of the directory before it is deleted.
    QVERIFY(window_->Browser().ListDirectories(plots_));
    std::filesystem::remove_all(odd);
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PrintCommandsTest)
#include "tst_print_commands.moc"
