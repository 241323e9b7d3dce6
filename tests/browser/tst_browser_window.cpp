/*
 * Drives the file browser half of a shell window as a user would, with keys, clicks and drops, and
 * checks the lists, captions, settings and message boxes that result. One temporary tree is built
 * once and shared by the whole run, while each test gets a fresh window. Tests that change the
 * plots folder put it back, because later ones count on the same four matching files. The current
 * directory is shared too, since it belongs to the process and not to the window. Message boxes
 * and popup menus get their answers from scripts set up before the action that raises them.
 */
#include "app/ShellWindow.h"
#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "platform/Accelerators.h"
#include "platform/Controls.h"
#include "resources/Resources.h"
#include "resources/Tamro.h"
#include "support/Seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QTest>

#include <functional>

using namespace varko;
using test::ScriptedMessageBoxes;
using test::ScriptedPopups;

namespace {

// QString::fromStdString reads UTF-8, so the expected rows hold only if this source is saved as
// UTF-8. The accented letters and spaces go through each conversion between the lists, the disk
// and the checks.
const std::string LongName = "Ünïcode plot file with spaces and a rather long name.plt";

// Keeps the order and the duplicates of the list, so one comparison with a QStringList checks
// content, sorting and count together.
QStringList Rows(const TListBox* list)
{
    QStringList rows;
    for (int i = 0; i < list->GetCount(); ++i)
        rows << QString::fromStdString(list->GetString(i));
    return rows;
}

// Leaves an empty file; the QFile destructor closes it. A failing QVERIFY returns from this helper
// alone: the test is marked as failed, but the caller's next line still runs.
void Touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Lets the event loop run a while: true when `widget` then receives nothing more. False when it
// goes on being laid out without end (a busy loop, within one pass of the loop or across
// passes); then `stop` is called to break the cycle, so that the suite goes on.
bool Settles(QWidget* widget, const std::function<void()>& stop)
{
    // Installed on the application, so it sees the events of every object in the main thread and
    // has to pick out those of the watched widget and its descendants. It counts without
    // swallowing: the base eventFilter returns false and each event goes on to its target.
    struct Counter : QObject {
        QWidget* watched = nullptr;
        std::function<void()> stop;
        int count = 0;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            auto* target = qobject_cast<QWidget*>(object);
            // isAncestorOf is false for the widget itself, hence the separate comparison. Testing
            // for equality with 10000 makes stop run once, even if events keep coming after it.
            if (target && (target == watched || watched->isAncestorOf(target)) && ++count == 10000)
                stop();
            return QObject::eventFilter(object, event);
        }
    } counter;
    counter.watched = widget;
    counter.stop = stop;
    qApp->installEventFilter(&counter);
    // The first 20 passes absorb the ordinary layout and paint events that follow a change. The
    // next 100 must add nothing: 37 events after the first loop and 37 after the second is
    // settled, 38 is not.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const int settled = counter.count;
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&counter);
    // The second condition catches a loop that stop has already broken during the first 20 passes.
    // Both counts may then be equal, say 10000 and 10000, yet the widget did not settle by itself.
    return counter.count == settled && settled < 10000;
}

} // namespace

// Qt Test runs the private slots in the order declared here. initTestCase runs once, init and
// cleanup run around each test and each data row, and deSelect_data supplies the rows for
// deSelect. Helpers stay out of the slots section, or they would be run as tests.
class BrowserWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void maskTypingRefillsTheMatchingList();
    void walkingDirectories();
    void aVanishedDirectory();
    void listingErrorsAtStart();
    void addingFiles();
    void droppedFromAFileManager();
    void theListsFollowTheDisk();
    void addAllTwiceAndClear();
    void addAllOfNothing();
    void addingWhenTheDirectoryVanished();
    void deSelect_data();
    void deSelect();
    void selectedListKeys();
    void popupOverOneAndSeveral();

private:
    void EnterPlots();
    // Gives -1 when no row equals the text exactly. Directory rows carry their brackets, so look
    // for "[sub]", not "sub".
    int Index(const TListBox* list, const QString& row) { return Rows(list).indexOf(row); }

    QTemporaryDir root_;
    QString plots_;
    std::unique_ptr<TShellWindow> w_;
    // Built with a plain pointer to the window, so it is declared after w_ and thus destroyed
    // before it. cleanup keeps the same order.
    std::unique_ptr<TAcceleratorFilter> accelerators_;
};

void BrowserWindowTest::initTestCase()
{
    QVERIFY(root_.isValid());
    // Both variables must be set before the first window exists, since a new window starts by
    // listing the home directory. The canonical path matters because the temporary folder may lie
    // behind a symbolic link, and paths are later compared as text with QDir::currentPath.
    qputenv("XDG_CONFIG_HOME", (root_.path() + "/config").toLocal8Bit());
    qputenv("HOME", QDir(root_.path()).canonicalPath().toLocal8Bit());
    plots_ = QDir(root_.path()).canonicalPath() + "/plots";
    QVERIFY(QDir().mkpath(plots_ + "/sub"));
    // Under "*.*" these six give four rows: the hidden file is left out and x.plt lies one level
    // down. The mixed case of a, B and c shows that sorting ignores case, and .PLT beside .plt
    // that matching does too.
    for (const QString& name : {QString("a.plt"), QString("B.PLT"), QString("c.HGL"), QString(".hidden.plt"),
                                QString::fromStdString(LongName), QString("sub/x.plt")})
        Touch(plots_ + "/" + name);
    test::GuardAgainstRealModals();
}

void BrowserWindowTest::init()
{
    // Reset before the window is built, so that a box raised during construction is counted as
    // well.
    test::UnexpectedModals() = 0;
    w_ = std::make_unique<TShellWindow>();
    accelerators_ = std::make_unique<TAcceleratorFilter>(w_.get(), AcceleratorTable800());
    w_->show();
    QApplication::setActiveWindow(w_.get());
    // Key clicks and setFocus depend on an active window, so no test starts before the window
    // system has reported it active.
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
}

void BrowserWindowTest::cleanup()
{
    // The filter goes before the window it points to. The counter is compared last, so that
    // anything raised while the window is torn down still fails the test.
    accelerators_.reset();
    w_.reset();
    QCOMPARE(test::UnexpectedModals(), 0);
}

// Common starting point: plots listed, the mask reset to "*.*" and the process moved into plots.
// The last check matters because the current directory is left over from whichever test ran
// before.
void BrowserWindowTest::EnterPlots()
{
    QVERIFY(w_->Browser().ListDirectories(plots_.toStdString()));
    w_->MaskEdit->SetText("*.*");
    QCOMPARE(QDir::currentPath(), plots_);
}

void BrowserWindowTest::maskTypingRefillsTheMatchingList()
{
    // At start the home directory is listed, with its files under the default mask, and the
    // root one entry away.
    QCOMPARE(w_->PathDisplay->GetText(), QDir(root_.path()).canonicalPath().toStdString());
    QCOMPARE(Rows(w_->Directories).first(), QString("[..]"));
    EnterPlots();
    QCOMPARE(Rows(w_->Matching), QStringList({"a.plt", "B.PLT", "c.HGL", QString::fromStdString(LongName)}));
    QCOMPARE(w_->MatchingLabel->text(), QString("4 Matching Files"));

    w_->Settings().ConfigChanged = false;
    w_->MaskEdit->clear();
    QStringList captions;
    w_->MaskEdit->setFocus();
    for (QChar c : QString("*.PLT")) {
        QTest::keyClick(w_->MaskEdit, c.toLatin1());
        captions << w_->MatchingLabel->text();
    }
    // One caption per key typed: "*" matches all four files, "*.", "*.P" and "*.PL" match none,
    // and "*.PLT" matches a.plt, B.PLT and the long name.
    QCOMPARE(captions, QStringList({"4 Matching Files", "0 Matching Files", "0 Matching Files",
                                    "0 Matching Files", "3 Matching Files"}));
    QCOMPARE(w_->Settings().FileMask.str(), std::string("*.PLT"));
    QVERIFY(w_->Settings().ConfigChanged);

    // Three backspaces cut "*.PLT" down to "*.", and typing makes it "*.HG?". The question mark
    // stands for one character, so c.HGL is the one match.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w_->MaskEdit, Qt::Key_Backspace);
    QTest::keyClicks(w_->MaskEdit, "HG?");
    QCOMPARE(w_->MatchingLabel->text(), QString("1 Matching File"));

    // A mask that spells a subdirectory's name on the way is still only a mask.
    w_->MaskEdit->clear();
    QTest::keyClicks(w_->MaskEdit, "sub");
    QCOMPARE(QDir::currentPath(), plots_);
    QCOMPARE(w_->MatchingLabel->text(), QString("0 Matching Files"));
    // "sub*" would fit the name of the folder itself; the zero shows that directories are not
    // counted as matching files.
    QTest::keyClicks(w_->MaskEdit, "*");
    QCOMPARE(w_->MatchingLabel->text(), QString("0 Matching Files"));

    // A mask with a directory part moves there; the directory list keeps its contents.
    const QStringList directories = Rows(w_->Directories);
    w_->MaskEdit->SetText((plots_ + "/sub/*.plt").toStdString());
    QCOMPARE(Rows(w_->Matching), QStringList({"x.plt"}));
    QCOMPARE(w_->PathDisplay->GetText(), (plots_ + "/sub").toStdString());
    QCOMPARE(QDir::currentPath(), plots_ + "/sub");
    QCOMPARE(Rows(w_->Directories), directories);
}

void BrowserWindowTest::walkingDirectories()
{
    EnterPlots();
    TSettings& s = w_->Settings();
    s.ConfigChanged = false;
    // Double-click: into "sub"; the program selects nothing.
    const int sub = Index(w_->Directories, "[sub]");
    QVERIFY(sub >= 0);
    // A real double-click selects the row with its first press. Emitting the signal by hand skips
    // that, so the row is selected here first.
    w_->Directories->SetSelIndex(sub);
    emit w_->Directories->doubleClicked(w_->Directories->model()->index(sub, 0));
    QCOMPARE(w_->PathDisplay->GetText(), (plots_ + "/sub").toStdString());
    QCOMPARE(s.PlotFilePath.str(), (plots_ + "/sub").toStdString());
    QCOMPARE(QDir::currentPath(), plots_ + "/sub");
    QCOMPARE(Rows(w_->Matching), QStringList({"x.plt"}));
    QCOMPARE(w_->MatchingLabel->text(), QString("1 Matching File"));
    QCOMPARE(w_->Directories->GetSelIndex(), -1);
    QVERIFY(s.ConfigChanged);

    // Enter: up to the parent; the first entry is selected for the next Enter.
    w_->Directories->setFocus();
    // The row is looked up again because entering "sub" has refilled the list.
    w_->Directories->SetSelIndex(Index(w_->Directories, "[..]"));
    QTest::keyClick(w_->Directories, Qt::Key_Return);
    QCOMPARE(w_->PathDisplay->GetText(), plots_.toStdString());
    QCOMPARE(w_->Directories->GetSelIndex(), 0);

    // The root entry reaches the top of the file system.
    w_->Directories->SetSelIndex(Index(w_->Directories, "[/]"));
    QTest::keyClick(w_->Directories, Qt::Key_Return);
    QCOMPARE(w_->PathDisplay->GetText(), QDir::rootPath().toStdString());
}

void BrowserWindowTest::aVanishedDirectory()
{
    EnterPlots();
    QVERIFY(QDir().mkpath(plots_ + "/gone"));
    // Lists plots a second time so that the new folder has a row at once, without waiting for the
    // lists to follow the disk.
    QVERIFY(w_->Browser().ListDirectories(plots_.toStdString()));
    const int gone = Index(w_->Directories, "[gone]");
    QVERIFY(gone >= 0);
    // Removed after the listing, so the row is now stale. The test does not run the event loop
    // itself before opening it, which would give the list a chance to drop the row.
    QVERIFY(QDir(plots_).rmdir("gone"));
    ScriptedMessageBoxes boxes({IDOK});
    w_->Directories->SetSelIndex(gone);
    w_->Browser().OpenDirectory(false);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, std::string("Ooops, can't do that one!"));
    QCOMPARE(boxes.shown[0].caption, std::string("Error reading drives/directories"));
    QCOMPARE(boxes.shown[0].flags, MB_ICONHAND);
    // The lists keep what they had; the path display the last directory entered.
    QCOMPARE(w_->PathDisplay->GetText(), plots_.toStdString());
    QCOMPARE(QDir::currentPath(), plots_);
    QVERIFY(Rows(w_->Directories).contains("[gone]"));
}

void BrowserWindowTest::listingErrorsAtStart()
{
    // A path through a regular file cannot be listed, for root too.
    const std::string blocked = (plots_ + "/a.plt/inside").toStdString();
    w_->Settings().PlotFilePath = blocked + "/*.*";
    {
        // Confined to its own block so that this empty script is gone before the next one is set
        // up for ListAtStart.
        ScriptedMessageBoxes quiet; // typing such a mask shows nothing
        w_->MaskEdit->SetText(blocked + "/*.plt");
        QVERIFY(quiet.shown.empty());
    }
    // Directories and files are listed separately and each failure has its own box, directories
    // first, so two answers are needed.
    ScriptedMessageBoxes boxes({IDOK, IDOK});
    w_->Browser().ListAtStart();
    QCOMPARE(boxes.shown.size(), std::size_t(2));
    QCOMPARE(boxes.shown[0].caption, std::string("Error reading drives/directories"));
    QCOMPARE(boxes.shown[1].caption, std::string("Error reading files"));
    QCOMPARE(boxes.shown[1].text, std::string("Ooops, can't do that one!"));
}

// What a file manager drops: files on Selected Files are selected (elsewhere they are refused),
// a directory is listed, and a configuration is loaded with Load's questions.
void BrowserWindowTest::droppedFromAFileManager()
{
    // Plays the sequence a real drag makes: enter, move, then drop, sent to the top window at the
    // centre of the target widget. A move that is not accepted ends it with false and no drop is
    // sent. The events hold just a pointer to the mime data, so data must outlive all three.
    auto drop = [&](const QStringList& paths, QWidget* over) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint at = over->mapTo(w_.get(), over->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w_.get(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w_.get(), &move);
        if (!move.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w_.get(), &dropped);
        return true;
    };
    const QString a = plots_ + "/a.plt", x = plots_ + "/sub/x.plt";
    QVERIFY(!drop({a}, w_->Matching)); // not on Selected Files: refused
    QVERIFY(Rows(w_->Selected).isEmpty());
    // The repeated file shows that duplicates are kept, in the order dropped, and x.plt that files
    // from different directories can be mixed, as full paths are stored.
    QVERIFY(drop({a, x, a}, w_->Selected));
    QCOMPARE(Rows(w_->Selected), QStringList({a, x, a}));
    QCOMPARE(w_->SelectedLabel->text(), QString("3 Selected Files"));

    QVERIFY(drop({plots_ + "/sub"}, w_->Matching));
    QCOMPARE(w_->PathDisplay->GetText(), (plots_ + "/sub").toStdString());
    QCOMPARE(Rows(w_->Matching), QStringList({"x.plt"}));

    // A configuration: saved first, then dropped back after a change, which asks.
    const QString saved = root_.path() + "/dropped.vkc";
    TSettings& s = w_->Settings();
    // Differs from the "/C2" written to the file below, so the final check can tell a loaded value
    // from one left as it was.
    s.ParamColor = "/C9";
    s.SaveConfigB = true;
    {
        // The block closes the file, which flushes it to disk before the drop has it read.
        QFile file(saved);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Configuration File|Varko v1.54c\r\nParamColor|/C2\r\n");
    }
    s.ConfigChanged = true;
    ScriptedMessageBoxes boxes({IDNO});
    QVERIFY(drop({saved}, w_->Matching));
    QCOMPARE(boxes.shown.size(), std::size_t(1)); // the unsaved changes, answered No
    QCOMPARE(s.ParamColor.str(), std::string("/C2"));
    QCOMPARE(w_->ConfigName->text(), QString("dropped.vkc"));
}

// Files and directories made, renamed and removed on the disk show within a second, the caret,
// the selection and the scroll position staying where they were; Selected Files is left alone.
void BrowserWindowTest::theListsFollowTheDisk()
{
    EnterPlots();
    w_->Matching->setFocus();
    w_->Matching->SetSelIndex(1); // B.PLT
    // No such file exists on the disk, so this entry would vanish if the refresh also pruned
    // Selected Files.
    w_->Selected->AddString((plots_ + "/gone.plt").toStdString());
    w_->Settings().ConfigChanged = false;
    Touch(plots_ + "/aa.plt");
    QVERIFY(QDir(plots_).mkdir("new"));
    // QTRY runs the event loop between attempts, which lets change notices arrive. Both lists are
    // in one condition because their updates may come at different moments.
    QTRY_VERIFY_WITH_TIMEOUT(Rows(w_->Matching).contains("aa.plt") && Rows(w_->Directories).contains("[new]"), 1000);
    // Compared by name, not by number: aa.plt sorts before B.PLT and pushes it from row 1 to row
    // 2.
    QCOMPARE(w_->Matching->GetString(w_->Matching->GetSelIndex()), std::string("B.PLT"));
    QCOMPARE(w_->Matching->GetString(w_->Matching->currentIndex().row()), std::string("B.PLT"));
    QCOMPARE(w_->MatchingLabel->text(), QString("5 Matching Files"));
    QVERIFY(QFile::rename(plots_ + "/aa.plt", plots_ + "/zz.plt"));
    QTRY_VERIFY_WITH_TIMEOUT(Rows(w_->Matching).contains("zz.plt") && !Rows(w_->Matching).contains("aa.plt"), 1000);
    // Besides testing removal, this returns plots to the four files that the tests after this one
    // count on.
    QVERIFY(QFile::remove(plots_ + "/zz.plt"));
    QVERIFY(QDir(plots_).rmdir("new"));
    QTRY_VERIFY_WITH_TIMEOUT(!Rows(w_->Matching).contains("zz.plt") && !Rows(w_->Directories).contains("[new]"), 1000);
    QCOMPARE(Rows(w_->Selected), QStringList({plots_ + "/gone.plt"}));
    QVERIFY(!w_->Settings().ConfigChanged);
    QCOMPARE(QDir::currentPath(), plots_);
}

void BrowserWindowTest::addingFiles()
{
    EnterPlots();
    w_->Settings().ConfigChanged = false;
    // Enter adds and moves on; after the last file the selection stays on it.
    w_->Matching->setFocus();
    w_->Matching->SetSelIndex(2);
    // Starts on row 2: the first Enter adds c.HGL and moves to row 3, the second adds the long
    // name and has nowhere to go, and the third adds the long name again.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w_->Matching, Qt::Key_Return);
    const QString p = plots_ + "/";
    QCOMPARE(Rows(w_->Selected), QStringList({p + "c.HGL", p + QString::fromStdString(LongName),
                                              p + QString::fromStdString(LongName)}));
    QCOMPARE(w_->Matching->GetSelIndex(), 3);
    QCOMPARE(w_->SelectedLabel->text(), QString("3 Selected Files"));
    QCOMPARE(w_->Selected->GetHorizontalExtent(), 500);

    // A double-click adds the file under the mouse and does not move on.
    w_->Matching->SetSelIndex(0);
    emit w_->Matching->doubleClicked(w_->Matching->model()->index(0, 0));
    QCOMPARE(w_->Matching->GetSelIndex(), 0);
    QCOMPARE(Rows(w_->Selected).back(), p + "a.plt");
    QCOMPARE(w_->Settings().PlotFilePath.str(), plots_.toStdString());

    // Nothing selected: nothing added, the caption refreshed.
    w_->Matching->SetSelIndex(-1);
    w_->Browser().AddMatching(false);
    QCOMPARE(w_->Selected->GetCount(), 4);
    QVERIFY(!w_->Settings().ConfigChanged); // the selected list is not part of the configuration
}

void BrowserWindowTest::addingWhenTheDirectoryVanished()
{
    // Uses a folder of its own, since removing plots would break the tests that follow.
    const QString doomed = root_.path() + "/doomed";
    QVERIFY(QDir().mkpath(doomed));
    Touch(doomed + "/d.plt");
    QVERIFY(w_->Browser().ListDirectories(doomed.toStdString()));
    w_->MaskEdit->SetText("*.plt");
    // Leaves the doomed folder before it is deleted, and decides the result: the bare name d.plt
    // becomes plots/d.plt, although no such file exists there.
    QVERIFY(QDir::setCurrent(plots_));
    QVERIFY(QDir(doomed).removeRecursively());
    w_->Matching->SetSelIndex(0);
    ScriptedMessageBoxes boxes({IDOK});
    w_->Browser().AddMatching(true);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].text, std::string("Error in reseting File Directory"));
    QCOMPARE(boxes.shown[0].caption, std::string("Plot File Directory Error"));
    QCOMPARE(boxes.shown[0].flags, MB_ICONQUESTION);
    // The name is expanded against whatever directory is current.
    QCOMPARE(Rows(w_->Selected), QStringList({plots_ + "/d.plt"}));
}

void BrowserWindowTest::addAllTwiceAndClear()
{
    EnterPlots();
    w_->Settings().ConfigChanged = false;
    w_->SelectAllButton->click();
    w_->SelectAllButton->click();
    QCOMPARE(w_->Selected->GetCount(), 8);
    QCOMPARE(w_->SelectedLabel->text(), QString("8 Selected Files"));
    // Row 4 is the first entry of the second click, so the second batch of four follows the first
    // in the same order and duplicates are kept.
    QCOMPARE(Rows(w_->Selected)[4], plots_ + "/a.plt");
    QCOMPARE(w_->Matching->GetSelIndex(), 3);
    QVERIFY(!w_->Settings().ConfigChanged);
    ScriptedMessageBoxes boxes; // Clear asks nothing
    w_->ClearAllButton->click();
    QCOMPARE(w_->Selected->GetCount(), 0);
    QCOMPARE(w_->SelectedLabel->text(), QString("0 Selected Files"));
    QCOMPARE(w_->Selected->GetHorizontalExtent(), 50);
    QVERIFY(boxes.shown.empty());
}

void BrowserWindowTest::addAllOfNothing()
{
    EnterPlots();
    w_->MaskEdit->SetText("*.none");
    QCOMPARE(w_->Matching->GetCount(), 0);
    w_->SelectAllButton->click();
    // Clicking with no matches must not leave the list laying itself out over and over. Hiding it
    // is the way out if it does, so that the run can continue.
    QVERIFY(Settles(w_->Selected, [this] { w_->Selected->hide(); }));
    QCOMPARE(w_->Selected->GetCount(), 0);
    QCOMPARE(w_->SelectedLabel->text(), QString("0 Selected Files"));
}

// Each row's values must follow the column order and have exactly the column types, hence the int
// casts on the button constants. An answer of 0 means that no box is scripted.
void BrowserWindowTest::deSelect_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("entries");   // in the list before
    QTest::addColumn<int>("remaining");
    QTest::newRow("asked, yes") << true << int(IDYES) << 2 << 1;
    QTest::newRow("asked, no") << true << int(IDNO) << 2 << 2;
    QTest::newRow("not asked") << false << 0 << 2 << 1;
    QTest::newRow("the last entry") << false << 0 << 1 << 0;
    QTest::newRow("an empty list asks nothing") << true << 0 << 0 << 0;
}

void BrowserWindowTest::deSelect()
{
    QFETCH(bool, ask);
    QFETCH(int, answer);
    QFETCH(int, entries);
    QFETCH(int, remaining);
    w_->Settings().DeselectB = ask;
    for (int i = 0; i < entries; ++i)
        w_->Selected->AddString("/plots/file" + std::to_string(i) + ".plt");
    // The entries were added straight to the list, so the extent is set by hand to a figure that
    // the last check can tell from the reset value.
    w_->Selected->SetHorizontalExtent(500);
    // With no entries this is -1, which selects nothing.
    w_->Selected->SetSelIndex(entries - 1);
    ScriptedMessageBoxes boxes;
    if (answer)
        boxes.Answer(answer);
    w_->Selected->setFocus();
    QTest::keyClick(w_->Selected, Qt::Key_Delete);
    QCOMPARE(w_->Selected->GetCount(), remaining);
    QCOMPARE(boxes.shown.size(), std::size_t(ask && entries > 0 ? 1 : 0));
    if (!boxes.shown.empty()) {
        QCOMPARE(boxes.shown[0].text, std::string("De-Select this file?"));
        QCOMPARE(boxes.shown[0].caption, std::string("De-select!"));
        QCOMPARE(boxes.shown[0].flags, MB_YESNO | MB_ICONQUESTION);
    }
    QCOMPARE(w_->SelectedLabel->text(), QString::number(remaining) + (remaining == 1 ? " Selected File" : " Selected Files"));
    // The extent drops to 50 when the last entry goes (one before, none after). A list that was
    // empty from the start keeps its 500, since Delete had nothing to do.
    QCOMPARE(w_->Selected->GetHorizontalExtent(), remaining == 0 && entries > 0 ? 50 : 500);
}

void BrowserWindowTest::selectedListKeys()
{
    for (const char* name : {"/p/a", "/p/b", "/p/c"})
        w_->Selected->AddString(name);
    w_->Selected->setFocus();
    struct Step {
        Qt::Key key;
        int expected;
    };
    w_->Selected->SetSelIndex(-1);
    // The steps form a chain, each starting from the row the one before left. Down from row 2
    // wraps to 0 and Up from 0 wraps to 2; Right and Left act as Down and Up. Page Down stays on 1
    // although a row follows, and a letter does not jump to a matching entry.
    for (const Step step : {Step{Qt::Key_Down, 0}, Step{Qt::Key_Right, 1}, Step{Qt::Key_End, 2}, Step{Qt::Key_Down, 0},
                            Step{Qt::Key_Up, 2}, Step{Qt::Key_Left, 1}, Step{Qt::Key_PageDown, 1},
                            Step{Qt::Key_Home, 0}, Step{Qt::Key_A, 0}}) {
        QTest::keyClick(w_->Selected, step.key);
        QCOMPARE(w_->Selected->GetSelIndex(), step.expected);
    }
}

void BrowserWindowTest::popupOverOneAndSeveral()
{
    int chosen = 0;
    w_->OnCommand(CM_DISPLAY, [&] { ++chosen; });
    {
        // With an empty list the right button brings up a message box instead of the menu.
        ScriptedMessageBoxes boxes({IDOK});
        QTest::mouseClick(w_->Selected->viewport(), Qt::RightButton);
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].caption, std::string("No Files Selected"));
    }
    w_->Selected->AddString("/p/one.plt");
    // The first menu is answered with 112, its Display entry, and the second with 0, which picks
    // nothing. The handler above must therefore have run once by the end.
    ScriptedPopups popups({112, 0});
    QTest::mouseClick(w_->Selected->viewport(), Qt::RightButton);
    w_->Selected->AddString("/p/two.plt");
    w_->Selected->setFocus();
    QTest::keyClick(w_->Selected, Qt::Key_Return);
    QCOMPARE(popups.shown.size(), std::size_t(2));
    // Reduces each item to its command and text, as pairs in a vector can be compared with == and
    // keep the order of the menu.
    auto texts = [](const ScriptedPopups::Shown& shown) {
        std::vector<std::pair<int, std::string>> items;
        for (const TPopupItem& item : shown.items)
            items.emplace_back(item.command, item.text);
        return items;
    };
    using Items = std::vector<std::pair<int, std::string>>;
    // The wording follows the number of entries in the list, not the selection: nothing is
    // selected here, yet one entry gives "File" and two give "Files".
    QCOMPARE(texts(popups.shown[0]), (Items{{114, "&Print File"}, {112, "&Display File"}, {113, "&Edit File"}}));
    QCOMPARE(texts(popups.shown[1]), (Items{{114, "&Print Files"}, {112, "&Display Files"}, {113, "&Edit Files"}}));
    QCOMPARE(chosen, 1);
    // A fixed place by the list, whatever the mouse.
    const QRect list(w_->Selected->mapToGlobal(QPoint(0, 0)), w_->Selected->size());
    // QRect::right() is left plus width minus one, so the 1 is added back to reach the true edge.
    // A list at x 100 and 200 wide has right() 299, which puts the menu at 300 - 80 = 220;
    // bottom() works alike.
    QCOMPARE(popups.shown[0].at, QPoint(list.right() + 1 - 80, list.bottom() + 1 - 150));
    QCOMPARE(w_->Selected->GetSelIndex(), -1); // the right button did not select
}

// Supplies main with a QApplication and runs the slots. The moc output is included below because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(BrowserWindowTest)
#include "tst_browser_window.moc"
