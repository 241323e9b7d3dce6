#pragma once

// How the option dialogs read and write the numbers typed into their edits, and what an arrow
// click of a spin pair makes of them. No widgets: the dialogs hand in the edit's text and take
// back the text to show.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace varko {

enum class EntryKind { Integer, Real };

// The text an entry is judged by: the edit's text without its leading spaces (only the space
// character), then at most `readLength` characters of it (0 takes all). Skipping the spaces
// first means " 3" counts as "3" however short the read.
std::string EntryText(std::string_view editText, std::size_t readLength = 0);

// An integer entry: an optional sign, then decimal digits or "$" and hexadecimal digits (either
// case), with a magnitude of at most 2147483647. Nothing may follow, not even a space.
std::optional<std::int64_t> ParseIntegerEntry(std::string_view entry);

// A real entry: an optional sign, decimal digits with at most one point and at least one digit
// (".5" and "5." are numbers, "." is not), optionally "E" or "e" and a signed integer exponent.
// Nothing may follow. A value too large to hold is no number.
std::optional<double> ParseRealEntry(std::string_view entry);

std::optional<double> ParseEntry(std::string_view entry, EntryKind kind);

// The entry as it goes into a switch once it has been accepted: an integer in plain decimal
// ("$10" gives "16", "+7" gives "7"), a real as typed. `entry` must parse.
std::string PlainEntry(std::string_view entry, EntryKind kind);

struct TEntryFormat {
    int decimals = 0;          // 0 writes a whole number (a real is rounded first)
    int zeroPad = 0;           // whole numbers: pad with zeros to this many digits ("001")
    int decimalsBelowOne = -1; // when not -1: the decimals used for values below 1
};

// Writes a value as an arrow click shows it: fixed point with the format's decimals, a 0
// before the point below 1 ("0.50"), a minus sign for negative values, no padding but the
// format's zeros. Always with a point, whatever the desktop's locale says.
std::string FormatEntry(double value, const TEntryFormat& format);

// One spin pair's arrows: what they read, check and step, and how they write the result.
struct TSpinRule {
    static constexpr double Unbounded = std::numeric_limits<double>::infinity();

    enum class AtBound { Wrap, Clamp };
    enum class Check {
        None,        // an invalid text counts as 0 and is stepped from there
        Refuse,      // an invalid or out-of-range text shows the pair's message; nothing steps
        WarnAndStep, // the message is shown, then the value (0 if invalid) is stepped anyway
    };

    EntryKind kind = EntryKind::Real;
    std::size_t readLength = 0; // characters read from the edit (0: all)
    double low = -Unbounded;    // the bounds that the step is tested against
    double high = Unbounded;
    double step = 1;
    AtBound atBound = AtBound::Wrap;
    // What a step past a bound gives, when it is not the rule's own (wrap: the other bound,
    // clamp: the bound passed). Leave them NaN to take the rule's.
    double aboveHighGives = std::numeric_limits<double>::quiet_NaN();
    double belowLowGives = std::numeric_limits<double>::quiet_NaN();
    Check check = Check::None;
    // The range the click check accepts, when it differs from the stepping bounds.
    double checkLow = std::numeric_limits<double>::quiet_NaN();
    double checkHigh = std::numeric_limits<double>::quiet_NaN();
    // A word that stands below the lowest value ("all" pages): the upper arrow turns it into
    // the lower bound, the lower arrow leaves it, and a step below the lower bound shows it.
    std::string word = {};
    TEntryFormat format = {};
};

// Scroll codes of a spin pair's scroll bar (as the old scroll bars numbered them).
inline constexpr int SpinLineUp = 0;
inline constexpr int SpinLineDown = 1;

struct TSpinOutcome {
    bool showError = false; // show the pair's message
    bool changed = false;   // write `text` into the edit and the pair's destination
    std::string text;
};

// An arrow click on a pair showing `editText`. Only the line-up code (the upper arrow, which
// raises the value) and the line-down code act; every other code changes nothing. A step whose
// text would be longer than the read length stops at the largest value that the read length
// still reads back whole, so the next OK reads what the arrow wrote.
TSpinOutcome SpinClick(const TSpinRule& rule, std::string_view editText, int scrollCode);

// Whether `entry` (already through EntryText) is a number of `kind` within low..high.
bool EntryWithin(std::string_view entry, EntryKind kind, double low, double high);

// How OK judges a numeric entry: at most `readLength` characters of the edit's text (after its
// leading spaces, 0 reads all), a number of `kind` within low..high, and short enough in the
// form it is stored (an integer in plain decimal, a real as typed) for `room` characters (0 for
// no limit). A valid entry that would not fit is refused with the same message, never cut into
// another number.
struct TEntryRule {
    EntryKind kind = EntryKind::Real;
    std::size_t readLength = 0;
    double low = -TSpinRule::Unbounded;
    double high = TSpinRule::Unbounded;
    std::size_t room = 0;
    std::string message = {};
};

// The text OK stores for the edit's text, or nothing when the rule refuses it.
std::optional<std::string> AcceptedEntry(const TEntryRule& rule, std::string_view editText);

} // namespace varko
