// "&Print / Plot Devices", the display menu and the device options of "&Printer/Plotter",
// against a main window with scripted questions and dialogs.
#include "app/ShellWindow.h"
#include "core/Commands.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "resources/OptionalResolution.h"
#include "resources/SvgaMode.h"
#include "support/MenuItems.h"
#include "support/Seams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace varko;
using test::ScriptedDialogs;
using test::ScriptedMessageBoxes;

namespace {

// These captions are compared whole with those the scripted boxes record, so a changed word, space
// or question mark in the program fails devices().
const std::string Compression = "Use Data Compression?";
const std::string Resolution = "Adjust Resolution?";

// The optional-resolution dialog: switched on, i and j typed (j left alone when empty), OK.
ScriptedDialogs::Script Resolve(std::string i, std::string j = "", bool dpi = false)
{
    // The strings are captured by copy because the script runs later, when the command opens the
    // dialog and the arguments of Resolve are gone.
    return [i, j, dpi](TDialog& d) {
        // A press toggles the box, so it is pressed only when off. In a dialog opened again after
        // the resolution was switched on, a blind press would switch it off.
        if (!d.Control<TCheckBox>(optres::Enable)->isChecked())
            d.Press(optres::Enable);
        // The same toggle rule in both directions: the box is pressed only when its state differs
        // from the wanted one, so dpi = false also clears a box left on.
        if (dpi != d.Control<TCheckBox>(optres::Dpi)->isChecked())
            d.Press(optres::Dpi);
        d.Control<TEdit>(optres::I)->SetText(i);
        if (!j.empty())
            d.Control<TEdit>(optres::J)->SetText(j);
        d.Press(IDOK);
    };
}

const ScriptedDialogs::Script Cancel = [](TDialog& d) { d.Press(IDCANCEL); };

bool Checked(TShellWindow& w, int command)
{
    // The mask leaves either zero or MF_CHECKED, and the conversion to bool makes that false or
    // true. Other state bits of the item have no influence.
    return w.Menu().GetMenuState(command) & MF_CHECKED;
}

bool Enabled(TShellWindow& w, int command)
{
    // Either bit alone makes an item unavailable, so both have to be clear.
    return !(w.Menu().GetMenuState(command) & (MF_GRAYED | MF_DISABLED));
}

} // namespace

// Each test scripts its answers first or just in time, sends command numbers to a real
// TShellWindow through RouteCommand, and then reads the result from three places that must agree:
// the switch text, the settings and the menu marks. Qt Test runs initTestCase once and wraps each
// test function in init and cleanup, so the functions don't depend on their order.
class DeviceMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void devices();
    void aResolutionKeptFromAnotherDeviceIsNotPassed();
    void itemWithoutWork();
    void optionalResolutionCommand();
    void colourMarkFollowsItsDialog();
    void display();

private:
    // Lives as long as the test object and so outlasts the windows, which are locals of the test
    // functions. Its destructor removes the directory.
    QTemporaryDir config_;
};

void DeviceMenuTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none runs with a configuration path
    // that doesn't exist.
    QVERIFY(config_.isValid());
    // This has to happen before the first window is made, so that the tests work on a
    // configuration directory of their own and not on the user's.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    test::GuardAgainstRealModals();
}

void DeviceMenuTest::init()
{
    // Drops what an earlier test function left, so the next window starts from the defaults. Only
    // the subdirectory goes; config_ itself stays for the whole run.
    QDir(config_.path() + "/varko").removeRecursively();
    test::UnexpectedModals() = 0;
}

void DeviceMenuTest::cleanup()
{
    // Runs after each test function, so a modal counted during it is charged to that function and
    // not to a later one.
    QCOMPARE(test::UnexpectedModals(), 0);
}

void DeviceMenuTest::devices()
{
    struct Case {
        const char* name;
        int command;
        // Runs on the settings of the finished window, just before the command, so it overrides
        // what the window started with.
        std::function<void(TSettings&)> before;
        // Answers and dialog scripts are used up in order. An answer of IDYES to the resolution
        // question needs a script in the next field, while IDNO needs none.
        std::deque<int> answers;
        std::deque<ScriptedDialogs::Script> dialogs;
        std::vector<std::string> asked; // the captions of the questions, in order
        std::string printPlotter;
        int minRes, maxRes; // 10 and 1200 untouched
        bool optionalResolution; // item 765 enabled
        bool optResB;
    };
    const auto none = [](TSettings&) {};
    // With the flag off the question is left out and the device still gets its "!", as a yes would
    // give.
    const auto noQuestion = [](TSettings& s) { s.UseCompressionB = false; };
    const auto resolutionOn = [](TSettings& s) { s.OptResB = true; };
    // The expected switch is built from left to right: the device, "!" for compression, then the
    // resolution. Command 150 with two yes answers and 1200 typed gives "/F0-" + "!" + "1200".
    // Where a device takes i and j they are joined by a comma, as in "/FS300,400", but in dpi j is
    // dropped even when typed, giving "/FS300".
    const std::vector<Case> cases{
        {"single switch", 131, none, {}, {}, {}, "/FN", 10, 1200, false, false},
        {"compression yes", 163, none, {IDYES}, {}, {Compression}, "/FL!", 10, 1200, false, false},
        {"compression no", 163, none, {IDNO}, {}, {Compression}, "/FL", 10, 1200, false, false},
        {"no question counts as yes", 163, noQuestion, {}, {}, {}, "/FL!", 10, 1200, false, false},
        {"default printer", CM_DEVICE_DEFAULT_PRINTER, none, {IDYES}, {}, {Compression}, "/FW%!", 10, 1200, false,
         false},
        {"a single-switch device of a later maker", 224, none, {}, {}, {}, "/F#", 10, 1200, false, false},
        {"resolution i", 152, none, {IDYES}, {Resolve("600")}, {Resolution}, "/F8600", 75, 1016, true, true},
        {"resolution declined", 152, resolutionOn, {IDNO}, {}, {Resolution}, "/F8", 75, 1016, true, false},
        {"resolution dialog cancelled", 152, none, {IDYES}, {Cancel}, {Resolution}, "/F8", 75, 1016, true, false},
        {"compression, then resolution", 150, none, {IDYES, IDYES}, {Resolve("1200")}, {Compression, Resolution},
         "/F0-!1200", 75, 1200, true, true},
        // "+600" is taken as 600: the plotter never sees /F0+, which is another device.
        {"a signed resolution", 151, none, {IDNO, IDYES}, {Resolve("+600")}, {Compression, Resolution}, "/F0600", 75,
         1200, true, true},
        {"raster plotter bounds", 164, none, {IDNO, IDNO}, {}, {Compression, Resolution}, "/F0+", 75, 600, true,
         false},
        {"i and j", 201, none, {IDYES}, {Resolve("300", "400")}, {Resolution}, "/FS300,400", 75, 600, true, true},
        {"i alone in dpi", 201, none, {IDYES}, {Resolve("300", "400", true)}, {Resolution}, "/FS300", 75, 600, true,
         true},
        {"preview bit map bounds", 200, none, {IDYES}, {Resolve("10", "1016")}, {Resolution}, "/FY10,1016", 10, 1016,
         true, true},
        {"bit map file", 223, none, {IDYES}, {Resolve("100", "100")}, {Resolution}, "/FZ100,100", 75, 600, true,
         true},
    };
    for (const Case& c : cases) {
        // The scripts are declared before the window and so are destroyed after it; they are in
        // place for the window's whole life.
        ScriptedMessageBoxes boxes(c.answers);
        ScriptedDialogs dialogs(c.dialogs);
        TShellWindow w;
        TSettings& s = w.Settings();
        c.before(s);
        w.RouteCommand(c.command);
        // A QByteArray serves as the message of QVERIFY2 and can also be extended with the actual
        // switch, which tells the failing row and its wrong value at once.
        const QByteArray name(c.name);
        std::vector<std::string> asked;
        for (const auto& box : boxes.shown) {
            asked.push_back(box.caption);
            QVERIFY2(box.flags == (MB_YESNO | MB_ICONQUESTION), name);
        }
        // Comparing whole vectors catches a missing question, an extra one and a wrong order
        // alike.
        QVERIFY2(asked == c.asked, name);
        // The three counts together mean that nothing opened without a script and that no script
        // was left unused.
        QVERIFY2(boxes.unexpected == 0 && dialogs.unexpected == 0 && dialogs.Pending() == 0, name);
        QVERIFY2(w.ParamPrintPlotter.str() == c.printPlotter, name + " " + w.ParamPrintPlotter.str().c_str());
        // A device without a resolution must leave both bounds at 10 and 1200; the others set
        // their own pair, such as 75 and 600.
        QVERIFY2(s.MinRes == c.minRes && s.MaxRes == c.maxRes, name);
        QVERIFY2(Enabled(w, CM_OPTIONAL_RESOLUTION) == c.optionalResolution, name);
        QVERIFY2(s.OptResB == c.optResB, name);
        // One check mark across all makers' submenus.
        QVERIFY2(Checked(w, c.command) && s.PlotDeviceMenuSave == c.command, name);
        // The default item carries the mark at the start, so it must lose it unless it is the very
        // item chosen.
        QVERIFY2(!Checked(w, CM_DEVICE_DEFAULT_PRINTER) || c.command == CM_DEVICE_DEFAULT_PRINTER, name);
        // This holds for the default printer too, although that item was already marked: its
        // switch goes from "/FW%" to "/FW%!".
        QVERIFY2(s.ConfigChanged, name);
    }

    // The exact words of the two questions.
    ScriptedMessageBoxes boxes({IDNO, IDNO});
    TShellWindow w;
    w.RouteCommand(test::DeviceItem("/F0-"));
    // Checked before the texts are read, because QCOMPARE leaves the function on failure and the
    // two indexes below would otherwise run past the end.
    QCOMPARE(boxes.shown.size(), std::size_t(2));
    // The two texts break their lines differently, "\r\r" here and "\r\n\n" below, and the
    // comparison includes those characters.
    QCOMPARE(boxes.shown[0].text, std::string("Rastrex supports data compression on this device.\r\rDo you want to use it?"));
    QCOMPARE(boxes.shown[1].text,
             std::string("This device supports variable output resolution.\r\n\nWould you like to set it?"));
    // A device without a resolution grays item 765 again.
    w.RouteCommand(test::DeviceItem("/FN"));
    QVERIFY(!Enabled(w, CM_OPTIONAL_RESOLUTION));
    QVERIFY(!Checked(w, test::DeviceItem("/F0-")));
}

void DeviceMenuTest::aResolutionKeptFromAnotherDeviceIsNotPassed()
{
    // 1200 suits the plotter; PostScript takes 75 to 600. Its dialog cancelled, the old value
    // stays, but the switch carries none of it.
    ScriptedMessageBoxes boxes({IDNO, IDYES, IDYES});
    ScriptedDialogs dialogs({Resolve("1200", "300"), Cancel});
    TShellWindow w;
    w.RouteCommand(test::DeviceItem("/F0"));
    // The script also types 300 for j, but this device takes only i, so the switch is "/F0" +
    // "1200".
    QCOMPARE(w.ParamPrintPlotter.str(), std::string("/F01200"));
    w.RouteCommand(test::DeviceItem("/FS"));
    QCOMPARE(w.ParamPrintPlotter.str(), std::string("/FS"));
    // Cancelling leaves the resolution switched on, so the bare "/FS" above comes from 1200 lying
    // over the limit of 600 and not from the option being off.
    QVERIFY(w.Settings().OptResB);
    QCOMPARE(w.Settings().OptResI.str(), std::string("1200"));
}

void DeviceMenuTest::itemWithoutWork()
{
    ScriptedMessageBoxes boxes;
    TShellWindow w;
    // The command must pass without a trace: no question, no moved mark, no new switch and no
    // changed configuration.
    w.RouteCommand(CM_DEVICE_BJC_800);
    QVERIFY(boxes.shown.empty());
    QCOMPARE(w.ParamPrintPlotter.str(), std::string("/FW%"));
    QVERIFY(Checked(w, CM_DEVICE_DEFAULT_PRINTER));
    QVERIFY(!Checked(w, CM_DEVICE_BJC_800));
    QCOMPARE(w.Settings().PlotDeviceMenuSave, CommandNumber(CM_DEVICE_DEFAULT_PRINTER));
    QVERIFY(!w.Settings().ConfigChanged);
}

void DeviceMenuTest::optionalResolutionCommand()
{
    // 765 sets the values that the next resolution device appends; the switch it leaves alone.
    ScriptedMessageBoxes boxes({IDNO, IDYES});
    ScriptedDialogs dialogs({Resolve("300"), [](TDialog& d) {
                                 // A failing QCOMPARE leaves only this lambda. The failure is
                                 // still recorded, but the dialog then gets neither the new value
                                 // nor its OK.
                                 QCOMPARE(d.Control<TEdit>(optres::I)->GetText(), std::string("300"));
                                 // Resolve returns a script, which is called here at once on the
                                 // dialog that is already open.
                                 Resolve("600")(d);
                             }});
    TShellWindow w;
    w.RouteCommand(test::DeviceItem("/F0"));
    QCOMPARE(w.ParamPrintPlotter.str(), std::string("/F0300"));
    QVERIFY(Enabled(w, CM_OPTIONAL_RESOLUTION));
    w.RouteCommand(CM_OPTIONAL_RESOLUTION);
    // The stored value becomes 600 while the switch keeps 300, because only choosing a device
    // builds the switch anew.
    QCOMPARE(w.ParamPrintPlotter.str(), std::string("/F0300"));
    QCOMPARE(w.Settings().OptResI.str(), std::string("600"));
    QCOMPARE(dialogs.captions, std::vector<std::string>(2, "Optional Output Resolution"));
}

void DeviceMenuTest::colourMarkFollowsItsDialog()
{
    TShellWindow w;
    TSettings& s = w.Settings();
    {
        // The inner block ends this script list before the next one is made. OK without a change
        // must not mark the configuration as changed.
        ScriptedDialogs dialogs({[](TDialog& d) { d.Press(IDOK); }});
        w.RouteCommand(CM_COLOR_PROCESSING);
        QCOMPARE(dialogs.captions, std::vector<std::string>({"Color Processing"}));
        QVERIFY(!s.ConfigChanged); // nothing changed
    }
    ScriptedDialogs dialogs({[](TDialog& d) {
        d.Press(102); // four planes
        d.Press(IDOK);
    }});
    w.RouteCommand(CM_COLOR_PROCESSING);
    // Pressing four planes turns on two flags, colour processing as a whole and the four-plane
    // kind.
    QVERIFY(s.ColorProcB && s.FourPlaneB && s.ConfigChanged);
}

void DeviceMenuTest::display()
{
    struct Case {
        int command;
        std::string displayType;
    };
    for (const Case& c : std::vector<Case>{{CM_DISPLAY_VGA, "/FV"},
                                           {CM_DISPLAY_VESA_800, "/FV+"},
                                           {CM_DISPLAY_VESA_1024, "/FV*"},
                                           {CM_DISPLAY_VESA_1280, "/FV^"}}) {
        TShellWindow w;
        w.RouteCommand(c.command);
        QCOMPARE(w.ParamDisplayType.str(), c.displayType);
        QVERIFY(Checked(w, c.command) && !Checked(w, CM_DISPLAY_DEFAULT));
        QCOMPARE(w.Settings().DisplayMenuSave, CommandNumber(c.command));
        QVERIFY(w.Settings().ConfigChanged);
        // Going back to the default must move the mark as well, which shows that the group keeps
        // one mark in both directions.
        w.RouteCommand(CM_DISPLAY_DEFAULT);
        QCOMPARE(w.ParamDisplayType.str(), std::string("/FV%"));
        QVERIFY(!Checked(w, c.command) && Checked(w, CM_DISPLAY_DEFAULT));
    }

    // SVGA takes its mode from its dialog; cancelled, nothing changes.
    TShellWindow w;
    TSettings& s = w.Settings();
    // One script for each of the three SVGA commands below: cancel, accept untouched, and type a
    // mode.
    ScriptedDialogs dialogs({Cancel, [](TDialog& d) { d.Press(IDOK); },
                             [](TDialog& d) {
                                 d.Control<TEdit>(svga::Mode)->SetText("$6A");
                                 d.Press(IDOK);
                             }});
    w.RouteCommand(CM_DISPLAY_SVGA);
    QCOMPARE(w.ParamDisplayType.str(), std::string("/FV%"));
    QVERIFY(Checked(w, CM_DISPLAY_DEFAULT) && !Checked(w, CM_DISPLAY_SVGA));
    QCOMPARE(s.DisplayMenuSave, CommandNumber(CM_DISPLAY_DEFAULT));
    QVERIFY(!s.ConfigChanged);
    w.RouteCommand(CM_DISPLAY_SVGA);
    // The proposed mode already holds the "$". Accepted untouched it gives "/FV+$", and with "$6A"
    // typed "/FV+$6A", with a single "$".
    QCOMPARE(w.ParamDisplayType.str(), std::string("/FV+$"));
    QVERIFY(!Checked(w, CM_DISPLAY_DEFAULT) && Checked(w, CM_DISPLAY_SVGA));
    QCOMPARE(s.DisplayMenuSave, CommandNumber(CM_DISPLAY_SVGA));
    QVERIFY(s.ConfigChanged);
    // The item is already marked, yet choosing it again has to open the dialog, since that is how
    // the mode is changed here.
    w.RouteCommand(CM_DISPLAY_SVGA);
    QCOMPARE(w.ParamDisplayType.str(), std::string("/FV+$6A"));
    QCOMPARE(dialogs.captions, std::vector<std::string>(3, "SVGA Display Mode"));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(DeviceMenuTest)
#include "tst_device_menu.moc"
