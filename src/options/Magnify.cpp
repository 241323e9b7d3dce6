/*
 * Derives the magnification's message, arrow rule and entry rule from MagnifyBounds, so the three
 * agree on the limits for either state of `fit`.
 */
#include "options/Magnify.h"

#include "options/NumericEntry.h"

namespace varko {

TMagnifyBounds MagnifyBounds(bool fit)
{
    return fit ? TMagnifyBounds{0.01, 100} : TMagnifyBounds{0.001, 1000};
}

std::string MagnifyMessage(bool fit)
{
    const TMagnifyBounds b = MagnifyBounds(fit);
    return "Entry must be a number from " + FormatEntry(b.low, {3}) + " to " + FormatEntry(b.high, {0});
}

TSpinRule MagnifyArrows(bool fit)
{
    const TMagnifyBounds b = MagnifyBounds(fit);
    // From 0.5 the lower arrow shows "0.490" without fit; with fit, -1 keeps the usual two
    // decimals, "0.49".
    return {.readLength = MagnifyLength, .low = b.low, .high = b.high, .step = 0.01,
            .format = {.decimals = 2, .decimalsBelowOne = fit ? -1 : 3}};
}

TEntryRule MagnifyEntry(bool fit)
{
    const TMagnifyBounds b = MagnifyBounds(fit);
    return {.readLength = MagnifyLength, .low = b.low, .high = b.high, .message = MagnifyMessage(fit)};
}

TSwitch MagnifySwitch(std::string_view magnification, bool fit)
{
    return {(fit ? "/MF" : "/M") + std::string(magnification), true};
}

std::string FitMagnifyText(std::string_view editText, std::size_t readLength)
{
    // The limits here are written out and must match MagnifyBounds(true). Text within them is
    // returned untouched, leading spaces included.
    const double value = ParseRealEntry(EntryText(editText, readLength)).value_or(0);
    if (value > 100)
        return "100";
    if (value < 0.01)
        return "0.01";
    return std::string(editText);
}

} // namespace varko
