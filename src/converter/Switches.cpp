/*
 * Reads a run of switches such as /F0300/N2 into a Switches record and turns that record into
 * options for rendering. A table lists the switches in the order they may appear, each with a
 * function that proposes where the switch could end and one that carries it out. A backtracking
 * parser tries the proposals until the whole text is used up, and only then are the chosen pieces
 * applied from left to right. The functions that apply a piece take its numbers without checking,
 * relying on the matcher of the same row, so the two must be changed together.
 */
#include "converter/Switches.h"

#include "converter/PrinterDrivers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <sys/stat.h>

namespace rastrex {
namespace {

// A longer switch text is refused before any matching starts.
constexpr std::size_t MaxSwitchPart = 8192;
// The most characters after /J or /K, not counting the two of the switch itself.
constexpr std::size_t MaxCode = 256;
// The most characters after /FV+ that MatchDevice tries as the mode.
constexpr std::size_t MaxSvgaMode = 9;

// The resolution devices and the resolutions they take.
struct ResolutionRule {
    std::string_view base;
    // When false, a single number serves both directions; when true, a second one may follow after
    // a comma.
    bool pair; // i and ",j"
    // Both bounds are inclusive and hold for each number of a pair.
    int min, max;
};

const ResolutionRule ResolutionRules[] = {
    {"/F8", false, 75, 1016},  {"/F0-!", false, 75, 1200}, {"/F0-", false, 75, 1200}, {"/F0!", false, 75, 1200},
    {"/F0", false, 75, 1200},  {"/F0+!", false, 75, 600},  {"/F0+", false, 75, 600},  {"/FY", true, 10, 1016},
    {"/FS", true, 75, 600},    {"/FZ", true, 75, 600},
};

// The name must be equal, not just a prefix. A null result means that the device takes no
// resolution, and both MatchDevice and ApplyDevice branch on it.
const ResolutionRule* RuleOf(std::string_view base)
{
    for (const ResolutionRule& r : ResolutionRules)
        if (r.base == base)
            return &r;
    return nullptr;
}

struct FamilyRow {
    std::string_view base;
    DeviceFamily family;
    // The resolution that holds until the switch itself gives one.
    int dpiX, dpiY;
};

// The devices written by us, with their resolution; the printers of PrinterDrivers.h go
// through Ghostscript, and every other known device is refused.
const FamilyRow Families[] = {
    {"/FW%!", DeviceFamily::DefaultPrinter, 0, 0}, {"/FW%", DeviceFamily::DefaultPrinter, 0, 0},
    {"/FV%", DeviceFamily::Display, 0, 0},         {"/FV", DeviceFamily::Display, 0, 0},
    {"/FV+", DeviceFamily::Display, 0, 0},         {"/FV*", DeviceFamily::Display, 0, 0},
    {"/FV^", DeviceFamily::Display, 0, 0},         {"/FS", DeviceFamily::PostScript, 300, 300},
    {"/FY", DeviceFamily::Eps, 72, 72},            {"/F0-!", DeviceFamily::Hpgl2, 600, 600},
    {"/F0-", DeviceFamily::Hpgl2, 600, 600},       {"/F0!", DeviceFamily::Hpgl2, 600, 600},
    {"/F0", DeviceFamily::Hpgl2, 600, 600},        {"/F0+!", DeviceFamily::Hpgl2, 300, 300},
    {"/F0+", DeviceFamily::Hpgl2, 300, 300},       {"/F8", DeviceFamily::Hpgl, 1016, 1016},
    {"/FL-!", DeviceFamily::PclLaser, 150, 150},   {"/FL-", DeviceFamily::PclLaser, 150, 150},
    {"/FL!", DeviceFamily::PclLaser, 300, 300},    {"/FL", DeviceFamily::PclLaser, 300, 300},
    {"/FI-", DeviceFamily::PclLaser3, 150, 150},   {"/FI", DeviceFamily::PclLaser3, 300, 300},
    {"/FI+", DeviceFamily::PclLaser3, 600, 600},   {"/FZ", DeviceFamily::Pcx, 100, 100},
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Counts the digits that follow one another from the given position; it is 0 at the end of the
// text or when another character stands there.
std::size_t Digits(std::string_view s, std::size_t from)
{
    std::size_t i = from;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i - from;
}

// A number as the dialogs let it through: optional blanks and sign, digits, a point, digits.
std::optional<double> Number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Copied because strtod needs a terminated string, which a view into the switch text is not.
    std::string s(text.substr(i));
    if (s.empty())
        return std::nullopt;
    std::size_t j = 0;
    if (s[j] == '+' || s[j] == '-')
        ++j;
    // The form is checked by hand because strtod alone would also take exponents, hex numbers and
    // "inf", and would stop silently at trailing text. So "5.", ".5" and "-2" pass, while ".",
    // "1e3" and "5 " do not.
    bool digits = false, point = false;
    for (; j < s.size(); ++j) {
        if (IsDigit(s[j]))
            digits = true;
        else if (s[j] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    return std::strtod(s.c_str(), nullptr);
}

std::optional<int> WholeNumber(std::string_view text)
{
    const auto v = Number(text);
    // The range is tested before the cast, since converting a double that long long cannot hold is
    // undefined, and the bound of 1e9 also fits an int. "3.0" passes as 3, "2.5" is refused.
    if (!v || *v > 1e9 || *v < -1e9 || *v != double(static_cast<long long>(*v)))
        return std::nullopt;
    return int(*v);
}

// Gives one more part than there are commas, so an empty text has one empty part and "1," has two;
// the callers compare the count and let Number refuse the empty ones. The parts are views and last
// only as long as the text they were cut from.
std::vector<std::string_view> SplitComma(std::string_view s)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t c = s.find(',', start);
        parts.push_back(s.substr(start, c == std::string_view::npos ? std::string_view::npos : c - start));
        if (c == std::string_view::npos)
            break;
        start = c + 1;
    }
    return parts;
}

// The text up to the next '/' (or the end): where every switch without free text ends.
std::size_t RunToSlash(std::string_view s, std::size_t from)
{
    const std::size_t p = s.find('/', from);
    return p == std::string_view::npos ? s.size() : p;
}

// The case of the letter matters: 'B' is a colour and 'b' is not. The separate flag is needed
// because the value returned for an unknown letter, 0,0,0, is also the proper value of 'K'.
std::array<unsigned char, 3> ColourOfCode(char c, bool& known)
{
    static const std::map<char, std::array<unsigned char, 3>> colours = {
        {'B', {0, 0, 255}},   {'C', {0, 255, 255}},   {'G', {0, 176, 0}},    {'K', {0, 0, 0}},
        {'M', {255, 0, 255}}, {'R', {255, 0, 0}},     {'W', {255, 255, 255}}, {'Y', {255, 255, 0}},
        {'a', {0, 127, 255}}, {'v', {127, 0, 255}},   {'j', {0, 168, 107}},  {'l', {128, 255, 0}},
        {'s', {255, 0, 127}}, {'n', {255, 128, 0}},   {'i', {0, 0, 128}},    {'e', {0, 128, 128}},
        {'f', {34, 139, 34}}, {'p', {128, 0, 128}},   {'d', {128, 0, 0}},    {'h', {128, 128, 0}},
    };
    const auto it = colours.find(c);
    known = it != colours.end();
    return known ? it->second : std::array<unsigned char, 3>{0, 0, 0};
}

// The characters are codes and not amounts: '0' is the full 1.0, '1' is 0.75 and '2' is 0.5. They
// have to agree with the set that MatchShades accepts.
std::optional<double> ShadeOfCode(char c)
{
    switch (c) {
    case 'C': return 0.016;
    case 'B': return 0.031;
    case 'A': return 0.062;
    case '4': return 0.125;
    case '3': return 0.25;
    case 'F': return 0.375;
    case '2': return 0.5;
    case 'E': return 0.625;
    case '1': return 0.75;
    case 'D': return 0.875;
    case '0': return 1.0;
    default: return std::nullopt;
    }
}

// ------------------------------------------------------------------ the slots

struct Context {
    std::string_view text;
    // Held by reference, so the function must outlive the context.
    const DirectoryExists& exists;
    // Backtracking and the several ends of one file name ask for the same directories again. The
    // cache spares those calls and keeps the answers the same during one parse; it is mutable
    // because the matchers get a const context.
    mutable std::map<std::string, bool> dirCache;

    bool Dir(const std::string& d) const
    {
        auto it = dirCache.find(d);
        if (it != dirCache.end())
            return it->second;
        const bool e = exists(d);
        dirCache.emplace(d, e);
        return e;
    }
};

using Lengths = std::vector<std::size_t>;

// The directory of a file-name candidate, as the host would look it up.
std::string DirectoryOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

// File-name candidates after a prefix of `skip` characters: each ends before a '/' or at the
// end, its directory exists; longest first.
Lengths FileCandidates(const Context& ctx, std::string_view rest, std::size_t skip)
{
    Lengths out;
    std::size_t end = rest.size();
    while (true) {
        if (end > skip) {
            const std::string_view name = rest.substr(skip, end - skip);
            // A name that ends in '/' would have no file part.
            if (name.back() != '/' && ctx.Dir(DirectoryOf(name)))
                out.push_back(end);
        }
        if (end <= skip + 1)
            break;
        // The search starts one character before the current end, so that the '/' at which the
        // last candidate stopped is not found again.
        const std::size_t prev = rest.rfind('/', end - 1);
        // A slash this near the prefix would leave an empty name.
        if (prev == std::string_view::npos || prev < skip + 1)
            break;
        end = prev;
    }
    return out;
}

// Free-text candidates after `skip` characters, shortest first, each ending before a '/' or
// at the end, at most `max` characters long.
Lengths TextCandidates(std::string_view rest, std::size_t skip, std::size_t max)
{
    Lengths out;
    std::size_t pos = skip;
    while (true) {
        const std::size_t next = rest.find('/', pos);
        const std::size_t end = next == std::string_view::npos ? rest.size() : next;
        // The ends only grow, so the first one that is too long finishes the search.
        if (end - skip > max)
            break;
        out.push_back(end);
        if (next == std::string_view::npos)
            break;
        pos = next + 1;
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

// Several known names can begin the same text, as /FL and /FL- do, so the longest is proposed
// first and the shorter ones stay as alternatives for backtracking.
Lengths MatchDevice(const Context&, std::string_view rest)
{
    Lengths out;
    if (!StartsWith(rest, "/F"))
        return out;
    std::vector<std::string_view> bases;
    for (std::string_view d : KnownDevices())
        if (StartsWith(rest, d))
            bases.push_back(d);
    std::sort(bases.begin(), bases.end(), [](auto a, auto b) { return a.size() > b.size(); });
    for (std::string_view base : bases) {
        // The mode has no fixed form, so each length from 0 to 9 is offered, shortest first; text
        // that a later switch can read is thereby left to that switch.
        if (base == "/FV+") {
            for (std::size_t m = 0; m <= MaxSvgaMode && base.size() + m <= rest.size(); ++m)
                out.push_back(base.size() + m);
            continue;
        }
        const ResolutionRule* rule = RuleOf(base);
        if (!rule) {
            out.push_back(base.size());
            continue;
        }
        // The resolution runs straight into the multipliers' digits: try every split, the
        // ones inside the device's bounds first, longer before shorter.
        Lengths inRange, outOfRange;
        // In "/F83002,2" the digits are 3002. That is above the limit of 1016, 300 is inside the
        // bounds, and 30 and 3 are below 75, so 300 is tried first and "2,2" remains as the
        // multipliers.
        const std::size_t di = Digits(rest, base.size());
        for (std::size_t a = di; a >= 1; --a) {
            const int i = std::atoi(std::string(rest.substr(base.size(), a)).c_str());
            const bool iOk = a <= 5 && i >= rule->min && i <= rule->max;
            const std::size_t afterI = base.size() + a;
            // The pair is recorded ahead of the first number alone, so a second resolution is
            // preferred to any other reading of what follows the comma.
            if (rule->pair && afterI < rest.size() && rest[afterI] == ',') {
                const std::size_t dj = Digits(rest, afterI + 1);
                for (std::size_t b = dj; b >= 1; --b) {
                    const int j = std::atoi(std::string(rest.substr(afterI + 1, b)).c_str());
                    const bool ok = iOk && b <= 5 && j >= rule->min && j <= rule->max;
                    (ok ? inRange : outOfRange).push_back(afterI + 1 + b);
                }
            }
            (iOk ? inRange : outOfRange).push_back(afterI);
        }
        // The bare device stands between the two groups: a resolution outside the bounds is tried
        // only when neither one inside them nor none at all leads to a full reading.
        out.insert(out.end(), inRange.begin(), inRange.end());
        out.push_back(base.size());
        out.insert(out.end(), outOfRange.begin(), outOfRange.end());
    }
    // A device switch of no menu: up to the next switch, to be refused by name.
    std::size_t end = 2;
    // A colour mark may follow the device directly, so '~' and '`' end the name as '/' does.
    while (end < rest.size() && rest[end] != '/' && rest[end] != '~' && rest[end] != '`')
        ++end;
    // Added last, so it counts only when the known names do not lead to a reading. An "/F" with
    // nothing after it is not offered.
    if (end > 2 && std::find(out.begin(), out.end(), end) == out.end())
        out.push_back(end);
    return out;
}

Lengths MatchColourMark(const Context&, std::string_view rest)
{
    if (!rest.empty() && (rest[0] == '~' || rest[0] == '`'))
        return {1};
    return {};
}

// "h,v": both numbers, the first beginning with a digit (it follows the device's digits).
Lengths MatchMultipliers(const Context&, std::string_view rest)
{
    if (rest.empty() || !IsDigit(rest[0]))
        return {};
    const std::size_t end = RunToSlash(rest, 0);
    const auto parts = SplitComma(rest.substr(0, end));
    if (parts.size() != 2 || !Number(parts[0]) || !Number(parts[1]))
        return {};
    return {end};
}

bool IsPortName(std::string_view p)
{
    auto digit = [](char c, char hi) { return c >= '1' && c <= hi; };
    // Takes a head, one digit from 1 to `hi`, and then nothing, a '*' where `star` allows it, or a
    // point with at least one digit where `delay` does. "P2.15" and "COM4*" pass; "LPT4" and "P2."
    // do not.
    auto is = [&](std::string_view head, char hi, bool star, bool delay) {
        if (!StartsWith(p, head) || p.size() <= head.size() || !digit(p[head.size()], hi))
            return false;
        std::string_view tail = p.substr(head.size() + 1);
        if (tail.empty())
            return true;
        if (star && tail == "*")
            return true;
        return delay && tail.size() >= 2 && tail[0] == '.' && Digits(tail, 1) == tail.size() - 1;
    };
    if (p.size() == 2 && p[0] == '*' && digit(p[1], '3'))
        return true;
    return is("LPT", '3', false, false) || is("COM", '4', true, false) || is("P", '3', true, true) ||
           is("H", '4', true, false) || is("X", '4', false, false) ||
           (p.size() >= 1 && digit(p[0], '3') && (p.size() == 1 || p.substr(1) == "*"));
}

// Port names and W come before the file names, and ApplyDestination tests in the same order, so
// /DLPT1 means the port even where a file of that name could be written. A file whose directory
// does not exist is not offered at all.
Lengths MatchDestination(const Context& ctx, std::string_view rest)
{
    Lengths out;
    if (!StartsWith(rest, "/D"))
        return out;
    const std::size_t end = RunToSlash(rest, 2);
    const std::string_view word = rest.substr(2, end - 2);
    if (word == "W" || IsPortName(word))
        out.push_back(end);
    // The plus sign belongs to the switch and must not become the first character of the name.
    const std::size_t skip = StartsWith(rest, "/D+") ? 3 : 2;
    // A port name usually passes as a file name too; the check keeps the same end from being tried
    // twice.
    for (std::size_t l : FileCandidates(ctx, rest, skip))
        if (std::find(out.begin(), out.end(), l) == out.end())
            out.push_back(l);
    return out;
}

// A switch of fixed letters and a tail that holds no '/': one candidate, checked by `valid`.
template <typename Valid>
Lengths MatchSimple(std::string_view rest, std::string_view head, Valid valid)
{
    if (!StartsWith(rest, head))
        return {};
    // The tail is judged as a whole, so one wrong character rejects the switch instead of
    // shortening it.
    const std::size_t end = RunToSlash(rest, head.size());
    if (!valid(rest.substr(head.size(), end - head.size())))
        return {};
    return {end};
}

// An empty text passes, so /Y and /S are accepted without any letters.
bool AllOf(std::string_view s, std::string_view set)
{
    return s.find_first_not_of(set) == std::string_view::npos;
}

Lengths MatchY(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/Y", [](std::string_view t) { return AllOf(t, "YEA12NB"); });
}

// The number may be left out only after /QH; the caller adds its own test for /Q.
bool CopiesText(std::string_view t)
{
    if (t.empty())
        return true;
    const auto n = WholeNumber(t);
    return n && *n > 0;
}

// The longer head is tested first because /Q is a prefix of it, and the H would then be refused as
// part of the number.
Lengths MatchCopies(const Context&, std::string_view rest)
{
    if (StartsWith(rest, "/QH"))
        return MatchSimple(rest, "/QH", CopiesText);
    return MatchSimple(rest, "/Q", [](std::string_view t) { return !t.empty() && CopiesText(t); });
}

Lengths MatchPage(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/N", [](std::string_view t) {
        const auto n = WholeNumber(t);
        return n && *n > 0;
    });
}

bool PairText(std::string_view t)
{
    const auto parts = SplitComma(t);
    return parts.size() == 2 && Number(parts[0]) && Number(parts[1]);
}

// /AO may stand alone, while /A needs both numbers.
Lengths MatchPosition(const Context&, std::string_view rest)
{
    if (StartsWith(rest, "/AO"))
        return MatchSimple(rest, "/AO", [](std::string_view t) { return t.empty() || PairText(t); });
    return MatchSimple(rest, "/A", PairText);
}

// Only the form is checked; the ranges are enforced by clamping when the switch is applied.
Lengths MatchTile(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/B", [](std::string_view t) {
        const auto parts = SplitComma(t);
        return parts.size() == 3 && Number(parts[0]) && Number(parts[1]) && Number(parts[2]);
    });
}

// 'O' and 'T' are not colours but marks that ApplyColours reads between them.
Lengths MatchColours(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/C", [](std::string_view t) {
        for (char c : t) {
            bool known = false;
            ColourOfCode(c, known);
            if (!known && c != 'O' && c != 'T')
                return false;
        }
        return true;
    });
}

Lengths MatchShades(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/S", [](std::string_view t) { return AllOf(t, "CBA43F2E1D0"); });
}

// Width codes: a letter M or A..I, a digit 1..9, or a point and two digits.
std::optional<std::vector<std::string>> WidthCodes(std::string_view t)
{
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (c == 'M' || (c >= 'A' && c <= 'I') || (c >= '1' && c <= '9')) {
            codes.emplace_back(1, c);
            ++i;
        } else if (c == '.' && i + 2 < t.size() + 0 && IsDigit(t[i + 1]) && IsDigit(t[i + 2])) {
            codes.emplace_back(t.substr(i, 3));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return codes;
}

Lengths MatchWidths(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/W", [](std::string_view t) { return WidthCodes(t).has_value(); });
}

// The text may itself contain slashes, so its end is not known here. In "/Ja/b/K12" the parser
// first stops at "a", finds no switch that reads "/b/K12", and comes back for "a/b".
Lengths MatchCode(std::string_view rest, std::string_view head)
{
    if (!StartsWith(rest, head))
        return {};
    return TextCandidates(rest, head.size(), MaxCode);
}

Lengths MatchPrefix(const Context&, std::string_view rest)
{
    return MatchCode(rest, "/J");
}

Lengths MatchSuffix(const Context&, std::string_view rest)
{
    return MatchCode(rest, "/K");
}

// /MF goes first for the same reason as /QH: its F would spoil the number after /M.
Lengths MatchMagnify(const Context&, std::string_view rest)
{
    auto positive = [](std::string_view t) {
        const auto v = Number(t);
        return v && *v > 0;
    };
    if (StartsWith(rest, "/MF"))
        return MatchSimple(rest, "/MF", positive);
    return MatchSimple(rest, "/M", positive);
}

// One digit from 1 to 4, with an L after it if wanted. The size is tested before the first
// character is read, which keeps an empty tail from being indexed.
Lengths MatchOrigin(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/O", [](std::string_view t) {
        return (t.size() == 1 || (t.size() == 2 && t[1] == 'L')) && t[0] >= '1' && t[0] <= '4';
    });
}

Lengths MatchScale(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/I", [](std::string_view t) {
        return t.empty() || t == "W" || t == "WN" || t == "R" || t == "RN";
    });
}

// The form of the margins and chord switches: optional letters in their fixed order, then
// either nothing (when at least one letter stood) or `count` comma-separated numbers that
// `valid` accepts.
template <class Valid>
bool LettersThenNumbers(std::string_view t, std::string_view letters, std::size_t count, Valid valid)
{
    // Each letter is compared once at the current place, so letters may be missing but not change
    // places: with "BNR" the text "BR" is read fully, while "RB" leaves "B", which is not a list
    // of numbers.
    std::size_t i = 0;
    for (char letter : letters)
        if (i < t.size() && t[i] == letter)
            ++i;
    const std::string_view values = t.substr(i);
    if (values.empty())
        return i > 0;
    const auto parts = SplitComma(values);
    return parts.size() == count && std::all_of(parts.begin(), parts.end(), [&](auto p) {
               const auto v = Number(p);
               return v && valid(*v);
           });
}

Lengths MatchMargins(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/L", [](std::string_view t) {
        return LettersThenNumbers(t, "BNR", 4, [](double) { return true; });
    });
}

// The directory has to exist, as for a destination file, and the plus sign is skipped in the same
// way.
Lengths MatchTemp(const Context& ctx, std::string_view rest)
{
    if (!StartsWith(rest, "/T"))
        return {};
    return FileCandidates(ctx, rest, StartsWith(rest, "/T+") ? 3 : 2);
}

// The three angles must each lie above 0 and not above 360.
Lengths MatchChord(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/Z", [](std::string_view t) {
        return LettersThenNumbers(t, "CE", 3, [](double v) { return v > 0 && v <= 360; });
    });
}

Lengths MatchDpi(const Context&, std::string_view rest)
{
    return MatchSimple(rest, "/R", [](std::string_view t) {
        const auto v = Number(t);
        return v && *v >= 1 && *v <= 100000;
    });
}

// ------------------------------------------------------------------ carrying out a switch

void ApplyDevice(std::string_view t, Switches& s)
{
    Device& d = s.device;
    d.text = std::string(t);
    std::string_view base;
    // Takes the longest known name that begins the text, so "/F0-600" belongs to /F0- and not to
    // /F0.
    for (std::string_view k : KnownDevices())
        if (StartsWith(t, k) && k.size() > base.size())
            base = k;
    // Only /FV+ and the devices with a resolution may have text after the name. Anything else
    // keeps its full text as the name, so that a message can quote it, and counts as unsupported.
    if (base.empty() || (base != "/FV+" && !RuleOf(base) && base.size() != t.size())) {
        d.base = std::string(t);
        d.family = DeviceFamily::Unsupported;
        return;
    }
    d.base = std::string(base);
    // Stands for known devices found neither in Families nor among the printer drivers.
    d.family = DeviceFamily::Unsupported;
    for (const FamilyRow& f : Families)
        if (f.base == base) {
            d.family = f.family;
            d.dpiX = f.dpiX;
            d.dpiY = f.dpiY;
        }
    if (d.family == DeviceFamily::Unsupported)
        if (const PrinterDriver* driver = FindPrinterDriver(base)) {
            d.family = DeviceFamily::PrinterDriver;
            d.dpiX = driver->dpiX;
            d.dpiY = driver->dpiY;
        }
    // A '!' in the device name selects compressed output.
    d.compressed = base.find('!') != std::string_view::npos;
    const std::string_view tail = t.substr(base.size());
    if (base == "/FV+") {
        d.svgaMode = std::string(tail);
        return;
    }
    // What remains is the resolution, which replaces the default of the device: "/FY600,300" gives
    // 600 by 300, and "/F0600" gives 600 in both directions.
    if (!tail.empty()) {
        const auto parts = SplitComma(tail);
        d.resolutionGiven = true;
        d.dpiX = std::atoi(std::string(parts[0]).c_str());
        d.dpiY = parts.size() > 1 ? std::atoi(std::string(parts[1]).c_str()) : d.dpiX;
    }
}

void ApplyDestination(std::string_view t, Switches& s)
{
    Destination& d = s.destination;
    d.text = std::string(t);
    const std::string_view word = t.substr(2);
    if (word == "W") {
        d.kind = DestinationKind::PrintManager;
        return;
    }
    if (IsPortName(word)) {
        d.kind = DestinationKind::Port;
        // Parallel kinds name an LPT port, the serial kinds a COM port.
        const bool serial = StartsWith(word, "COM") || word[0] == 'H' || word[0] == 'X';
        // A digit is always found, because IsPortName has just required one, and the first is the
        // port number even if a delay follows. So "P2.15" becomes LPT2 and "H4*" becomes COM4.
        const char digit = *std::find_if(word.begin(), word.end(), [](char c) { return c >= '1' && c <= '9'; });
        d.port = std::string(serial ? "COM" : "LPT") + digit;
        return;
    }
    if (StartsWith(t, "/D+")) {
        d.kind = DestinationKind::AppendFile;
        d.file = std::string(t.substr(3));
    } else {
        d.kind = DestinationKind::File;
        d.file = std::string(word);
    }
}

// 'O' and 'T' use up no pen and hold for the colours after them: "RTBOG" makes pen 1 red and
// opaque, pen 2 blue and translucent, and pen 3 green and opaque.
void ApplyColours(std::string_view t, Switches& s)
{
    bool translucent = false;
    int pen = 1;
    for (char c : t) {
        if (c == 'O' || c == 'T') {
            translucent = c == 'T';
            continue;
        }
        bool known = false;
        const auto rgb = ColourOfCode(c, known);
        // Pens are counted from 1 and stop at 40; further colours are read but not stored, so the
        // index stays inside the table.
        if (pen <= 40) {
            s.pens[pen].colour = rgb;
            s.pens[pen].translucent = translucent;
        }
        ++pen;
    }
}

// The first code goes to pen 1, the second to pen 2 and so on; codes beyond pen 40 are dropped.
void ApplyShades(std::string_view t, Switches& s)
{
    int pen = 1;
    for (char c : t) {
        if (pen <= 40)
            s.pens[pen].shade = ShadeOfCode(c);
        ++pen;
    }
}

void ApplyWidths(std::string_view t, Switches& s)
{
    int pen = 1;
    // MatchWidths has accepted the text by the same function, so the empty list is only a
    // fallback.
    const std::vector<std::string> codes = WidthCodes(t).value_or(std::vector<std::string>{});
    for (const std::string& code : codes) {
        if (pen > 40)
            break;
        PenSetting& p = s.pens[pen++];
        const char c = code[0];
        if (c == 'M')
            p.widthMm = 0.1;
        else if (c >= 'A' && c <= 'I')
            p.widthMm = 0.1 * (c - 'A' + 2);
        else if (c >= '1' && c <= '9')
            p.widthDots = c - '0';
        else
            p.widthDots = std::atoi(code.c_str() + 1);
    }
}

// Takes the letters in the order that MatchMargins gives them, and that order must stay the same
// in both. "BN8,10,0.5,0.25" sets the box and the suppressed form feed, a window of 8 by 10, and
// margins of 0.5 on the left and 0.25 at the top.
void ApplyMargins(std::string_view t, Switches& s)
{
    std::size_t i = 0;
    if (i < t.size() && t[i] == 'B')
        s.boxWindow = true, ++i;
    if (i < t.size() && t[i] == 'N')
        s.noFormFeed = true, ++i;
    if (i < t.size() && t[i] == 'R')
        s.reverseImage = true, ++i;
    const std::string_view values = t.substr(i);
    // With letters alone the window keeps its default values.
    if (values.empty())
        return;
    const auto parts = SplitComma(values);
    s.window = true;
    s.windowW = *Number(parts[0]);
    s.windowH = *Number(parts[1]);
    s.marginLeft = *Number(parts[2]);
    s.marginTop = *Number(parts[3]);
}

// Follows the letters "CE" of MatchChord; the numbers are the default, the smallest and the
// largest angle, in that order.
void ApplyChord(std::string_view t, Switches& s)
{
    std::size_t i = 0;
    if (i < t.size() && t[i] == 'C')
        s.colourToShade = true, ++i;
    if (i < t.size() && t[i] == 'E')
        s.enhancedFont = true, ++i;
    const std::string_view values = t.substr(i);
    if (values.empty())
        return;
    const auto parts = SplitComma(values);
    s.chordDefault = *Number(parts[0]);
    s.chordMin = *Number(parts[1]);
    s.chordMax = *Number(parts[2]);
}

struct Slot {
    const char* name;
    // Returns the possible lengths of the switch, counted from the start of the text passed in,
    // with the preferred one first; an empty list means no match.
    Lengths (*match)(const Context&, std::string_view);
    // Gets the accepted piece with its leading letters, so each function cuts off its own prefix.
    void (*apply)(std::string_view, Switches&);
};

// The order of the rows is part of the syntax: the parser only moves forward through them, so a
// switch is not recognised after one from a lower row. The device must stay first, because the
// parser treats row 0 as the one that cannot be left out.
const Slot Slots[] = {
    {"device", MatchDevice, ApplyDevice},
    {"colour mark", MatchColourMark, [](std::string_view t, Switches& s) { s.colourMark = t[0]; }},
    {"multipliers", MatchMultipliers,
     [](std::string_view t, Switches& s) {
         const auto parts = SplitComma(t);
         s.multipliers = true;
         s.hMult = *Number(parts[0]);
         s.vMult = *Number(parts[1]);
     }},
    {"destination", MatchDestination, ApplyDestination},
    {"switch positions", MatchY, [](std::string_view t, Switches& s) { s.readOptions = std::string(t.substr(2)); }},
    {"copies", MatchCopies,
     [](std::string_view t, Switches& s) {
         const bool hw = StartsWith(t, "/QH");
         s.hardwareCopies = hw;
         const std::string_view n = t.substr(hw ? 3 : 2);
         // /QH without a number means one copy, and larger numbers are cut to 9999.
         s.copies = n.empty() ? 1 : std::min(*WholeNumber(n), 9999);
     }},
    {"page", MatchPage, [](std::string_view t, Switches& s) { s.page = *WholeNumber(t.substr(2)); }},
    {"position", MatchPosition,
     [](std::string_view t, Switches& s) {
         const bool origin = StartsWith(t, "/AO");
         s.position = origin ? Position::OriginAt : Position::CentreAt;
         const std::string_view v = t.substr(origin ? 3 : 2);
         if (!v.empty()) {
             const auto parts = SplitComma(v);
             s.posX = *Number(parts[0]);
             s.posY = *Number(parts[1]);
         }
     }},
    {"tiling", MatchTile,
     [](std::string_view t, Switches& s) {
         const auto parts = SplitComma(t.substr(2));
         // The numbers are cut to whole ones and then limited: 2.7 gives 2 tiles, 9 gives 5 and 0
         // gives 1.
         s.tilesX = std::clamp(int(*Number(parts[0])), 1, 5);
         s.tilesY = std::clamp(int(*Number(parts[1])), 1, 5);
         s.tileOverlap = std::clamp(*Number(parts[2]), 0.0, 0.9);
     }},
    {"pen colours", MatchColours, [](std::string_view t, Switches& s) { ApplyColours(t.substr(2), s); }},
    {"pen shades", MatchShades, [](std::string_view t, Switches& s) { ApplyShades(t.substr(2), s); }},
    {"pen widths", MatchWidths, [](std::string_view t, Switches& s) { ApplyWidths(t.substr(2), s); }},
    {"prefix codes", MatchPrefix, [](std::string_view t, Switches& s) { s.prefix = std::string(t.substr(2)); }},
    {"suffix codes", MatchSuffix, [](std::string_view t, Switches& s) { s.suffix = std::string(t.substr(2)); }},
    {"magnification", MatchMagnify,
     [](std::string_view t, Switches& s) {
         s.magnify = true;
         // Set before the next line, which uses it to know how long the prefix is.
         s.fitThenMagnify = StartsWith(t, "/MF");
         s.magnification = std::clamp(*Number(t.substr(s.fitThenMagnify ? 3 : 2)), 0.001, 1000.0);
     }},
    {"origin", MatchOrigin,
     [](std::string_view t, Switches& s) {
         // In "/O3L" the character at index 2 is the corner, and a fourth character can only be
         // the L that MatchOrigin allows.
         s.originCorner = t[2] - '0';
         s.originMirrored = t.size() > 3;
     }},
    {"scaling points", MatchScale,
     [](std::string_view t, Switches& s) {
         const std::string_view v = t.substr(2);
         // An empty tail and "W" both end in the last case, Margin.
         s.scale = v == "WN" ? ScaleFit::NoMargin
                 : v == "R"  ? ScaleFit::Ratio
                 : v == "RN" ? ScaleFit::RatioNoMargin
                             : ScaleFit::Margin;
     }},
    {"margins", MatchMargins, [](std::string_view t, Switches& s) { ApplyMargins(t.substr(2), s); }},
    {"temporary file", MatchTemp,
     [](std::string_view t, Switches& s) {
         s.tempForced = StartsWith(t, "/T+");
         s.tempFile = std::string(t.substr(s.tempForced ? 3 : 2));
     }},
    {"chord angles", MatchChord, [](std::string_view t, Switches& s) { ApplyChord(t.substr(2), s); }},
    {"internal resolution", MatchDpi,
     [](std::string_view t, Switches& s) { s.internalDpi = *Number(t.substr(2)); }},
};

constexpr std::size_t SlotCount = sizeof Slots / sizeof Slots[0];

struct Parser {
    const Context& ctx;
    // Pairs of position and slot from which the end cannot be reached. The outcome depends on
    // these two alone, so a pair met again by another path is refused at once, which keeps the
    // backtracking from repeating work.
    std::set<std::pair<std::size_t, std::size_t>> failed;
    // The path of the current attempt. After a success it holds the switches in text order, each
    // starting where the one before it ended.
    std::vector<std::pair<std::size_t, std::size_t>> chosen; // slot, end
    // Not reset by backtracking, so after a failure it shows how far any attempt came.
    std::size_t furthest = 0;

    // Can text[pos..] be read with the slots from `slot` on, each used at most once, in order?
    bool Parse(std::size_t pos, std::size_t slot)
    {
        furthest = std::max(furthest, pos);
        // Tested before the slot number, so that a switch of the last row may end the text.
        if (pos == ctx.text.size())
            return true;
        if (slot >= SlotCount || failed.count({pos, slot}))
            return false;
        const std::string_view rest = ctx.text.substr(pos);
        for (std::size_t length : Slots[slot].match(ctx, rest)) {
            // A piece of no length would use up the slot without moving on; leaving a slot unused
            // is handled after the loop.
            if (length == 0)
                continue;
            // Pushed before going deeper and taken off again if the rest cannot be read, so failed
            // attempts leave nothing behind.
            chosen.emplace_back(slot, pos + length);
            if (Parse(pos + length, slot + 1))
                return true;
            chosen.pop_back();
        }
        // The device switch is never left out.
        if (slot > 0 && Parse(pos, slot + 1))
            return true;
        failed.insert({pos, slot});
        return false;
    }
};

} // namespace

// The order has no effect, since MatchDevice sorts by length and ApplyDevice looks for the longest
// name. A device added to Families or ResolutionRules must be listed here too, or its row is not
// reached.
const std::vector<std::string_view>& KnownDevices()
{
    static const std::vector<std::string_view> devices = {
        "/F7", "/F7+", "/F&", "/F@", "/FB+", "/FB!", "/FB", "/FJ", "/FD-!", "/FD-", "/FD!", "/FD",
        "/FD+!", "/FD+", "/FN", "/FA!", "/FA", "/FA*!", "/FA*", "/FW", "/FW+", "/FW*", "/FT!",
        "/FT", "/FT+!", "/FT+", "/FT*!", "/FT*", "/F$", "/F$+", "/FF!", "/FF", "/FF+!", "/FF+",
        "/FF*!", "/FF*", "/FA-!", "/FA-", "/F8", "/F0-!", "/F0-", "/F0!", "/F0", "/FL-!", "/FL-",
        "/FL!", "/FL", "/FI-", "/FI", "/FI+", "/F0+!", "/F0+", "/FP!", "/FP", "/FQ", "/F1",
        "/F1+", "/F1*", "/F5!", "/F5", "/F5+!", "/F5+", "/F5*!", "/F5*", "/FX!", "/FX", "/FX+!",
        "/FX+", "/FX*!", "/FX*", "/F4-!", "/F4-", "/F4!", "/F4", "/F4+!", "/F4+", "/F6!", "/F6",
        "/F6+!", "/F6+", "/F6*!", "/F6*", "/F2", "/F3", "/F9!", "/F9", "/F9+!", "/F9+", "/F9*!",
        "/F9*", "/FY", "/FS", "/FO!", "/FO", "/FO+!", "/FO+", "/FO*!", "/FO*", "/F#", "/FK",
        "/FG", "/F:", "/FR", "/FW%!", "/FW%", "/FZ", "/FV%", "/FV", "/FV+", "/FV*", "/FV^",
    };
    return devices;
}

// A path that stat cannot read counts as missing, and a symbolic link is followed to its target.
bool DirectoryExistsOnDisk(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// On an error the switches in the result keep their defaults, because nothing is applied before
// the whole text has been read. An empty text stands for the default printer.
SwitchParse ParseSwitches(std::string_view part, const DirectoryExists& exists)
{
    SwitchParse result;
    if (part.empty())
        part = "/FW%";
    if (part.size() > MaxSwitchPart) {
        result.error = "the switch part is longer than " + std::to_string(MaxSwitchPart) + " characters";
        return result;
    }
    // The parser refers to this context, and the context to the text, so both must stay alive
    // until the pieces have been applied.
    Context ctx{part, exists, {}};
    Parser parser{ctx, {}, {}, 0};
    if (!parser.Parse(0, 0)) {
        // Quotes at most 40 characters from the furthest position reached, which is near the first
        // switch that could not be read.
        const std::size_t at = std::min(parser.furthest, part.size());
        result.error = "cannot read the switches at \"" + std::string(part.substr(at, 40)) + "\"";
        // Without a device nothing matches and the position would be 0, so a clearer message
        // replaces the general one.
        if (!StartsWith(part, "/F"))
            result.error = "the switch part must begin with a device switch (/F...)";
        return result;
    }
    std::size_t pos = 0;
    // Only the ends are stored; each piece runs from the end of the one before.
    for (const auto& [slot, end] : parser.chosen) {
        Slots[slot].apply(part.substr(pos, end - pos), result.switches);
        pos = end;
    }
    result.ok = true;
    return result;
}

// Decides for the whole text between the two forms. One part that is not a number from 0 to 255
// makes all of it plain text, so "27,69" gives two bytes and "27,300" gives its six characters. A
// lone "65" counts as a code and gives one byte, not two digits.
std::string ControlCodeBytes(std::string_view text)
{
    // "27,69": decimal codes.
    const auto parts = SplitComma(text);
    bool numbers = !text.empty();
    std::string bytes;
    for (std::string_view p : parts) {
        std::size_t a = 0;
        // from_chars does not skip blanks, so those after a comma are passed over here.
        while (a < p.size() && p[a] == ' ')
            ++a;
        p = p.substr(a);
        int v = -1;
        const auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
        // The pointer must have reached the end, or "69x" would pass as 69.
        if (p.empty() || ec != std::errc() || ptr != p.data() + p.size() || v < 0 || v > 255) {
            numbers = false;
            break;
        }
        bytes.push_back(char(v));
    }
    if (numbers)
        return bytes;
    // Otherwise the text itself, with ^X for the control character X - 64 and ^^ for ^.
    bytes.clear();
    // "^[E" gives byte 27 and then E, since '[' is 91 and 91 - 64 = 27. A caret at the end, or
    // before a character outside these forms such as a small letter, stays in the text as it is.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size()) {
            const char n = text[i + 1];
            if (n == '^') {
                bytes.push_back('^');
                ++i;
                continue;
            }
            if (n >= '@' && n <= '_') {
                bytes.push_back(char(n - '@'));
                ++i;
                continue;
            }
            if (n == '?') {
                bytes.push_back(char(127));
                ++i;
                continue;
            }
        }
        bytes.push_back(text[i]);
    }
    return bytes;
}

// Copies the settings that rendering needs; the destination, the page number, the chord angles,
// the internal resolution and the temporary file are not among them and must be read from the
// Switches record.
RenderOptions RenderOptionsFrom(const Switches& s)
{
    RenderOptions o;
    o.device = s.device;
    o.pens.pens = s.pens;
    o.pens.colourMark = s.colourMark;
    o.pens.colourToShade = s.colourToShade;
    o.pens.reverse = s.reverseImage;
    PlaceOptions& p = o.place;
    p.multipliers = s.multipliers;
    p.hMult = s.hMult;
    p.vMult = s.vMult;
    p.position = s.position;
    p.posX = s.posX;
    p.posY = s.posY;
    p.tilesX = s.tilesX;
    p.tilesY = s.tilesY;
    p.tileOverlap = s.tileOverlap;
    p.magnify = s.magnify;
    p.fitThenMagnify = s.fitThenMagnify;
    p.magnification = s.magnification;
    p.originCorner = s.originCorner;
    p.originMirrored = s.originMirrored;
    p.scale = s.scale;
    p.window = s.window;
    p.windowW = s.windowW;
    p.windowH = s.windowH;
    p.marginLeft = s.marginLeft;
    p.marginTop = s.marginTop;
    o.copies = s.copies;
    o.hardwareCopies = s.hardwareCopies;
    o.boxWindow = s.boxWindow;
    o.noFormFeed = s.noFormFeed;
    // The codes are turned into bytes only here; the Switches record keeps them as typed.
    o.prefix = ControlCodeBytes(s.prefix);
    o.suffix = ControlCodeBytes(s.suffix);
    return o;
}

} // namespace rastrex
