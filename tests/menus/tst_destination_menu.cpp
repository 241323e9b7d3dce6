// "Plot &Destination" against a main window: the ports, the direct parallel ports with their
// delay, the binary files with their file dialog, and the check mark of the group.
#include "app/ShellWindow.h"
#include "core/Commands.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "resources/PortDelay.h"
#include "support/MenuItems.h"
#include "support/Seams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace varko;
using test::ScriptedDialogs;
using test::ScriptedMessageBoxes;

namespace {

bool Checked(TShellWindow& w, int command)
{
    return w.Menu().GetMenuState(command) & MF_CHECKED;
}

ScriptedDialogs::Script Delay(std::string delay)
{
    return [delay](TDialog& d) {
        d.Control<TEdit>(portdelay::Delay)->SetText(delay);
        d.Press(IDOK);
    };
}

const ScriptedDialogs::Script Cancel = [](TDialog& d) { d.Press(IDCANCEL); };

// A file dialog script: types a name and presses OK; `stays` says the dialog must refuse it
// (it is then cancelled).
ScriptedDialogs::Script TypeName(std::string name, bool stays = false)
{
    return [name, stays](TDialog& d) {
        d.Control<TEdit>(100)->SetText(name);
        d.Press(IDOK);
        QCOMPARE(!d.Ended(), stays);
        if (!d.Ended())
            d.Press(IDCANCEL);
    };
}

} // namespace

class DestinationMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ports();
    void directParallelPortsAskForTheDelay();
    void binaryFiles();
    void aCancelledFileSwitchesTheDestinationOff();
    void aFileTheSwitchCannotHoldIsRefused();
    void anotherGroupsItemKeepsItsMark();

private:
    // Windows made after this start without a last configuration.
    void ForgetLastConfiguration() { QDir(config_.path() + "/varko").removeRecursively(); }

    QTemporaryDir config_;
    QTemporaryDir out_;
};

void DestinationMenuTest::initTestCase()
{
    QVERIFY(config_.isValid() && out_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    test::GuardAgainstRealModals();
}

void DestinationMenuTest::init()
{
    ForgetLastConfiguration();
    test::UnexpectedModals() = 0;
}

void DestinationMenuTest::cleanup()
{
    QCOMPARE(test::UnexpectedModals(), 0);
}

void DestinationMenuTest::ports()
{
    // One window: each command moves the one mark from the one before.
    struct Case {
        int command;
        std::string destination;
    };
    const std::vector<Case> cases{
        {615, "/D1*"},   {617, "/D3*"},   {629, "/DP1*"},  {631, "/DP3*"},  {116, "/DLPT1"}, {118, "/DLPT3"},
        {500, "/D1"},    {502, "/D3"},    {606, "/D*1"},   {608, "/D*3"},   {510, "/DCOM1"}, {602, "/DCOM2"},
        {509, "/DCOM3"}, {604, "/DCOM4"}, {620, "/DCOM1*"}, {621, "/DCOM2*"}, {623, "/DCOM4*"}, {611, "/DH1*"},
        {614, "/DH4*"},  {505, "/DH1"},   {506, "/DH2"},   {508, "/DH4"},   {120, "/DX1"},   {123, "/DX4"},
        {CM_DEST_PRINT_MANAGER, "/DW"},
    };
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs; // none of these asks anything
    TShellWindow w;
    TSettings& s = w.Settings();
    QVERIFY(!s.ParamDestinationB); // the print manager is checked at start, but not passed
    int before = CM_DEST_PRINT_MANAGER;
    for (const Case& c : cases) {
        s.ConfigChanged = false;
        w.RouteCommand(c.command);
        const QByteArray name = QByteArray::number(c.command);
        QVERIFY2(s.ParamDestination.str() == c.destination, name + " " + s.ParamDestination.str().c_str());
        QVERIFY2(s.ParamDestinationB && s.ConfigChanged, name);
        QVERIFY2(s.DestinationSave == c.command && Checked(w, c.command), name);
        QVERIFY2(before == c.command || !Checked(w, before), name);
        before = c.command;
    }
    QVERIFY(boxes.shown.empty() && dialogs.captions.empty());
}

void DestinationMenuTest::directParallelPortsAskForTheDelay()
{
    struct Case {
        int command;
        ScriptedDialogs::Script delay;
        std::string destination;
    };
    const std::vector<Case> cases{
        {625, [](TDialog& d) { d.Press(IDOK); }, "/DP1.001"},
        {626, Delay("010"), "/DP2.010"},
        {627, Delay("5"), "/DP3.5"},
        {625, Cancel, "/DP1"},
        // A refused delay, then Cancel: the port without a delay.
        {626, [](TDialog& d) {
             d.Control<TEdit>(portdelay::Delay)->SetText("1000");
             d.Press(IDOK);
             QVERIFY(!d.Ended());
             d.Press(IDCANCEL);
         },
         "/DP2"},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes({IDOK});
        ScriptedDialogs dialogs({c.delay});
        TShellWindow w;
        TSettings& s = w.Settings();
        w.RouteCommand(c.command);
        const QByteArray name = QByteArray::number(c.command) + " " + c.destination.c_str();
        QVERIFY2(dialogs.captions == std::vector<std::string>({"Printer Port Delay"}), name);
        QVERIFY2(s.ParamDestination.str() == c.destination, name + " " + s.ParamDestination.str().c_str());
        // Checked and passed whatever the dialog did.
        QVERIFY2(s.ParamDestinationB && s.ConfigChanged && Checked(w, c.command), name);
        QVERIFY2(s.DestinationSave == c.command && !Checked(w, CM_DEST_PRINT_MANAGER), name);
    }
}

void DestinationMenuTest::binaryFiles()
{
    struct Case {
        int command;
        std::string caption;
        std::string proposed;
        std::string prefix;
    };
    const std::string dir = QDir(out_.path()).canonicalPath().toStdString();
    const std::vector<Case> cases{
        {CM_DEST_SINGLE_BINARY, "Single Binary Output File", "OUTPUT.BIN", "/D"},
        {CM_DEST_APPENDED_BINARY, "Append Binary Output File", "OUTPUT.BIN", "/D+"},
        {CM_DEST_SEPARATE_BINARY, "Create New Output File(s)", "OUTPUT.000", "/D"},
    };
    const QString home = QDir::currentPath();
    for (const Case& c : cases) {
        std::string shown;
        // Into the directory first, then the name alone.
        ScriptedDialogs dialogs({[&](TDialog& d) {
            shown = d.Control<TEdit>(100)->GetText();
            d.Control<TEdit>(100)->SetText(dir + "/");
            d.Press(IDOK);
            TypeName("plot")(d);
        }});
        TShellWindow w;
        TSettings& s = w.Settings();
        w.RouteCommand(c.command);
        const QByteArray name = QByteArray::number(c.command);
        QVERIFY2(dialogs.captions == std::vector<std::string>({c.caption}), name);
        QVERIFY2(QString::fromStdString(shown).compare(QString::fromStdString(c.proposed), Qt::CaseInsensitive) == 0,
                 name + " " + shown.c_str());
        // The extension of the proposed name is added to a name without one.
        const std::string path = dir + "/plot" + c.proposed.substr(6);
        QVERIFY2(s.BinFileName.str() == path, name + " " + s.BinFileName.str().c_str());
        QVERIFY2(s.ParamDestination.str() == c.prefix + path, name);
        QVERIFY2(s.ParamDestinationB && s.ConfigChanged && s.DestinationSave == c.command, name);
        QVERIFY2(Checked(w, c.command) && !Checked(w, CM_DEST_PRINT_MANAGER), name);
        // The dialog showed other directories; the one current before is current again.
        QVERIFY2(QDir::currentPath() == home, name);
    }
}

void DestinationMenuTest::aCancelledFileSwitchesTheDestinationOff()
{
    ScriptedDialogs dialogs({Cancel, Cancel});
    TShellWindow w;
    TSettings& s = w.Settings();
    w.RouteCommand(test::DestinationItem("/DLPT1"));
    s.BinFileName = "/srv/out/earlier.bin";
    s.ConfigChanged = false;
    w.RouteCommand(CM_DEST_SEPARATE_BINARY);
    // The mark stays on LPT1 and its switch is kept, but no longer passed: a change to save.
    QVERIFY(Checked(w, 116) && !Checked(w, CM_DEST_SEPARATE_BINARY));
    QCOMPARE(s.DestinationSave, CommandNumber(116));
    QCOMPARE(s.ParamDestination.str(), std::string("/DLPT1"));
    QVERIFY(!s.ParamDestinationB);
    QCOMPARE(s.BinFileName.str(), std::string("OUTPUT.000"));
    QVERIFY(s.ConfigChanged);
    // Cancelled again, with nothing left to change: nothing is marked.
    s.ConfigChanged = false;
    w.RouteCommand(CM_DEST_SEPARATE_BINARY);
    QVERIFY(!s.ConfigChanged);
}

void DestinationMenuTest::aFileTheSwitchCannotHoldIsRefused()
{
    // A path of 252 characters: "/D" and it fill the 254 characters of the destination
    // switch; "/D+" and it would not, and the cut switch would name another file.
    const std::string dir = QDir(out_.path()).canonicalPath().toStdString();
    const std::string file = dir + "/" + std::string(252 - dir.size() - 1 - 4, 'p') + ".bin";
    QCOMPARE(file.size(), std::size_t(252));
    ScriptedDialogs dialogs({TypeName(file, true), TypeName(file)});
    TShellWindow w;
    TSettings& s = w.Settings();
    w.RouteCommand(CM_DEST_APPENDED_BINARY);
    QVERIFY(!s.ParamDestinationB);
    QCOMPARE(s.ParamDestination.str(), std::string("/DW"));
    w.RouteCommand(CM_DEST_SINGLE_BINARY);
    QCOMPARE(s.ParamDestination.str(), "/D" + file);
    QVERIFY(s.ParamDestinationB);
}

void DestinationMenuTest::anotherGroupsItemKeepsItsMark()
{
    // Configurations whose destination names an item of the display menu, as a damaged file
    // may. Each window starts without a last configuration.
    auto save = [&](const QString& path, CommandNumber destination) {
        ForgetLastConfiguration();
        TShellWindow w;
        w.Settings().DestinationSave = destination;
        ScriptedDialogs dialogs({TypeName(path.toStdString())});
        w.RouteCommand(CM_SAVE_CONFIG);
        QVERIFY(!w.Settings().ConfigChanged); // saved
        ForgetLastConfiguration();
    };
    auto load = [&](TShellWindow& w, const QString& path) {
        ScriptedDialogs dialogs({TypeName(path.toStdString())});
        w.RouteCommand(CM_LOAD_CONFIG);
        QVERIFY(!w.Settings().ConfigChanged); // loaded
    };
    const QString home = QDir::currentPath();
    const QString display = out_.path() + "/display.vkc";
    const QString vga = out_.path() + "/vga.vkc";
    save(display, CM_DISPLAY_DEFAULT);
    save(vga, CM_DISPLAY_VGA);

    // The load leaves the display's own mark alone, and so does a destination chosen after it.
    {
        TShellWindow w;
        load(w, display);
        QVERIFY(Checked(w, CM_DISPLAY_DEFAULT) && !Checked(w, CM_DEST_PRINT_MANAGER));
        w.RouteCommand(test::DestinationItem("/DCOM3")); // COM3
        QVERIFY(Checked(w, CM_DISPLAY_DEFAULT));
        QVERIFY(Checked(w, test::DestinationItem("/DCOM3")));
        QCOMPARE(w.Settings().DestinationSave, CommandNumber(509));
    }
    // The load puts no destination mark on another group's item.
    {
        TShellWindow w;
        load(w, vga);
        QVERIFY(!Checked(w, CM_DISPLAY_VGA) && Checked(w, CM_DISPLAY_DEFAULT));
        QCOMPARE(w.Settings().DestinationSave, CommandNumber(CM_DISPLAY_VGA));
    }
    QDir::setCurrent(home);
}

QTEST_MAIN(DestinationMenuTest)
#include "tst_destination_menu.moc"
