// The numbers of the option dialogs: any text read as an entry of either kind, at any read
// length, written back and stepped by the arrows of the dialogs' kinds of pairs. Besides not
// crashing, what must hold: an accepted number is finite, the plain form of an integer reads
// back as the same integer, and an arrow never writes a text that the next OK reads otherwise.

#include "options/NumericEntry.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace varko;

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::vector<TSpinRule> Rules()
{
    std::vector<TSpinRule> rules;
    TSpinRule chord; // wraps, checked, one decimal
    chord.readLength = 9;
    chord.low = 0.1;
    chord.high = 180;
    chord.step = 0.1;
    chord.check = TSpinRule::Check::Refuse;
    chord.format.decimals = 1;
    rules.push_back(chord);
    TSpinRule copies; // integer, clamps at 1, no upper bound
    copies.kind = EntryKind::Integer;
    copies.readLength = 9;
    copies.low = 1;
    copies.atBound = TSpinRule::AtBound::Clamp;
    copies.check = TSpinRule::Check::Refuse;
    rules.push_back(copies);
    TSpinRule page = copies; // with the word below the lowest value
    page.readLength = 4;
    page.word = "all";
    rules.push_back(page);
    TSpinRule delay; // unchecked, zero padded
    delay.kind = EntryKind::Integer;
    delay.readLength = 3;
    delay.low = 1;
    delay.high = 999;
    delay.format.zeroPad = 3;
    rules.push_back(delay);
    TSpinRule origin; // no bounds at all
    origin.step = 0.01;
    origin.format.decimals = 2;
    rules.push_back(origin);
    TSpinRule magnify; // three decimals below one
    magnify.readLength = 7;
    magnify.low = 0.001;
    magnify.high = 1000;
    magnify.step = 0.01;
    magnify.format.decimals = 2;
    magnify.format.decimalsBelowOne = 3;
    rules.push_back(magnify);
    return rules;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t readLength = data[0] % 12;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string entry = EntryText(text, readLength);
    Require(readLength == 0 || entry.size() <= readLength);

    if (const auto integer = ParseIntegerEntry(entry)) {
        Require(*integer >= -2147483647 && *integer <= 2147483647);
        Require(ParseIntegerEntry(PlainEntry(entry, EntryKind::Integer)) == integer);
    }
    if (const auto real = ParseRealEntry(entry)) {
        Require(std::isfinite(*real));
        for (int decimals = 0; decimals <= 4; ++decimals)
            Require(ParseRealEntry(FormatEntry(*real, TEntryFormat{decimals, 0, -1})).has_value());
    }

    static const std::vector<TSpinRule> rules = Rules();
    for (const TSpinRule& rule : rules) {
        for (int code = 0; code <= 8; ++code) {
            const TSpinOutcome outcome = SpinClick(rule, text, code);
            if (code > 1) {
                Require(!outcome.changed && !outcome.showError);
                continue;
            }
            if (!outcome.changed)
                continue;
            if (rule.readLength > 0)
                Require(outcome.text.size() <= rule.readLength);
            Require(EntryText(outcome.text, rule.readLength) == outcome.text);
            Require(outcome.text == rule.word || ParseEntry(outcome.text, rule.kind).has_value());
        }
    }
    return 0;
}
