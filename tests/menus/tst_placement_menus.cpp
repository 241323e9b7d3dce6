// The origin, position, scaling and temporary-file commands, and the dialog commands of the
// converter's menu, against a main window.
#include "app/ShellWindow.h"
#include "core/Commands.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "resources/Origin.h"
#include "support/Seams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace varko;
using test::ScriptedDialogs;
using test::ScriptedMessageBoxes;

namespace {

using Script = ScriptedDialogs::Script;

// The capture copies the pointers and not the characters, so callers pass string literals, which
// are still valid when the dialog runs the script.
Script Position(const char* x, const char* y)
{
    return [=](TDialog& d) {
        // SetText replaces the whole text, so an empty y clears the field.
        d.Control<TEdit>(origin::X)->SetText(x);
        d.Control<TEdit>(origin::Y)->SetText(y);
        d.Press(IDOK);
    };
}

Script Cancel()
{
    return [](TDialog& d) { d.Press(IDCANCEL); };
}

bool Checked(TShellWindow& w, int command)
{
    return w.Menu().GetMenuState(command) & MF_CHECKED;
}

} // namespace

// The menu groups for origin, scaling and position each keep a switch text, an on/off flag, the
// chosen command and one check mark, and these must change together. The tests send commands to a
// window and compare the four; the dialogs, where a command has one, are answered by scripts
// queued beforehand.
class PlacementMenusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void originAndScalingItems();
    void positionItems();
    void temporaryFile();
    void dialogCommandsOpenTheirDialogs();

private:
    QTemporaryDir config_;
    QTemporaryDir files_;
};

void PlacementMenusTest::initTestCase()
{
    // Both directories are needed, since temporaryFile() changes the current directory to files_
    // and creates more below it.
    QVERIFY(config_.isValid() && files_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    test::GuardAgainstRealModals();
}

void PlacementMenusTest::init()
{
    // Without this a window could start with a mark set by an earlier test function, and the first
    // row of originAndScalingItems() expects the default.
    QDir(config_.path() + "/varko").removeRecursively();
    test::UnexpectedModals() = 0;
}

void PlacementMenusTest::cleanup()
{
    QCOMPARE(test::UnexpectedModals(), 0);
}

void PlacementMenusTest::originAndScalingItems()
{
    TShellWindow w;
    TSettings& s = w.Settings();
    // The rows share one window and build on each other: before names the item that the previous
    // row of the same group marked. A row can't be moved or removed without adjusting the next
    // one.
    const struct {
        int command;
        const char* text;
        bool on;
        // The pointer to member says which field stores the chosen command, and with it which of
        // the two groups the row belongs to.
        CommandNumber TSettings::*save;
        int before;
    } rows[] = {
        {CM_ORIGIN_BOTTOM_RIGHT, "/O3", true, &TSettings::OriginSave, CM_ORIGIN_DEFAULT},
        {CM_ORIGIN_BOTTOM_LEFT_MIRRORED, "/O2L", true, &TSettings::OriginSave, CM_ORIGIN_BOTTOM_RIGHT},
        {CM_ORIGIN_DEFAULT, "", false, &TSettings::OriginSave, CM_ORIGIN_BOTTOM_LEFT_MIRRORED},
        {CM_SCALE_FIT, "/IWN", true, &TSettings::ScaleSave, CM_SCALE_DEFAULT},
        {CM_SCALE_RATIO_MARGIN, "/IR", true, &TSettings::ScaleSave, CM_SCALE_FIT},
        {CM_SCALE_DEFAULT, "", false, &TSettings::ScaleSave, CM_SCALE_RATIO_MARGIN},
    };
    for (const auto& row : rows) {
        // Cleared for each row, so the flag found set at the end was set by this row's command.
        s.ConfigChanged = false;
        w.RouteCommand(row.command);
        const bool origin = row.save == &TSettings::OriginSave;
        const std::string text = origin ? s.ParamOrigin.str() : s.ParamScale.str();
        QCOMPARE(text, std::string(row.text));
        // Choosing a default is no special case in the checks: the text is empty and the flag off,
        // but the command is stored and the mark moves as for any other row.
        QCOMPARE(origin ? s.OriginB : s.ParamScaleB, row.on);
        QCOMPARE(s.*row.save, CommandNumber(row.command));
        QVERIFY(Checked(w, row.command));
        QVERIFY(!Checked(w, row.before));
        QVERIFY(s.ConfigChanged);
    }
    // The other groups keep their marks.
    QVERIFY(Checked(w, CM_POSITION_CENTERED) && Checked(w, CM_DISPLAY_DEFAULT));
}

void PlacementMenusTest::positionItems()
{
    TShellWindow w;
    TSettings& s = w.Settings();
    // Six scripts for six openings of the position dialog below; CM_POSITION_CENTERED at the end
    // opens none and has no script.
    ScriptedDialogs dialogs({Position("0.0", ""), Position("0", "0"), Position("1.5", "-2"), Cancel(),
                             Position("1 /DW", "0"), Position("2", "3")});
    w.RouteCommand(CM_POSITION_AT_ORIGIN);
    QCOMPARE(dialogs.captions.back(), std::string("Print / Plot Origin"));
    // Zeros are left out at the origin, so "0.0" and an empty field give the bare "/AO", which
    // stays switched on.
    QCOMPARE(s.ParamPosition.str(), std::string("/AO"));
    QVERIFY(s.ParamPositionB && s.ConfigChanged);
    QVERIFY(Checked(w, CM_POSITION_AT_ORIGIN) && !Checked(w, CM_POSITION_CENTERED));
    QCOMPARE(s.PosSave, CommandNumber(CM_POSITION_AT_ORIGIN));

    // At the centre, 0,0 switches the position off and leaves its text.
    w.RouteCommand(CM_POSITION_AT_CENTER);
    QCOMPARE(s.ParamPosition.str(), std::string("0,0"));
    QVERIFY(!s.ParamPositionB);
    QVERIFY(Checked(w, CM_POSITION_AT_CENTER) && !Checked(w, CM_POSITION_AT_ORIGIN));

    w.RouteCommand(CM_POSITION_AT_CENTER);
    // The same command now gets 1.5 and -2 and builds "/A" + "1.5,-2", without the "O" of the
    // position at the origin.
    QCOMPARE(s.ParamPosition.str(), std::string("/A1.5,-2"));
    QVERIFY(s.ParamPositionB);

    // A cancelled dialog changes nothing, not even the mark.
    s.ConfigChanged = false;
    w.RouteCommand(CM_POSITION_AT_ORIGIN);
    QCOMPARE(s.ParamPosition.str(), std::string("/A1.5,-2"));
    QVERIFY(Checked(w, CM_POSITION_AT_CENTER) && !Checked(w, CM_POSITION_AT_ORIGIN));
    QVERIFY(!s.ConfigChanged);

    // A position that is no number stays in the dialog; the script leaves it open.
    {
        // A list of boxes is set up just for this command, the one that is expected to bring a
        // message. "1 /DW" starts with a number but isn't one as a whole.
        ScriptedMessageBoxes boxes;
        w.RouteCommand(CM_POSITION_AT_ORIGIN);
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].flags, MB_OK | MB_ICONASTERISK);
        // The refused entry keeps the dialog open, so the script ends without closing it, and the
        // old position must remain.
        QCOMPARE(dialogs.leftOpen, 1);
        QCOMPARE(s.ParamPosition.str(), std::string("/A1.5,-2"));
    }

    w.RouteCommand(CM_POSITION_AT_ORIGIN);
    QCOMPARE(s.ParamPosition.str(), std::string("/AO2,3"));
    w.RouteCommand(CM_POSITION_CENTERED);
    // Centring clears the text as well as the flag, unlike 0,0 at the centre, which leaves "0,0"
    // behind.
    QVERIFY(s.ParamPosition.empty() && !s.ParamPositionB);
    QVERIFY(Checked(w, CM_POSITION_CENTERED) && !Checked(w, CM_POSITION_AT_ORIGIN));
}

void PlacementMenusTest::temporaryFile()
{
    const QString home = QDir::currentPath();
    // Canonical, so that comparing it with the current directory doesn't fail over a symbolic link
    // in the temporary path.
    const QString browser = QDir(files_.path()).canonicalPath();
    QVERIFY(QDir().mkpath(browser + "/other"));
    TShellWindow w;
    TSettings& s = w.Settings();
    QVERIFY(QDir::setCurrent(browser));
    const std::string temp = (browser + "/other/TEMP.TMP").toStdString();

    // The proposed name, accepted in another directory.
    ScriptedDialogs dialogs({[&](TDialog& d) {
        QCOMPARE(d.Control<TEdit>(100)->GetText(), std::string("TEMP.TMP"));
        d.Control<TEdit>(100)->SetText((browser + "/other/").toStdString());
        d.Press(IDOK); // lists the directory
        d.Press(IDOK); // takes the proposed name there
    }});
    w.RouteCommand(CM_TEMP_FORCE);
    QCOMPARE(dialogs.captions, std::vector<std::string>({"Forced Temporary Filename"}));
    QCOMPARE(s.TempFileName.str(), temp);
    QCOMPARE(s.ParamTempFile.str(), "/T+" + temp);
    QVERIFY(s.TempFileB && s.ConfigChanged);
    QCOMPARE(QDir::currentPath(), browser); // the browser's directory is current again

    // Cancel stops passing the file but keeps its switch for a later save; the switched-off
    // file is a change of the configuration.
    s.ConfigChanged = false;
    // The first script is used up, so further ones are appended to the same list just before the
    // command that needs them. The captions keep collecting, hence back() below.
    dialogs.Then(Cancel());
    w.RouteCommand(CM_TEMP_FILENAME);
    QCOMPARE(dialogs.captions.back(), std::string("Select Temporary Filename"));
    QVERIFY(!s.TempFileB);
    QCOMPARE(s.ParamTempFile.str(), "/T+" + temp);
    // The name goes back to the proposed one although the switch text keeps the full path, so the
    // two fields differ after a cancel.
    QCOMPARE(s.TempFileName.str(), std::string("TEMP.TMP"));
    QVERIFY(s.ConfigChanged);

    dialogs.Then([&](TDialog& d) {
        d.Control<TEdit>(100)->SetText((browser + "/t.tmp").toStdString());
        d.Press(IDOK);
    });
    w.RouteCommand(CM_TEMP_FILENAME);
    // This command writes "/T" and the forced one "/T+"; both store into the same field.
    QCOMPARE(s.ParamTempFile.str(), "/T" + (browser + "/t.tmp").toStdString());
    QVERIFY(s.TempFileB);

    // A name the switch cannot hold whole is refused by the dialog, never passed cut.
    QString deep = browser;
    // Adds directories of at most 60 characters, since a single name of the needed length could be
    // too long for the file system. The last round overshoots by its slash: from 200 it adds "/"
    // and 30 letters and ends at 231.
    while (deep.size() < 230)
        deep += "/" + QString(std::min<qsizetype>(60, 230 - deep.size()), 'd');
    QVERIFY(QDir().mkpath(deep));
    // The 5 stands for the slash and ".tmp". With a directory of 231 characters, 16 letters are
    // added: 231 + 1 + 16 + 4 = 252.
    const QString longName = deep + "/" + QString(252 - deep.size() - 5, 'n') + ".tmp";
    QCOMPARE(longName.size(), 252);
    // With 252 characters the two prefixes fall on either side of the limit: "/T" gives 254, which
    // is accepted, and "/T+" gives 255, which is refused.
    for (const char* prefix : {"/T", "/T+"}) {
        dialogs.Then([&](TDialog& d) {
            d.Control<TEdit>(100)->SetText(longName.toStdString());
            d.Press(IDOK);
        });
        w.RouteCommand(prefix == std::string("/T") ? CM_TEMP_FILENAME : CM_TEMP_FORCE);
    }
    // "/T" and the name fit; "/T+" and the name do not, and the dialog stays open.
    QCOMPARE(dialogs.leftOpen, 1);
    // The refused dialog ends like a cancelled one: the file is switched off, while the switch
    // text from the first round stays.
    QVERIFY(!s.TempFileB);
    QCOMPARE(s.ParamTempFile.str(), "/T" + longName.toStdString());
    QDir::setCurrent(home);
}

void PlacementMenusTest::dialogCommandsOpenTheirDialogs()
{
    TShellWindow w;
    // Each command is paired with the caption of the dialog it must open, the one thing that tells
    // the dialogs apart here.
    const std::pair<int, const char*> commands[] = {
        {CM_MAGNIFICATION, "Set Plot Magnification"},
        {CM_MISC_PLOTTER, "Miscellaneous Plotter Settings"},
        {CM_PRINTER_CODES, "Enter Printer / Plotter Control Codes"},
        {CM_PEN_SETUP, "Pen Configuration"},
        {CM_TILING, "Tiling"},
        {CM_MARGINS, "Set Windows / Margins"},
        {CM_CONFIRMATIONS, "Varko Confirmations"},
    };
    for (const auto& [command, caption] : commands) {
        // A new list for each command, so captions holds just this command's dialog, and a second
        // one would show up in the comparison.
        ScriptedDialogs dialogs({Cancel()});
        // RouteCommand is called directly and not through the menu item, so whether a user could
        // choose the item is checked separately.
        QVERIFY(w.Menu().Action(command)->isEnabled());
        w.RouteCommand(command);
        QCOMPARE(dialogs.captions, std::vector<std::string>({caption}));
    }
}

QTEST_MAIN(PlacementMenusTest)
#include "tst_placement_menus.moc"
