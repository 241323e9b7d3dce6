/*
 * Reads typed numbers, formats stepped ones and decides what an arrow click or OK makes of an
 * edit's text. Both paths first trim and cut the text with EntryText and then parse it by kind.
 * SpinClick goes on to check, step, apply the bounds and format, while AcceptedEntry tests the
 * range and then the length of the stored form. Nothing is kept between calls; results go back to
 * the caller as values.
 */
#include "options/NumericEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace varko {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The limit is the same for both signs, so -2147483648 is refused.
constexpr std::int64_t LargestMagnitude = 2147483647;

int Decimals(double value, const TEntryFormat& format)
{
    // Negative values are below 1 too, so -5 also takes decimalsBelowOne when that is set.
    if (format.decimalsBelowOne >= 0 && value < 1)
        return format.decimalsBelowOne;
    return format.decimals;
}

// Values one step apart are compared with room for the binary fractions of decimal steps:
// 0.55 - 0.01 must not count as below 0.54.
double Slack(double step)
{
    return std::fabs(step) * 1e-6;
}

} // namespace

std::string EntryText(std::string_view editText, std::size_t readLength)
{
    // Spaces go before the cut, so they use up none of the read length. Text of nothing but spaces
    // becomes empty, which neither parser accepts.
    const std::size_t start = editText.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    std::string_view rest = editText.substr(start);
    if (readLength > 0 && rest.size() > readLength)
        rest = rest.substr(0, readLength);
    return std::string(rest);
}

std::optional<std::int64_t> ParseIntegerEntry(std::string_view entry)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-'))
        negative = entry[i++] == '-';
    const bool hex = i < entry.size() && entry[i] == '$';
    if (hex)
        ++i;
    // Catches an empty entry as well as a lone sign or "$", which would otherwise read as 0.
    if (i == entry.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < entry.size(); ++i) {
        const int digit = hex ? HexValue(entry[i]) : (IsDigit(entry[i]) ? entry[i] - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Testing after each digit keeps the sum far inside 64 bits, however many digits follow.
        if (magnitude > LargestMagnitude)
            return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

std::optional<double> ParseRealEntry(std::string_view entry)
{
    std::size_t i = 0;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-'))
        ++i;
    const std::size_t numberStart = i;
    int digits = 0;
    bool point = false;
    for (; i < entry.size(); ++i) {
        if (IsDigit(entry[i])) {
            ++digits;
        } else if (entry[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Counting digits rather than characters refuses "." and a lone sign but lets ".5" and "5."
    // through.
    if (digits == 0)
        return std::nullopt;
    if (i < entry.size() && (entry[i] == 'e' || entry[i] == 'E')) {
        ++i;
        if (i < entry.size() && (entry[i] == '+' || entry[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < entry.size() && IsDigit(entry[i]))
            ++i;
        // An "e" needs digits after it, so "1e" and "1e+" are refused instead of being read as 1.
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != entry.size())
        return std::nullopt;

    // The syntax is ours; from_chars only converts (it takes no "+" and no locale).
    std::string_view number = entry.substr(numberStart);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    // The sign was skipped before the conversion, so a minus has to be put back here.
    return (numberStart > 0 && entry[0] == '-') ? -value : value;
}

std::optional<double> ParseEntry(std::string_view entry, EntryKind kind)
{
    if (kind == EntryKind::Integer) {
        const auto value = ParseIntegerEntry(entry);
        return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
    }
    return ParseRealEntry(entry);
}

std::string PlainEntry(std::string_view entry, EntryKind kind)
{
    if (kind == EntryKind::Integer) {
        // An integer that does not parse falls through and comes back as typed, so callers check
        // the entry first.
        if (const auto value = ParseIntegerEntry(entry))
            return std::to_string(*value);
    }
    return std::string(entry);
}

std::string FormatEntry(double value, const TEntryFormat& format)
{
    const int decimals = std::max(0, Decimals(value, format));
    // Room for the largest double written out in full, with its decimals.
    char buffer[400];
    // Rounding first sends halves away from zero, so 2.5 shows "3"; to_chars alone would settle
    // the tie on the even "2".
    const double shown = decimals == 0 ? std::round(value) : value;
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(shown), std::chars_format::fixed, decimals);
    std::string digits(buffer, error == std::errc() ? end : buffer);
    // The padding counts digits without the sign: -3 padded to three gives "-003", four characters
    // long.
    if (decimals == 0 && static_cast<int>(digits.size()) < format.zeroPad)
        digits.insert(0, static_cast<std::size_t>(format.zeroPad) - digits.size(), '0');
    // A value that rounds to nothing carries no sign ("-0.00" is 0.00).
    const bool negative = std::signbit(shown) && digits.find_first_not_of("0.") != std::string::npos;
    return negative ? "-" + digits : digits;
}

bool EntryWithin(std::string_view entry, EntryKind kind, double low, double high)
{
    const auto value = ParseEntry(entry, kind);
    // Both bounds are inclusive, and an entry that does not parse is never within them.
    return value && *value >= low && *value <= high;
}

// Works in a fixed order: the word, the check, the step, the bounds, then the length of the text.
// An early return leaves `changed` false unless a new text was set.
TSpinOutcome SpinClick(const TSpinRule& rule, std::string_view editText, int scrollCode)
{
    TSpinOutcome outcome;
    if (scrollCode != SpinLineUp && scrollCode != SpinLineDown)
        return outcome;
    const bool up = scrollCode == SpinLineUp;
    const std::string entry = EntryText(editText, rule.readLength);

    // The word has to be handled before parsing, since it is no number and the check would report
    // it as an error.
    if (!rule.word.empty() && entry == rule.word) {
        if (up) {
            outcome.changed = true;
            outcome.text = FormatEntry(rule.low, rule.format);
        }
        return outcome;
    }

    const std::optional<double> read = ParseEntry(entry, rule.kind);
    if (rule.check != TSpinRule::Check::None) {
        // NaN marks a check bound as not given, and the stepping bound is used instead. It needs
        // isnan because NaN equals nothing, itself included.
        const double low = std::isnan(rule.checkLow) ? rule.low : rule.checkLow;
        const double high = std::isnan(rule.checkHigh) ? rule.high : rule.checkHigh;
        const bool bad = !read || *read < low || *read > high;
        if (bad) {
            outcome.showError = true;
            // With WarnAndStep the click carries on, so the outcome can hold both the error flag
            // and a new text.
            if (rule.check == TSpinRule::Check::Refuse)
                return outcome;
        }
    }

    const double value = read.value_or(0);
    double next = up ? value + rule.step : value - rule.step;
    const double slack = Slack(rule.step);
    const bool wrap = rule.atBound == TSpinRule::AtBound::Wrap;
    // Only the bound in the direction of the click is tested. With the multiplier arrows, 1.95
    // steps up to 1.96, passes the high bound and gives 0.50; 0.55 steps down to 0.54 and stays,
    // and the next click down gives 2.00.
    if (up && next > rule.high + slack) {
        next = std::isnan(rule.aboveHighGives) ? (wrap ? rule.low : rule.high) : rule.aboveHighGives;
    } else if (!up && next < rule.low - slack) {
        // The word takes precedence over wrapping, clamping and belowLowGives: page 1 stepped down
        // shows "all".
        if (!rule.word.empty()) {
            outcome.changed = true;
            outcome.text = rule.word;
            return outcome;
        }
        next = std::isnan(rule.belowLowGives) ? (wrap ? rule.high : rule.low) : rule.belowLowGives;
    }

    std::string text = FormatEntry(next, rule.format);
    if (rule.readLength > 0 && text.size() > rule.readLength) {
        // The largest value of this format that the read length still takes whole.
        const int decimals = Decimals(next, rule.format);
        // The sign, the point and the decimals take their places out of the read length first.
        // Page 9999 stepped up gives "10000", too long for four characters; four whole digits
        // remain, and 10000 - 1 gives "9999" again.
        const int wholeDigits = static_cast<int>(rule.readLength) - (next < 0 ? 1 : 0) -
                                (decimals > 0 ? decimals + 1 : 0);
        // With no place left for a whole digit the edit stays as it is, but an error already
        // raised is still reported.
        if (wholeDigits <= 0)
            return TSpinOutcome{outcome.showError, false, {}};
        const double largest = std::pow(10.0, wholeDigits) - std::pow(10.0, -decimals);
        text = FormatEntry(next < 0 ? -largest : largest, rule.format);
        // Zeros of the format may still make it too long ("-003" in three places): no step.
        if (text.size() > rule.readLength)
            return TSpinOutcome{outcome.showError, false, {}};
    }
    outcome.changed = true;
    outcome.text = std::move(text);
    return outcome;
}

std::optional<std::string> AcceptedEntry(const TEntryRule& rule, std::string_view editText)
{
    const std::string entry = EntryText(editText, rule.readLength);
    if (!EntryWithin(entry, rule.kind, rule.low, rule.high))
        return std::nullopt;
    std::string stored = PlainEntry(entry, rule.kind);
    // Length is measured on the stored form, which can be longer than the typed one: "$7FFFFFFF"
    // has nine characters, "2147483647" ten. A margin of "12.345" is in range but too long for a
    // room of 5.
    if (rule.room != 0 && stored.size() > rule.room)
        return std::nullopt;
    return stored;
}

} // namespace varko
