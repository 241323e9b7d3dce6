// Labels and characters: LB's text in our stroke font, placed by the label origin, sized,
// turned and slanted as SI, SR, DI, DR and SL say; CP's moves, DT's terminator and SM's symbols.

#include "converter/HpglCommands.h"
#include "converter/StrokeFont.h"

#include <cmath>

namespace rastrex::hpgl {
namespace {

// Roman-8 from 160 to 255, as code points; 0 where it has no character.
constexpr char32_t Roman8High[96] = {
    0x00A0, 0x00C0, 0x00C2, 0x00C8, 0x00CA, 0x00CB, 0x00CE, 0x00CF, 0x00B4, 0x02CB, 0x02C6, 0x00A8, 0x02DC, 0x00D9,
    0x00DB, 0x20A4, 0x00AF, 0x00DD, 0x00FD, 0x00B0, 0x00C7, 0x00E7, 0x00D1, 0x00F1, 0x00A1, 0x00BF, 0x00A4, 0x00A3,
    0x00A5, 0x00A7, 0x0192, 0x00A2, 0x00E2, 0x00EA, 0x00F4, 0x00FB, 0x00E1, 0x00E9, 0x00F3, 0x00FA, 0x00E0, 0x00E8,
    0x00F2, 0x00F9, 0x00E4, 0x00EB, 0x00F6, 0x00FC, 0x00C5, 0x00EE, 0x00D8, 0x00C6, 0x00E5, 0x00ED, 0x00F8, 0x00E6,
    0x00C4, 0x00EC, 0x00D6, 0x00DC, 0x00C9, 0x00EF, 0x00DF, 0x00D4, 0x00C1, 0x00C3, 0x00E3, 0x00D0, 0x00F0, 0x00CD,
    0x00CC, 0x00D3, 0x00D2, 0x00D5, 0x00F5, 0x0160, 0x0161, 0x00DA, 0x0178, 0x00FF, 0x00DE, 0x00FE, 0x00B7, 0x00B5,
    0x00B6, 0x00BE, 0x2014, 0x00BC, 0x00BD, 0x00AA, 0x00BA, 0x00AB, 0x25A0, 0x00BB, 0x00B1, 0,
};

// The character a label's byte stands for in a set; 0 for none (the controls from 128 to 159).
char32_t CodePoint(SymbolSet set, unsigned char c)
{
    if (set == SymbolSet::Roman8Extensions && c > 32 && c < 127)
        c = (unsigned char)(c + 128);
    if (c < 128)
        return c;
    if (c < 160)
        return 0;
    switch (set) {
    case SymbolSet::Latin1: return c;
    case SymbolSet::Ascii: return U'?';
    default: return Roman8High[c - 160] ? Roman8High[c - 160] : U'?';
    }
}

} // namespace

void State::CharSize(double& w, double& h) const
{
    if (labels.charRelative) {
        w = labels.charRelW / 100 * (frame.p2x - frame.p1x);
        h = labels.charRelH / 100 * (frame.p2y - frame.p1y);
    } else {
        w = labels.charWidth;
        h = labels.charHeight;
    }
}

void State::Direction(double& ux, double& uy) const
{
    double dx = labels.dirX, dy = labels.dirY;
    if (labels.dirRelative) {
        dx *= (frame.p2x - frame.p1x) / 100;
        dy *= (frame.p2y - frame.p1y) / 100;
    }
    const double len = std::hypot(dx, dy);
    if (len == 0) {
        ux = 1;
        uy = 0;
    } else {
        ux = dx / len;
        uy = dy / len;
    }
}

State::TextAxes State::Axes() const
{
    TextAxes a;
    CharSize(a.w, a.h);
    Direction(a.ux, a.uy);
    // DV: the path turns by quarter turns clockwise from the direction of the characters,
    // and lines follow a quarter turn on (or back, for the reverse line feed).
    const bool across = labels.path % 2 != 0;
    auto turn = [](double& x, double& y, int quarters) {
        for (int q = 0; q < (quarters & 3); ++q) {
            const double t = x;
            x = y;
            y = -t;
        }
    };
    a.dx = a.ux;
    a.dy = a.uy;
    turn(a.dx, a.dy, labels.path);
    a.upx = a.dx;
    a.upy = a.dy;
    turn(a.upx, a.upy, labels.reverseLines ? 1 : 3);
    a.step = across ? 2 * a.h + labels.extraSpace * a.h : 1.5 * a.w + labels.extraSpace * a.w;
    a.gap = across ? a.h : 0.5 * a.w;
    a.lineStep = across ? 1.5 * a.w + labels.extraLine * a.w : 2 * a.h + labels.extraLine * a.h;
    return a;
}

// How far along the text path the line that starts at `from` begins, from the label origin:
// LO centres or right-aligns each line by its own length (up to the next carriage return or
// line feed; the line feeds right after a carriage return belong to it).
double State::LineAlong(const TextAxes& a, const std::string& text, std::size_t from, bool skipLineFeeds) const
{
    while (skipLineFeeds && from < text.size() && text[from] == '\n')
        ++from;
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos)
        end = text.size();
    const double length = double(end - from) * a.step - a.gap;
    const int origin = labels.origin, lo = origin > 10 ? origin - 10 : origin;
    double along = 0;
    if (lo >= 4 && lo <= 6)
        along = -length / 2;
    else if (lo >= 7 && lo <= 9)
        along = -length;
    if (origin > 10)
        along += (lo <= 3) ? a.w / 2 : (lo >= 7) ? -a.w / 2 : 0;
    return along;
}

void State::DrawLabel(const std::string& text)
{
    const TextAxes a = Axes();
    const double h = a.h;
    // The label origin moves the start so that the label's first line sits where LO says.
    const int origin = labels.origin;
    const int lo = origin > 10 ? origin - 10 : origin;
    const double along = LineAlong(a, text, 0, false);
    double across = 0;
    if (lo == 2 || lo == 5 || lo == 8)
        across = -h / 2;
    else if (lo == 3 || lo == 6 || lo == 9)
        across = -h;
    if (origin > 10)
        across += (lo == 1 || lo == 4 || lo == 7) ? h / 2 : (lo == 3 || lo == 6 || lo == 9) ? -h / 2 : 0;
    labels.startX = penX + along * a.dx + across * a.upx;
    labels.startY = penY + along * a.dy + across * a.upy;
    const bool wasDown = penDown;
    double x = labels.startX, y = labels.startY;
    DrawText(text, x, y, along);
    penDown = wasDown;
    MoveTo(x, y);
}

// SM: the symbol centred on the point just reached; the pen stays there, and where a
// carriage return of CP goes is not changed.
void State::DrawSymbol()
{
    double w, h, ux, uy;
    CharSize(w, h);
    Direction(ux, uy);
    const double px = penX, py = penY;
    double x = px - w / 2 * ux + h / 2 * uy, y = py - w / 2 * uy - h / 2 * ux;
    DrawText(std::string(1, char(labels.symbol)), x, y, std::nullopt);
    MoveTo(px, py);
}

// The characters of a label in the stroke font from (x, y), which is left where the next
// character would start. A label's carriage return goes back to where its first line began,
// moved by how much further along the next line begins (`firstAlong` is the first line's).
void State::DrawText(const std::string& text, double& x, double& y, std::optional<double> firstAlong)
{
    const TextAxes a = Axes();
    const double w = a.w, h = a.h, ux = a.ux, uy = a.uy;
    EndStroke();
    inLabel = true;
    struct Done {
        State& s;
        ~Done()
        {
            s.inLabel = false;
            s.EndStroke();
        }
    } done{*this};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (stopped)
            return;
        if (c == '\r') {
            const double moved = firstAlong ? LineAlong(a, text, i + 1, true) - *firstAlong : 0;
            x = labels.startX + moved * a.dx;
            y = labels.startY + moved * a.dy;
            continue;
        }
        if (c == '\n') {
            const double step = -a.lineStep;
            labels.startX += a.upx * step;
            labels.startY += a.upy * step;
            x += a.upx * step;
            y += a.upy * step;
            continue;
        }
        if (c == '\b') {
            x -= a.step * a.dx;
            y -= a.step * a.dy;
            continue;
        }
        if (c == 14 || c == 15) { // SO and SI: the alternate set, and the standard one again
            labels.alternateSelected = c == 14;
            continue;
        }
        const char32_t code = c < 32 ? 0 : CodePoint(labels.alternateSelected ? labels.alternate : labels.standard, c);
        if (code == 0)
            continue;
        for (const auto& stroke : Glyph(code)) {
            bool firstPoint = true;
            for (const GlyphPoint& g : stroke) {
                const double gx = g.x * w / GlyphWidthUnits + g.y * h / GlyphCapUnits * labels.slant;
                const double gy = g.y * h / GlyphCapUnits;
                const double px = x + gx * ux - gy * uy;
                const double py = y + gx * uy + gy * ux;
                if (firstPoint)
                    MoveTo(px, py);
                else
                    DrawTo(px, py);
                firstPoint = false;
            }
            EndStroke();
        }
        x += a.step * a.dx;
        y += a.step * a.dy;
    }
}

// ---------------------------------------------------------------- the commands

void Label(State& s)
{
    s.DrawLabel(s.text);
}

// BL: a label kept for PB, which draws it where the pen is then.
void BufferLabel(State& s)
{
    s.labels.buffered = s.text;
}

void PrintBuffer(State& s)
{
    s.DrawLabel(s.labels.buffered);
}

bool LabelTerminator(State& s, unsigned char c)
{
    if (c == ';') {
        s.labels.terminator = 3;
        s.labels.terminatorPrinted = false;
        return false;
    }
    if (c == 0 || c == 27 || c == 5) { // characters that cannot end a label
        s.Malformed();
        return false;
    }
    s.labels.terminator = c;
    s.labels.terminatorPrinted = false;
    return true; // the rest is ",mode;"
}

// DT's mode, after its terminator: 0 prints it, 1 (and none) does not.
void TerminatorMode(State& s)
{
    s.labels.terminatorPrinted = s.N() && s.P(0) == 0;
}

// A printing character starts symbol mode; SM; (or SM and no character) ends it.
bool SymbolMode(State& s, unsigned char c)
{
    if (c > ' ' && c < 127 && c != ';') {
        s.labels.symbol = c;
        return true;
    }
    s.labels.symbol = 0;
    return false;
}

// DI and DR: the direction of labels, absolute or in parts of P1-P2.
void DirectionCommand(State& s)
{
    const std::size_t n = s.N();
    Labels& l = s.labels;
    if (n == 0) {
        l.dirX = 1;
        l.dirY = 0;
    } else if (n >= 2 && (s.P(0) != 0 || s.P(1) != 0)) {
        l.dirX = s.P(0);
        l.dirY = s.P(1);
    } else {
        s.Malformed();
        return;
    }
    l.dirRelative = s.command == Mnemonic('D', 'R') && n > 0;
}

void AbsoluteSize(State& s)
{
    Labels& l = s.labels;
    l.charRelative = false;
    if (s.N() >= 2) {
        l.charWidth = s.P(0) * 400;
        l.charHeight = s.P(1) * 400;
    } else {
        l.charWidth = 0.19 * 400;
        l.charHeight = 0.27 * 400;
    }
}

void RelativeSize(State& s)
{
    Labels& l = s.labels;
    l.charRelative = true;
    l.charRelW = s.N() >= 2 ? s.P(0) : 0.75;
    l.charRelH = s.N() >= 2 ? s.P(1) : 1.5;
}

void Slant(State& s)
{
    s.labels.slant = s.N() ? std::clamp(s.P(0), -100.0, 100.0) : 0;
}

void ExtraSpace(State& s)
{
    s.labels.extraSpace = s.N() ? s.P(0) : 0;
    s.labels.extraLine = s.N() > 1 ? s.P(1) : 0;
}

void LabelOrigin(State& s)
{
    const int lo = s.N() ? int(s.P(0)) : 1;
    if ((lo >= 1 && lo <= 9) || (lo >= 11 && lo <= 19))
        s.labels.origin = lo;
    else
        s.Malformed();
}

// CS and CA: the standard and the alternate set by HP-GL's numbers; 0 is ASCII (read as
// Roman-8 above it) and 7 Roman-8's extensions. Sets the font does not hold draw as 0.
void CharacterSet(State& s)
{
    const int n = s.N() ? int(s.P(0)) : 0;
    SymbolSet set = SymbolSet::Roman8;
    if (n == 7)
        set = SymbolSet::Roman8Extensions;
    else if (n != 0)
        s.NotDrawn();
    (s.command == Mnemonic('C', 'A') ? s.labels.alternate : s.labels.standard) = set;
}

// SD and AD: the standard and the alternate font, as pairs of a kind and a value. The symbol
// set (kind 1, PCL's numbers) chooses among Roman-8 (277), ISO 8859-1 (14) and ASCII (21);
// the font itself is always our stroke font, so a spacing, pitch, height, posture, weight or
// typeface other than the stick font's is not drawn.
void FontDefinition(State& s)
{
    SymbolSet& set = s.command == Mnemonic('A', 'D') ? s.labels.alternate : s.labels.standard;
    set = SymbolSet::Roman8;
    bool drawn = true;
    constexpr double StickFont[8] = {0, 0, 0, 9, 11.5, 0, 0, 48}; // the default of each kind
    for (std::size_t i = 0; i + 1 < s.N(); i += 2) {
        const int kind = int(s.P(i));
        const double value = s.P(i + 1);
        if (kind == 1) {
            if (value == 14)
                set = SymbolSet::Latin1;
            else if (value == 21)
                set = SymbolSet::Ascii;
            else if (value != 277)
                drawn = false;
        } else if (kind >= 2 && kind <= 7 && value != StickFont[kind]) {
            drawn = false;
        }
    }
    if (!drawn)
        s.NotDrawn();
}

void SelectStandard(State& s)
{
    s.labels.alternateSelected = false;
}

void SelectAlternate(State& s)
{
    s.labels.alternateSelected = true;
}

// CP: spaces and lines, or with no parameters a carriage return and line feed.
void CharacterPlot(State& s)
{
    const State::TextAxes a = s.Axes();
    Labels& l = s.labels;
    if (s.N() == 0) {
        const double step = -a.lineStep;
        l.startX += a.upx * step;
        l.startY += a.upy * step;
        s.MoveTo(l.startX, l.startY);
        return;
    }
    const double spaces = s.P(0), lines = s.N() > 1 ? s.P(1) : 0;
    const double adv = a.step * spaces;
    const double up = a.lineStep * lines;
    s.MoveTo(Clamp(s.penX + adv * a.dx + up * a.upx), Clamp(s.penY + adv * a.dy + up * a.upy));
}

// DV: the text path (0 along the characters' direction, 1 a quarter turn clockwise, 2 back,
// 3 up) and whether lines follow the other way.
void TextPath(State& s)
{
    const int path = s.N() ? int(s.P(0)) : 0;
    const int line = s.N() > 1 ? int(s.P(1)) : 0;
    if (path < 0 || path > 3 || line < 0 || line > 1) {
        s.Malformed();
        return;
    }
    s.labels.path = path;
    s.labels.reverseLines = line == 1;
}

} // namespace rastrex::hpgl
