#pragma once

// The switches of the miscellaneous plotter settings: the chord angles ("/Z"), the switch
// positions and reading options ("/Y") and the internal resolution ("/R").

#include "options/Switch.h"

#include <string_view>

namespace varko {

// The chord switch from accepted entries: "/Z", "C" for colour to shade, "E" for the enhanced
// font, then the default, minimum and maximum as typed unless all three are at 10, 5 and 180
// (compared as numbers, so "10.0" counts as 10). Nothing is passed when nothing differs.
TSwitch ChordSwitch(std::string_view defaultChord, std::string_view minChord, std::string_view maxChord,
                    bool colorToShade, bool enhancedFont);

struct TSwitchPositions {
    bool setToD = true;       // "set to &D", else "set to &Y"
    bool setToS = true;       // "set to &S", else "set to &E"
    bool readAdi = false;     // "&Read ADI"
    int readHpgl = 3;         // 2 "&Yes", 1 "except &pens", 3 "&No"
    bool startOnY = false;    // "s&tart on for Y, HP-GL/2:"
    bool largePolygon = false; // "&large polygon fill buffer"
};

// "/Y" and a letter for each option away from its default, in this order: Y, E, A, the
// HP-GL/2 digit (1 or 2), N, B. Nothing is passed when every option is at its default.
TSwitch SwitchPositionSwitch(const TSwitchPositions& positions);

// "/R" and the resolution as typed, unless it is the converter's own "1016".
TSwitch ResolutionSwitch(std::string_view dpi);

} // namespace varko
