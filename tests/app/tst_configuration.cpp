/*
 * Drives the shell window through saving, loading and remembering configuration files, then checks
 * settings, menus, message boxes and the bytes on disk. Dialogs and message boxes are answered by
 * script objects, which have to be constructed before the command or window that raises them.
 * Several tests play a restart by letting one TShellWindow go out of scope and constructing
 * another, so that the second has to find its state in the files the first left behind. The
 * settings directory is emptied before each test, while the directory of saved configurations
 * lasts for the whole run, so the tests use different file names there.
 */
#include "app/ConfigurationCommands.h"
#include "app/ShellWindow.h"
#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "config/TextFile.h"
#include "core/Commands.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "support/Seams.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace varko;
using test::ScriptedDialogs;
using test::ScriptedMessageBoxes;

namespace {

// A file dialog script that types a name and presses OK.
ScriptedDialogs::Script Choose(const QString& path)
{
    // The path is captured by value, because the script runs later, when a temporary passed to
    // Choose may be gone.
    return [path](TDialog& d) {
        d.Control<TEdit>(100)->SetText(path.toStdString());
        d.Press(IDOK);
    };
}

// Lists the first submenu from position 8 on, one string per item: "-" for an item with id 0,
// otherwise the id, a space and the text. Without recent files the result is just the Quit item.
// With one, it is Quit, "-" and an entry such as "757 &1 " followed by the path.
QStringList RecentItems(TShellWindow& w)
{
    QStringList items;
    QMenu* files = w.Menu().GetSubMenu(0);
    for (int i = 8; i < w.Menu().GetMenuItemCount(files); ++i) {
        const int id = w.Menu().GetMenuItemId(files, i);
        items << (id == 0 ? QString("-") : QString::number(id) + " " + QString::fromStdString(w.Menu().GetMenuString(id)));
    }
    return items;
}

// A file that cannot be opened gives an empty array, just like an empty file, so the callers
// compare with text they expect to be there.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest runs the private slots in order of declaration, with initTestCase once at the start and
// init and cleanup around each test. The directories are members, so they last until the test
// object is destroyed.
class ConfigurationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveThenStartAgainRestoresEverything();
    void overwriteQuestionAndItsNo();
    void loadPutsThePreviousOnTopOfTheRecentList();
    void aGoneRecentFileIsOfferedForRemoval();
    void unsavedChangesAreOfferedBeforeLoading();
    void aFileOfOnlyItsFirstLine();
    void aVanishedLastConfigurationAtStart();
    void aFailedLoadIsNotTheLastConfiguration();
    void theNeverSavedDefaultIsNoErrorAtStart();
    void aFailedRecordAtQuitShowsOneBox();

private:
    QString Ini() const { return config_.path() + "/varko/VARKO.INI"; }

    QTemporaryDir root_;
    QTemporaryDir config_;
    QString plots_;
};

// The environment variable has to be set before the first TShellWindow exists, since the window
// reads its last configuration while it is constructed.
void ConfigurationTest::initTestCase()
{
    QVERIFY(root_.isValid() && config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    // The canonical path is needed because a test compares plots_ with QDir::currentPath(), which
    // may have symbolic links resolved.
    plots_ = QDir(root_.path()).canonicalPath() + "/plots";
    QVERIFY(QDir().mkpath(plots_));
    // Opening for writing is enough to create the file. It stays empty and is the single match for
    // *.plt that a later test counts.
    QFile plot(plots_ + "/a.plt");
    QVERIFY(plot.open(QIODevice::WriteOnly));
    test::GuardAgainstRealModals();
}

// Without this, a VARKO.INI left by one test would make the next test's window load that
// configuration at start.
void ConfigurationTest::init()
{
    QDir(config_.path() + "/varko").removeRecursively();
    test::UnexpectedModals() = 0;
}

// A modal that no script expected is counted instead of waiting for a user. Checking the count
// here makes the test that raised it fail.
void ConfigurationTest::cleanup()
{
    QCOMPARE(test::UnexpectedModals(), 0);
}

void ConfigurationTest::saveThenStartAgainRestoresEverything()
{
    const QString saved = root_.path() + "/mine.vkc";
    {
        // The inner block destroys this window before the second one is constructed, so the values
        // checked below come from the files.
        TShellWindow w;
        TSettings& s = w.Settings();
        QVERIFY(w.Browser().ListDirectories(plots_.toStdString()));
        w.MaskEdit->SetText("*.plt");
        w.Menu().Action(CM_RUN_MINIMIZED)->trigger();
        w.Menu().CheckMenuItem(CM_DEST_PRINT_MANAGER, MF_UNCHECKED);
        w.Menu().CheckMenuItem(CM_DEST_SINGLE_BINARY, MF_CHECKED);
        s.DestinationSave = CM_DEST_SINGLE_BINARY;
        w.Menu().EnableMenuItem(CM_OPTIONAL_RESOLUTION, MF_ENABLED);
        w.ParamPrintPlotter = "/FH7%";
        s.RastrexLoc = "/opt/rx/rastrexw";
        s.CopiesB = true;
        s.PenArray[40].ColorIndex = 9;

        ScriptedDialogs dialogs({Choose(saved)});
        ScriptedMessageBoxes boxes;
        w.RouteCommand(CM_SAVE_CONFIG);
        QCOMPARE(dialogs.captions, std::vector<std::string>({"Save All Settings As"}));
        QVERIFY(boxes.shown.empty());
        QVERIFY(!s.ConfigChanged);
        QCOMPARE(w.ConfigName->text(), QString("mine.vkc"));
        QCOMPARE(Contents(saved).count("\r\n"), 147);
        // The comparison covers the whole file: VARKO.INI holds one line, the key and the full
        // path separated by a bar and ended by CR LF.
        QCOMPARE(Contents(Ini()), ("LastConfig|" + saved + "\r\n").toUtf8());
        QCOMPARE(QDir::currentPath(), plots_); // the browser's directory is current again
    }
    // The next start loads it before the window shows.
    ScriptedMessageBoxes boxes;
    // The constructor does the loading, so boxes has to be in place before it. It has no answers
    // scripted, and shown must stay empty.
    TShellWindow w;
    TSettings& s = w.Settings();
    QVERIFY(boxes.shown.empty());
    QCOMPARE(s.ConfigFileName.str(), saved.toStdString());
    QCOMPARE(w.ConfigName->text(), QString("mine.vkc"));
    QVERIFY(!s.ConfigChanged);
    QCOMPARE(w.PathDisplay->GetText(), plots_.toStdString());
    QCOMPARE(w.MaskEdit->text(), QString("*.plt"));
    QCOMPARE(w.Matching->GetCount(), 1);
    QCOMPARE(w.ParamPrintPlotter.str(), std::string("/FH7%"));
    // The first window was given only the path in RastrexLoc; the test never assigns this flag
    // itself.
    QVERIFY(s.RastrexLocated);
    QVERIFY(s.CopiesB);
    QCOMPARE(s.PenArray[40].ColorIndex, std::int16_t(9));
    QCOMPARE(s.RunMode, std::int16_t(2));
    for (int on : {105, 101, 242, 240, 265, 275, 280})
        QVERIFY2(w.Menu().GetMenuState(on) & MF_CHECKED, std::to_string(on).c_str());
    for (int off : {715, 624})
        QVERIFY2(!(w.Menu().GetMenuState(off) & MF_CHECKED), std::to_string(off).c_str());
    QVERIFY(w.Menu().Action(CM_OPTIONAL_RESOLUTION)->isEnabled());
}

void ConfigurationTest::overwriteQuestionAndItsNo()
{
    const QString existing = root_.path() + "/existing.vkc";
    {
        // The block closes the file, which flushes the text to disk before the window could look
        // at it. The same pattern is used wherever a test prepares a file.
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me\r\n");
    }
    TShellWindow w;
    ScriptedDialogs dialogs({Choose(existing)});
    ScriptedMessageBoxes boxes({IDNO});
    // Set by hand so that the check at the end can tell a declined save, which leaves the flag
    // set, from a completed one, which clears it.
    w.Settings().ConfigChanged = true;
    w.RouteCommand(CM_SAVE_CONFIG);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, existing.toStdString() + " exists.\r\n\nOverwrite it?");
    QCOMPARE(boxes.shown[0].caption, std::string("File Exists"));
    QCOMPARE(boxes.shown[0].flags, MB_YESNO | MB_ICONHAND);
    QCOMPARE(Contents(existing), QByteArray("keep me\r\n"));
    QCOMPARE(w.Settings().ConfigFileName.str(), existing.toStdString()); // the declined name stays
    QCOMPARE(w.ConfigName->text(), QString("DEFAULT.VKC"));                // but nothing was saved as it
    QVERIFY(w.Settings().ConfigChanged);

    // Cancel in the dialog changes nothing at all.
    ScriptedDialogs cancel({[](TDialog& d) { d.Press(IDCANCEL); }});
    w.RouteCommand(CM_SAVE_CONFIG);
    QCOMPARE(Contents(existing), QByteArray("keep me\r\n"));
}

void ConfigurationTest::loadPutsThePreviousOnTopOfTheRecentList()
{
    const QString a = root_.path() + "/A.vkc";
    const QString b = root_.path() + "/B.vkc";
    TShellWindow w;
    // Each save opens one dialog and gets its own one-script object. B is saved last and is
    // therefore the current configuration afterwards.
    for (const QString& name : {a, b}) {
        ScriptedDialogs dialogs({Choose(name)});
        w.RouteCommand(CM_SAVE_CONFIG);
    }
    QCOMPARE(RecentItems(w), QStringList({"115 &Quit Varko \tAlt+X"})); // saving does not touch the list

    // B is current; loading A puts B on top.
    ScriptedDialogs load({[&](TDialog& d) {
        // A failing QCOMPARE returns from this lambda only, not from the test, and then the dialog
        // is not answered by the line below.
        QCOMPARE(d.windowTitle(), QString("Load Settings"));
        QCOMPARE(d.Control<TEdit>(100)->GetText(), std::string("*.VKC"));
        Choose(a)(d);
    }});
    w.RouteCommand(CM_LOAD_CONFIG);
    QCOMPARE(w.ConfigName->text(), QString("A.vkc"));
    QCOMPARE(RecentItems(w), QStringList({"115 &Quit Varko \tAlt+X", "-", "757 &1 " + b}));

    // The recent item loads B and puts A on top; B stays listed where it is.
    w.RouteCommand(CM_RECENT_FIRST);
    QCOMPARE(w.ConfigName->text(), QString("B.vkc"));
    // The list was just B. Loading B pushes the previous A to the front, giving A as 757 and B as
    // 758, so the current configuration may itself be listed.
    QCOMPARE(RecentItems(w), QStringList({"115 &Quit Varko \tAlt+X", "-", "757 &1 " + a, "758 &2 " + b}));
    // A command above the count does nothing.
    w.RouteCommand(CM_RECENT_LAST);
    QCOMPARE(w.ConfigName->text(), QString("B.vkc"));
}

void ConfigurationTest::aGoneRecentFileIsOfferedForRemoval()
{
    const QString a = root_.path() + "/gone-a.vkc";
    const QString b = root_.path() + "/gone-b.vkc";
    {
        TShellWindow w;
        for (const QString& name : {a, b}) {
            ScriptedDialogs dialogs({Choose(name)});
            w.RouteCommand(CM_SAVE_CONFIG);
        }
        ScriptedDialogs load({Choose(a)});
        w.RouteCommand(CM_LOAD_CONFIG); // the list now holds b
        w.Configuration().RecordLastConfiguration(); // as the close check does
    }
    // Removed between the two windows, so the second one starts with a list entry whose file no
    // longer exists.
    QFile::remove(b);
    ScriptedMessageBoxes atStart;
    TShellWindow w; // loads a, shows the recent list that the last run kept
    QVERIFY(atStart.shown.empty());
    QCOMPARE(RecentItems(w), QStringList({"115 &Quit Varko \tAlt+X", "-", "757 &1 " + b}));
    ScriptedMessageBoxes boxes({IDYES});
    w.RouteCommand(CM_RECENT_FIRST);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, "Can't find\r\n" + b.toStdString() + "\r\n Remove it from the menu?");
    QCOMPARE(boxes.shown[0].caption, std::string("Config File Gone"));
    QCOMPARE(boxes.shown[0].flags, MB_YESNO | MB_ICONHAND);
    QCOMPARE(RecentItems(w), QStringList({"115 &Quit Varko \tAlt+X"})); // the separator went with it
    // Choosing a missing file leaves the current configuration as it was.
    QCOMPARE(w.ConfigName->text(), QString("gone-a.vkc"));
}

void ConfigurationTest::unsavedChangesAreOfferedBeforeLoading()
{
    TShellWindow w;
    w.Settings().ConfigChanged = true;
    // No dialog is scripted, so the empty captions below prove that Cancel stops the command
    // before the file dialog opens.
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes({IDCANCEL});
    w.RouteCommand(CM_LOAD_CONFIG);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, std::string("The current configuration has not been saved.\r\n\nDo you wish to save "
                                              "it before loading another?"));
    QCOMPARE(boxes.shown[0].caption, std::string("Unsaved Configuration"));
    QCOMPARE(boxes.shown[0].flags, MB_YESNOCANCEL | MB_ICONHAND);
    QVERIFY(dialogs.captions.empty());
    // The label of the configuration name loads as command 4 does.
    ScriptedMessageBoxes again({IDCANCEL});
    // The earlier boxes object is still alive, but the newer one receives this question, so its
    // count starts from zero.
    QTest::mouseClick(w.ConfigLabel, Qt::LeftButton);
    QCOMPARE(again.shown.size(), std::size_t(1));
}

// Settings whose lines are absent come out cleared, not at their defaults: ParamDestination is
// empty here, whereas a window that loaded nothing has "/DW". The load still counts as done, since
// the label shows the file's name.
void ConfigurationTest::aFileOfOnlyItsFirstLine()
{
    const QString bare = root_.path() + "/bare.vkc";
    {
        QFile file(bare);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Configuration File|Varko v1.54c\r\n");
    }
    TShellWindow w;
    ScriptedDialogs dialogs({Choose(bare)});
    ScriptedMessageBoxes boxes({IDOK, IDOK, IDOK});
    w.RouteCommand(CM_LOAD_CONFIG);
    TSettings& s = w.Settings();
    QVERIFY(!s.ColorProcB && !s.SaveConfigB && !s.QuitB);
    QCOMPARE(s.ParamDestination.str(), std::string());
    QCOMPARE(w.ParamPrintPlotter.str(), std::string());
    for (int command : {242, 240, 624, 715, 265, 275, 280})
        QVERIFY(!(w.Menu().GetMenuState(command) & MF_CHECKED));
    QVERIFY(!w.Menu().Action(CM_OPTIONAL_RESOLUTION)->isEnabled());
    QCOMPARE(w.ConfigName->text(), QString("bare.vkc"));
}

void ConfigurationTest::aVanishedLastConfigurationAtStart()
{
    // init has removed this directory, and QFile does not create missing directories.
    QVERIFY(QDir().mkpath(config_.path() + "/varko"));
    {
        QFile ini(Ini());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(("LastConfig|" + root_.path() + "/vanished.vkc\r\n").toUtf8());
    }
    ScriptedMessageBoxes boxes({IDOK});
    TShellWindow w;
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, std::string(IoFailureText));
    QCOMPARE(w.Settings().ParamDestination.str(), std::string("/DW")); // defaults kept
    QVERIFY(!QFile::exists(config_.path() + "/varko/RECENT.INI")); // start-up only reads
    // A configuration that failed to load does not become the last one: the default, which
    // is in use, does, so the next start asks nothing.
    w.Settings().QuitB = false;
    QVERIFY(w.CanClose());
    QCOMPARE(Contents(Ini()), ("LastConfig|" + config_.path() + "/varko/DEFAULT.VKC\r\n").toUtf8());
    {
        ScriptedMessageBoxes none;
        TShellWindow next;
        QVERIFY(none.shown.empty());
    }
    // The close check records the configuration in use, whatever the answers.
    w.Settings().QuitB = true;
    w.Settings().ConfigFileName = (root_.path() + "/other.vkc").toStdString();
    ScriptedMessageBoxes quit({IDNO});
    // Answering No refuses the close, yet VARKO.INI is already rewritten: the line naming
    // DEFAULT.VKC gives way to other.vkc.
    QVERIFY(!w.CanClose());
    QCOMPARE(Contents(Ini()), ("LastConfig|" + root_.path() + "/other.vkc\r\n").toUtf8());
}

void ConfigurationTest::aFailedLoadIsNotTheLastConfiguration()
{
    const QString good = root_.path() + "/good.vkc";
    const QString bad = root_.path() + "/bad.vkc";
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first line has to match in its version too: v1.53c is refused here, while the same
        // line with v1.54c is accepted in aFileOfOnlyItsFirstLine.
        file.write("Configuration File|Varko v1.53c\r\n");
    }
    {
        TShellWindow w;
        w.Settings().QuitB = false;
        // The scripts are used up in order: good for the save, bad for the first load, and
        // gone.vkc, which is never created, for the second.
        ScriptedDialogs dialogs({Choose(good), Choose(bad), Choose(root_.path() + "/gone.vkc")});
        ScriptedMessageBoxes boxes({IDOK, IDOK});
        w.RouteCommand(CM_SAVE_CONFIG);
        w.RouteCommand(CM_LOAD_CONFIG); // not a configuration
        w.RouteCommand(CM_LOAD_CONFIG); // not there
        QCOMPARE(boxes.shown.size(), std::size_t(2));
        QCOMPARE(boxes.shown[0].text, std::string("This is not a Varko configuration file."));
        QCOMPARE(boxes.shown[1].text, std::string(IoFailureText));
        QVERIFY(w.CanClose());
        QCOMPARE(Contents(Ini()), ("LastConfig|" + good + "\r\n").toUtf8());
    }
    ScriptedMessageBoxes none;
    TShellWindow w;
    QVERIFY(none.shown.empty());
    QCOMPARE(w.ConfigName->text(), QString("good.vkc"));
}

void ConfigurationTest::theNeverSavedDefaultIsNoErrorAtStart()
{
    {
        TShellWindow first;
        first.Settings().QuitB = false;
        QVERIFY(first.CanClose()); // records <program directory>/DEFAULT.VKC, which was never saved
    }
    // Only the end is compared, so this test does not depend on the directory that is recorded.
    QVERIFY(Contents(Ini()).endsWith("DEFAULT.VKC\r\n"));
    ScriptedMessageBoxes boxes;
    TShellWindow w;
    QVERIFY(boxes.shown.empty());
    QCOMPARE(w.ConfigName->text(), QString("DEFAULT.VKC"));
    QCOMPARE(w.Settings().ParamDestination.str(), std::string("/DW"));
}

void ConfigurationTest::aFailedRecordAtQuitShowsOneBox()
{
    // The directory of VARKO.INI cannot be made (a file is in its way): the quit says so once.
    QDir(config_.path() + "/varko").removeRecursively();
    {
        QFile inTheWay(config_.path() + "/varko");
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    }
    {
        TShellWindow w;
        w.Settings().QuitB = false;
        ScriptedMessageBoxes boxes({IDOK});
        // Goes through the quit command instead of calling CanClose directly, so a second report
        // anywhere along that route would raise the count above one.
        w.RouteCommand(CM_QUIT);
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text, std::string(IoFailureText));
    }
    // Success also shows that the obstacle was still a plain file, since QFile::remove does not
    // delete directories.
    QVERIFY(QFile::remove(config_.path() + "/varko"));
}

// Supplies main, with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ConfigurationTest)
#include "tst_configuration.moc"
