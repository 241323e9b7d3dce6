#include "converter/StrokeFont.h"

#include <array>
#include <string>

namespace rastrex {
namespace {

// One line per character from ' ' to '~'. A point is two digits of "0123456789ABCDEFGH"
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

int Digit(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

std::vector<std::vector<GlyphPoint>> Decode(const char* text)
{
    std::vector<std::vector<GlyphPoint>> strokes;
    std::vector<GlyphPoint> stroke;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == 0) {
            if (!stroke.empty())
                strokes.push_back(std::move(stroke));
            stroke.clear();
            if (*p == 0)
                break;
            continue;
        }
        stroke.push_back({Digit(p[0]), Digit(p[1]) - 4});
        ++p;
    }
    return strokes;
}

} // namespace

const std::vector<std::vector<GlyphPoint>>& Glyph(unsigned char c)
{
    static const auto glyphs = [] {
        std::array<std::vector<std::vector<GlyphPoint>>, 95> all;
        for (std::size_t i = 0; i < GlyphData.size(); ++i)
            all[i] = Decode(GlyphData[i]);
        return all;
    }();
    if (c < 32 || c > 126)
        c = '?';
    return glyphs[c - 32];
}

} // namespace rastrex
