// Every option on at once: chosen through the menus and dialogs, the Print and Display command
// lines carry each switch in its place, and a saved configuration gives the same lines after
// the next start.
#include "app/ShellWindow.h"
#include "core/Commands.h"
#include "launch/CommandLine.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "resources/ControlCodes.h"
#include "resources/Copies.h"
#include "resources/Magnify.h"
#include "resources/Margins.h"
#include "resources/MiscPlotter.h"
#include "resources/Origin.h"
#include "resources/Pens.h"
#include "resources/Tiling.h"
#include "support/DialogScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace varko;
using namespace varko::test;

namespace {

// Makes one dialog script from single steps run in the given order. IDOK therefore has to come
// last, after the entries it is to accept.
ScriptedDialogs::Script Script(std::vector<DialogStep> steps)
{
    return [steps](TDialog& d) {
        for (const DialogStep& step : steps)
            step(d);
    };
}

QStringList Lines(const QString& path)
{
    // A file that can't be opened gives an empty list. One that ends in CR LF gives an extra empty
    // string at the end, which counts in the size.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split("\r\n") : QStringList();
}

// Used only as text in the expected lines, where it follows "/p" directly and gives
// "/p/plots/a.plt".
const char* const PlotFile = "/plots/a.plt";

} // namespace

// One test function carries the whole path: options chosen in a first window, both command lines
// compared, the configuration saved and read as text, then a second window compared with the same
// expected strings. With a single function there is nothing to reset in between, so the class has
// no init or cleanup.
class EveryOptionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandLinesAndTheirReload();

private:
    QTemporaryDir config_;
    QTemporaryDir files_;
};

void EveryOptionTest::initTestCase()
{
    QVERIFY(config_.isValid() && files_.isValid());
    // Set before the first window is made, because both windows must find the same private
    // configuration directory for the reload to work.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    GuardAgainstRealModals();
}

void EveryOptionTest::commandLinesAndTheirReload()
{
    // The working directory belongs to the whole process, so it is noted here and set again at the
    // end.
    const QString home = QDir::currentPath();
    // The canonical path has symbolic links resolved, so the text typed into the dialog and the
    // text expected after "/T+" are the same.
    const std::string temp = QDir(files_.path()).canonicalPath().toStdString() + "/temp.tmp";
    const QString saved = files_.path() + "/every.vkc";
    // The part common to both lines is written once, so the two can differ only in what comes
    // before it. "\\027" is a backslash and three digits in the switch, not the control character
    // itself.
    const std::string tail = "/N2/AO1.5,-2/B2,3,0.1/CTMOK/S0C/WA.24/J\\027E/K\\012/MF2.5/O3/IWN/LBNR7.9,13,0,0/T+" +
                             temp + "/ZCE12,5,180/R300";
    // The destination, the multipliers and "/Q3" stand only in the print line. The "1.00" is the
    // horizontal factor's default, since the test sets just the vertical one.
    const std::string print = "/opt/rx/rastrexw /p/plots/a.plt /FW%`1.00,1.50/DLPT1/YYEA2NB/Q3" + tail;
    // The backquote stays in the display line, but without the factors after it.
    const std::string display = "/opt/rx/rastrexw /p/plots/a.plt /FV%`" + tail;
    {
        TShellWindow w;
        TSettings& s = w.Settings();
        // The options of other menus, as their commands leave them.
        s.RastrexLoc = "/opt/rx/rastrexw";
        // Switch text and on/off flag are separate fields, so an option such as the plot page
        // needs both PlotPageB and ParamPlotPage.
        s.FourPlaneB = true;
        s.PlotPageB = true;
        s.ParamPlotPage = "/N2";
        s.MultipltierB = true;
        s.VertMult = "1.50";
        s.ParamDestinationB = true;
        s.ParamDestination = "/DLPT1";

        // The scripts are matched to the dialogs by order alone: the first nine belong to the
        // first nine commands of the loop below and the tenth to the save. A command moved in the
        // loop needs its script moved too.
        ScriptedDialogs dialogs({
            Script({Up(pens::ColorArrows), Press(pens::Translucent), Up(pens::NumberArrows), Down(pens::WidthArrows),
                    Up(pens::ShadeArrows), Press(IDOK)}),
            Script({Press(margins::Set2), Press(margins::BoxWindow), Press(margins::FormFeed), Press(margins::Reverse),
                    Press(IDOK)}),
            Script({Type(misc::DefaultChord, "12"), Press(misc::EnhancedFont), Press(misc::ColorToShade),
                    Press(misc::SetToY), Press(misc::SetToE), Press(misc::ReadAdi), Press(misc::HpglYes),
                    Press(misc::StartOnY), Press(misc::LargePolygon), Type(misc::Dpi, "300"), Press(IDOK)}),
            Script({Type(tiling::I, "2"), Type(tiling::J, "3"), Type(tiling::X, "0.1"), Press(IDOK)}),
            Script({Type(origin::X, "1.5"), Type(origin::Y, "-2"), Press(IDOK)}),
            Script({Type(magnify::Factor, "2.5"), Press(IDOK)}),
            Script({Type(codes::Prefix, "\\027E"), Type(codes::Suffix, "\\012"), Press(IDOK)}),
            Script({Type(copies::Number, "3"), Press(IDOK)}),
            Script({Type(100, temp), Press(IDOK)}),
            Script({Type(100, saved.toStdString()), Press(IDOK)}),
        });
        // The last two commands, origin and scaling, open no dialog. The order here is not that of
        // the switches: the origin is chosen after the temporary file, yet "/O3" stands before
        // "/T+".
        for (int command : {CM_PEN_SETUP, CM_MARGINS, CM_MISC_PLOTTER, CM_TILING, CM_POSITION_AT_ORIGIN,
                            CM_MAGNIFICATION, CM_PRINTER_CODES, CM_COPIES, CM_TEMP_FORCE, CM_ORIGIN_BOTTOM_RIGHT,
                            CM_SCALE_FIT})
            w.RouteCommand(command);
        // Exactly the file name for the save must be left; any other count means that a command
        // opened no dialog or one too many.
        QCOMPARE(dialogs.Pending(), std::size_t(1));
        QCOMPARE(PrintCommandLine(s, w.ParamPrintPlotter, PlotFile).Text(), print);
        QCOMPARE(DisplayCommandLine(s, w.ParamDisplayType, PlotFile).Text(), display);
        QVERIFY(s.ConfigChanged);
        w.RouteCommand(CM_SAVE_CONFIG);
        // The save clears the flag that the check before it found set, so the configuration counts
        // as unchanged from here on.
        QVERIFY(!s.ConfigChanged);
        QCOMPARE(dialogs.leftOpen + dialogs.unexpected, 0);
    }
    const QStringList lines = Lines(saved);
    // 147 lines and the empty string after the last CR LF.
    QCOMPARE(lines.size(), 148);
    // These are looked up by content, not by position. They tie the file to the switches:
    // "/LBNR7.9,13,0,0" comes from the margin entry with index 2, and ScaleSave and OriginSave
    // hold the chosen menu commands.
    for (const char* line : {"ParamScale|/IWN", "ParamScaleB|TRUE", "ScaleSave|282", "OriginSave|268", "PosSave|277",
                             "MarginIndex|2", "PenNum|2", "MArginArray [2]|7.9|13|0|0|0|1|1", "PenArray [1]|2|11|5|FALSE",
                             "PenArray [2]|28|1|4|TRUE", "ParamTile|/B2,3,0.1"})
        QVERIFY2(lines.contains(line), line);

    // The next start loads it: the same lines, the same marks.
    TShellWindow w;
    QCOMPARE(PrintCommandLine(w.Settings(), w.ParamPrintPlotter, PlotFile).Text(), print);
    QCOMPARE(DisplayCommandLine(w.Settings(), w.ParamDisplayType, PlotFile).Text(), display);
    for (int on : {CM_ORIGIN_BOTTOM_RIGHT, CM_SCALE_FIT, CM_POSITION_AT_ORIGIN})
        QVERIFY2(w.Menu().GetMenuState(on) & MF_CHECKED, std::to_string(on).c_str());
    // The default items of the same three groups must have lost their marks, or a group would show
    // two.
    for (int off : {CM_ORIGIN_DEFAULT, CM_SCALE_DEFAULT, CM_POSITION_CENTERED})
        QVERIFY2(!(w.Menu().GetMenuState(off) & MF_CHECKED), std::to_string(off).c_str());
    QDir::setCurrent(home);
}

QTEST_MAIN(EveryOptionTest)
#include "tst_every_option.moc"
