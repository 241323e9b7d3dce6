/*
 * Reads, writes and compares configurations through one ordered table with an entry for each line
 * of the file. Layout() builds the table once; writing calls the format function of each entry in
 * turn, and reading hands line n to the store function of entry n - 1, so the position of a line,
 * not its key, decides where its value goes. ReadConfiguration stores into the target as it goes,
 * so a read that breaks off leaves the earlier lines in effect. SavedSettingsDiffer compares the
 * texts that would be written.
 */
#include "config/ConfigFile.h"

#include "config/TextFile.h"

#include <cstdlib>
#include <vector>

namespace varko {

namespace {

// One line of the configuration file: its key (field 1) and how its value is written from
// and stored into the target. Writer and reader both walk the one table below, so the
// layout is stated once.
struct TConfigLine {
    // Written in front of the first '|'. Reading does not compare it with the line's own key.
    std::string key;
    // Plain function pointers, so the functions cannot capture anything; `index` carries the array
    // position, and one pair of functions serves all lines of an array.
    std::string (*format)(const TConfigTarget& t, int index);
    void (*store)(TConfigTarget& t, std::string_view line, int index);
    int index = 0; // margin set 0..4 or pen 1..40 of the array lines
};

// The member is a template argument, so each setting gets its own function with the signature the
// table needs. `auto` admits members of different types, provided they have str() and can be
// assigned a text.
template <auto Member>
std::string FormatText(const TConfigTarget& t, int)
{
    return (t.s.*Member).str();
}
template <auto Member>
void StoreText(TConfigTarget& t, std::string_view line, int)
{
    t.s.*Member = ValueAfterKey(line);
}
template <auto Member>
TConfigLine Text(const char* key)
{
    return {key, &FormatText<Member>, &StoreText<Member>};
}

template <bool TSettings::*Member>
std::string FormatBool(const TConfigTarget& t, int)
{
    return BooleanText(t.s.*Member);
}
template <bool TSettings::*Member>
void StoreBool(TConfigTarget& t, std::string_view line, int)
{
    t.s.*Member = ParseBoolean(ValueAfterKey(line));
}
template <bool TSettings::*Member>
TConfigLine Bool(const char* key)
{
    return {key, &FormatBool<Member>, &StoreBool<Member>};
}

// For signed 16-bit settings. A value that is no number or lies outside -32768 to 32767 is stored
// as 0 and does not stop the read.
template <std::int16_t TSettings::*Member>
std::string FormatInt(const TConfigTarget& t, int)
{
    return std::to_string(t.s.*Member);
}
template <std::int16_t TSettings::*Member>
void StoreInt(TConfigTarget& t, std::string_view line, int)
{
    t.s.*Member = ParseInteger(ValueAfterKey(line));
}
template <std::int16_t TSettings::*Member>
TConfigLine Int(const char* key)
{
    return {key, &FormatInt<Member>, &StoreInt<Member>};
}

// Kept apart from the integer lines because command numbers are read with the range 0 to 65535;
// 40000 is kept here but would become 0 there.
template <CommandNumber TSettings::*Member>
std::string FormatCommand(const TConfigTarget& t, int)
{
    return std::to_string(t.s.*Member);
}
template <CommandNumber TSettings::*Member>
void StoreCommand(TConfigTarget& t, std::string_view line, int)
{
    t.s.*Member = ParseCommand(ValueAfterKey(line));
}
template <CommandNumber TSettings::*Member>
TConfigLine Command(const char* key)
{
    return {key, &FormatCommand<Member>, &StoreCommand<Member>};
}

// Line 1: only its value is looked at, by the version test before any line is stored.
TConfigLine VersionLine()
{
    return {"Configuration File", [](const TConfigTarget&, int) { return std::string(VersionText); },
            [](TConfigTarget&, std::string_view, int) {}};
}

// Line 73: a known converter location makes Print and Display usable without asking.
TConfigLine RastrexLocLine()
{
    return {"RastrexLoc", &FormatText<&TSettings::RastrexLoc>,
            [](TConfigTarget& t, std::string_view line, int) {
                t.s.RastrexLoc = ValueAfterKey(line);
                // Tests the stored text, not the line. The flag is only raised here: an empty
                // value leaves RastrexLocated as it was.
                if (!t.s.RastrexLoc.empty())
                    t.s.RastrexLocated = true;
            }};
}

// Line 122: RunMode is not saved; it follows the run-mode menu's checked item.
TConfigLine RunModeLine()
{
    // MakeLayout puts this line between groups 2 and 4, so the build has to fail if the order of
    // MenuStateSettings changes.
    static_assert(MenuStateSettings[3] == &TSettings::RastreRunModeSave);
    return {"RastreRunModeSave", &FormatCommand<&TSettings::RastreRunModeSave>,
            [](TConfigTarget& t, std::string_view line, int) {
                const CommandNumber command = ParseCommand(ValueAfterKey(line));
                t.s.RastreRunModeSave = command;
                // Any other number is still kept in RastreRunModeSave, but RunMode then stays as
                // it was.
                if (command == CM_RUN_NORMAL || command == CM_RUN_MINIMIZED || command == CM_RUN_MAXIMIZED)
                    t.s.RunMode = static_cast<std::int16_t>(RunModeForCommand(command));
            }};
}

// This value and the two after it belong to the target itself and not to TSettings, so the member
// templates above cannot reach them.
TConfigLine PrintPlotterLine()
{
    return {"ParamPrintPlotter", [](const TConfigTarget& t, int) { return t.ParamPrintPlotter.str(); },
            [](TConfigTarget& t, std::string_view line, int) { t.ParamPrintPlotter = ValueAfterKey(line); }};
}

TConfigLine DisplayTypeLine()
{
    return {"ParamDisplayType", [](const TConfigTarget& t, int) { return t.ParamDisplayType.str(); },
            [](TConfigTarget& t, std::string_view line, int) { t.ParamDisplayType = ValueAfterKey(line); }};
}

TConfigLine OptResMenuLine()
{
    return {"OptResMenu", [](const TConfigTarget& t, int) { return std::string(BooleanText(t.OptResMenu)); },
            [](TConfigTarget& t, std::string_view line, int) { t.OptResMenu = ParseBoolean(ValueAfterKey(line)); }};
}

// "MArginArray [i]|Width|Height|LeftMargin|TopMargin|FormFeed|BoxWindow|ReverseImage"
// (the key's spelling is part of the format).
TConfigLine MarginLine(int set)
{
    // The set number appears twice: in the key text, and as the index handed to both functions.
    return {"MArginArray [" + std::to_string(set) + "]",
            [](const TConfigTarget& t, int i) {
                const TMarginRecord& m = t.s.MarginArray[i];
                return m.Width.str() + "|" + m.Height.str() + "|" + m.LeftMargin.str() + "|" +
                       m.TopMargin.str() + "|" + std::to_string(m.FormFeed) + "|" +
                       std::to_string(m.BoxWindow) + "|" + std::to_string(m.ReverseImage);
            },
            [](TConfigTarget& t, std::string_view line, int i) {
                TMarginRecord& m = t.s.MarginArray[i];
                // Field 1 is the key, so the values start at field 2. The order must stay the same
                // as in the format function above.
                m.Width = GetField(line, 2);
                m.Height = GetField(line, 3);
                m.LeftMargin = GetField(line, 4);
                m.TopMargin = GetField(line, 5);
                m.FormFeed = ParseInteger(GetField(line, 6));
                m.BoxWindow = ParseInteger(GetField(line, 7));
                m.ReverseImage = ParseInteger(GetField(line, 8));
            },
            set};
}

// "PenArray [i]|WidthIndex|ShadeIndex|ColorIndex|Opaque"
TConfigLine PenLine(int pen)
{
    // The pen number is used directly as the array index; element 0 has no line in the file.
    // "PenArray [7]|2|1|4|TRUE" gives element 7 WidthIndex 2, ShadeIndex 1, ColorIndex 4 and
    // Opaque true.
    return {"PenArray [" + std::to_string(pen) + "]",
            [](const TConfigTarget& t, int i) {
                const TPenRecord& p = t.s.PenArray[i];
                return std::to_string(p.WidthIndex) + "|" + std::to_string(p.ShadeIndex) + "|" +
                       std::to_string(p.ColorIndex) + "|" + BooleanText(p.Opaque);
            },
            [](TConfigTarget& t, std::string_view line, int i) {
                TPenRecord& p = t.s.PenArray[i];
                p.WidthIndex = ParseInteger(GetField(line, 2));
                p.ShadeIndex = ParseInteger(GetField(line, 3));
                p.ColorIndex = ParseInteger(GetField(line, 4));
                p.Opaque = ParseBoolean(GetField(line, 5));
            },
            pen};
}

// The order of the entries is the file format. Inserting, removing or moving one changes which
// setting a line of an existing file is stored into, because reading goes by position alone. The
// parts add up to 73 + 5 + 40 + 29 = 147 lines, and ConfigLineCount must follow any change or
// Layout() aborts.
std::vector<TConfigLine> MakeLayout()
{
    using S = TSettings;
    std::vector<TConfigLine> lines = {
        VersionLine(),                               // 1
        Text<&S::ParamColor>("ParamColor"),          // 2
        Text<&S::ParamWidth>("ParamWidth"),
        Text<&S::ParamShade>("ParamShade"),
        Bool<&S::ParamShadeB>("ParamShadeB"),        // 5
        Bool<&S::ParamWidthB>("ParamWidthB"),
        Text<&S::BinFileName>("BinFileName"),
        Text<&S::ParamDestination>("ParamDestination"),
        Text<&S::PortDelayPChar>("PortDelayPChar"),
        Text<&S::PlotPagePChar>("PlotPagePChar"),    // 10
        Text<&S::ParamPlotPage>("ParamPlotPage"),
        Bool<&S::PlotPageB>("PlotPageB"),
        Text<&S::PlotFilePath>("PlotFilePath"),
        Text<&S::FileMask>("FileMask"),
        Text<&S::XPosition>("XPosition"),            // 15
        Text<&S::YPosition>("YPosition"),
        Text<&S::ParamPosition>("ParamPosition"),
        Bool<&S::ParamPositionB>("ParamPositionB"),
        Text<&S::xTile>("xTile"),
        Text<&S::iTile>("iTile"),                    // 20
        Text<&S::jTile>("jTile"),
        Text<&S::ParamTile>("ParamTile"),
        Bool<&S::ParamTileB>("ParamTileB"),
        Bool<&S::ParamColorB>("ParamColorB"),
        Bool<&S::CompressionB>("CompressionB"),      // 25
        Int<&S::PenNum>("PenNum"),
        Text<&S::HorizMult>("HorizMult"),
        Text<&S::VertMult>("VertMult"),
        Bool<&S::MultipltierB>("MultipltierB"),
        Text<&S::PrefixCodes>("PrefixCodes"),        // 30
        Text<&S::SuffixCodes>("SuffixCodes"),
        Bool<&S::PrintSuffixB>("PrintSuffixB"),
        Bool<&S::PrintPrefixB>("PrintPrefixB"),
        Text<&S::ParamPrefixCodes>("ParamPrefixCodes"),
        Text<&S::ParamSuffixCodes>("ParamSuffixCodes"), // 35
        Text<&S::Magnification>("Magnification"),
        Bool<&S::MagnifyB>("MagnifyB"),
        Bool<&S::FitMagnifyB>("FitMagnifyB"),
        Text<&S::ParamMagnify>("ParamMagnify"),
        Bool<&S::OriginB>("OriginB"),                // 40
        Text<&S::ParamOrigin>("ParamOrigin"),
        Text<&S::ParamScale>("ParamScale"),
        Bool<&S::ParamScaleB>("ParamScaleB"),
        Int<&S::MarginIndex>("MarginIndex"),
        Text<&S::ParamMargins>("ParamMargins"),      // 45
        Bool<&S::ParamMarginsB>("ParamMarginsB"),
        Bool<&S::TempFileB>("TempFileB"),
        Text<&S::ParamTempFile>("ParamTempFile"),
        Text<&S::TempFileName>("TempFileName"),
        Bool<&S::CopiesB>("CopiesB"),                // 50
        Text<&S::Copies>("Copies"),
        Text<&S::ParamCopies>("ParamCopies"),
        Bool<&S::HardwareCheckB>("HardwareCheckB"),
        Text<&S::DefaultChord>("DefaultChord"),
        Text<&S::MaxChord>("MaxChord"),              // 55
        Text<&S::MinChord>("MinChord"),
        Bool<&S::ParamChordB>("ParamChordB"),
        Text<&S::ParamChord>("ParamChord"),
        Bool<&S::DYSwitchB>("DYSwitchB"),
        Bool<&S::SESwitchB>("SESwitchB"),            // 60
        Bool<&S::ReadADIB>("ReadADIB"),
        Bool<&S::EnhFontB>("EnhFontB"),
        Bool<&S::Color2ShadeB>("Color2ShadeB"),
        Int<&S::ReadHPGL>("ReadHPGL"),
        Bool<&S::PolyB>("PolyB"),                    // 65
        Bool<&S::StartOnYB>("StartOnYB"),
        Bool<&S::ParamDYSEB>("ParamDYSEB"),
        Text<&S::ParamDYSE>("ParamDYSE"),
        Text<&S::DPIValue>("DPIValue"),
        Text<&S::ParamDPI>("ParamDPI"),              // 70
        Bool<&S::ParamDPIB>("ParamDPIB"),
        Bool<&S::ParamDestinationB>("ParamDestinationB"),
        RastrexLocLine(),                            // 73
    };
    // Margin sets count from 0 and pens from 1, both in the keys and in the arrays.
    for (int set = 0; set < MarginSetCount; ++set) // 74 to 78
        lines.push_back(MarginLine(set));
    for (int pen = 1; pen <= PenCount; ++pen) // 79 to 118
        lines.push_back(PenLine(pen));
    const std::vector<TConfigLine> rest = {
        // 119 to 125, the menu groups' states in the order of MenuStateSettings
        Command<MenuStateSettings[0]>("DestinationSave"),
        Command<MenuStateSettings[1]>("DisplayMenuSave"),
        Command<MenuStateSettings[2]>("PlotDeviceMenuSave"),
        RunModeLine(),
        Command<MenuStateSettings[4]>("OriginSave"),
        Command<MenuStateSettings[5]>("ScaleSave"),
        Command<MenuStateSettings[6]>("PosSave"),
        PrintPlotterLine(),
        DisplayTypeLine(),
        Bool<&S::SaveConfigB>("SaveConfigB"),
        Bool<&S::ReadyB>("ReadyB"),
        Bool<&S::QuitB>("QuitB"),                        // 130
        Bool<&S::RXTWB>("RXTWB"),
        Bool<&S::OverWriteConfigB>("OverWriteConfigB"),
        Bool<&S::DeselectB>("DeselectB"),
        Text<&S::Editor>("Editor"),
        Bool<&S::UseCompressionB>("UseCompressionB"),    // 135
        Int<&S::AutoRunMode>("AutoRunMode"),
        Bool<&S::ColorProcB>("ColorProcB"),
        Bool<&S::FourPlaneB>("FourPlaneB"),
        Text<&S::OptResJ>("OptResJ"),
        Text<&S::OptResI>("OptResI"),                    // 140
        Bool<&S::OptResB>("OptResB"),
        Bool<&S::DpiOptResB>("DpiOptResB"),
        OptResMenuLine(),                                // 143
        Int<&S::MaxRes>("MaxRes"),
        Int<&S::MinRes>("MinRes"),                       // 145
        Text<&S::configFilePath>("configFilePath"),
        Text<&S::SVGAMode>("SVGAMode"),                  // 147
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

const std::vector<TConfigLine>& Layout()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const std::vector<TConfigLine> layout = [] {
        std::vector<TConfigLine> lines = MakeLayout();
        if (lines.size() != static_cast<std::size_t>(ConfigLineCount))
            std::abort(); // the table is the file format; a wrong count is a build mistake
        return lines;
    }();
    return layout;
}

// A false result also means that the file is already closed, so callers return at once without
// Close or Commit.
bool WriteLines(TConfigUi& ui, TTextFile& file, const TConfigTarget& target)
{
    for (const TConfigLine& line : Layout()) {
        bool written = false;
        WriteKeyLine(ui, line.key + "|", line.format(target, line.index), written, file);
        if (!written)
            return false;
    }
    return true;
}

// Parses an optionally signed decimal after leading blanks; nothing may follow the digits.
bool ParseDecimal(std::string_view value, long min, long max, long& out)
{
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
        ++i;
    bool negative = false;
    // The increment consumes either sign; only '-' sets the flag.
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    // Empty text, blanks alone and a sign without digits all end here.
    if (i == value.size())
        return false;
    long magnitude = 0;
    for (; i < value.size(); ++i) {
        const char c = value[i];
        if (c < '0' || c > '9')
            return false;
        // The limit below is checked after each digit, so magnitude is at most 1,000,000 when it
        // is multiplied; the largest possible result, 10,000,009, fits a 32-bit long.
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 1'000'000)
            return false; // far out of range already; stop before it can overflow
    }
    // The sign is applied before the range test, so "-32768" passes for a 16-bit integer although
    // 32768 would not. `out` is written only on success.
    const long number = negative ? -magnitude : magnitude;
    if (number < min || number > max)
        return false;
    out = number;
    return true;
}

} // namespace

// Copies the states by value, so a snapshot taken before a read is not altered by the lines stored
// afterwards.
TMenuStates MenuStatesOf(const TSettings& s)
{
    TMenuStates states;
    for (int group = 0; group < MenuGroupCount; ++group)
        states.items[std::size_t(group)] = s.*MenuStateSettings[std::size_t(group)];
    return states;
}

// Finds the group by comparing member pointers, so callers need not know its position. A setting
// that belongs to no menu group gives 0.
CommandNumber TMenuStates::operator[](CommandNumber TSettings::*setting) const
{
    for (int group = 0; group < MenuGroupCount; ++group)
        if (MenuStateSettings[std::size_t(group)] == setting)
            return items[std::size_t(group)];
    return 0;
}

// Only the first character counts, and its case matters: "TRUE" and "T" are true, while "true",
// "1" and an empty value are false.
bool ParseBoolean(std::string_view value)
{
    return !value.empty() && value.front() == 'T';
}

// A failed parse gives 0, so "40000" and "12x" cannot be told from a real "0" by the caller.
std::int16_t ParseInteger(std::string_view value)
{
    long number = 0;
    return ParseDecimal(value, -32768, 32767, number) ? static_cast<std::int16_t>(number) : 0;
}

CommandNumber ParseCommand(std::string_view value)
{
    long number = 0;
    return ParseDecimal(value, 0, 65535, number) ? static_cast<CommandNumber>(number) : 0;
}

// Both words must keep their first letters, since ParseBoolean looks at nothing else.
const char* BooleanText(bool value)
{
    return value ? "TRUE" : "FALSE";
}

bool PassesVersionTest(std::string_view firstLine)
{
    // Takes the value after the key; the key itself is not checked. The last character of the
    // value is cut off whatever it is, and the rest must equal FormatVersion exactly.
    const std::string version = GetField(firstLine, 2);
    // Without this test, size() - 1 would wrap around for an empty value.
    if (version.empty())
        return false;
    // Any one letter may follow the version number.
    return std::string_view(version).substr(0, version.size() - 1) == FormatVersion;
}

TLoadResult ReadConfiguration(TConfigUi& ui, const std::string& path, TConfigTarget target,
                              const std::function<void()>& afterVersionTest)
{
    TLoadResult result;
    // Both snapshots start out equal, so the exits before any store report unchanged menu states.
    result.before = result.after = MenuStatesOf(target.s);

    TTextFile file;
    file.Bind(path);
    // Every failing step shows the one I/O failure box.
    const auto failed = [&ui](int status) {
        // Status 0 means success. The result is true on failure, so each step can be wrapped in an
        // if that cleans up.
        if (status != 0)
            ReportIoFailure(ui);
        return status != 0;
    };
    const auto readLine = [&file](std::string& line) { return file.ReadLine(line, MaxLineLength, true); };
    std::string line;
    if (failed(file.Open())) {
        result.status = TLoadStatus::OpenFailed;
        return result;
    }
    if (failed(readLine(line))) {
        // Called without `failed`, so that a close that fails as well does not bring up a second
        // box. Nothing has been stored yet, which is why this counts as OpenFailed and not
        // ReadFailed.
        file.Close();
        result.status = TLoadStatus::OpenFailed;
        return result;
    }
    if (!PassesVersionTest(line)) {
        ui.Ask(NotConfigurationText, ErrorCaption, MB_OK | MB_ICONHAND);
        failed(file.Close());
        result.status = TLoadStatus::NotConfiguration;
        return result;
    }
    result.linesStored = 1;
    // Runs once the file is accepted and before the first value is stored. It may be empty, and
    // calling an empty std::function would throw.
    if (afterVersionTest)
        afterVersionTest();

    const std::vector<TConfigLine>& layout = Layout();
    for (int number = 2; number <= ConfigLineCount; ++number) {
        if (failed(readLine(line))) {
            file.Close();
            // Taken again because menu lines before the failing one may already have changed the
            // settings.
            result.after = MenuStatesOf(target.s);
            result.status = TLoadStatus::ReadFailed;
            return result;
        }
        const TConfigLine& entry = layout[number - 1];
        entry.store(target, line, entry.index);
        result.linesStored = number;
    }
    result.after = MenuStatesOf(target.s);
    // When only the close fails, the status is ReadFailed although all lines have been stored.
    result.status = failed(file.Close()) ? TLoadStatus::ReadFailed : TLoadStatus::Loaded;
    return result;
}

// Compares the formatted text of each line, so only what a file would hold counts: a change to
// RunMode or RastrexLocated alone is no difference, as neither has a line of its own.
bool SavedSettingsDiffer(const TSettings& before, const TSettings& now)
{
    // The main window's parts of a configuration are not in the record: the same for both.
    TFixedText<17> printPlotter;
    TFixedText<17> displayType;
    bool optResMenu = false;
    // Copied because a target is built over settings that can be stored into, while both arguments
    // are const.
    TSettings first = before;
    TSettings second = now;
    const TConfigTarget was{first, printPlotter, displayType, optResMenu};
    const TConfigTarget is{second, printPlotter, displayType, optResMenu};
    for (const TConfigLine& line : Layout())
        if (line.format(was, line.index) != line.format(is, line.index))
            return true;
    return false;
}

std::string ConfigLineValue(const TConfigTarget& target, int line)
{
    // `line` counts from 1, so 2 is ParamColor. A number outside the table, 0 included, makes at()
    // throw std::out_of_range.
    const TConfigLine& entry = Layout().at(static_cast<std::size_t>(line - 1));
    return entry.format(target, entry.index);
}

void StoreConfigLineValue(TConfigTarget target, int line, std::string_view value)
{
    const TConfigLine& entry = Layout().at(static_cast<std::size_t>(line - 1));
    // The key is put back in front because the store functions expect a whole line of the file.
    // For a pen, `value` holds all its fields, such as "2|1|4|TRUE".
    entry.store(target, entry.key + "|" + std::string(value), entry.index);
}

// Writes into the file it creates at `path`, with no replacement step. After a false result the
// file must not be taken as complete, since creating it, a line or the final close may have
// failed.
bool WriteConfiguration(TConfigUi& ui, const std::string& path, TConfigTarget target)
{
    TTextFile file;
    file.Bind(path);
    if (file.Create() != 0) {
        ReportIoFailure(ui);
        return false;
    }
    if (!WriteLines(ui, file, target))
        return false; // WriteKeyLine has closed the file
    // The status of the close counts too, because a write error may show up only there.
    if (file.Close() != 0) {
        ReportIoFailure(ui);
        return false;
    }
    return true;
}

// Writes the same lines as WriteConfiguration, but into a replacement that is finished only by
// Commit after the last line. A line that fails ends the save before Commit is reached.
bool SaveConfigurationFile(TConfigUi& ui, const std::string& path, TConfigTarget target)
{
    TTextFile file;
    file.Bind(path);
    if (file.CreateReplacement(ConfigSignature) != 0) {
        ReportIoFailure(ui);
        return false; // nothing was created
    }
    if (!WriteLines(ui, file, target))
        return false; // reported; WriteKeyLine has closed the file, which drops it
    if (file.Commit() != 0) {
        ReportIoFailure(ui);
        return false;
    }
    return true;
}

} // namespace varko
