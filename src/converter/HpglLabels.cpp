// Labels and characters: LB's text in our stroke font, placed by the label origin, sized,
// turned and slanted as SI, SR, DI, DR and SL say; CP's moves, DT's terminator and SM's symbols.

#include "converter/HpglCommands.h"
#include "converter/StrokeFont.h"

#include <cmath>

namespace rastrex::hpgl {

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

// How far along the label's direction the line that starts at `from` begins, from the label
// origin: LO centres or right-aligns each line by its own length (up to the next carriage
// return or line feed; the line feeds right after a carriage return belong to it).
double State::LineAlong(const std::string& text, std::size_t from, bool skipLineFeeds) const
{
    double w, h;
    CharSize(w, h);
    const double advance = 1.5 * w + labels.extraSpace * w;
    while (skipLineFeeds && from < text.size() && text[from] == '\n')
        ++from;
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos)
        end = text.size();
    const double length = double(end - from) * advance - 0.5 * w;
    const int origin = labels.origin, lo = origin > 10 ? origin - 10 : origin;
    double along = 0;
    if (lo >= 4 && lo <= 6)
        along = -length / 2;
    else if (lo >= 7 && lo <= 9)
        along = -length;
    if (origin > 10)
        along += (lo <= 3) ? w / 2 : (lo >= 7) ? -w / 2 : 0;
    return along;
}

void State::DrawLabel(const std::string& text)
{
    double w, h, ux, uy;
    CharSize(w, h);
    Direction(ux, uy);
    // The label origin moves the start so that the label's first line sits where LO says.
    const int origin = labels.origin;
    const int lo = origin > 10 ? origin - 10 : origin;
    const double along = LineAlong(text, 0, false);
    double across = 0;
    if (lo == 2 || lo == 5 || lo == 8)
        across = -h / 2;
    else if (lo == 3 || lo == 6 || lo == 9)
        across = -h;
    if (origin > 10)
        across += (lo == 1 || lo == 4 || lo == 7) ? h / 2 : (lo == 3 || lo == 6 || lo == 9) ? -h / 2 : 0;
    labels.startX = penX + along * ux - across * uy;
    labels.startY = penY + along * uy + across * ux;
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
    double w, h, ux, uy;
    CharSize(w, h);
    Direction(ux, uy);
    const double advance = 1.5 * w + labels.extraSpace * w;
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
            const double moved = firstAlong ? LineAlong(text, i + 1, true) - *firstAlong : 0;
            x = labels.startX + moved * ux;
            y = labels.startY + moved * uy;
            continue;
        }
        if (c == '\n') {
            const double step = -(2 * h + labels.extraLine * h);
            labels.startX += -uy * step;
            labels.startY += ux * step;
            x += -uy * step;
            y += ux * step;
            continue;
        }
        if (c == '\b') {
            x -= advance * ux;
            y -= advance * uy;
            continue;
        }
        if (c < 32)
            continue;
        for (const auto& stroke : Glyph(c)) {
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
        x += advance * ux;
        y += advance * uy;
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

// CP: spaces and lines, or with no parameters a carriage return and line feed.
void CharacterPlot(State& s)
{
    double w, h, ux, uy;
    s.CharSize(w, h);
    s.Direction(ux, uy);
    Labels& l = s.labels;
    if (s.N() == 0) {
        const double step = -(2 * h + l.extraLine * h);
        l.startX += -uy * step;
        l.startY += ux * step;
        s.MoveTo(l.startX, l.startY);
        return;
    }
    const double spaces = s.P(0), lines = s.N() > 1 ? s.P(1) : 0;
    const double adv = (1.5 * w + l.extraSpace * w) * spaces;
    const double up = (2 * h + l.extraLine * h) * lines;
    s.MoveTo(Clamp(s.penX + adv * ux - up * uy), Clamp(s.penY + adv * uy + up * ux));
}

} // namespace rastrex::hpgl
