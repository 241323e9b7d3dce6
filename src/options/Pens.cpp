/*
 * Turns the 1-based indexes of the pen table into dialog texts and switch codes, and joins the
 * codes of the described pens into three switches. List lookups go through one range check, so a
 * stray index gives an empty view instead of a read outside the list. To build the switches, the
 * code first settles how many pens count, then walks them in order, adding codes and noting
 * departures from the defaults. Nothing here keeps state between calls.
 */
#include "options/Pens.h"

namespace varko {

namespace {

struct TListEntry {
    std::string_view shown;
    std::string_view code;
};

// A row's place, counted from 1, is the index a pen record holds, so moving a row changes what
// stored pens mean. Index 2 is "0.2mm" with code "A".
constexpr TListEntry Widths[WidthCount] = {
    {"0.1mm", "M"},    {"0.2mm", "A"},    {"0.3mm", "B"},    {"0.4mm", "C"},    {"0.5mm", "D"},
    {"0.6mm", "E"},    {"0.7mm", "F"},    {"0.8mm", "G"},    {"0.9mm", "H"},    {"1.0mm", "I"},
    {"0 dots", ""},    {"1 dot", "1"},    {"2 dots", "2"},   {"3 dots", "3"},   {"4 dots", "4"},
    {"5 dots", "5"},   {"6 dots", "6"},   {"7 dots", "7"},   {"8 dots", "8"},   {"9 dots", "9"},
    {"10 dots", ".10"}, {"12 dots", ".12"}, {"14 dots", ".14"}, {"16 dots", ".16"}, {"18 dots", ".18"},
    {"20 dots", ".20"}, {"22 dots", ".22"}, {"24 dots", ".24"}, {"off", ""},
};

constexpr TListEntry Shades[ShadeCount] = {
    {"1.6%", "C"}, {"3.1%", "B"},  {"6.2%", "A"}, {"12.5%", "4"}, {"25%", "3"},  {"37.5%", "F"},
    {"50%", "2"},  {"62.5%", "E"}, {"75%", "1"},  {"87.5%", "D"}, {"100%", "0"},
};

// The colour codes are case-sensitive.
constexpr TListEntry Colors[ColorCount] = {
    {"blue", "B"},    {"cyan", "C"},   {"green", "G"},  {"black", "K"},     {"magenta", "M"},
    {"red", "R"},     {"white", "W"},  {"yellow", "Y"}, {"azure", "a"},     {"violet", "v"},
    {"jade", "j"},    {"lime", "l"},   {"rose", "s"},   {"orange", "n"},    {"dark blue", "i"},
    {"teal", "e"},    {"forest", "f"}, {"purple", "p"}, {"dark red", "d"},  {"dark yellow", "h"},
};

// N comes from the array's type, so the bound follows the list when rows are added. Index 1 gives
// the first row and N the last; anything else gives null, which both callers test.
template <std::size_t N>
const TListEntry* Entry(const TListEntry (&list)[N], int index)
{
    return index >= 1 && index <= static_cast<int>(N) ? &list[index - 1] : nullptr;
}

template <std::size_t N>
std::string_view Shown(const TListEntry (&list)[N], int index)
{
    const TListEntry* entry = Entry(list, index);
    return entry ? entry->shown : std::string_view();
}

template <std::size_t N>
std::string_view Code(const TListEntry (&list)[N], int index)
{
    const TListEntry* entry = Entry(list, index);
    return entry ? entry->code : std::string_view();
}

} // namespace

std::string_view WidthText(int index) { return Shown(Widths, index); }
std::string_view ShadeText(int index) { return Shown(Shades, index); }
std::string_view ColorName(int index) { return Shown(Colors, index); }
std::string_view WidthCode(int index) { return Code(Widths, index); }
std::string_view ShadeCode(int index) { return Code(Shades, index); }
std::string_view ColorCode(int index) { return Code(Colors, index); }

std::int16_t StepIndex(int index, int count, bool up)
{
    // With count 11, up takes 10 to 11, and both 11 and 40 to 1.
    if (up)
        return static_cast<std::int16_t>(index >= 1 && index < count ? index + 1 : 1);
    // With count 11, down takes 11 to 10, and both 1 and 12 to 11.
    return static_cast<std::int16_t>(index > 1 && index <= count ? index - 1 : count);
}

std::int16_t ShownPen(int penNum)
{
    return static_cast<std::int16_t>(penNum >= 1 && penNum <= PenCount ? penNum : 1);
}

int DescribedPens(const TPenTable& pens)
{
    int count = 1;
    // The count test comes first and keeps pens[count + 1] inside the table. Pen 1's own width is
    // not looked at.
    while (count < PenCount && pens[count + 1].WidthIndex != WidthOff)
        ++count;
    return count;
}

TPenSwitches PenSwitches(const TPenTable& pens)
{
    TPenSwitches out{{"/C", false}, {"/S", false}, {"/W", false}};
    const int described = DescribedPens(pens);
    for (int pen = 1; pen <= described; ++pen) {
        const TPenRecord& p = pens[pen];
        // Pen 1 always carries its opacity; a later pen only where the opacity changes.
        if (pen == 1)
            out.color.text += p.Opaque ? "O" : "T";
        else if (p.Opaque != pens[pen - 1].Opaque)
            out.color.text += p.Opaque ? "O" : "T";
        // Opaque black, opaque red and translucent red give "/COKRTR".
        out.color.text += ColorCode(p.ColorIndex);
        out.shade.text += ShadeCode(p.ShadeIndex);
        out.width.text += WidthCode(p.WidthIndex);
        // The flags are only ever turned on, so one differing pen passes the whole text, default
        // pens included.
        out.color.enabled = out.color.enabled || p.ColorIndex != DefaultColor || !p.Opaque;
        out.shade.enabled = out.shade.enabled || p.ShadeIndex != DefaultShade;
        out.width.enabled = out.width.enabled || p.WidthIndex != DefaultWidth;
    }
    return out;
}

} // namespace varko
