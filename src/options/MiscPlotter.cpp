/*
 * Assembles the plotter switches from their options, reporting a switch as off when nothing
 * differs from the defaults. The chord values are compared as numbers, the resolution as text.
 */
#include "options/MiscPlotter.h"

#include "options/NumericEntry.h"

#include <string>

namespace varko {

TSwitch ChordSwitch(std::string_view defaultChord, std::string_view minChord, std::string_view maxChord,
                    bool colorToShade, bool enhancedFont)
{
    // One differing angle sends all three: 10, 6 and 180 give "/Z10,6,180". Text that does not
    // parse counts as 0 and so as differing.
    const bool values = ParseRealEntry(defaultChord).value_or(0) != 10 ||
                        ParseRealEntry(minChord).value_or(0) != 5 || ParseRealEntry(maxChord).value_or(0) != 180;
    if (!values && !colorToShade && !enhancedFont)
        return {"", false};
    std::string text = "/Z";
    if (colorToShade)
        text += 'C';
    if (enhancedFont)
        text += 'E';
    if (values) {
        text += defaultChord;
        text += ',';
        text += minChord;
        text += ',';
        text += maxChord;
    }
    return {text, true};
}

TSwitch SwitchPositionSwitch(const TSwitchPositions& p)
{
    std::string text = "/Y";
    if (!p.setToD)
        text += 'Y';
    if (!p.setToS)
        text += 'E';
    if (p.readAdi)
        text += 'A';
    if (p.readHpgl == 1)
        text += '1';
    else if (p.readHpgl == 2)
        text += '2';
    if (p.startOnY)
        text += 'N';
    if (p.largePolygon)
        text += 'B';
    // Only the two characters of "/Y" are left when no option added a letter.
    if (text.size() == 2)
        return {"", false};
    return {text, true};
}

TSwitch ResolutionSwitch(std::string_view dpi)
{
    // "1016" must come in plain decimal; "+1016" would be passed on as a switch.
    if (dpi == "1016")
        return {"", false};
    return {"/R" + std::string(dpi), true};
}

} // namespace varko
