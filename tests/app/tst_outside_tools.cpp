// The commands that lead out of Varko: the desktop's settings program through the recording
// stand-in, printer setup without a printer and the options it keeps for a printer, and a
// configuration given on Varko's command line.
#include "app/ConfigurationCommands.h"
#include "app/OutsideTools.h"
#include "app/ShellApp.h"
#include "app/ShellWindow.h"
#include "core/Commands.h"
#include "core/WinTypes.h"
#include "launch/AutoPlot.h"
#include "platform/Controls.h"
#include "platform/ModalDialog.h"
#include "standin/StandinRecord.h"
#include "support/Seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace varko;
using test::ScriptedMessageBoxes;

namespace {

// A copy of the stand-in under the name of a settings program.
bool PlaceStandin(const QString& folder, const QString& name)
{
    // The name of the copy matters, since it is what a search of PATH finds. QFile::copy refuses
    // to overwrite, so a program left under the same name by an earlier case makes this return
    // false; the case that places copies removes them at its end.
    const QString target = folder + "/" + name;
    return QFile::copy(QString::fromStdString(test::StandinProgram()), target) &&
           QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A file that cannot be opened reads as empty text. The callers here compare with text that is not
// empty, so a file that is absent fails their check instead of passing unseen.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing cuts an existing file to nothing but leaves its permissions as they are. The
// QFile closes on return, so the text is on disk for the code under test. A failed QVERIFY leaves
// just this helper: the case is marked failed, but its next lines still run.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// The cases share one temporary folder that plays the user's home, the configuration folder and
// the program path. They run in the order of these slots, so a case that writes there clears away
// what would change a later one.
class OutsideToolsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void settingsProgramsOfTheDesktopComeFirst_data();
    void settingsProgramsOfTheDesktopComeFirst();
    void controlPanelStartsAndVarkoGoesOnDuringAutoPlot();
    void controlPanelThatCannotStart();
    void printerSetupWithoutAPrinterDoesNothing();
    void printerOptionsMergeIntoTheQueuesLine_data();
    void printerOptionsMergeIntoTheQueuesLine();
    void printerOptionsAreKeptInTheUsersFile();
    void startOptions_data();
    void startOptions();
    void aConfigurationGivenAtStartIsLoaded();
    void aGivenFileThatIsNoConfigurationIsReported();

private:
    // Deleted with everything in it when the test object goes.
    QTemporaryDir root_;
    QString bin_;
    QString record_;
    // PATH as it was found at the start. The control panel cases cut PATH down to bin_, and
    // cleanup() puts this value back.
    QByteArray path_;
};

// Sets the environment before a window exists, so that the configuration, the home folder and the
// kept printer options all resolve inside root_ and the user's own files stay untouched.
void OutsideToolsTest::initTestCase()
{
    // Without a valid folder root_.path() is empty and the paths below would begin at "/". A
    // failure in initTestCase makes Qt Test skip the cases.
    QVERIFY(root_.isValid());
    qputenv("XDG_CONFIG_HOME", (root_.path() + "/config").toLocal8Bit());
    qputenv("HOME", (root_.path() + "/home").toLocal8Bit());
    QVERIFY(QDir().mkpath(root_.path() + "/home"));
    // No print service: no printer at all, whatever this machine has.
    qputenv("CUPS_SERVER", (root_.path() + "/no-print-service.sock").toLocal8Bit());
    // CUPS takes the name of the default printer from these two variables, so a value set on this
    // machine would reach the cases.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    bin_ = root_.path() + "/bin";
    QVERIFY(QDir().mkpath(bin_));
    record_ = root_.path() + "/record";
    path_ = qgetenv("PATH");
    test::GuardAgainstRealModals();
}

// The record is counted by the control panel case, so runs recorded earlier must not remain.
// Removing a file that does not exist just returns false, which is fine here.
void OutsideToolsTest::init()
{
    QFile::remove(record_);
    test::UnexpectedModals() = 0;
}

// PATH goes back first: QCOMPARE returns from the function on a mismatch, and the next case would
// then start with the shortened path.
void OutsideToolsTest::cleanup()
{
    qputenv("PATH", path_);
    QCOMPARE(test::UnexpectedModals(), 0);
}

void OutsideToolsTest::settingsProgramsOfTheDesktopComeFirst_data()
{
    // The second column holds only the beginning of the expected list, so a row need not name the
    // whole order of fallbacks.
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("none") << "" << QStringList{"gnome-control-center", "systemsettings", "xfce4-settings-manager"};
    QTest::newRow("xfce") << "XFCE" << QStringList{"xfce4-settings-manager", "gnome-control-center"};
    QTest::newRow("a list, any case") << "ubuntu:gnome" << QStringList{"gnome-control-center", "systemsettings"};
    QTest::newRow("kde") << "KDE" << QStringList{"systemsettings", "systemsettings5", "gnome-control-center"};
    QTest::newRow("cinnamon") << "X-Cinnamon" << QStringList{"cinnamon-settings", "gnome-control-center"};
}

void OutsideToolsTest::settingsProgramsOfTheDesktopComeFirst()
{
    QFETCH(QString, desktop);
    QFETCH(QStringList, first);
    const std::vector<std::string> programs = SettingsPrograms(desktop.toStdString());
    QStringList got;
    for (const std::string& program : programs)
        got << QString::fromStdString(program);
    // Compares as many names as the row gives: for XFCE the first two, whatever follows them.
    QCOMPARE(got.mid(0, first.size()), first);
    // A name listed twice would make the set smaller than the list. The risk is a desktop's own
    // program that is moved to the front and then comes again among the fallbacks.
    QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), got.size()); // each once
}

void OutsideToolsTest::controlPanelStartsAndVarkoGoesOnDuringAutoPlot()
{
    // Both programs are present, so that the desktop's name decides. With one alone, the search of
    // PATH would settle the choice.
    QVERIFY(PlaceStandin(bin_, "gnome-control-center"));
    QVERIFY(PlaceStandin(bin_, "xfce4-settings-manager"));
    // The path is this folder alone, so no real settings program of the machine can be started.
    qputenv("PATH", bin_.toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    qputenv("STANDIN_RECORD", record_.toLocal8Bit());
    qputenv("STANDIN_SLEEP_MS", "300");

    TShellWindow w;
    w.Settings().RXTWB = false;
    {
        // The answers belong to the questions of Toggle() alone. The block ends this script before
        // the next one, which has no answers, is set up for the command itself.
        ScriptedMessageBoxes start({IDYES, IDYES, IDNO});
        w.AutoPlot().Toggle();
    }
    QVERIFY(w.AutoPlot().Active());
    QVERIFY(!(w.Menu().GetMenuState(CM_CONTROL_PANEL) & MF_GRAYED));

    ScriptedMessageBoxes boxes;
    w.RouteCommand(CM_CONTROL_PANEL);
    // Varko did not wait: the settings program is still running.
    QVERIFY(test::ReadStandinRecords(record_.toStdString()).empty());
    QCOMPARE(boxes.shown.size(), std::size_t(0));
    QVERIFY(w.AutoPlot().Active());
    // Polls while events are handled, for up to ten seconds. On a timeout the macro leaves the
    // case, so front() below is not reached with an empty list.
    QTRY_COMPARE_WITH_TIMEOUT(test::ReadStandinRecords(record_.toStdString()).size(), std::size_t(1), 10000);
    const test::StandinRun run = test::ReadStandinRecords(record_.toStdString()).front();
    // The desktop's own program, with no arguments, shown normally.
    QCOMPARE(QFileInfo(QString::fromStdString(run.args.at(0))).fileName(), QString("xfce4-settings-manager"));
    // The first argument is the program's own path, so a size of one means that no arguments were
    // passed.
    QCOMPARE(run.args.size(), std::size_t(1));
    QCOMPARE(run.show.value_or(""), std::string("1"));
    qunsetenv("STANDIN_SLEEP_MS");
    QFile::remove(bin_ + "/gnome-control-center");
    QFile::remove(bin_ + "/xfce4-settings-manager");
}

void OutsideToolsTest::controlPanelThatCannotStart()
{
    // A settings program that may not be run, and none of the others on the path.
    WriteFile(bin_ + "/gnome-control-center", "#!/bin/sh\n");
    qputenv("PATH", bin_.toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    TShellWindow w;
    ScriptedMessageBoxes boxes({IDOK});
    w.RouteCommand(CM_CONTROL_PANEL);
    // The count comes first because a mismatch leaves the case before shown[0] is read from an
    // empty list.
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, std::string("System Error Launching CONTROL.EXE"));
    QCOMPARE(boxes.shown[0].caption, std::string("Error"));
    QCOMPARE(boxes.shown[0].flags, MB_ICONASTERISK);
    QFile::remove(bin_ + "/gnome-control-center");
}

void OutsideToolsTest::printerSetupWithoutAPrinterDoesNothing()
{
    TShellWindow w;
    ScriptedMessageBoxes boxes;
    // A real dialog would wait here for a user; one that appears is closed and counted.
    int dialogs = 0;
    QTimer guard;
    // The command would block inside a dialog's own event loop, so the watcher has to be running
    // beforehand. A timer of zero milliseconds fires in that nested loop too, counts the dialog
    // and closes it, and the command can return.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            modal->close();
        }
    });
    guard.start(0);
    w.RouteCommand(CM_PRINTER_SETUP);
    guard.stop();
    QCOMPARE(dialogs, 0);
    QCOMPARE(boxes.shown.size(), std::size_t(0));
    // Giving up must leave no trace either: no options file appears under the test's home folder.
    QVERIFY(!QFile::exists(QString::fromStdString(PrinterOptionsFile())));
}

void OutsideToolsTest::printerOptionsMergeIntoTheQueuesLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("asDefault");
    QTest::addColumn<QString>("after");
    QTest::newRow("no file yet") << "" << true << "Default office media=A4 orientation-requested=4\n";
    // A queue that is not the default gets a "Dest" line, the default one a "Default" line; the
    // options are the same.
    QTest::newRow("no file yet, not the default") << "" << false << "Dest office media=A4 orientation-requested=4\n";
    // "office/draft" is an instance of the queue with a line of its own. It must not be taken for
    // "office", so a third line is appended.
    QTest::newRow("other queues and instances stay")
        << "Dest lab media=Letter\nDest office/draft media=A5\n" << false
        << "Dest lab media=Letter\nDest office/draft media=A5\nDest office media=A4 orientation-requested=4\n";
    // The queue is found whatever the case of its name, and the spelling in the file stays. The
    // old media=Letter goes from the middle and media=A4 is added at the end, behind the quoted
    // value, whose blank does not split it. The line end \r\n becomes \n.
    QTest::newRow("the queue's other options stay, in order")
        << "Dest Office sides=two-sided-long-edge media=Letter job-sheets=\"none, none\"\r\n" << false
        << "Dest Office sides=two-sided-long-edge job-sheets=\"none, none\" media=A4 orientation-requested=4\n";
    // Making "office" the default turns the "Default lab" line into "Dest lab" with its options
    // kept. The office line changes where it stands, its orientation going from 3 to 4, and the
    // remark at the top survives.
    QTest::newRow("one default printer")
        << "# mine\nDefault lab media=Letter\nDest office orientation-requested=3\n" << true
        << "# mine\nDest lab media=Letter\nDefault office media=A4 orientation-requested=4\n";
}

void OutsideToolsTest::printerOptionsMergeIntoTheQueuesLine()
{
    QFETCH(QString, before);
    QFETCH(bool, asDefault);
    QFETCH(QString, after);
    const TPrinterOptions a4Landscape = {{"media", "A4"}, {"orientation-requested", "4"}};
    const std::string merged = MergePrinterOptions(before.toStdString(), "office", a4Landscape, asDefault);
    QCOMPARE(QString::fromStdString(merged), after);
    // What was kept is read back for the next setup of the printer.
    const TPrinterOptions kept = KeptPrinterOptions(merged, "OFFICE");
    // at() throws when the option is absent, so a lookup that missed the queue because of the
    // capitals in "OFFICE" cannot pass.
    QCOMPARE(kept.at("media"), std::string("A4"));
    QCOMPARE(kept.at("orientation-requested"), std::string("4"));
}

void OutsideToolsTest::printerOptionsAreKeptInTheUsersFile()
{
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    const TPrinterOptions options = PrinterOptionsOf(printer);
    // Landscape is written as orientation 4; the portrait page further down gives 3.
    QCOMPARE(options, TPrinterOptions({{"media", "A5"}, {"orientation-requested", "4"}}));

    const QString file = root_.path() + "/home/.cups/lpoptions";
    QCOMPARE(QString::fromStdString(PrinterOptionsFile()), file);
    // Neither the folder .cups nor the file exists yet, so this call has to create both.
    QVERIFY(KeepPrinterOptions("office", options, true));
    QCOMPARE(Contents(file), QByteArray("Default office media=A5 orientation-requested=4\n"));
    // Masks out all but the two read permissions for group and others; an empty result means that
    // neither may read the folder.
    QCOMPARE(QFile::permissions(root_.path() + "/home/.cups") & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    printer.setPageOrientation(QPageLayout::Portrait);
    QVERIFY(KeepPrinterOptions("lab", PrinterOptionsOf(printer), false));
    // The second write for "office" replaces its line where it stands. It stays above the line for
    // "lab" that was appended in between, and there is still one line for each queue.
    QVERIFY(KeepPrinterOptions("office", PrinterOptionsOf(printer), true));
    QCOMPARE(Contents(file), QByteArray("Default office media=A5 orientation-requested=3\n"
                                        "Dest lab media=A5 orientation-requested=3\n"));
    QDir(root_.path() + "/home/.cups").removeRecursively();
}

void OutsideToolsTest::startOptions_data()
{
    // Bytes, as argv holds them.
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QByteArray>("autoplot");
    QTest::newRow("nothing") << QByteArrayList{} << QByteArray() << false << false << false << QByteArray();
    QTest::newRow("a configuration") << QByteArrayList{"a b.vkc"} << QByteArray("a b.vkc") << false << false << false << QByteArray();
    // These two bytes are not valid UTF-8. A detour through QString would replace them, and the
    // name would no longer match the file on disk.
    QTest::newRow("a name that is not UTF-8")
        << QByteArrayList{"plots/b\xe9\xff.vkc"} << QByteArray("plots/b\xe9\xff.vkc") << false << false << false << QByteArray();
    QTest::newRow("help") << QByteArrayList{"--help"} << QByteArray() << true << false << false << QByteArray();
    QTest::newRow("version") << QByteArrayList{"--version"} << QByteArray() << false << true << false << QByteArray();
    // After "--" a leading dash no longer marks an option, so the name is taken as it is.
    QTest::newRow("a name that looks like an option")
        << QByteArrayList{"--", "-odd.vkc"} << QByteArray("-odd.vkc") << false << false << false << QByteArray();
    QTest::newRow("unknown option") << QByteArrayList{"-x"} << QByteArray() << false << false << true << QByteArray();
    QTest::newRow("autoplot") << QByteArrayList{"--autoplot", "a b.vkc"} << QByteArray() << false << false << false
                              << QByteArray("a b.vkc");
    QTest::newRow("autoplot=") << QByteArrayList{"--autoplot=plots"} << QByteArray() << false << false << false
                               << QByteArray("plots");
    QTest::newRow("autoplot without its configuration")
        << QByteArrayList{"--autoplot"} << QByteArray() << false << false << true << QByteArray();
    // An error does not wipe what was read: the option takes "a.vkc", the next name becomes the
    // configuration, and the error reports that both were given.
    QTest::newRow("autoplot and a configuration")
        << QByteArrayList{"--autoplot", "a.vkc", "b.vkc"} << QByteArray("b.vkc") << false << false << true
        << QByteArray("a.vkc");
    // The first name stays and the second one makes the error.
    QTest::newRow("two configurations")
        << QByteArrayList{"a.vkc", "b.vkc"} << QByteArray("a.vkc") << false << false << true << QByteArray();
}

void OutsideToolsTest::startOptions()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, configuration);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(bool, error);
    QFETCH(QByteArray, autoplot);
    // Through argv as main gets it, with the program's name in front.
    std::vector<QByteArray> storage{"varko"};
    // The byte arrays are all in place before pointers to their data are taken, and they stay
    // alive until the parsing is done.
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    // main gets a null pointer behind its last argument, and it is not counted. For "--autoplot"
    // and "a b.vkc" the count is 3 while argv holds four entries.
    argv.push_back(nullptr);
    const TStartOptions options = ParseStartOptions(StartArguments(int(storage.size()), argv.data()));
    QCOMPARE(QByteArray::fromStdString(options.configuration), configuration);
    QCOMPARE(options.help, help);
    QCOMPARE(options.version, version);
    // Only whether there is an error is compared, not its wording.
    QCOMPARE(!options.error.empty(), error);
    QCOMPARE(QByteArray::fromStdString(options.autoplot), autoplot);
}

void OutsideToolsTest::aConfigurationGivenAtStartIsLoaded()
{
    // The last configuration that VARKO.INI names, and another one given at start.
    const QByteArray fixture = Contents(QStringLiteral(VARKO_CONFIG_FIXTURE));
    QVERIFY(fixture.startsWith("Configuration File|Varko v1.54c"));
    // The replacements below rest on this line. If the fixture lacked it, both files would be
    // plain copies and could not be told apart.
    QVERIFY(fixture.contains("\r\nCopies|1\r\n"));
    const QString last = root_.path() + "/last.vkc";
    const QString given = root_.path() + "/given.vkc";
    // The number of copies shows which file was loaded: 5 for the last configuration, 7 for the
    // given one, 1 for neither.
    WriteFile(last, QByteArray(fixture).replace("\r\nCopies|1\r\n", "\r\nCopies|5\r\n"));
    WriteFile(given, QByteArray(fixture).replace("\r\nCopies|1\r\n", "\r\nCopies|7\r\n"));
    QVERIFY(QDir().mkpath(root_.path() + "/config/varko"));
    WriteFile(root_.path() + "/config/varko/VARKO.INI", ("LastConfig|" + last + "\r\n").toUtf8());

    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root_.path()));
    {
        ScriptedMessageBoxes boxes;
        TShellWindow w("given.vkc"); // as a file manager or a terminal may give it: relative
        // The folder is restored right after the window is made, so a failing check below does not
        // leave the process in root_. The full path expected below must therefore have been formed
        // while the window was being made.
        QDir::setCurrent(home);
        // The condition in the message keeps shown[0] from being read when no box was shown.
        QVERIFY2(boxes.shown.empty(), boxes.shown.empty() ? "" : boxes.shown[0].text.c_str());
        QCOMPARE(w.Settings().Copies.str(), std::string("7"));
        QCOMPARE(QString::fromStdString(w.Settings().ConfigFileName.str()).toUpper(), given.toUpper());
        QCOMPARE(w.ConfigName->text().toUpper(), QString("GIVEN.VKC"));
        QVERIFY(!w.Settings().ConfigChanged);
        QCOMPARE(w.Configuration().Recent().RecentCount(), 0); // a load without the dialog
    }
    QDir::setCurrent(home);
    {
        ScriptedMessageBoxes boxes;
        TShellWindow w;
        // With no name given, the window falls back to the configuration that VARKO.INI names.
        QCOMPARE(w.Settings().Copies.str(), std::string("5"));
    }
    // The next case expects the default of one copy, which a remembered configuration would
    // change.
    QFile::remove(root_.path() + "/config/varko/VARKO.INI");
}

void OutsideToolsTest::aGivenFileThatIsNoConfigurationIsReported()
{
    const QString given = root_.path() + "/notes.vkc";
    WriteFile(given, "shopping list\r\n");
    // The box appears while the window is being made, so its answer must be scripted beforehand.
    ScriptedMessageBoxes boxes({IDOK});
    TShellWindow w(given.toStdString());
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, std::string("This is not a Varko configuration file."));
    QCOMPARE(boxes.shown[0].caption, std::string("Error!"));
    // The refused file leaves the defaults in place, and the window is still usable.
    QCOMPARE(w.Settings().Copies.str(), std::string("1"));
}

// The windows need a QApplication, which this macro makes. The .moc file is included because the
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(OutsideToolsTest)
#include "tst_outside_tools.moc"
