/*
 * Holds a stroke font as compact text and turns it into polylines of grid points. The font is
 * built once, at the first request: the ASCII glyphs are decoded first, then the accented letters
 * are copied from them and given their accent, then the remaining glyphs are put together from
 * scaled ASCII glyphs and strokes of their own. The order matters, since the later passes look up
 * their base letters in the map that the first one filled. After that the map is constant and
 * lookups hand out references into it, with the question mark standing in for codes it lacks.
 */
#include "converter/StrokeFont.h"

#include <array>
#include <string>
#include <unordered_map>

namespace rastrex {
namespace {

// One line per character from ' ' to '~'. A point is two digits of "0123456789ABCDEFGHIJ"
// (x, then y with the baseline at 4); the strokes of a glyph are separated by spaces.
constexpr std::array<const char*, 95> GlyphData = {
    "",                                     // ' '
    "4G47 4544",                            // !
    "2G2C 6G6C",                            // "
    "2F25 6F65 0C8C 0888",                  // #
    "8E6G2G0E0C2A6A8886642406 4H42",        // $
    "0G3G3D0D0G 8G04 5787845457",           // %
    "842C2E3G5G6E6D0806245488",             // &
    "4G4C",                                 // '
    "6H4F3C384563",                         // (
    "2H4F5C584523",                         // )
    "4E46 1C78 7C18",                       // *
    "4E46 0A8A",                            // +
    "454432",                               // ,
    "1A7A",                                 // -
    "4544",                                 // .
    "8G04",                                 // /
    "2G6G8E866424060E2G 7E16",              // 0
    "2E4G44 2464",                          // 1
    "0E2G6G8E8C0484",                       // 2
    "0E2G6G8E8C6A3A 6A8886642406",          // 3
    "646G0888",                             // 4
    "8G0G0B6B8986642406",                   // 5
    "7G3G0D06246486886A2A08",               // 6
    "0G8G24",                               // 7
    "2A0C0E2G6G8E8C6A2A0806246486886A",     // 8
    "8C6A2A0C0E2G6G8E875414",               // 9
    "4B4A 4544",                            // :
    "4B4A 454432",                          // ;
    "8E0A86",                               // <
    "0C8C 0888",                            // =
    "0E8A06",                               // >
    "0E2G6G8E8C4A48 4544",                  // ?
    "6C3C2A38686C 68788A8E6G2G0E062474",    // @
    "044G84 1878",                          // A
    "040G6G8E8C6A0A 6A88866404",            // B
    "8E6G2G0E06246486",                     // C
    "040G5G8D875404",                       // D
    "8G0G0484 0A6A",                        // E
    "8G0G04 0A6A",                          // F
    "8E6G2G0E062464868A5A",                 // G
    "0G04 8G84 0A8A",                       // H
    "2G6G 4G44 2464",                       // I
    "8G86642406",                           // J
    "0G04 8G08 3B84",                       // K
    "0G0484",                               // L
    "040G4A8G84",                           // M
    "040G848G",                             // N
    "2G6G8E866424060E2G",                   // O
    "040G6G8E8C6A0A",                       // P
    "2G6G8E866424060E2G 5784",              // Q
    "040G6G8E8C6A0A 6A84",                  // R
    "8E6G2G0E0C2A6A8886642406",             // S
    "0G8G 4G44",                            // T
    "0G062464868G",                         // U
    "0G448G",                               // V
    "0G244C648G",                           // W
    "0G84 8G04",                            // X
    "0G4A8G 4A44",                          // Y
    "0G8G0484",                             // Z
    "6H3H3363",                             // [
    "0G84",                                 // backslash
    "2H5H5323",                             // ]
    "2C4G6C",                               // ^
    "0282",                                 // _
    "3G5D",                                 // `
    "8C84 8A6C2C0A06246486",                // a
    "0G04 0A2C6C8A86642406",                // b
    "8A6C2C0A06246486",                     // c
    "8G84 8A6C2C0A06246486",                // d
    "08888A6C2C0A06246485",                 // e
    "7G5G3E34 0C6C",                        // f
    "8C82602001 8A6C2C0A06246486",          // g
    "0G04 0A2C6C8A84",                      // h
    "4C44 4F4E",                            // i
    "5C513010 5F5E",                        // j
    "0G04 7C07 3984",                       // k
    "3G3654",                               // l
    "0C04 0A1C3C4A44 4A5C7C8A84",           // m
    "0C04 0A2C6C8A84",                      // n
    "2C6C8A866424060A2C",                   // o
    "0C00 0A2C6C8A86642406",                // p
    "8C80 8A6C2C0A06246486",                // q
    "0C04 093C6C8B",                        // r
    "8B6C2C0B0928688785642405",             // s
    "3F365474 0C6C",                        // t
    "0C06246486 8C84",                      // u
    "0C448C",                               // v
    "0C244A648C",                           // w
    "0C84 8C04",                            // x
    "0C44 8C20",                            // y
    "0C8C0484",                             // z
    "6H4H3G3B2A39344363",                   // {
    "4H42",                                 // |
    "2H4H5G5B6A59544323",                   // }
    "0C2D6B8C",                             // ~
};

// The accents of the letters of ISO 8859-1 and Roman-8, above a small letter and above a capital.
enum class Accent { Acute, Grave, Circumflex, Diaeresis, Tilde, Ring, Cedilla, Caron, Slash };

// The strokes of one accent in the text form of GlyphData, so that Decode can add them straight to
// a letter. Two forms are needed because a small letter ends at 8 and a capital at 12: the acute
// runs from (3,9) to (5,11) over the first and from (3,13) to (5,15) over the second.
struct AccentStrokes {
    const char* small;
    const char* capital;
};

// Indexed by the number of the Accent value, so the rows must stay in the order of the enum, and a
// value added there needs a row at the same place here. The cedilla has the same strokes in both
// columns because it hangs below the baseline, from y 0 down to -3, where the height of the letter
// makes no difference.
constexpr AccentStrokes Accents[] = {
    {"3D5F", "3H5J"},               // acute
    {"3F5D", "3J5H"},               // grave
    {"2D4F6D", "2H4J6H"},           // circumflex
    {"2E2D 6E6D", "2I2H 6I6H"},     // diaeresis
    {"1D3F5D7F", "1H3J5H7J"},       // tilde
    {"3E4F5E4D3E", "3I4J5I4H3I"},   // ring
    {"4443524131", "4443524131"},   // cedilla
    {"2F4D6F", "2J4H6J"},           // caron
    {"8C04", "8G04"},               // the stroke through o and O
};

// A letter made of a letter and an accent; 'i' with an accent loses its dot.
struct AccentedLetter {
    char32_t code;
    // Must be a character of GlyphData, since MakeFont fetches it with at(), which throws for a
    // missing key. Its case also decides which column of Accents is used.
    char base;
    Accent accent;
};

// No code here occurs in MadeGlyphs as well; if one did, the later pass would replace the accented
// letter.
constexpr AccentedLetter AccentedLetters[] = {
    {0xC0, 'A', Accent::Grave},      {0xC1, 'A', Accent::Acute},      {0xC2, 'A', Accent::Circumflex},
    {0xC3, 'A', Accent::Tilde},      {0xC4, 'A', Accent::Diaeresis},  {0xC5, 'A', Accent::Ring},
    {0xC7, 'C', Accent::Cedilla},    {0xC8, 'E', Accent::Grave},      {0xC9, 'E', Accent::Acute},
    {0xCA, 'E', Accent::Circumflex}, {0xCB, 'E', Accent::Diaeresis},  {0xCC, 'I', Accent::Grave},
    {0xCD, 'I', Accent::Acute},      {0xCE, 'I', Accent::Circumflex}, {0xCF, 'I', Accent::Diaeresis},
    {0xD1, 'N', Accent::Tilde},      {0xD2, 'O', Accent::Grave},      {0xD3, 'O', Accent::Acute},
    {0xD4, 'O', Accent::Circumflex}, {0xD5, 'O', Accent::Tilde},      {0xD6, 'O', Accent::Diaeresis},
    {0xD8, 'O', Accent::Slash},      {0xD9, 'U', Accent::Grave},      {0xDA, 'U', Accent::Acute},
    {0xDB, 'U', Accent::Circumflex}, {0xDC, 'U', Accent::Diaeresis},  {0xDD, 'Y', Accent::Acute},
    {0xE0, 'a', Accent::Grave},      {0xE1, 'a', Accent::Acute},      {0xE2, 'a', Accent::Circumflex},
    {0xE3, 'a', Accent::Tilde},      {0xE4, 'a', Accent::Diaeresis},  {0xE5, 'a', Accent::Ring},
    {0xE7, 'c', Accent::Cedilla},    {0xE8, 'e', Accent::Grave},      {0xE9, 'e', Accent::Acute},
    {0xEA, 'e', Accent::Circumflex}, {0xEB, 'e', Accent::Diaeresis},  {0xEC, 'i', Accent::Grave},
    {0xED, 'i', Accent::Acute},      {0xEE, 'i', Accent::Circumflex}, {0xEF, 'i', Accent::Diaeresis},
    {0xF1, 'n', Accent::Tilde},      {0xF2, 'o', Accent::Grave},      {0xF3, 'o', Accent::Acute},
    {0xF4, 'o', Accent::Circumflex}, {0xF5, 'o', Accent::Tilde},      {0xF6, 'o', Accent::Diaeresis},
    {0xF8, 'o', Accent::Slash},      {0xF9, 'u', Accent::Grave},      {0xFA, 'u', Accent::Acute},
    {0xFB, 'u', Accent::Circumflex}, {0xFC, 'u', Accent::Diaeresis},  {0xFD, 'y', Accent::Acute},
    {0xFF, 'y', Accent::Diaeresis},  {0x160, 'S', Accent::Caron},     {0x161, 's', Accent::Caron},
    {0x178, 'Y', Accent::Diaeresis},
};

// A glyph made of others, each scaled and moved (x' = sx x + dx, y' = sy y + dy), and strokes
// of its own.
struct Part {
    // Looked up with at() like the base of an accented letter, so it has to be in the font before
    // the glyph that uses it is made.
    char base; // 0: none
    // The defaults leave the base glyph as it is. With sx = sy = -1 and dx = dy = 8 it is turned
    // by half a circle about (4,4): the top of '!' at (4,12) lands on (4,-4) and its foot at (4,0)
    // on (4,8).
    float sx = 1, sy = 1, dx = 0, dy = 0;
};

struct MadeGlyph {
    char32_t code;
    // In the form of GlyphData, added after the parts and not scaled with them.
    const char* strokes;
    // Entries that are not given have a base of 0, which MakeFont passes over.
    Part parts[3] = {};
};

// The factors keep the parts inside the width of a glyph. In the fractions the lower digit is
// scaled by 0.4 and moved by 4.8, so x 8 becomes 3.2 + 4.8 = 8, and the upper digit is raised by
// 7, so its top comes to 0.4 * 12 + 7 = 11.8. In ae the two letters fill 0 to 4 and 4 to 8.
constexpr MadeGlyph MadeGlyphs[] = {
    {0xA0, ""},                                         // no-break space
    {0xA1, "", {{'!', -1, -1, 8, 8}}},                  // inverted !
    {0xA2, "4D43", {{'c'}}},                            // cent
    {0xA3, "7F6G4G3F34 0484 1A6A"},                     // pound
    {0xA4, "2B6B67272B 1C2B 7C6B 1827 7867"},           // currency
    {0xA5, "1868 1666", {{'Y'}}},                       // yen
    {0xA6, "4G4B 4944"},                                // broken bar
    {0xA7, "", {{'S', 1, 0.6f, 0, 5}, {'S', 1, 0.6f, 0, -1}}}, // section
    {0xA8, "2H2G 6H6G"},                                // diaeresis
    {0xA9, "", {{'O'}, {'c', 0.5f, 0.5f, 2, 4}}},       // copyright
    {0xAA, "2969", {{'a', 0.5f, 0.5f, 2, 7}}},          // feminine ordinal
    {0xAB, "4B2947 7B5977"},                            // left guillemet
    {0xAC, "1A7A77"},                                   // not
    {0xAD, "", {{'-'}}},                                // soft hyphen
    {0xAE, "", {{'O'}, {'R', 0.5f, 0.5f, 2, 3}}},       // registered
    {0xAF, "1H7H"},                                     // macron
    {0xB0, "3G5G6F6E5D3D2E2F3G"},                       // degree
    {0xB1, "4E48 0B8B 0585"},                           // plus-minus
    {0xB2, "", {{'2', 0.5f, 0.5f, 2, 6}}},              // superscripts
    {0xB3, "", {{'3', 0.5f, 0.5f, 2, 6}}},
    {0xB4, "3F5H"},                                     // acute
    {0xB5, "0C00 06246486 8C84"},                       // micro
    {0xB6, "8G84 6G64 6C3C1D1F3G8G"},                   // pilcrow
    {0xB7, "4A49"},                                     // middle dot
    {0xB8, "4443524131"},                               // cedilla
    {0xB9, "", {{'1', 0.5f, 0.5f, 2, 6}}},
    {0xBA, "2969", {{'o', 0.5f, 0.5f, 2, 7}}},          // masculine ordinal
    {0xBB, "2B4927 5B7957"},                            // right guillemet
    {0xBC, "7F15", {{'1', 0.4f, 0.4f, 0, 7}, {'4', 0.4f, 0.4f, 4.8f, 0}}}, // fractions
    {0xBD, "7F15", {{'1', 0.4f, 0.4f, 0, 7}, {'2', 0.4f, 0.4f, 4.8f, 0}}},
    {0xBE, "7F15", {{'3', 0.4f, 0.4f, 0, 7}, {'4', 0.4f, 0.4f, 4.8f, 0}}},
    {0xBF, "", {{'?', -1, -1, 8, 8}}},                  // inverted ?
    {0xC6, "044G8G 4G4484 2A7A"},                       // AE
    {0xD0, "0A3A", {{'D', 0.875f, 1, 1, 0}}},           // eth
    {0xD7, "1D77 7D17"},                                // multiplication
    {0xDE, "0G04 0D6D8B896707"},                        // thorn
    {0xDF, "040E2G5G7E7C5A88866444"},                   // sharp s
    {0xE6, "", {{'a', 0.5f, 1, 0, 0}, {'e', 0.5f, 1, 4, 0}}}, // ae
    {0xF0, "8A8C5G 3E7G", {{'o'}}},                     // eth
    {0xF7, "0A8A 4D4C 4847"},                           // division
    {0xFE, "0G00 0A2C6C8A86642406"},                    // thorn
    {0x192, "7G5G3E3010 1C6C"},                         // f with hook
    {0x2C6, "2F4H6F"},                                  // circumflex
    {0x2CB, "3H5F"},                                    // grave
    {0x2DC, "1F3H5F7H"},                                // tilde
    {0x2014, "0A8A"},                                   // em dash
    {0x20A4, "7F6G4G3F34 0484 1A6A 1868"},              // lira
    {0x25A0, "1B7B77171B 1A7A 1979 1878"},              // black square
};

// Gives 0 to 9 for '0' to '9' and 10 to 19 for 'A' to 'J'. One comparison is enough because the
// digits come before the letters in ASCII; other characters are not checked and would give a
// meaningless coordinate.
int Digit(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// Appends to the strokes already there and does not clear them, which lets MakeFont lay an accent
// over a copied letter. The text must have two digits for each point: "4G47 4544" gives the
// strokes (4,12)-(4,3) and (4,1)-(4,0), as G is 16 and 4 is taken off each y.
void Decode(const char* text, Strokes& strokes)
{
    std::vector<GlyphPoint> stroke;
    // There is no end condition, because the terminating null has to pass through the body once to
    // store the last stroke.
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == 0) {
            // Doubled or trailing spaces and an empty text thus add no empty stroke.
            if (!stroke.empty())
                strokes.push_back(std::move(stroke));
            // The content of a moved-from vector is unspecified, so it is cleared before it takes
            // the next stroke.
            stroke.clear();
            if (*p == 0)
                break;
            continue;
        }
        // Reads two characters at once. An odd number of digits in a stroke would take the
        // separator or the terminating null as y, and after the null the loop would run past the
        // end of the text.
        stroke.push_back({float(Digit(p[0])), float(Digit(p[1]) - 4)});
        ++p;
    }
}

// Adds a scaled and shifted copy, so the glyph taken from the font stays unchanged for its other
// uses. The order of the strokes and points is kept.
void AddPart(Strokes& to, const Strokes& from, const Part& part)
{
    for (const auto& stroke : from) {
        std::vector<GlyphPoint> moved;
        for (const GlyphPoint& g : stroke)
            moved.push_back({part.sx * g.x + part.dx, part.sy * g.y + part.dy});
        to.push_back(std::move(moved));
    }
}

using Font = std::unordered_map<char32_t, Strokes>;

Font MakeFont()
{
    Font font;
    // The index is the distance from the space, so entry 0 goes to code 32 and entry 94 to code
    // 126; a row left out of the table would shift the characters after it. The subscript makes a
    // map entry even when the text decodes to no strokes, so HasGlyph answers true for that
    // character too.
    for (std::size_t i = 0; i < GlyphData.size(); ++i)
        Decode(GlyphData[i], font[char32_t(32 + i)]);
    for (const AccentedLetter& a : AccentedLetters) {
        // The reference stays good through the lookup below, since an unordered_map does not move
        // its elements, even when it grows.
        Strokes& glyph = font[a.code];
        const bool capital = a.base >= 'A' && a.base <= 'Z';
        // The plain 'i' has its dot where the accent goes, so only the stem from (4,8) to (4,0) is
        // taken.
        if (a.base == 'i')
            Decode("4C44", glyph); // dotless
        else
            glyph = font.at(char32_t(a.base));
        const AccentStrokes& accent = Accents[int(a.accent)];
        Decode(capital ? accent.capital : accent.small, glyph);
    }
    for (const MadeGlyph& m : MadeGlyphs) {
        // Built apart from the map and moved in when complete, replacing whatever stood under the
        // code.
        Strokes glyph;
        for (const Part& part : m.parts)
            if (part.base)
                AddPart(glyph, font.at(char32_t(part.base)), part);
        Decode(m.strokes, glyph);
        font[m.code] = std::move(glyph);
    }
    return font;
}

// A local static is initialised at the first call, by one thread while others wait. It lives until
// the program ends, so the references that Glyph returns can be kept.
const Font& TheFont()
{
    static const Font font = MakeFont();
    return font;
}

} // namespace

// The fallback cannot throw, because '?' is one of the ASCII glyphs. A caller that must know
// whether it got the substitute has to ask HasGlyph.
const Strokes& Glyph(char32_t c)
{
    const Font& font = TheFont();
    const auto it = font.find(c);
    return it != font.end() ? it->second : font.at(U'?');
}

// Asks the map without the fallback, and builds the font if this is the first request.
bool HasGlyph(char32_t c)
{
    return TheFont().count(c) > 0;
}

} // namespace rastrex
