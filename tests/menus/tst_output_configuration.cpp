// The output options end to end: chosen through their menus and dialogs, they give the Print
// and Display command lines, the configuration file's lines, and after a load the same
// switches, check marks and enabled items.
#include "app/ShellWindow.h"
#include "core/Commands.h"
#include "launch/CommandLine.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "resources/ColorProcessing.h"
#include "resources/Multipliers.h"
#include "resources/OptionalResolution.h"
#include "resources/Page.h"
#include "resources/PortDelay.h"
#include "resources/SvgaMode.h"
#include "support/Seams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace varko;
using test::ScriptedDialogs;
using test::ScriptedMessageBoxes;

namespace {

using Script = ScriptedDialogs::Script;

// Makes a script that presses the given controls first, then fills the edits and accepts. A press
// toggles a check box without looking at it, so the script suits a box that is still off, as in a
// window with default settings.
Script Fill(std::vector<std::pair<int, std::string>> edits, std::vector<int> presses = {})
{
    return [edits, presses](TDialog& d) {
        for (int id : presses)
            d.Press(id);
        for (const auto& [id, text] : edits)
            d.Control<TEdit>(id)->SetText(text);
        d.Press(IDOK);
    };
}

Script FileName(const QString& path)
{
    // 100 is the edit of the file dialogs, for saving and loading alike.
    return Fill({{100, path.toStdString()}});
}

bool Checked(TShellWindow& w, int command)
{
    return w.Menu().GetMenuState(command) & MF_CHECKED;
}

bool Enabled(TShellWindow& w, int command)
{
    return !(w.Menu().GetMenuState(command) & (MF_GRAYED | MF_DISABLED));
}

QStringList Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split("\r\n");
}

// Put together from four commands: device 201 with 300 and 400, the multipliers after the
// backquote, the port with its delay "005" kept as typed, and page 3.
const std::string PrintSwitches = "/FS300,400`1.50,0.75/DP1.005/N3";
// The multipliers and the port are missing here by design of the display line; just the backquote
// and the page are shared with the print switches.
const std::string DisplaySwitches = "/FV+$6A`/N3";

} // namespace

// A single test takes two configurations through the program, one with options chosen and one with
// defaults, and loads them one after the other into the same window. The first load shows that
// options are restored, the second that they are taken back.
class OutputConfigurationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void chosenSavedAndLoaded();

private:
    // Windows made after this start without a last configuration.
    void ForgetLastConfiguration() { QDir(config_.path() + "/varko").removeRecursively(); }

    // Holds the last configuration that a new window would take up, whereas files_ holds those
    // saved by name. Clearing the first must not touch the second, so they are two directories.
    QTemporaryDir config_;
    QTemporaryDir files_;
};

void OutputConfigurationTest::initTestCase()
{
    QVERIFY(config_.isValid() && files_.isValid());
    // Precedes the first window, and also gives ForgetLastConfiguration a directory of its own to
    // clear.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    test::GuardAgainstRealModals();
}

void OutputConfigurationTest::init()
{
    ForgetLastConfiguration();
    test::UnexpectedModals() = 0;
}

void OutputConfigurationTest::cleanup()
{
    QCOMPARE(test::UnexpectedModals(), 0);
}

void OutputConfigurationTest::chosenSavedAndLoaded()
{
    const QString home = QDir::currentPath();
    const QString chosen = files_.path() + "/chosen.vkc";
    const QString plain = files_.path() + "/plain.vkc";
    {
        TShellWindow w;
        TSettings& s = w.Settings();
        // One answer is enough for the six commands: device 201 asks about its resolution, the
        // others ask nothing.
        ScriptedMessageBoxes boxes({IDYES}); // "Adjust Resolution?"
        // One script for each command of the loop below, in the same order, and a last one with
        // the file name for the save.
        ScriptedDialogs dialogs({
            Fill({{optres::I, "300"}, {optres::J, "400"}}, {optres::Enable}),
            Fill({{svga::Mode, "$6A"}}),
            Fill({{portdelay::Delay, "005"}}),
            Fill({{multipliers::Horizontal, "1.50"}, {multipliers::Vertical, "0.75"}}),
            Fill({{page::Entry, "3"}}),
            Fill({}, {colorproc::FourPlane}),
            FileName(chosen),
        });
        for (int command : {201, CM_DISPLAY_SVGA, 625, CM_MULTIPLIERS, CM_PLOT_PAGE, CM_COLOR_PROCESSING})
            w.RouteCommand(command);
        // Compared before the save, so a later mismatch after loading points to the file and not
        // to the choosing.
        QCOMPARE(PrintSwitchPart(s, w.ParamPrintPlotter), PrintSwitches);
        QCOMPARE(DisplaySwitchPart(s, w.ParamDisplayType), DisplaySwitches);
        w.RouteCommand(CM_SAVE_CONFIG);
        QCOMPARE(dialogs.Pending(), std::size_t(0));
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QVERIFY(!s.ConfigChanged);

        // A second configuration with the defaults of these options: a window that starts
        // without a last configuration.
        ForgetLastConfiguration();
        // Made after the last configuration was removed; otherwise it would start with the options
        // just saved and plain.vkc would hold no defaults.
        TShellWindow fresh;
        // The first script list is used up, as the check of Pending shows, so the second save gets
        // a list of its own.
        ScriptedDialogs again({FileName(plain)});
        fresh.RouteCommand(CM_SAVE_CONFIG);
    }

    const QStringList lines = Lines(chosen);
    QCOMPARE(lines.size(), 148); // 147 lines, each ending in CR LF
    // Line numbers count from 1, as an editor shows them, and both number and text are checked, so
    // the order of the file's lines is part of what must not change.
    const std::vector<std::pair<int, QString>> expected{
        {7, "BinFileName|OUTPUT.BIN"},     {8, "ParamDestination|/DP1.005"}, {9, "PortDelayPChar|005"},
        {10, "PlotPagePChar|3"},           {11, "ParamPlotPage|/N3"},        {12, "PlotPageB|TRUE"},
        {27, "HorizMult|1.50"},            {28, "VertMult|0.75"},            {29, "MultipltierB|TRUE"},
        {72, "ParamDestinationB|TRUE"},    {119, "DestinationSave|625"},     {120, "DisplayMenuSave|241"},
        {121, "PlotDeviceMenuSave|201"},   {126, "ParamPrintPlotter|/FS300,400"},
        {127, "ParamDisplayType|/FV+$6A"}, {137, "ColorProcB|TRUE"},         {138, "FourPlaneB|TRUE"},
        {139, "OptResJ|400"},              {140, "OptResI|300"},             {141, "OptResB|TRUE"},
        {142, "DpiOptResB|FALSE"},         {143, "OptResMenu|TRUE"},         {144, "MaxRes|600"},
        {145, "MinRes|75"},                {147, "SVGAMode|$6A"},
    };
    for (const auto& [line, text] : expected)
        QCOMPARE(lines[line - 1], text);

    // Loaded into another window: the same switches, marks and items, without a question.
    ForgetLastConfiguration();
    // Starts without a last configuration, so the values compared below can only come from the
    // file that is loaded.
    TShellWindow w;
    // An empty list of answers: restoring device 201 must not ask about the resolution again, as
    // choosing it from the menu does.
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs({FileName(chosen), FileName(plain)});
    w.RouteCommand(CM_LOAD_CONFIG);
    QVERIFY(boxes.shown.empty());
    QCOMPARE(PrintSwitchPart(w.Settings(), w.ParamPrintPlotter), PrintSwitches);
    QCOMPARE(DisplaySwitchPart(w.Settings(), w.ParamDisplayType), DisplaySwitches);
    for (int on : {201, CM_DISPLAY_SVGA, 625})
        QVERIFY2(Checked(w, on), std::to_string(on).c_str());
    for (int off : {CM_DEVICE_DEFAULT_PRINTER, CM_DISPLAY_DEFAULT, CM_DEST_PRINT_MANAGER})
        QVERIFY2(!Checked(w, off), std::to_string(off).c_str());
    // The enabled state has to be restored too, not just the switches, as choosing the device
    // would have set it.
    QVERIFY(Enabled(w, CM_OPTIONAL_RESOLUTION));

    // And back to the defaults: the marks return and item 765 is grayed again.
    w.RouteCommand(CM_LOAD_CONFIG);
    // Neither backquote, port nor page is left, so a load replaces the earlier options instead of
    // adding to them.
    QCOMPARE(PrintSwitchPart(w.Settings(), w.ParamPrintPlotter), std::string("/FW%"));
    QCOMPARE(DisplaySwitchPart(w.Settings(), w.ParamDisplayType), std::string("/FV%"));
    for (int on : {CM_DEVICE_DEFAULT_PRINTER, CM_DISPLAY_DEFAULT, CM_DEST_PRINT_MANAGER})
        QVERIFY2(Checked(w, on), std::to_string(on).c_str());
    for (int off : {201, CM_DISPLAY_SVGA, 625})
        QVERIFY2(!Checked(w, off), std::to_string(off).c_str());
    QVERIFY(!Enabled(w, CM_OPTIONAL_RESOLUTION));
    // The file dialogs work with the process's current directory, so the one noted at the start is
    // set again.
    QDir::setCurrent(home);
}

QTEST_MAIN(OutputConfigurationTest)
#include "tst_output_configuration.moc"
