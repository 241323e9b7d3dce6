/*
 * Takes configurations from a TConfigHolder to a file and back, and checks both the bytes on disk
 * and the values that return. Small helpers do the carrying: Written saves a holder and returns
 * the bytes, Loaded stores bytes and reads them into a holder, and NonDefaultCases pairs line
 * numbers with a setter and the text expected on that line. The measure for correct output is a
 * fixture file holding the default configuration, so a holder built from defaults needs
 * SetMachineLines before it is compared with it. Messages go to a TRecordingUi, which lets a test
 * demand silence on success and a single box on failure. Later tests turn to hostile input,
 * failing disks and killed saves, where the directory listing is checked as well as the file.
 */
#include "ConfigTestSupport.h"
#include "config/ConfigFile.h"
#include "config/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <random>

#ifdef __linux__
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace varko;
using namespace varko::test;
using namespace std::string_literals;

namespace {

const std::string FixtureDir = VARKO_CONFIG_FIXTURES;

// The default configuration as written by hand from the layout; its one machine-dependent
// line, configFilePath, holds "/opt/varko", which the tests set.
std::string DefaultFixture()
{
    return ReadWhole(FixtureDir + "/default.vkc");
}

// Needed before comparing a freshly built holder with the fixture. A holder loaded from the
// fixture does not need it, because the path then comes from the file.
void SetMachineLines(TConfigHolder& h)
{
    h.s.configFilePath = "/opt/varko";
}

// A setting at a value of its own, and the value text its line must then carry.
struct TLineCase {
    int line;
    // Everything after the key and its bar, so for a margin or pen line it holds further bars.
    std::string value;
    std::function<void(TConfigHolder&)> set;
};

std::vector<TLineCase> NonDefaultCases()
{
    const TSettings defaults;
    std::vector<TLineCase> cases;
    auto text = [&](int line, auto member) {
        const std::string v = std::string("x").append(std::to_string(line));
        cases.push_back({line, v, [member, v](TConfigHolder& h) { h.s.*member = v; }});
    };
    auto flag = [&](int line, bool TSettings::*member) {
        // Taking the opposite of the default guarantees a change whatever the default is. Two
        // flags cannot be told apart by value, so a swapped pair shows up only when one flag is
        // changed at a time.
        const bool v = !(defaults.*member);
        cases.push_back({line, v ? "TRUE" : "FALSE", [member, v](TConfigHolder& h) { h.s.*member = v; }});
    };
    // The value is passed in rather than derived from the line, which lets the table pick small,
    // negative and extreme numbers.
    auto integer = [&](int line, std::int16_t TSettings::*member, std::int16_t v) {
        cases.push_back({line, std::to_string(v), [member, v](TConfigHolder& h) { h.s.*member = v; }});
    };
    auto command = [&](int line, CommandNumber TSettings::*member) {
        const CommandNumber v = static_cast<CommandNumber>(1000 + line);
        cases.push_back({line, std::to_string(v), [member, v](TConfigHolder& h) { h.s.*member = v; }});
    };
    using S = TSettings;
    // The number in front is the position in the file and the member is what must be found there;
    // together these entries state the file layout independently of the code that writes it.
    text(2, &S::ParamColor);
    text(3, &S::ParamWidth);
    text(4, &S::ParamShade);
    flag(5, &S::ParamShadeB);
    flag(6, &S::ParamWidthB);
    text(7, &S::BinFileName);
    text(8, &S::ParamDestination);
    text(9, &S::PortDelayPChar);
    text(10, &S::PlotPagePChar);
    text(11, &S::ParamPlotPage);
    flag(12, &S::PlotPageB);
    text(13, &S::PlotFilePath);
    text(14, &S::FileMask);
    text(15, &S::XPosition);
    text(16, &S::YPosition);
    text(17, &S::ParamPosition);
    flag(18, &S::ParamPositionB);
    text(19, &S::xTile);
    text(20, &S::iTile);
    text(21, &S::jTile);
    text(22, &S::ParamTile);
    flag(23, &S::ParamTileB);
    flag(24, &S::ParamColorB);
    flag(25, &S::CompressionB);
    integer(26, &S::PenNum, 26);
    text(27, &S::HorizMult);
    text(28, &S::VertMult);
    flag(29, &S::MultipltierB);
    text(30, &S::PrefixCodes);
    text(31, &S::SuffixCodes);
    flag(32, &S::PrintSuffixB);
    flag(33, &S::PrintPrefixB);
    text(34, &S::ParamPrefixCodes);
    text(35, &S::ParamSuffixCodes);
    text(36, &S::Magnification);
    flag(37, &S::MagnifyB);
    flag(38, &S::FitMagnifyB);
    text(39, &S::ParamMagnify);
    flag(40, &S::OriginB);
    text(41, &S::ParamOrigin);
    text(42, &S::ParamScale);
    flag(43, &S::ParamScaleB);
    integer(44, &S::MarginIndex, 4);
    text(45, &S::ParamMargins);
    flag(46, &S::ParamMarginsB);
    flag(47, &S::TempFileB);
    text(48, &S::ParamTempFile);
    text(49, &S::TempFileName);
    flag(50, &S::CopiesB);
    text(51, &S::Copies);
    text(52, &S::ParamCopies);
    flag(53, &S::HardwareCheckB);
    text(54, &S::DefaultChord);
    text(55, &S::MaxChord);
    text(56, &S::MinChord);
    flag(57, &S::ParamChordB);
    text(58, &S::ParamChord);
    flag(59, &S::DYSwitchB);
    flag(60, &S::SESwitchB);
    flag(61, &S::ReadADIB);
    flag(62, &S::EnhFontB);
    flag(63, &S::Color2ShadeB);
    integer(64, &S::ReadHPGL, 2);
    flag(65, &S::PolyB);
    flag(66, &S::StartOnYB);
    flag(67, &S::ParamDYSEB);
    text(68, &S::ParamDYSE);
    text(69, &S::DPIValue);
    text(70, &S::ParamDPI);
    flag(71, &S::ParamDPIB);
    flag(72, &S::ParamDestinationB);
    text(73, &S::RastrexLoc);
    for (int set = 0; set < MarginSetCount; ++set) {
        const std::string n = std::to_string(set);
        const std::int16_t ff = static_cast<std::int16_t>(10 + set);
        const std::int16_t box = static_cast<std::int16_t>(20 + set);
        const std::int16_t reverse = static_cast<std::int16_t>(-30 - set);
        cases.push_back({74 + set,
                         "w" + n + "|h" + n + "|l" + n + "|t" + n + "|" + std::to_string(ff) + "|" +
                             std::to_string(box) + "|" + std::to_string(reverse),
                         [set, n, ff, box, reverse](TConfigHolder& h) {
                             TMarginRecord& m = h.s.MarginArray[set];
                             m.Width = "w" + n;
                             m.Height = "h" + n;
                             m.LeftMargin = "l" + n;
                             m.TopMargin = "t" + n;
                             m.FormFeed = ff;
                             m.BoxWindow = box;
                             m.ReverseImage = reverse;
                         }});
    }
    for (int pen = 1; pen <= PenCount; ++pen) {
        const auto w = static_cast<std::int16_t>(100 + pen);
        const auto sh = static_cast<std::int16_t>(200 + pen);
        const auto c = static_cast<std::int16_t>(-pen);
        cases.push_back({78 + pen,
                         std::to_string(w) + "|" + std::to_string(sh) + "|" + std::to_string(c) + "|FALSE",
                         [pen, w, sh, c](TConfigHolder& h) {
                             h.s.PenArray[pen] = TPenRecord{w, sh, c, false};
                         }});
    }
    command(119, &S::DestinationSave);
    command(120, &S::DisplayMenuSave);
    command(121, &S::PlotDeviceMenuSave);
    command(122, &S::RastreRunModeSave);
    command(123, &S::OriginSave);
    command(124, &S::ScaleSave);
    command(125, &S::PosSave);
    cases.push_back({126, "/FP%x", [](TConfigHolder& h) { h.printPlotter = "/FP%x"; }});
    cases.push_back({127, "/FV%y", [](TConfigHolder& h) { h.displayType = "/FV%y"; }});
    flag(128, &S::SaveConfigB);
    flag(129, &S::ReadyB);
    flag(130, &S::QuitB);
    flag(131, &S::RXTWB);
    flag(132, &S::OverWriteConfigB);
    flag(133, &S::DeselectB);
    text(134, &S::Editor);
    flag(135, &S::UseCompressionB);
    integer(136, &S::AutoRunMode, -136);
    flag(137, &S::ColorProcB);
    flag(138, &S::FourPlaneB);
    text(139, &S::OptResJ);
    text(140, &S::OptResI);
    flag(141, &S::OptResB);
    flag(142, &S::DpiOptResB);
    cases.push_back({143, "TRUE", [](TConfigHolder& h) { h.optResMenu = true; }});
    // The two ends of the 16-bit range, here and on the next line, catch a conversion that loses
    // the sign or rejects a limit.
    integer(144, &S::MaxRes, 32767);
    integer(145, &S::MinRes, -32768);
    text(146, &S::configFilePath);
    text(147, &S::SVGAMode);
    return cases;
}

// The default file with line `number` (1-based) replaced, CR LF line ends.
std::string FixtureWithLine(int number, const std::string& line)
{
    // Splitting and joining again leaves the other lines as they are in the fixture, so a test
    // sees the effect of one line alone.
    std::vector<std::string> lines = SplitCrLf(DefaultFixture());
    // The number indexes the vector directly and must therefore name a line the fixture has: 26
    // replaces lines[25].
    lines[number - 1] = line;
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

} // namespace

// Qt Test runs the private slots in declaration order on one object, so dir_ and the files left in
// it are shared by all tests. A test that checks for leftovers must therefore take the directory
// listing beforehand or work in a subdirectory of its own.
class ConfigFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    // Writes `h` to a file and returns its bytes.
    std::string Written(TConfigHolder& h, TRecordingUi& ui)
    {
        const std::string path = Path("written.vkc");
        // The text returned on failure cannot equal a configuration, so a caller comparing bytes
        // fails with a readable reason.
        if (!WriteConfiguration(ui, path, h.Target()))
            return "write failed";
        return ReadWhole(path);
    }
    // Goes through a real file, so opening and line splitting are tested along with conversion.
    // The holder is not reset first; what it held before is part of several tests.
    TLoadResult Loaded(TConfigHolder& h, TRecordingUi& ui, const std::string& bytes)
    {
        const std::string path = Path("loaded.vkc");
        WriteWhole(path, bytes);
        return ReadConfiguration(ui, path, h.Target());
    }

private slots:
    void defaultsWriteTheGoldenFile();
    void goldenFileLoadsTheDefaultsWithCrLfOrLf();
    void everySettingHasItsLineAndComesBack();
    void wholeConfigurationSurvivesSaveAndLoad();
    void versionTest_data();
    void versionTest();
    void firstLineOnlyLoadsEmptyFalseAndZero();
    void valuesAreCutAndConvertedOnReading();
    void longValuesAndBarsOnSaving();
    void lineBreaksInValuesOnSaving();
    void savedSettingsDifferByTheLinesOfTheFile();
    void loadEffectsAndMenuStates();
    void badInputNeverOverruns();
    void randomFilesLoadToAStableConfiguration();
    void missingOrDirectoryFileIsReported();
    void pipesDevicesAndEndlessFilesNeverHoldTheReaderUp();
    void failedWriteIsReportedOnce();
    void failedSaveKeepsTheOldFile();
    void saveReplacesTheFileKeepingModeAndLink();
    void aFileOfTheUsersNamedLikeTheNewOneIsLeftAlone();
    void killsDuringSavesLeaveTheFileWholeAndNoLitter();
};

void ConfigFileTest::defaultsWriteTheGoldenFile()
{
    TRecordingUi ui;
    TConfigHolder h;
    SetMachineLines(h);
    const std::string written = Written(h, ui);
    // Counting the lines first reports a missing or extra line as a number, before the comparison
    // of the whole text.
    QCOMPARE(SplitCrLf(written).size(), std::size_t(ConfigLineCount));
    QCOMPARE(written, DefaultFixture());
    QVERIFY(ui.shown.empty());
}

void ConfigFileTest::goldenFileLoadsTheDefaultsWithCrLfOrLf()
{
    // Same content with bare LF ends, as an editor on Linux would leave it.
    std::string lfOnly;
    for (const std::string& line : SplitCrLf(DefaultFixture()))
        lfOnly += line + "\n";

    for (const std::string& bytes : {DefaultFixture(), lfOnly}) {
        // Start from a configuration where every line differs from the defaults.
        TRecordingUi ui;
        TConfigHolder h;
        for (const TLineCase& c : NonDefaultCases())
            c.set(h);
        const TLoadResult result = Loaded(h, ui, bytes);
        QCOMPARE(result.status, TLoadStatus::Loaded);
        QCOMPARE(result.linesStored, ConfigLineCount);
        // Saving puts CR LF back whichever ends were read, so both inputs must give the fixture
        // byte for byte. The path line matches without SetMachineLines because it was just loaded
        // over "x146".
        QCOMPARE(Written(h, ui), DefaultFixture());
        QVERIFY(ui.shown.empty());
    }
}

// Changes one setting at a time and compares all lines of the result, which proves two things at
// once: the setting reaches its own line, and it touches no other.
void ConfigFileTest::everySettingHasItsLineAndComesBack()
{
    const std::vector<std::string> defaultLines = SplitCrLf(DefaultFixture());
    const std::vector<TLineCase> cases = NonDefaultCases();
    QCOMPARE(cases.size(), std::size_t(ConfigLineCount - 1)); // every line but the first

    for (const TLineCase& c : cases) {
        TRecordingUi ui;
        TConfigHolder h;
        SetMachineLines(h);
        c.set(h);
        const std::string written = Written(h, ui);
        const std::vector<std::string> lines = SplitCrLf(written);
        // Must come before the loop, which indexes defaultLines by the same position. A failed
        // QCOMPARE returns from the test, so the loop never runs past the end.
        QCOMPARE(lines.size(), defaultLines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            // The key is taken from the fixture and only the value is replaced: with case 26 the
            // expected line is that line's key, a bar and "26".
            const std::string expected = number == c.line
                ? GetField(defaultLines[i], 1) + "|" + c.value
                : defaultLines[i];
            QVERIFY2(lines[i] == expected,
                     qPrintable(QString("with the setting of line %1 changed, line %2 reads %3")
                                    .arg(c.line).arg(number).arg(QString::fromStdString(lines[i]))));
        }
        // Read into a fresh record, the line gives the same file again.
        TConfigHolder back;
        // The record starts from plain defaults, so anything that differs from them must have come
        // out of the file.
        QCOMPARE(Loaded(back, ui, written).status, TLoadStatus::Loaded);
        QVERIFY2(Written(back, ui) == written, qPrintable(QString("line %1 does not come back").arg(c.line)));
        QVERIFY(ui.shown.empty());
    }
}

// Sets all lines at once, which shows clashes that single changes cannot, and saves through
// SaveConfigurationFile instead of writing the target directly.
void ConfigFileTest::wholeConfigurationSurvivesSaveAndLoad()
{
    TRecordingUi ui;
    TConfigHolder h;
    for (const TLineCase& c : NonDefaultCases())
        c.set(h);
    const std::string path = Path("all.vkc");
    QVERIFY(SaveConfigurationFile(ui, path, h.Target()));
    const std::string saved = ReadWhole(path);

    TConfigHolder back;
    QCOMPARE(ReadConfiguration(ui, path, back.Target()).status, TLoadStatus::Loaded);
    // Compares output of WriteConfiguration with output of SaveConfigurationFile, so the two ways
    // of writing must agree on every byte.
    QCOMPARE(Written(back, ui), saved);
    // A few typed values, to see them as values and not only as text again.
    QCOMPARE(back.s.MarginArray[3].ReverseImage, std::int16_t(-33));
    QCOMPARE(back.s.PenArray[40].ColorIndex, std::int16_t(-40));
    QCOMPARE(back.s.MinRes, std::int16_t(-32768));
    QCOMPARE(back.s.PosSave, CommandNumber(1125));
    QCOMPARE(back.printPlotter.str(), std::string("/FP%x"));
    QVERIFY(back.optResMenu);
    // The table stored the opposite of the default, so false here means the setting is on by
    // default and the change came through.
    QVERIFY(!back.s.FitMagnifyB);
    QVERIFY(ui.shown.empty());
}

// Qt Test calls this before versionTest and runs that test once per row. The rows pin the rule
// down: what follows the first bar must be "Varko v1.54" and one more letter, with any of a, c or
// z accepted. The key and later fields do not count, case and a leading blank do, and a line
// without a bar is judged whole.
void ConfigFileTest::versionTest_data()
{
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("passes");

    QTest::newRow("as written") << "Configuration File|Varko v1.54c" << true;
    QTest::newRow("other letter") << "Configuration File|Varko v1.54a" << true;
    QTest::newRow("any key") << "whatever|Varko v1.54z" << true;
    QTest::newRow("further fields") << "Configuration File|Varko v1.54c|more" << true;
    QTest::newRow("no bar, whole line") << "Varko v1.54c" << true;
    QTest::newRow("older version") << "Configuration File|Varko v1.53c" << false;
    QTest::newRow("no letter") << "Configuration File|Varko v1.54" << false;
    QTest::newRow("two letters") << "Configuration File|Varko v1.54cc" << false;
    QTest::newRow("case counts") << "Configuration File|varko v1.54c" << false;
    QTest::newRow("empty value") << "Configuration File|" << false;
    QTest::newRow("empty line") << "" << false;
    QTest::newRow("leading blank") << "Configuration File| Varko v1.54c" << false;
}

void ConfigFileTest::versionTest()
{
    QFETCH(QString, firstLine);
    QFETCH(bool, passes);

    TRecordingUi ui;
    TConfigHolder h;
    // A recognisable value that must outlive a refused file, to show that the version is tested
    // before anything is stored.
    h.s.ParamColor = "kept";
    bool hookRan = false;
    const std::string path = Path("version.vkc");
    // Two lines are enough: the second would replace "kept" with "/C1" if it were read.
    WriteWhole(path, firstLine.toStdString() + "\r\nParamColor|/C1\r\n");
    // The callback passed last has to run exactly when the version line is accepted, which the
    // flag records.
    const TLoadResult result = ReadConfiguration(ui, path, h.Target(), [&] { hookRan = true; });

    // Asking the function directly as well as through the reader keeps the two from drifting
    // apart.
    QCOMPARE(PassesVersionTest(firstLine.toStdString()), passes);
    QCOMPARE(hookRan, passes);
    if (passes) {
        QCOMPARE(result.status, TLoadStatus::Loaded);
        QCOMPARE(h.s.ParamColor.str(), std::string("/C1"));
        QVERIFY(ui.shown.empty());
    } else {
        QCOMPARE(result.status, TLoadStatus::NotConfiguration);
        // A refusal stores nothing and shows one box with the error icon; the exact wording and
        // flags are part of the expectation.
        QCOMPARE(result.linesStored, 0);
        QCOMPARE(h.s.ParamColor.str(), std::string("kept"));
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("This is not a Varko configuration file."));
        QCOMPARE(ui.shown[0].caption, std::string("Error!"));
        QCOMPARE(ui.shown[0].flags, MB_OK | MB_ICONHAND);
    }
}

void ConfigFileTest::firstLineOnlyLoadsEmptyFalseAndZero()
{
    TRecordingUi ui;
    TConfigHolder h;
    // Both are set to true beforehand because they must end differently: the menu state is
    // overwritten by its missing line, while ConfigChanged has no line and stays.
    h.optResMenu = true;
    h.s.ConfigChanged = true;
    const TLoadResult result = Loaded(h, ui, "Configuration File|Varko v1.54c\r\n");
    QCOMPARE(result.status, TLoadStatus::Loaded);
    // Lines the file lacks are still stored, as if they were empty, so a short file counts as
    // loaded in full.
    QCOMPARE(result.linesStored, ConfigLineCount);
    QCOMPARE(result.before, MenuStatesOf(TSettings()));
    QCOMPARE(result.after, TMenuStates{}); // no check mark in any group
    QVERIFY(!h.optResMenu);                // item 765 grayed
    // An empty converter location does not make the converter known.
    QVERIFY(!h.s.RastrexLocated);
    QVERIFY(h.s.ConfigChanged); // the reader leaves it to the command

    const std::vector<std::string> lines = SplitCrLf(Written(h, ui));
    QCOMPARE(lines.size(), std::size_t(ConfigLineCount));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The longest lines, those of the margins, have a key and seven values, which makes field
        // 8 the last. Starting at 2 skips the key. Asking a shorter line for field 8 does no harm,
        // as a missing field repeats the last one present.
        for (int n = 2; n <= 8; ++n) {
            const std::string field = GetField(lines[i], n);
            QVERIFY2(field.empty() || field == "FALSE" || field == "0",
                     qPrintable(QString::fromStdString(lines[i])));
        }
    }
    QVERIFY(ui.shown.empty());
}

void ConfigFileTest::valuesAreCutAndConvertedOnReading()
{
    // The text replaces the whole line, key included, and get turns the loaded setting back into a
    // string so that texts, flags and numbers can share one table.
    struct TCase {
        int line;
        std::string text;
        std::function<std::string(const TConfigHolder&)> get;
        std::string expected;
    };
    // Returns a getter for the given set; the index is captured by value because the getter
    // outlives this call.
    auto width = [](int set) { return [set](const TConfigHolder& h) { return h.s.MarginArray[set].Width.str(); }; };
    // Joins all seven fields, so a case shows how the missing ones were filled.
    auto margin = [](const TConfigHolder& h) {
        const TMarginRecord& m = h.s.MarginArray[1];
        return m.Width.str() + "," + m.Height.str() + "," + m.LeftMargin.str() + "," + m.TopMargin.str() +
               "," + std::to_string(m.FormFeed) + "," + std::to_string(m.BoxWindow) + "," +
               std::to_string(m.ReverseImage);
    };
    auto magnify = [](const TConfigHolder& h) { return std::string(h.s.MagnifyB ? "T" : "F"); };
    auto penNum = [](const TConfigHolder& h) { return std::to_string(h.s.PenNum); };
    auto pen = [](const TConfigHolder& h) {
        const TPenRecord& p = h.s.PenArray[1];
        return std::to_string(p.WidthIndex) + "," + std::to_string(p.ShadeIndex) + "," +
               std::to_string(p.ColorIndex) + "," + (p.Opaque ? "T" : "F");
    };
    auto portDelay = [](const TConfigHolder& h) { return h.s.PortDelayPChar.str(); };
    auto prefix = [](const TConfigHolder& h) { return h.s.PrefixCodes.str(); };
    auto device = [](const TConfigHolder& h) { return h.printPlotter.str(); };
    auto destination = [](const TConfigHolder& h) { return std::to_string(h.s.DestinationSave); };

    // Texts are cut to their capacity: 6 characters for a margin, 3 for the port delay, 16 for a
    // device. A flag is true when its value begins with a capital T, so "Tuesday" counts and "
    // TRUE" does not. Numbers may have leading blanks and a sign; anything after the digits, or a
    // value out of range such as 70000, gives 0. Command numbers are unsigned, so 65535 is kept
    // and -1 becomes 0. Without a bar the whole line serves as every field: "MArginArray [1]" is
    // cut to "MArgin" as text and gives 0 as a number.
    const std::vector<TCase> cases = {
        {74, "MArginArray [0]|1234567|abcdefgh|x|y|5|6|7", width(0), "123456"},
        {75, "MArginArray [1]|a|7", margin, "a,7,7,7,7,7,7"}, // fewer fields repeat the last
        {75, "MArginArray [1]", margin, "MArgin,MArgin,MArgin,MArgin,0,0,0"},
        {9, "PortDelayPChar|1234", portDelay, "123"},
        {126, "ParamPrintPlotter|/F12345678901234567890", device, "/F12345678901234"},
        {30, "PrefixCodes|a|b", prefix, "a|b"}, // a text keeps its bars
        {30, "PrefixCodes|ab\0cd"s, prefix, "ab"},
        {37, "MagnifyB|true", magnify, "F"},
        {37, "MagnifyB|T", magnify, "T"},
        {37, "MagnifyB|Tuesday", magnify, "T"},
        {37, "MagnifyB| TRUE", magnify, "F"},
        {26, "PenNum|  42", penNum, "42"},
        {26, "PenNum|-5", penNum, "-5"},
        {26, "PenNum|+7", penNum, "7"},
        {26, "PenNum|12abc", penNum, "0"},
        {26, "PenNum|12 ", penNum, "0"},
        {26, "PenNum|70000", penNum, "0"},
        {26, "PenNum|99999999999999999999", penNum, "0"},
        {26, "PenNum|", penNum, "0"},
        {26, "PenNum|-", penNum, "0"},
        {79, "PenArray [1]|3|x|5|TRUE", pen, "3,0,5,T"},
        {79, "PenArray [1]|3", pen, "3,3,3,F"},
        {119, "DestinationSave|65535", destination, "65535"},
        {119, "DestinationSave|-1", destination, "0"},
    };
    for (const TCase& c : cases) {
        TRecordingUi ui;
        TConfigHolder h;
        // The line number must be the one the getter looks at; the remaining lines come from the
        // fixture.
        QCOMPARE(Loaded(h, ui, FixtureWithLine(c.line, c.text)).status, TLoadStatus::Loaded);
        QVERIFY2(c.get(h) == c.expected,
                 qPrintable(QString::fromStdString(c.text + " gave " + c.get(h))));
        QVERIFY(ui.shown.empty());
    }
}

void ConfigFileTest::longValuesAndBarsOnSaving()
{
    TRecordingUi ui;
    TConfigHolder h;
    h.s.PrefixCodes = std::string(300, 'p'); // kept to its 254 characters
    h.s.SuffixCodes = "\x1B|E";              // saved whole, read back whole
    h.s.PlotFilePath = "/home/u/a|b";
    h.s.Editor = std::string(250, 'e') + "\xC3\xA9"; // the cut at 255 may not split the letter
    QCOMPARE(h.s.PrefixCodes.size(), std::size_t(254));

    const std::string written = Written(h, ui);
    const std::vector<std::string> lines = SplitCrLf(written);
    QCOMPARE(lines[29], "PrefixCodes|" + std::string(243, 'p'));
    QCOMPARE(lines[30], std::string("SuffixCodes|\x1B|E"));
    // "Editor|" takes 7 characters, so 255 - 7 = 248 remain for the value.
    QCOMPARE(lines[133], "Editor|" + std::string(248, 'e'));

    TConfigHolder back;
    Loaded(back, ui, written);
    // What the save cut off is gone for good: the reloaded value is the 243 characters in the
    // file, not the 254 in memory.
    QCOMPARE(back.s.PrefixCodes.str(), std::string(243, 'p'));
    QCOMPARE(back.s.SuffixCodes.str(), std::string("\x1B|E"));
    QCOMPARE(back.s.PlotFilePath.str(), std::string("/home/u/a|b"));
    QVERIFY(ui.shown.empty());
}

// A value that holds a line break, however it reached the setting, is written up to the break:
// the file keeps its 147 lines and every later line its setting.
void ConfigFileTest::lineBreaksInValuesOnSaving()
{
    TRecordingUi ui;
    TConfigHolder h;
    // The three values try the three kinds of break: LF alone, CR LF, and CR alone.
    h.s.ParamPlotPage = "/Na1\nb";
    h.s.FileMask = "*.plt\r\n*.hp";
    h.s.Editor = "ed\rit";
    h.s.PenNum = 7;

    const std::vector<std::string> lines = SplitCrLf(Written(h, ui));
    // A break written as it stands would split its line and raise the count above 147.
    QCOMPARE(lines.size(), std::size_t(ConfigLineCount));
    TConfigHolder back;
    Loaded(back, ui, Written(h, ui));
    QCOMPARE(back.s.ParamPlotPage.str(), std::string("/Na1"));
    QCOMPARE(back.s.FileMask.str(), std::string("*.plt"));
    QCOMPARE(back.s.Editor.str(), std::string("ed"));
    QCOMPARE(back.s.PenNum, std::int16_t(7));
    for (int line = 2; line <= ConfigLineCount; ++line) {
        const std::string value = ConfigLineValue(h.Target(), line);
        // Cuts the expected value at its first break. Where there is none, find_first_of returns
        // npos and substr yields the whole value, so one comparison serves all lines.
        QCOMPARE(ConfigLineValue(back.Target(), line), value.substr(0, value.find_first_of("\r\n")));
    }
    QVERIFY(ui.shown.empty());
}

// A change of any line's setting counts, a change of what no line keeps does not. The main
// window's two device switches and the state of item 765 are not in the record.
void ConfigFileTest::savedSettingsDifferByTheLinesOfTheFile()
{
    for (int line = 2; line <= ConfigLineCount; ++line) {
        if (line == PrintPlotterLine || line == DisplayTypeLine || line == OptResMenuLine)
            continue;
        TConfigHolder h;
        // A copy taken before the change, to compare with afterwards.
        const TSettings before = h.s;
        const std::string value = ConfigLineValue(h.Target(), line);
        // Digits alone count as a number. Margin and pen values contain bars, so they take the
        // text path below.
        const bool number = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        // Picks a value the line can hold and that differs from the present one: a flag is
        // flipped, the number 2 becomes 3 and any other number 2. A text passes through unchanged
        // and is handled next.
        std::string other = value == "TRUE" ? "FALSE" : value == "FALSE" ? "TRUE" : number ? (value == "2" ? "3" : "2") : value;
        if (other == value) // a text: its first character changed
            other = (value.empty() || value[0] != 'x' ? "x" : "y") + (value.empty() ? "" : value.substr(1));
        StoreConfigLineValue(h.Target(), line, other);
        // Confirms that the change really took hold. Conversion could turn the new text back into
        // the old value, and the check after this one would then prove nothing.
        QVERIFY2(ConfigLineValue(h.Target(), line) != value, std::to_string(line).c_str());
        QVERIFY2(SavedSettingsDiffer(before, h.s), std::to_string(line).c_str());
    }
    TSettings before;
    // These members exist while the program runs but have no line, so changing them must not count
    // as a difference between saved settings.
    TSettings now = before;
    now.ConfigChanged = true;
    now.RastrexLocated = true;
    now.ProgramDir = "/opt/varko/";
    now.ConfigFileName = "/tmp/other.vkc";
    now.CommandLine = "x /p/a";
    now.AutoPlotFile = "/a";
    now.RunMode = 3;
    QVERIFY(!SavedSettingsDiffer(before, now));
}

void ConfigFileTest::loadEffectsAndMenuStates()
{
    struct TCase {
        std::string runModeLine;
        std::int16_t runModeBefore;
        std::int16_t runModeAfter;
    };
    for (const TCase& c : std::vector<TCase>{{"RastreRunModeSave|105", 1, 2},
                                             {"RastreRunModeSave|106", 1, 3},
                                             {"RastreRunModeSave|715", 3, 1},
                                             {"RastreRunModeSave|0", 2, 2}}) {
        TRecordingUi ui;
        TConfigHolder h;
        h.s.RunMode = c.runModeBefore;
        h.s.DestinationSave = 621;
        Loaded(h, ui, FixtureWithLine(122, c.runModeLine));
        QCOMPARE(h.s.RunMode, c.runModeAfter);
    }

    // A converter location makes it known; an empty one leaves what was known.
    for (const bool knownBefore : {false, true}) {
        TRecordingUi ui;
        TConfigHolder h;
        h.s.RastrexLocated = knownBefore;
        Loaded(h, ui, FixtureWithLine(73, "RastrexLoc|/opt/rx/rastrexw"));
        QVERIFY(h.s.RastrexLocated);
        QCOMPARE(h.s.RastrexLoc.str(), std::string("/opt/rx/rastrexw"));
        // The load above made the location known, so the flag is put back before the second load.
        // Starting from false shows that an empty location does not set it, starting from true
        // that it does not clear it.
        h.s.RastrexLocated = knownBefore;
        Loaded(h, ui, DefaultFixture());
        QCOMPARE(h.s.RastrexLocated, knownBefore);
    }

    TRecordingUi ui;
    TConfigHolder h;
    // Neither value is the one the file brings, so the snapshots before and after the load can be
    // told apart.
    h.s.DestinationSave = 621;
    h.s.PosSave = 276;
    const TLoadResult result = Loaded(h, ui, FixtureWithLine(125, "PosSave|277"));
    // The state before loading must have been captured ahead of the first stored line; a later
    // snapshot would already show the new commands.
    QCOMPARE(result.before[&TSettings::DestinationSave], CommandNumber(621));
    QCOMPARE(result.before[&TSettings::PosSave], CommandNumber(CM_POSITION_AT_CENTER));
    QCOMPARE(result.after[&TSettings::DestinationSave], CommandNumber(CM_DEST_PRINT_MANAGER));
    QCOMPARE(result.after[&TSettings::PosSave], CommandNumber(CM_POSITION_AT_ORIGIN));
    QVERIFY(result.Stored(PlotFilePathLine) && result.Stored(OptResMenuLine));
}

// Each block starts with a valid version line, except the last, and then breaks one assumption a
// reader might make about length, line count or content.
void ConfigFileTest::badInputNeverOverruns()
{
    const std::string first = "Configuration File|Varko v1.54c\r\n";
    // A 100,000-character line keeps what fits in its 255 characters, and the next line
    // still reads as the next line.
    {
        TRecordingUi ui;
        TConfigHolder h;
        Loaded(h, ui, first + "ParamColor|" + std::string(100000, 'c') + "\r\nParamWidth|/W1\r\n");
        // "ParamColor|" takes 11 of the 255 characters, leaving 244. The rest of the long line is
        // skipped, not carried into ParamWidth.
        QCOMPARE(h.s.ParamColor.str(), std::string(244, 'c'));
        QCOMPARE(h.s.ParamWidth.str(), std::string("/W1"));
        QVERIFY(ui.shown.empty());
    }
    // Lines past 147 never count.
    {
        TRecordingUi ui;
        TConfigHolder h;
        std::string bytes = first;
        for (int line = 2; line <= 200; ++line)
            bytes += "Key|x" + std::to_string(line) + "\r\n";
        const TLoadResult result = Loaded(h, ui, bytes);
        QCOMPARE(result.status, TLoadStatus::Loaded);
        QCOMPARE(h.s.ParamWidth.str(), std::string("x3"));
        QCOMPARE(h.s.SVGAMode.str(), std::string("x147"));
        QVERIFY(ui.shown.empty());
    }
    // 10 MB in one line: no configuration is anywhere near that, and reading stops within the
    // first megabyte; what follows reads as the end of the file.
    {
        TRecordingUi ui;
        TConfigHolder h;
        std::string bytes = first + "ParamColor|/C1\r\nParamWidth|" + std::string(10 * 1024 * 1024, 'z') + "\r\n";
        for (int line = 4; line <= 147; ++line)
            bytes += "Key|x" + std::to_string(line) + "\r\n";
        // Set to a value that appears nowhere in the file: an empty result shows that the line was
        // stored as missing, where "x147" would mean that reading went on past the limit.
        h.s.SVGAMode = "kept";
        const TLoadResult result = Loaded(h, ui, bytes);
        QCOMPARE(result.status, TLoadStatus::Loaded);
        QCOMPARE(h.s.ParamColor.str(), std::string("/C1"));
        QCOMPARE(h.s.ParamWidth.str(), std::string(244, 'z'));
        QCOMPARE(h.s.SVGAMode.str(), std::string());
        QVERIFY(ui.shown.empty());
    }
    // Values far over their capacity on every line, margin fields among them.
    {
        TRecordingUi ui;
        TConfigHolder h;
        std::string bytes = first;
        for (int line = 2; line <= ConfigLineCount; ++line)
            bytes += "Key|" + std::string(400, 'v') + "|" + std::string(400, 'w') + "\r\n";
        QCOMPARE(Loaded(h, ui, bytes).status, TLoadStatus::Loaded);
        // "Key|" is 4 characters, so 251 of the 400 remain.
        QCOMPARE(h.s.ParamColor.str(), std::string(251, 'v'));
        QCOMPARE(h.s.PortDelayPChar.str(), std::string(3, 'v'));
        // The cut at 255 characters falls before the second bar, so no w is ever seen. The v field
        // is then the last one and repeats into the remaining margin fields, cut to 6 characters.
        QCOMPARE(h.s.MarginArray[4].TopMargin.str(), std::string(6, 'v'));
        QCOMPARE(h.printPlotter.str(), std::string(16, 'v'));
        QCOMPARE(h.s.PenNum, std::int16_t(0));
        QVERIFY(ui.shown.empty());
    }
    // A NUL byte ends a line's text, as it ends a NUL-terminated buffer.
    {
        TRecordingUi ui;
        TConfigHolder h;
        std::string bytes = first;
        // The s suffix keeps the NUL and what follows it in the string. Reading stops at the NUL,
        // which leaves "Key|1"; its single value then fills all margin fields and the pen's
        // numbers.
        for (int line = 2; line <= ConfigLineCount; ++line)
            bytes += "Key|1\0|"s + std::string(300, 'w') + "\r\n";
        QCOMPARE(Loaded(h, ui, bytes).status, TLoadStatus::Loaded);
        QCOMPARE(h.s.ParamColor.str(), std::string("1"));
        QCOMPARE(h.s.MarginArray[0].TopMargin.str(), std::string("1"));
        QCOMPARE(h.s.PenArray[7].ColorIndex, std::int16_t(1));
        QVERIFY(ui.shown.empty());
    }
    // Zero bytes: an empty first line fails the version test.
    {
        TRecordingUi ui;
        TConfigHolder h;
        QCOMPARE(Loaded(h, ui, "").status, TLoadStatus::NotConfiguration);
        QCOMPARE(ui.CountOf(NotConfigurationText), 1);
    }
}

void ConfigFileTest::randomFilesLoadToAStableConfiguration()
{
    // Whatever a file holds, loading it gives a configuration that saves and loads to itself.
    std::mt19937 random(20240501);
    // Rich in characters that mean something to the reader: bars, line ends, NUL, digits, blanks,
    // the T of a flag, and bytes that are not valid UTF-8 on their own. The s suffix is needed to
    // get past the NUL.
    const std::string alphabet = "|\r\n\0T-0123456789 abcXYZ\xC3\xA9\x80\xFF"s;
    for (int round = 0; round < 40; ++round) {
        // Odd rounds begin with a valid version line so that loading gets beyond it. Combined with
        // the choice below this gives four kinds: rounds 0 and 1 of each four draw from the
        // alphabet, 2 and 3 use arbitrary bytes.
        std::string bytes = round % 2 ? "Configuration File|Varko v1.54c\r\n" : "";
        const std::size_t size = std::uniform_int_distribution<std::size_t>(0, 40000)(random);
        for (std::size_t i = 0; i < size; ++i)
            bytes += round % 4 < 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());

        TRecordingUi ui;
        TConfigHolder h;
        const TLoadResult result = Loaded(h, ui, bytes);
        QVERIFY(ui.shown.size() <= 1);
        if (result.status != TLoadStatus::Loaded) {
            // Refusal by the version test is the one other outcome allowed; the file was just
            // written, so failing to open it would be an error.
            QCOMPARE(result.status, TLoadStatus::NotConfiguration);
            continue;
        }
        // The first save may still cut or change values, so it is not compared. From the second
        // save on the bytes must stay the same.
        const std::string once = Written(h, ui);
        TConfigHolder again;
        Loaded(again, ui, once);
        const std::string twice = Written(again, ui);
        TConfigHolder third;
        Loaded(third, ui, twice);
        QCOMPARE(Written(third, ui), twice);
        for (const std::string& line : SplitCrLf(twice))
            QVERIFY(line.size() <= MaxLineLength);
        QVERIFY(ui.shown.empty());
    }
}

void ConfigFileTest::missingOrDirectoryFileIsReported()
{
    QDir(dir_.path()).mkpath("folder.vkc");
    // A regular file used as if it were a directory, which makes "plain/sub.vkc" a path that
    // cannot be opened.
    WriteWhole(Path("plain"), "x");
    for (const std::string& name : {Path("folder.vkc"), Path("absent.vkc"), Path("plain/sub.vkc")}) {
        TRecordingUi ui;
        TConfigHolder h;
        h.s.ParamColor = "kept";
        const TLoadResult result = ReadConfiguration(ui, name, h.Target());
        QCOMPARE(result.status, TLoadStatus::OpenFailed);
        // A file that does not open must leave the settings alone, like one that fails the version
        // test.
        QCOMPARE(h.s.ParamColor.str(), std::string("kept"));
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string(IoFailureText));
    }
}

void ConfigFileTest::pipesDevicesAndEndlessFilesNeverHoldTheReaderUp()
{
#ifdef __linux__
    // A pipe nobody writes to would block the open, /dev/zero never ends: neither is a
    // configuration, and each is refused with the I/O failure box.
    const std::string pipe = Path("pipe.vkc");
    QCOMPARE(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string zero = Path("zero.vkc");
    const std::string null = Path("null.vkc");
    // The links give the devices names inside the test directory, and they also show that the
    // reader judges what a link points to.
    QVERIFY(QFile::link("/dev/zero", QString::fromStdString(zero)));
    QVERIFY(QFile::link("/dev/null", QString::fromStdString(null)));
    for (const std::string& name : {pipe, zero, null}) {
        TRecordingUi ui;
        TConfigHolder h;
        // A reader that tried to open the pipe and wait would hang here instead of failing.
        QCOMPARE(ReadConfiguration(ui, name, h.Target()).status, TLoadStatus::OpenFailed);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string(IoFailureText));
        // Removes the link or the pipe itself; the device behind a link is not touched.
        QFile::remove(QString::fromStdString(name));
    }

    // A regular file may be endless too, for all purposes: 64 GB of nothing after two lines
    // (sparse, it takes no room). Reading stops after a bounded amount; the rest reads as the
    // end of the file.
    const std::string endless = Path("endless.vkc");
    WriteWhole(endless, "Configuration File|Varko v1.54c\r\nParamColor|/C1\r\nParamWidth|/W");
    // Extending the file with truncate adds zero bytes without storing them: 64 shifted left by 30
    // is 64 GB of NUL.
    QCOMPARE(::truncate(endless.c_str(), 64ll << 30), 0);
    TRecordingUi ui;
    TConfigHolder h;
    h.s.SVGAMode = "kept";
    QCOMPARE(ReadConfiguration(ui, endless, h.Target()).status, TLoadStatus::Loaded);
    QCOMPARE(h.s.ParamColor.str(), std::string("/C1"));
    // The third line has no line end and runs on into the zero bytes. The first NUL ends its text,
    // so the value is "/W".
    QCOMPARE(h.s.ParamWidth.str(), std::string("/W"));
    // Empty and no longer "kept", because lines beyond the reading limit count as missing.
    QCOMPARE(h.s.SVGAMode.str(), std::string());
    QVERIFY(ui.shown.empty());
    QFile::remove(QString::fromStdString(endless));
#endif
}

// Writes straight to the target, without the replacing step of SaveConfigurationFile, so a device
// can serve as one.
void ConfigFileTest::failedWriteIsReportedOnce()
{
    WriteWhole(Path("plain"), "x");
    std::vector<std::string> targets = {Path("plain/sub.vkc")};
#ifdef __linux__
    // Every write to this device reports a full disk. With buffered output that may surface only
    // on flushing or closing, which must still count as a failed write.
    targets.push_back("/dev/full"); // takes the open, fails the data, for root too
#endif
    for (const std::string& target : targets) {
        TRecordingUi ui;
        TConfigHolder h;
        QVERIFY(!WriteConfiguration(ui, target, h.Target()));
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string(IoFailureText));
    }
}

// Whatever goes wrong in a save, the file that was there stays byte for byte, one box appears and
// no new name is left in the directory.
void ConfigFileTest::failedSaveKeepsTheOldFile()
{
    const std::string oldBytes = "Configuration File|Varko v1.54c\r\nParamColor|the user's\r\n";
    WriteWhole(Path("plain"), "x");
    QDir(dir_.path()).mkpath("folder.vkc");
    const std::string directory = dir_.path().toStdString();
    // Taken after the obstacles are created and before the first save, so any later difference is
    // something a save left behind.
    const std::vector<std::string> names = NamesIn(directory);

    // Saving over a directory or through a regular file fails; the directory stays.
    for (const std::string& target : {Path("folder.vkc"), Path("plain/sub.vkc")}) {
        TRecordingUi ui;
        TConfigHolder h;
        QVERIFY(!SaveConfigurationFile(ui, target, h.Target()));
        QCOMPARE(ui.CountOf(IoFailureText), 1);
    }
    QVERIFY(QDir(dir_.filePath("folder.vkc")).exists());
    QCOMPARE(NamesIn(directory), names); // nothing left of the new files

#ifdef __linux__
    // The disk fills up part-way through the new file (a file-size limit binds root too).
    const std::string path = Path("user.vkc");
    WriteWhole(path, oldBytes);
    TRecordingUi ui;
    TConfigHolder h;
    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Less than a whole configuration needs, so the save starts and then fails. Only the soft
    // limit is lowered, which allows it to be raised again afterwards.
    small.rlim_cur = 1500;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later: a failing check returns from the test at once, and
    // would leave the limit and the ignored signal in force for the tests that follow.
    const bool saved = SaveConfigurationFile(ui, path, h.Target());
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!saved);
    QCOMPARE(ui.CountOf(IoFailureText), 1);
    QCOMPARE(ui.shown.size(), std::size_t(1));
    QCOMPARE(ReadWhole(path), oldBytes);
    std::vector<std::string> withUser = names;
    withUser.push_back("user.vkc");
    // The listing is compared in order, so the added name has to be sorted into place.
    std::sort(withUser.begin(), withUser.end());
    QCOMPARE(NamesIn(directory), withUser);

    // A pipe, a device or a read-only file in the way is not replaced.
    const std::string pipe = Path("in-the-way.pipe");
    const std::string null = Path("in-the-way.null");
    const std::string readOnly = Path("readonly.vkc");
    QCOMPARE(::mkfifo(pipe.c_str(), 0644), 0);
    QVERIFY(QFile::link("/dev/null", QString::fromStdString(null)));
    WriteWhole(readOnly, oldBytes);
    QCOMPARE(::chmod(readOnly.c_str(), 0444), 0);
    for (const std::string& target : {pipe, null, readOnly}) {
        // Permission bits do not stop root, so for such a user the save would succeed and this
        // target says nothing.
        if (target == readOnly && ::access(readOnly.c_str(), W_OK) == 0)
            continue; // root may write it
        // A fresh recorder per target, because ui already holds the box from the full disk.
        TRecordingUi refused;
        QVERIFY2(!SaveConfigurationFile(refused, target, h.Target()), target.c_str());
        QCOMPARE(refused.CountOf(IoFailureText), 1);
    }
    // Still a link, so the save did not put a regular file in its place.
    QVERIFY(QFileInfo(QString::fromStdString(null)).isSymLink());
    QCOMPARE(ReadWhole(readOnly), oldBytes);
    QFile::remove(QString::fromStdString(pipe));
    QFile::remove(QString::fromStdString(null));
    QFile::setPermissions(QString::fromStdString(readOnly), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(QString::fromStdString(readOnly));
#endif
}

void ConfigFileTest::aFileOfTheUsersNamedLikeTheNewOneIsLeftAlone()
{
    // What a save killed part of the way left beside the file (empty, or begun as a
    // configuration is), under the one name earlier versions used or a name of a writer's own,
    // goes at the next save. Anything else there is the user's and stays; the save goes on.
    const std::filesystem::path directory = Path("taken");
    // With a directory of its own, the test can compare the full listing with one expected name.
    std::filesystem::create_directory(directory);
    const std::string path = (directory / "taken.vkc").string();
    TConfigHolder h;
    SetMachineLines(h);
    for (const char* name : {".taken.vkc.tmp", ".taken.vkc.4242-0badcafe.tmp"})
        for (const std::string& leftover : {std::string(), "Configuration File|Varko v1.54c\r\nParamCo"s, "Conf"s}) {
            // Three stages of an interrupted save: nothing written yet, stopped inside the second
            // line, and stopped inside the first.
            WriteWhole((directory / name).string(), leftover);
            TRecordingUi ui;
            QVERIFY(SaveConfigurationFile(ui, path, h.Target()));
            QCOMPARE(ReadWhole(path), DefaultFixture());
            QCOMPARE(NamesIn(directory), std::vector<std::string>({"taken.vkc"}));
        }
    const std::string users = (directory / ".taken.vkc.tmp").string();
    // This text is not the beginning of a configuration, so the same name that was cleared away
    // above must now be left alone.
    WriteWhole(users, "the user's own");
    TRecordingUi ui;
    h.s.ParamColor = "/C9";
    QVERIFY(SaveConfigurationFile(ui, path, h.Target()));
    QVERIFY(ui.shown.empty());
    QCOMPARE(ReadWhole(users), std::string("the user's own"));
    QCOMPARE(SplitCrLf(ReadWhole(path))[1], std::string("ParamColor|/C9"));
}

void ConfigFileTest::saveReplacesTheFileKeepingModeAndLink()
{
    TRecordingUi ui;
    TConfigHolder h;
    SetMachineLines(h);
    const std::string path = Path("mode.vkc");
    WriteWhole(path, "old");
#ifdef __linux__
    // Gives the file a mode that can be recognised afterwards; a new file created with default
    // permissions would usually get another.
    QCOMPARE(::chmod(path.c_str(), 0640), 0);
#endif
    // The file exists already, so an equal listing after the save means it was replaced under its
    // name and nothing was added.
    const std::vector<std::string> names = NamesIn(dir_.path().toStdString());
    QVERIFY(SaveConfigurationFile(ui, path, h.Target()));
    QCOMPARE(ReadWhole(path), DefaultFixture());
    QCOMPARE(NamesIn(dir_.path().toStdString()), names);
#ifdef __linux__
    struct stat info {};
    QCOMPARE(::stat(path.c_str(), &info), 0);
    // The mask drops the file-type bits and leaves the permissions.
    QCOMPARE(info.st_mode & 0777, mode_t(0640));

    // Through a symbolic link the file it points to is replaced and the link stays.
    const std::string link = Path("link.vkc");
    QVERIFY(QFile::link(QString::fromStdString(path), QString::fromStdString(link)));
    h.s.ParamColor = "/C9";
    QVERIFY(SaveConfigurationFile(ui, link, h.Target()));
    QVERIFY(QFileInfo(QString::fromStdString(link)).isSymLink());
    // Read through the real path, not the link, to show that the new content reached the file
    // behind it.
    QCOMPARE(SplitCrLf(ReadWhole(path))[1], std::string("ParamColor|/C9"));
#endif
    QVERIFY(ui.shown.empty());
}

void ConfigFileTest::killsDuringSavesLeaveTheFileWholeAndNoLitter()
{
#ifdef __linux__
    // Saves killed at any point: the file is always one whole configuration, the old or the
    // new one, and at most one temporary file of the save is ever left beside it.
    const std::filesystem::path directory = Path("killed");
    std::filesystem::create_directory(directory);
    const std::string path = (directory / "c.vkc").string();
    // The two configurations differ in ParamColor alone, so a file mixed from both would match
    // neither.
    TConfigHolder first, second;
    first.s.ParamColor = "/C1";
    second.s.ParamColor = "/C2";
    TRecordingUi ui;
    // Both are saved once undisturbed to learn their exact bytes; the first goes last and is the
    // content the kills start from.
    QVERIFY(SaveConfigurationFile(ui, path, second.Target()));
    const std::string secondBytes = ReadWhole(path);
    QVERIFY(SaveConfigurationFile(ui, path, first.Target()));
    const std::string firstBytes = ReadWhole(path);
    int saves = 0;
    int maxLeftovers = 0;
    KillDuring(
        200,
        [&] {
            TRecordingUi quiet;
            // Alternates between the two, beginning with the second, so consecutive saves change
            // the file instead of rewriting the same bytes.
            SaveConfigurationFile(quiet, path, (++saves % 2 ? second : first).Target());
        },
        [&] {
            const std::string bytes = ReadWhole(path);
            // Inside this lambda a failed QVERIFY returns from the lambda only. The failure is
            // still recorded, but the surrounding test goes on.
            QVERIFY(bytes == firstBytes || bytes == secondBytes);
            // One is taken off for c.vkc itself; the maximum over all checks is judged once at the
            // end.
            maxLeftovers = std::max(maxLeftovers, int(NamesIn(directory).size()) - 1);
        });
    QVERIFY2(maxLeftovers <= 1, std::to_string(maxLeftovers).c_str());
    // The next save leaves nothing but the file.
    QVERIFY(SaveConfigurationFile(ui, path, first.Target()));
    QCOMPARE(NamesIn(directory), std::vector<std::string>({"c.vkc"}));
    QVERIFY(ui.shown.empty());
#endif
}

// Runs the tests without a GUI application, so no display is needed. The moc include below belongs
// to it: a Q_OBJECT class defined in a source file needs its generated code in the same file.
QTEST_GUILESS_MAIN(ConfigFileTest)
#include "tst_config_file.moc"
