// The reader's driver: the table of commands, the dispatch of each command's parameters to
// its handlers, and the reading of a whole file.

#include "converter/HpglReader.h"

#include "converter/HpglCommands.h"
#include "converter/HpglLexer.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace rastrex {
namespace hpgl {
namespace {

// The limit holds for each table of names separately, the unknown ones and those not drawn. A
// forty-first distinct name is left out of its table while the totals in stats still count it, so
// a reported total can exceed the sum of the named counts.
constexpr std::size_t MaxUnknownNames = 40;

// Every command the reader knows. The line's dash pattern starts afresh after a command that
// restarts it; a command with a pattern of its own draws from its start and leaves the line's
// where it was.
constexpr Command Commands[] = {
    // Vectors and polygons.
    {.name = "PA", .args = Args::Pairs, .begin = PlotAbsolute},
    {.name = "PR", .args = Args::Pairs, .begin = PlotRelative},
    {.name = "PU", .args = Args::Pairs, .begin = PenUp},
    {.name = "PD", .args = Args::Pairs, .begin = PenDown},
    {.name = "PE", .args = Args::Encoded, .begin = BeginEncoded, .end = EndEncodedCommand},
    {.name = "CI", .end = Circle, .ownPattern = true},
    {.name = "AA", .end = ArcCentred},
    {.name = "AR", .end = ArcCentred},
    {.name = "AT", .end = ArcThreePoint},
    {.name = "RT", .end = ArcThreePoint},
    {.name = "BZ", .end = Bezier},
    {.name = "BR", .end = Bezier},
    {.name = "EA", .end = Rectangle, .ownPattern = true},
    {.name = "ER", .end = Rectangle, .ownPattern = true},
    {.name = "RA", .end = Rectangle, .ownPattern = true},
    {.name = "RR", .end = Rectangle, .ownPattern = true},
    {.name = "WG", .end = Wedge, .ownPattern = true},
    {.name = "EW", .end = Wedge, .ownPattern = true},
    {.name = "PM", .end = PolygonMode, .ownPattern = true},
    {.name = "FP", .end = FillPolygon, .ownPattern = true},
    {.name = "EP", .end = EdgePolygon, .ownPattern = true},
    {.name = "FT", .end = FillTypeCommand},
    {.name = "XT", .end = Tick},
    {.name = "YT", .end = Tick},
    {.name = "TL", .end = TickLength},
    // Labels and characters.
    {.name = "LB", .args = Args::Label, .end = Label},
    {.name = "BL", .args = Args::Label, .end = BufferLabel},
    {.name = "PB", .end = PrintBuffer},
    {.name = "DT", .args = Args::Char, .end = TerminatorMode, .character = LabelTerminator},
    {.name = "SM", .args = Args::Char, .character = SymbolMode},
    {.name = "DI", .end = DirectionCommand},
    {.name = "DR", .end = DirectionCommand},
    {.name = "SI", .end = AbsoluteSize},
    {.name = "SR", .end = RelativeSize},
    {.name = "SL", .end = Slant},
    {.name = "ES", .end = ExtraSpace},
    {.name = "LO", .end = LabelOrigin},
    {.name = "CP", .end = CharacterPlot},
    {.name = "DV", .end = TextPath},
    {.name = "CS", .end = CharacterSet},
    {.name = "CA", .end = CharacterSet},
    {.name = "SD", .end = FontDefinition},
    {.name = "AD", .end = FontDefinition},
    {.name = "SS", .end = SelectStandard},
    {.name = "SA", .end = SelectAlternate},
    // Configuration and status.
    {.name = "IN", .end = Initialize},
    {.name = "DF", .end = DefaultValues},
    {.name = "SP", .end = SelectPen, .restartsDash = true},
    {.name = "LT", .end = LineTypeCommand},
    {.name = "UL", .end = UserLineType},
    {.name = "LA", .end = LineAttributes},
    {.name = "PW", .end = PenWidth, .restartsDash = true},
    {.name = "WU", .end = WidthUnits, .restartsDash = true},
    {.name = "PC", .end = PenColour},
    {.name = "NP", .end = NumberOfPens},
    {.name = "IP", .end = InputP1P2, .restartsDash = true},
    {.name = "IR", .end = InputRelative, .restartsDash = true},
    {.name = "SC", .end = Scale, .restartsDash = true},
    {.name = "IW", .end = InputWindow, .restartsDash = true},
    {.name = "RO", .end = Rotate, .restartsDash = true},
    {.name = "PS", .end = PlotSize},
    {.name = "PG", .end = AdvancePage},
    {.name = "AF", .end = AdvancePage},
    {.name = "AH", .end = AdvancePage},
    {.name = "CR", .end = ColourRange},
    {.name = "CT", .end = ChordTolerance},
    // Understood, and nothing to draw: plotter and printer set-up, output to the computer,
    // digitizing, and what only changes how a device works (TR: only white, which we draw
    // opaque as TR0 does; AC: where hatching starts; CF and CC: outline fonts).
    {.name = "BP", .effect = Effect::Nothing},
    {.name = "CO", .args = Args::Comment, .effect = Effect::Nothing},
    {.name = "AC", .effect = Effect::Nothing}, {.name = "CC", .effect = Effect::Nothing},
    {.name = "CF", .effect = Effect::Nothing}, {.name = "DC", .effect = Effect::Nothing},
    {.name = "DP", .effect = Effect::Nothing}, {.name = "EC", .effect = Effect::Nothing},
    {.name = "FR", .effect = Effect::Nothing}, {.name = "FS", .effect = Effect::Nothing},
    {.name = "GC", .effect = Effect::Nothing}, {.name = "GM", .effect = Effect::Nothing},
    {.name = "GP", .effect = Effect::Nothing}, {.name = "IM", .effect = Effect::Nothing},
    {.name = "KY", .effect = Effect::Nothing}, {.name = "LM", .effect = Effect::Nothing},
    {.name = "MG", .effect = Effect::Nothing}, {.name = "MT", .effect = Effect::Nothing},
    {.name = "NR", .effect = Effect::Nothing}, {.name = "OA", .effect = Effect::Nothing},
    {.name = "OC", .effect = Effect::Nothing}, {.name = "OD", .effect = Effect::Nothing},
    {.name = "OE", .effect = Effect::Nothing}, {.name = "OF", .effect = Effect::Nothing},
    {.name = "OG", .effect = Effect::Nothing}, {.name = "OH", .effect = Effect::Nothing},
    {.name = "OI", .effect = Effect::Nothing}, {.name = "OL", .effect = Effect::Nothing},
    {.name = "OO", .effect = Effect::Nothing}, {.name = "OP", .effect = Effect::Nothing},
    {.name = "OS", .effect = Effect::Nothing}, {.name = "OT", .effect = Effect::Nothing},
    {.name = "OW", .effect = Effect::Nothing}, {.name = "PP", .effect = Effect::Nothing},
    {.name = "PT", .effect = Effect::Nothing}, {.name = "QL", .effect = Effect::Nothing},
    {.name = "RF", .effect = Effect::Nothing}, {.name = "SB", .effect = Effect::Nothing},
    {.name = "TR", .effect = Effect::Nothing}, {.name = "VS", .effect = Effect::Nothing},
    // Understood and not drawn: characters of the file's own, character slots, and (when they
    // ask for more than the default) the character selection mode, transparent data, screened
    // vectors and merge control.
    {.name = "DL", .effect = Effect::NotDrawn}, {.name = "DS", .effect = Effect::NotDrawn},
    {.name = "IV", .effect = Effect::NotDrawn}, {.name = "UC", .effect = Effect::NotDrawn},
    {.name = "CM", .end = NotDrawnUnlessZero}, {.name = "TD", .end = NotDrawnUnlessZero},
    {.name = "SV", .end = NotDrawnUnlessZero}, {.name = "MC", .end = NotDrawnUnlessZero},
};

// The commands by mnemonic, two upper-case letters.
const std::array<const Command*, 26 * 26>& Index()
{
    // Built on the first call and kept for the life of the program. The entries point into the
    // constant table above, so they stay valid; a pair of letters without a command keeps the null
    // that all{} gave it.
    static const auto index = [] {
        std::array<const Command*, 26 * 26> all{};
        // PA lands at 15 * 26 + 0 = 390. A name in the table must be two letters from A to Z, or
        // this index leaves the array; if a name stood there twice, the later entry would win.
        for (const Command& c : Commands)
            all[std::size_t((c.name[0] - 'A') * 26 + (c.name[1] - 'A'))] = &c;
        return all;
    }();
    return index;
}

// Counts a command by its name, for the first few dozen names.
void CountName(std::map<std::string, std::uint64_t>& names, int mnemonic)
{
    // The first letter sits in the byte above the second: 0x5041 is PA. The closing 0 makes it a
    // string that the map can look up.
    const char name[3] = {char(mnemonic >> 8), char(mnemonic & 0xFF), 0};
    auto it = names.find(name);
    if (it != names.end())
        ++it->second;
    else if (names.size() < MaxUnknownNames)
        names.emplace(name, 1);
}

} // namespace

// The count goes to the mnemonic that Dispatcher::Begin last stored in command, so this has to be
// called before the next command begins.
void State::NotDrawn()
{
    ++stats.notDrawn;
    CountName(stats.notDrawnNames, command);
}

// Any int may be passed, so both letters are checked before they index the table: a lower-case p
// gives 112 - 65 = 47 and is refused. Null therefore means either that the mnemonic is not a pair
// of capitals or that the table has no such command.
const Command* FindCommand(int mnemonic)
{
    const int a = (mnemonic >> 8) - 'A', b = (mnemonic & 0xFF) - 'A';
    if (a < 0 || a >= 26 || b < 0 || b >= 26)
        return nullptr;
    return Index()[std::size_t(a * 26 + b)];
}

// Clears what the previous command left, looks the new one up and returns the kind of arguments
// that follow it. An unknown command is taken to have numbers, so that its parameters can be read
// past; Complete then counts it.
Args Dispatcher::Begin(int mnemonic)
{
    s_.command = mnemonic;
    s_.params.clear();
    bad_ = false;
    pendingX_ = false;
    command_ = FindCommand(mnemonic);
    const Args args = command_ ? command_->args : Args::Numbers;
    pairs_ = args == Args::Pairs;
    // This comes before the plain-pairs test below, which must see the pen and the coordinate mode
    // as the handler leaves them.
    if (command_ && command_->begin)
        command_->begin(s_);
    const bool plainCommand =
        mnemonic == Mnemonic('P', 'A') || mnemonic == Mnemonic('P', 'D') || mnemonic == Mnemonic('P', 'U');
    // Other commands may change what the plain test relied on, such as the scale, the window, the
    // pen or the line type, so the remembered answer is dropped.
    if (!plainCommand)
        s_.ForgetPlainPairs();
    // The test may fail here and hold later in the same command: with the pen down it needs the
    // ink that InkPen() last found, and it is a drawn line that finds it. retryPlain_ marks the
    // commands for which the answer was no at the start.
    plain_ = plainCommand && s_.BeginPlainPairs();
    retryPlain_ = plainCommand && !plain_;
    return args;
}

// Finishes the command that Begin opened. The checks run in a fixed order, and a command that is
// malformed or unknown returns before any end handler can act on its parameters.
void Dispatcher::Complete()
{
    if (s_.stopped)
        return;
    // Tested before the lookup result, so an unknown command with bad parameters counts once, as
    // malformed, and its name is not recorded.
    if (bad_) {
        s_.Malformed();
        return;
    }
    if (!command_) {
        ++s_.stats.unknown;
        CountName(s_.stats.unknownNames, s_.command);
        return;
    }
    if (command_->effect == Effect::NotDrawn)
        s_.NotDrawn();
    Line& line = s_.line;
    // The travel is cleared before the end handler runs, so whatever that handler does already
    // starts from a fresh pattern.
    if (command_->restartsDash)
        line.dashTravel = 0;
    // With a travel of 300 plotter units, a circle draws from 0 and may add 500 of its own;
    // afterwards 300 is put back, and the next line goes on in its pattern as if the circle had
    // not been drawn.
    const double linePattern = line.dashTravel;
    if (command_->ownPattern)
        line.dashTravel = 0;
    if (pairs_ && pendingX_)
        s_.Malformed(); // an x without its y
    if (command_->end)
        command_->end(s_);
    if (command_->ownPattern)
        line.dashTravel = linePattern;
}

} // namespace hpgl

namespace {

// Gives text such as " (DL x1, UC x3)", in the map's alphabetical order. No names give an empty
// string, so callers can append the result without a test.
std::string Names(const std::map<std::string, std::uint64_t>& names)
{
    if (names.empty())
        return {};
    std::string text = " (";
    for (const auto& [name, count] : names) {
        // The opening " (" is two characters long, so a longer text means that a name already
        // stands before this one.
        if (text.size() > 2)
            text += ", ";
        text += name + " x" + std::to_string(count);
    }
    return text + ")";
}

} // namespace

// Stays empty when there is nothing to report. Two unknown ZZ and one DL give "rastrexw: skipped 2
// unknown and 0 malformed commands (ZZ x2); 1 command not drawn as asked (DL x1)".
std::string ReadStats::Summary() const
{
    std::string text;
    // The first part brings the program's name, later ones a semicolon, so the order and number of
    // parts can change freely.
    auto part = [&](const std::string& more) { text += (text.empty() ? "rastrexw: " : "; ") + more; };
    if (unknown > 0 || malformed > 0)
        part("skipped " + std::to_string(unknown) + " unknown and " + std::to_string(malformed) +
             " malformed commands" + Names(unknownNames));
    if (dataPastEnd)
        part("the PCL data ran past the end of the file");
    if (notDrawn > 0)
        part(std::to_string(notDrawn) + (notDrawn == 1 ? " command" : " commands") + " not drawn as asked" +
             Names(notDrawnNames));
    return text;
}

// The order of the members matters: they are constructed as declared, and the lexer keeps
// references to the state and the dispatcher, which must exist before it and outlive it.
struct HpglReader::Reading {
    explicit Reading(const ReaderOptions& o) : state(o), dispatcher(state), lexer(state, dispatcher) {}

    hpgl::State state;
    hpgl::Dispatcher dispatcher;
    hpgl::Lexer lexer;
};

HpglReader::HpglReader(ReaderOptions options) : reading_(std::make_unique<Reading>(options)) {}
// Defined here, where Reading is complete, because the unique_ptr needs the full type to delete
// it.
HpglReader::~HpglReader() = default;

// The data may be cut anywhere, even inside a number or a label, as the lexer keeps its mode and
// the open number between calls.
void HpglReader::Feed(const char* data, std::size_t size)
{
    reading_->lexer.Feed(data, size);
}

// To be called once, after the last Feed, since it moves the picture out of the state.
ReadResult HpglReader::Finish()
{
    hpgl::State& s = reading_->state;
    // End carries out a command still open, which may draw, so it must come before NewPage, which
    // puts the last page into the picture.
    if (!s.stopped) {
        reading_->lexer.End();
        s.NewPage();
    }
    s.EndPalette();
    ReadResult result;
    result.stats = s.stats;
    // An error from the reading itself is kept; these messages only explain an empty picture.
    // Asking for page 5 of a file with 3 drawn pages gives "page 5 is not in the plot file (it has
    // 3 pages)", because pageIndex also advances over pages that were not recorded.
    if (s.error.empty()) {
        if (s.options.page > 0 && s.picture.pages.empty())
            s.error = "page " + std::to_string(s.options.page) + " is not in the plot file (it has " +
                      std::to_string(s.pageIndex) + (s.pageIndex == 1 ? " page)" : " pages)");
        else if (s.picture.pages.empty())
            s.error = "the plot file holds no picture";
    }
    result.error = s.error;
    // With an error the result's picture stays empty, but the statistics are filled in either way.
    if (s.error.empty())
        result.picture = std::move(s.picture);
    return result;
}

ReadResult ReadPlotBytes(std::string_view bytes, const ReaderOptions& options)
{
    // The caller's options are constant, so a copy takes the size hint, here the exact length.
    ReaderOptions sized = options;
    sized.sizeHint = bytes.size();
    HpglReader reader(sized);
    reader.Feed(bytes.data(), bytes.size());
    return reader.Finish();
}

// Reads in blocks and calls progress with the bytes done and the size, 0 when unknown; a false
// answer stops the reading. A path of "-" means standard input.
ReadResult ReadPlotFile(const std::string& path, const ReaderOptions& options, const ReadProgress& progress)
{
    const bool standardInput = path == "-";
    std::FILE* f = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        ReadResult r;
        r.error = "cannot open the plot file " + path + ": " + std::strerror(errno);
        return r;
    }
    const std::uint64_t size = standardInput ? 0 : PlotInputSize(path);
    ReaderOptions sized = options;
    sized.sizeHint = std::size_t(size);
    HpglReader reader(sized);
    // A quarter of a megabyte is a few milliseconds of reading: the longest a stop waits.
    std::vector<char> buffer(1 << 18);
    std::uint64_t done = 0;
    // Asked once before the first block, so a caller that has already given up reads nothing.
    // Without a progress function the reading is not stopped this way.
    bool stopped = progress && !progress(0, size);
    std::size_t n;
    // The stop is tested first, so no further block is read after it. A count of 0 means the end
    // or an error, which ferror tells apart below.
    while (!stopped && (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) {
        reader.Feed(buffer.data(), n);
        done += n;
        stopped = progress && !progress(done, size);
    }
    // Both are taken before fclose, which ends the use of the stream and may change errno.
    const bool failed = !stopped && std::ferror(f);
    const int why = errno;
    if (!standardInput)
        std::fclose(f);
    if (stopped) {
        ReadResult r;
        r.error = "the reading of " + path + " was stopped";
        return r;
    }
    // Finish runs after a failed read too, which keeps the statistics. The picture may then hold
    // the pages read so far, so a caller must look at the error first.
    ReadResult r = reader.Finish();
    if (failed) // the reason it could not be read, not what the reader made of the part it got
        r.error = "cannot read the plot file " + (standardInput ? std::string("from standard input") : path) + ": " +
                  std::strerror(why);
    return r;
}

// Returns 0 for whatever has no size known beforehand: standard input, a pipe or device, or a path
// that stat cannot examine. An empty file gives 0 as well, so 0 must not be taken as proof that
// there is nothing to read.
std::uint64_t PlotInputSize(const std::string& path)
{
    struct stat st {};
    if (path == "-" || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return std::uint64_t(st.st_size);
}

} // namespace rastrex
