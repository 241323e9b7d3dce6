// The numbers of the option dialogs: any text read as an entry of either kind, at any read
// length, written back and stepped by the arrows of the dialogs' kinds of pairs. Besides not
// crashing, what must hold: an accepted number is finite, the plain form of an integer reads
// back as the same integer, and an arrow never writes a text that the next OK reads otherwise.

#include "options/Copies.h"
#include "options/Magnify.h"
#include "options/Margins.h"
#include "options/MiscPlotter.h"
#include "options/Multipliers.h"
#include "options/NumericEntry.h"
#include "options/OptionalResolution.h"
#include "options/Origin.h"
#include "options/Page.h"
#include "options/PortDelay.h"
#include "options/Tiling.h"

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

// Every pair of the dialogs, with the rules they use.
std::vector<TSpinRule> Rules()
{
    return {ChordArrows,     DpiArrows,      CopiesArrows,          MultiplierArrows,    MarginArrows,
            PageArrows,      PortDelayArrows, PositionArrows,       TileCountArrows,     TileOverlapArrows,
            MagnifyArrows(true), MagnifyArrows(false), ResolutionArrows(75, 1200)};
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
