#pragma once

// The switches of the miscellaneous plotter settings: the chord angles ("/Z"), the switch
// positions and reading options ("/Y") and the internal resolution ("/R").

#include "options/NumericEntry.h"
#include "options/Switch.h"

#include <string_view>

namespace varko {

// The chord angles: nine characters read, numbers from 0.1 to 180 in steps of 0.1, the arrows
// running round. What a chord entry may take: three of them with their commas and letters fill
// the chord switch's 21 characters.
inline constexpr const char* ChordArrowMessage = "Entry must be an number from 0.1 - 180";
inline const TSpinRule ChordArrows{.readLength = 9, .low = 0.1, .high = 180, .step = 0.1,
                                   .check = TSpinRule::Check::Refuse, .format = {.decimals = 1}};
inline const TEntryRule DefaultChordEntry{.readLength = 9, .low = 0.1, .high = 180, .room = 5,
                                              .message = "\"Default\" entry must be an number from 0.1 - 180"};
inline const TEntryRule MaxChordEntry{.readLength = 9, .low = 0.1, .high = 180, .room = 5,
                                          .message = "\"Maximum\" must be an number from 0.1 - 180"};
inline const TEntryRule MinChordEntry{.readLength = 9, .low = 0.1, .high = 180, .room = 5,
                                          .message = "\"Minimum\" entry must be an number from 0.1 - 180"};

// The internal resolution: a whole number from 10 to 4064, the arrows running round.
inline constexpr const char* DpiMessage = "Entry must be an integer from 10 - 4064";
inline const TSpinRule DpiArrows{.kind = EntryKind::Integer, .readLength = 9, .low = 10, .high = 4064,
                                 .check = TSpinRule::Check::Refuse};
inline const TEntryRule DpiEntry{.kind = EntryKind::Integer, .readLength = 9, .low = 10, .high = 4064, .room = 5,
                                     .message = DpiMessage};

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
