// The converter's command line: pieces, their order and conditions, and the split into
// program and arguments that the start uses.

#include "launch/CommandLine.h"

#include <QtTest>

#include <functional>

using namespace varko;

namespace {

// Some expected lines spell these two paths out again as literals, so a change here has to be
// repeated in workedExample and autoPlotLine.
const std::string Converter = "C:\\RX\\RASTREXW.EXE";
const std::string PlotFile = "C:\\PLOTS\\A.PLT";

// Everything except the converter's path keeps the defaults of TSettings. The "defaults" row
// counts on them: colour processing is on, because switching it off adds "~", and the optional
// pieces are off.
TSettings DefaultSettings()
{
    TSettings s;
    s.RastrexLoc = Converter;
    return s;
}

// The fifteen options in the converter's order, each with a distinct switch text.
struct Option {
    // The complete switch, slash included. It serves both as the text stored in the settings and
    // as the text expected in the line.
    const char* text;
    // Flag and text are set separately so that tests can fill in a text while its flag stays off,
    // which must add nothing.
    std::function<void(TSettings&, bool)> enable;
    std::function<void(TSettings&, const std::string&)> setText;
};

const std::vector<Option>& Options()
{
    // The order of entries is part of the test: the row with all fifteen options spells out its
    // expected line in this same order.
    static const std::vector<Option> options = {
        {"/N2", [](TSettings& s, bool on) { s.PlotPageB = on; },
         [](TSettings& s, const std::string& t) { s.ParamPlotPage = t; }},
        {"/A1,2", [](TSettings& s, bool on) { s.ParamPositionB = on; },
         [](TSettings& s, const std::string& t) { s.ParamPosition = t; }},
        {"/B2,2,0.5", [](TSettings& s, bool on) { s.ParamTileB = on; },
         [](TSettings& s, const std::string& t) { s.ParamTile = t; }},
        {"/C1=4", [](TSettings& s, bool on) { s.ParamColorB = on; },
         [](TSettings& s, const std::string& t) { s.ParamColor = t; }},
        {"/S1=11", [](TSettings& s, bool on) { s.ParamShadeB = on; },
         [](TSettings& s, const std::string& t) { s.ParamShade = t; }},
        {"/W1=2", [](TSettings& s, bool on) { s.ParamWidthB = on; },
         [](TSettings& s, const std::string& t) { s.ParamWidth = t; }},
        {"/J27,69", [](TSettings& s, bool on) { s.PrintPrefixB = on; },
         [](TSettings& s, const std::string& t) { s.ParamPrefixCodes = t; }},
        {"/K12", [](TSettings& s, bool on) { s.PrintSuffixB = on; },
         [](TSettings& s, const std::string& t) { s.ParamSuffixCodes = t; }},
        {"/M0.9", [](TSettings& s, bool on) { s.MagnifyB = on; },
         [](TSettings& s, const std::string& t) { s.ParamMagnify = t; }},
        {"/O2L", [](TSettings& s, bool on) { s.OriginB = on; },
         [](TSettings& s, const std::string& t) { s.ParamOrigin = t; }},
        {"/I", [](TSettings& s, bool on) { s.ParamScaleB = on; },
         [](TSettings& s, const std::string& t) { s.ParamScale = t; }},
        {"/L7.9,13", [](TSettings& s, bool on) { s.ParamMarginsB = on; },
         [](TSettings& s, const std::string& t) { s.ParamMargins = t; }},
        {"/TC:\\TMP.TMP", [](TSettings& s, bool on) { s.TempFileB = on; },
         [](TSettings& s, const std::string& t) { s.ParamTempFile = t; }},
        {"/Z10,180,5", [](TSettings& s, bool on) { s.ParamChordB = on; },
         [](TSettings& s, const std::string& t) { s.ParamChord = t; }},
        {"/R1016", [](TSettings& s, bool on) { s.ParamDPIB = on; },
         [](TSettings& s, const std::string& t) { s.ParamDPI = t; }},
    };
    return options;
}

// Leaves the flags alone, so a switch that then shows up in a line was let through by its flag.
void SetAllOptionTexts(TSettings& s)
{
    for (const Option& option : Options())
        option.setText(s, option.text);
}

} // namespace

using Change = std::function<void(TSettings&)>;
// A test data column stores its values by meta type, so the function type has to be declared to
// Qt, and the macro must stand at global scope.
Q_DECLARE_METATYPE(Change)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void workedExample();
    void switchParts_data();
    void switchParts();
    void eachOptionHasItsOwnFlag();
    void longLineIsKeptWhole();
    void splitIntoArguments();
    void autoPlotLine();
};

void CommandLineTest::workedExample()
{
    // One settings object gives both lines; the caller's first switch, "/FW%" or "/FV%", opens the
    // switch part unchanged.
    const TSettings s = DefaultSettings();
    QCOMPARE(PrintCommandLine(s, "/FW%", PlotFile).Text(),
             std::string("C:\\RX\\RASTREXW.EXE /pC:\\PLOTS\\A.PLT /FW%"));
    QCOMPARE(DisplayCommandLine(s, "/FV%", PlotFile).Text(),
             std::string("C:\\RX\\RASTREXW.EXE /pC:\\PLOTS\\A.PLT /FV%"));
}

// Each row changes the defaults and gives the Print and the Display switch parts.
void CommandLineTest::switchParts_data()
{
    // The column names and types must match the QFETCH calls in switchParts, since Qt looks them
    // up at run time.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("display");

    // The two numbers form one piece joined by a comma, here "1.00,1.50", without a slash of its
    // own.
    auto multipliers = [](TSettings& s) {
        s.MultipltierB = true;
        s.HorizMult = "1.00";
        s.VertMult = "1.50";
    };
    auto destination = [](TSettings& s) {
        s.ParamDestinationB = true;
        s.ParamDestination = "/DLPT1";
    };

    // The lambda is wrapped in Change explicitly because the row checks the type of each value
    // against its column, and a bare lambda has a type of its own.
    QTest::newRow("defaults") << Change([](TSettings&) {}) << "/FW%" << "/FV%";
    QTest::newRow("colour processing off")
        << Change([](TSettings& s) { s.ColorProcB = false; }) << "/FW%~" << "/FV%~";
    // With both flags set only "~" appears and no "`": the two marks exclude each other and colour
    // processing off is decided first.
    QTest::newRow("colour processing off beats four planes")
        << Change([](TSettings& s) {
               s.ColorProcB = false;
               s.FourPlaneB = true;
           })
        << "/FW%~" << "/FV%~";
    QTest::newRow("four planes")
        << Change([](TSettings& s) { s.FourPlaneB = true; }) << "/FW%`" << "/FV%`";
    // Multipliers belong to Print alone, so the Display part stays at "/FV%".
    QTest::newRow("multipliers") << Change(multipliers) << "/FW%1.00,1.50" << "/FV%";
    QTest::newRow("multipliers and destination")
        << Change([=](TSettings& s) {
               multipliers(s);
               destination(s);
           })
        << "/FW%1.00,1.50/DLPT1" << "/FV%";
    // Traced for Print: "/FW%", then "~", "1.00,1.50", "/DLPT1", "/Y3" and "/Q2". Display keeps
    // only the "~", which shows that the colour mark is shared by both lines.
    QTest::newRow("pieces 6 to 10 in order, none of them on Display")
        << Change([=](TSettings& s) {
               s.ColorProcB = false;
               multipliers(s);
               destination(s);
               s.ParamDYSEB = true;
               s.ParamDYSE = "/Y3";
               s.CopiesB = true;
               s.ParamCopies = "/Q2";
           })
        << "/FW%~1.00,1.50/DLPT1/Y3/Q2" << "/FV%~";
    QTest::newRow("texts without their flags")
        << Change([](TSettings& s) {
               s.ParamDestination = "/DLPT1";
               s.ParamDYSE = "/Y3";
               s.ParamCopies = "/Q2";
               SetAllOptionTexts(s);
           })
        << "/FW%" << "/FV%";
    // A flag whose text is empty adds nothing, not even a space. Copies, plot page and DPI get no
    // text here, so the row also relies on their defaults adding nothing.
    QTest::newRow("flags with empty texts")
        << Change([](TSettings& s) {
               s.ParamDestinationB = true;
               s.ParamDestination = "";
               s.CopiesB = true;
               s.PlotPageB = true;
               s.ParamDPIB = true;
           })
        << "/FW%" << "/FV%";
    // The fifteen options reach both lines, while destination and copies reach Print only: the
    // Display part is the Print part without "/DLPT1/QH3", apart from its first switch.
    QTest::newRow("all fifteen options after the destination group")
        << Change([=](TSettings& s) {
               destination(s);
               s.CopiesB = true;
               s.ParamCopies = "/QH3";
               SetAllOptionTexts(s);
               for (const Option& option : Options())
                   option.enable(s, true);
           })
        << "/FW%/DLPT1/QH3/N2/A1,2/B2,2,0.5/C1=4/S1=11/W1=2/J27,69/K12/M0.9/O2L/I/L7.9,13"
           "/TC:\\TMP.TMP/Z10,180,5/R1016"
        << "/FV%/N2/A1,2/B2,2,0.5/C1=4/S1=11/W1=2/J27,69/K12/M0.9/O2L/I/L7.9,13"
           "/TC:\\TMP.TMP/Z10,180,5/R1016";
}

void CommandLineTest::switchParts()
{
    QFETCH(Change, change);
    QFETCH(QString, print);
    QFETCH(QString, display);

    // Each row changes a fresh copy of the defaults, so no row depends on another.
    TSettings s = DefaultSettings();
    change(s);
    const TConverterCommand printLine = PrintCommandLine(s, "/FW%", PlotFile);
    const TConverterCommand displayLine = DisplayCommandLine(s, "/FV%", PlotFile);
    // The switch part is compared before the whole line, so a failure tells a wrong switch from a
    // wrong joining of program, file and switches.
    QCOMPARE(QString::fromStdString(printLine.switches), print);
    QCOMPARE(QString::fromStdString(displayLine.switches), display);
    QCOMPARE(printLine.Text(), Converter + " /p" + PlotFile + " " + print.toStdString());
    QCOMPARE(displayLine.Text(), Converter + " /p" + PlotFile + " " + display.toStdString());
}

// A flag wired to the wrong option would pass the all-on row; each flag alone must bring
// exactly its own text.
void CommandLineTest::eachOptionHasItsOwnFlag()
{
    for (const Option& option : Options()) {
        TSettings s = DefaultSettings();
        // All texts are present, so a flag wired to another option yields that option's text and
        // the comparison shows which one.
        SetAllOptionTexts(s);
        option.enable(s, true);
        // The text already in the string must survive: AppendOptionSwitches adds to its end and
        // does not replace it.
        std::string tail = "before:";
        AppendOptionSwitches(s, tail);
        QCOMPARE(tail, std::string("before:") + option.text);
    }
}

void CommandLineTest::longLineIsKeptWhole()
{
    TSettings s = DefaultSettings();
    // Two characters of switch plus 252 of text give 254; the suffix codes below come to 256.
    const std::string codes = "/J" + std::string(252, '7');
    const std::string temp = "/T" + std::string(252, 't');
    s.PrintPrefixB = s.PrintSuffixB = s.TempFileB = true;
    s.ParamPrefixCodes = codes;
    s.ParamSuffixCodes = "/K" + std::string(254, '2');
    s.ParamTempFile = temp;
    const std::string longFile = "/plots/" + std::string(600, 'p') + ".plt";

    const TConverterCommand line = PrintCommandLine(s, "/FW%", longFile);
    // The codes and the temporary file follow in option order: prefix, suffix, file.
    const std::string expected = Converter + " /p" + longFile + " /FW%" + codes + "/K"
                                 + std::string(254, '2') + temp;
    // Guards the test itself. The line has 18 + 3 + 611 + 5 + 254 + 256 + 254 = 1401 characters;
    // shortening the inputs to 1023 or less would make the comparison prove little.
    QVERIFY(expected.size() > 1023);
    QCOMPARE(line.Text(), expected);
    QCOMPARE(line.Launch().arguments.at(0), "/p" + longFile);
}

void CommandLineTest::splitIntoArguments()
{
    // The switch part may hold spaces of its own (a temporary file, control codes): it stays
    // one argument, and the plot file stays glued to "/p".
    const TConverterCommand converter{"/opt/rx/conv w", "/plots/a b.plt", "/FW%/T/tmp/x y.tmp"};
    // Text() joins the parts with spaces, so the parts could not be recovered from it here:
    // "/opt/rx/conv w" would break in two. Launch() has to hand over the parts themselves.
    const TLaunchCommand launch = converter.Launch();
    QCOMPARE(launch.program, std::string("/opt/rx/conv w"));
    QCOMPARE(launch.arguments,
             (std::vector<std::string>{"/p/plots/a b.plt", "/FW%/T/tmp/x y.tmp"}));

    // Nothing follows the space of a line without switches.
    const TConverterCommand bare{"conv", "a.plt", ""};
    QCOMPARE(bare.Text(), std::string("conv /pa.plt "));
    // An empty switch part is left out of the arguments instead of being passed as an empty one,
    // so the list has one entry although the text ends in a space.
    QCOMPARE(bare.Launch().arguments, std::vector<std::string>{"/pa.plt"});

    TSettings s = DefaultSettings();
    s.Editor = "/usr/bin/my editor";
    // The editor gets the bare file name, without the converter's "/p".
    const TEditorCommand editor = EditCommandLine(s, "/plots/a b.plt");
    QCOMPARE(editor.Text(), std::string("/usr/bin/my editor /plots/a b.plt"));
    QCOMPARE(editor.Launch().program, std::string("/usr/bin/my editor"));
    QCOMPARE(editor.Launch().arguments, std::vector<std::string>{"/plots/a b.plt"});
}

void CommandLineTest::autoPlotLine()
{
    TSettings s = DefaultSettings();
    s.MultipltierB = true;
    s.HorizMult = "2.00";
    s.CopiesB = true;
    s.ParamCopies = "/Q2";
    // VertMult is not set here, so the "1.00" after the comma is its default: "/FL" + "2.00,1.00"
    // + "/Q2".
    const std::string switches = AutoPlotSwitchPart(s, "/FL");
    QCOMPARE(switches, std::string("/FL2.00,1.00/Q2"));

    // The switch part is frozen when AutoPlot starts; later changes do not reach it.
    s.CopiesB = false;
    s.AutoPlotFile = "C:\\SPOOL\\B.PLT";
    // The file is read from the settings at this call, the switches come from the caller. Had they
    // been built again, "/Q2" would be gone, since CopiesB is now off.
    QCOMPARE(AutoPlotCommandLine(s, switches).Text(),
             std::string("C:\\RX\\RASTREXW.EXE /pC:\\SPOOL\\B.PLT /FL2.00,1.00/Q2"));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
