// Vectors and polygons: PA, PD, PU, PR and PE, arcs, circles and Bezier curves, rectangles and
// wedges, the polygon buffer with its fills and edges, fill types and tick marks.

#include "converter/HpglCommands.h"

#include <cmath>
#include <numbers>

namespace rastrex::hpgl {
namespace {

constexpr double Pi = std::numbers::pi;

// Points of an arc in user units around (cx, cy) from angle a0 over sweep degrees.
template <typename F>
void ArcPoints(double cx, double cy, double radius, double a0, double sweep, double chord, F&& each)
{
    const int steps = std::clamp(int(std::ceil(std::fabs(sweep) / chord)), 1, 3600);
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + sweep * i / steps) * Pi / 180;
        each(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
}

// An arc from the pen's position about (cx, cy), user units, drawn as the pen is.
void Arc(State& s, double cxUser, double cyUser, double sweep, double chordGiven)
{
    const Frame& f = s.frame;
    const double ux = f.ToUserX(s.penX), uy = f.ToUserY(s.penY);
    const double radius = std::hypot(ux - cxUser, uy - cyUser);
    const double a0 = std::atan2(uy - cyUser, ux - cxUser) * 180 / Pi;
    const double chord = s.ChordAngle(chordGiven, radius);
    bool firstPoint = true;
    ArcPoints(cxUser, cyUser, radius, a0, sweep, chord, [&](double x, double y) {
        if (firstPoint) {
            firstPoint = false;
            return;
        }
        s.Segment(s.penDown ? Seg::Draw : Seg::Move, f.ToPlotterX(x), f.ToPlotterY(y));
    });
}

std::vector<PointF> CircleRing(const State& s, double cxUser, double cyUser, double radius, double chord)
{
    std::vector<PointF> ring;
    ArcPoints(cxUser, cyUser, radius, 0, 360, chord, [&](double x, double y) {
        ring.push_back({float(s.frame.ToPlotterX(x)), float(s.frame.ToPlotterY(y))});
    });
    ring.back() = ring.front(); // closed exactly, whatever the rounding of the last angle
    return ring;
}

std::vector<PointF> RectRing(double x0, double y0, double x1, double y1)
{
    return {{float(x0), float(y0)}, {float(x1), float(y0)}, {float(x1), float(y1)}, {float(x0), float(y1)}};
}

std::vector<PointF> WedgeRing(const State& s, double radius, double start, double sweep, double chordGiven)
{
    const Frame& f = s.frame;
    const double cx = f.ToUserX(s.penX), cy = f.ToUserY(s.penY);
    std::vector<PointF> ring;
    ring.push_back({float(s.penX), float(s.penY)});
    ArcPoints(cx, cy, radius, start, sweep, s.ChordAngle(chordGiven, radius), [&](double x, double y) {
        ring.push_back({float(f.ToPlotterX(x)), float(f.ToPlotterY(y))});
    });
    return ring;
}

void BezierCurve(State& s, const double* q, bool relative)
{
    const Frame& f = s.frame;
    const double ux = f.ToUserX(s.penX), uy = f.ToUserY(s.penY);
    double c[6];
    for (int i = 0; i < 6; ++i)
        c[i] = relative ? q[i] + (i % 2 ? uy : ux) : q[i];
    constexpr int Steps = 16;
    for (int i = 1; i <= Steps; ++i) {
        const double t = double(i) / Steps, r = 1 - t;
        const double x = r * r * r * ux + 3 * r * r * t * c[0] + 3 * r * t * t * c[2] + t * t * t * c[4];
        const double y = r * r * r * uy + 3 * r * r * t * c[1] + 3 * r * t * t * c[3] + t * t * t * c[5];
        s.Segment(Seg::Draw, f.ToPlotterX(x), f.ToPlotterY(y));
    }
}

} // namespace

// ---------------------------------------------------------------- PA, PD, PU, PR

void PenUp(State& s)
{
    s.penDown = false;
    s.EndStroke();
}

void PenDown(State& s)
{
    s.penDown = true;
}

void PlotAbsolute(State& s)
{
    s.absolute = true;
}

void PlotRelative(State& s)
{
    s.absolute = false;
}

// A coordinate pair of PA, PD, PU or PR (or of PD/PU under the current absolute state).
void State::Pair(double x, double y)
{
    double px, py;
    if (absolute) {
        px = frame.ToPlotterX(x);
        py = frame.ToPlotterY(y);
    } else {
        px = Clamp(penX + frame.UserLengthX(x));
        py = Clamp(penY + frame.UserLengthY(y));
    }
    Segment(penDown ? Seg::Draw : Seg::Move, px, py);
    if (labels.symbol && !polygonMode)
        DrawSymbol();
}

// ---------------------------------------------------------------- PE

void BeginEncoded(State& s)
{
    s.encoded = State::Encoded{};
    s.EndStroke();
}

void EndEncodedCommand(State& s)
{
    if (s.encoded.haveX)
        s.Malformed();
    s.EndEncoded();
}

void State::EndEncoded()
{
    penDown = false; // PE ends with the pen up
    EndStroke();
}

void State::EncodedNumber(std::int64_t raw)
{
    Encoded& e = encoded;
    const double v = double(raw & 1 ? -(raw >> 1) : raw >> 1);
    switch (e.flag) {
    case ':':
        EndStroke();
        line.pen = int(std::clamp(v, 0.0, double(PenCount - 1)));
        e.flag = 0;
        return;
    case '>':
        e.fracBits = int(std::clamp(v, 0.0, 26.0));
        e.flag = 0;
        return;
    default:
        break;
    }
    const double value = Clamp(v / double(1 << e.fracBits));
    if (!e.haveX) {
        e.x = value;
        e.haveX = true;
        return;
    }
    e.haveX = false;
    double px, py;
    if (e.absolute) {
        px = frame.ToPlotterX(e.x);
        py = frame.ToPlotterY(value);
    } else {
        px = Clamp(penX + frame.UserLengthX(e.x));
        py = Clamp(penY + frame.UserLengthY(value));
    }
    Segment(e.penUp ? Seg::Move : Seg::Draw, px, py);
    if (labels.symbol && !polygonMode)
        DrawSymbol();
    penDown = !e.penUp;
    e.penUp = false;
    e.absolute = false;
}

void State::EncodedChar(unsigned char c)
{
    Encoded& e = encoded;
    const int lowNon = 63, highNon = e.sevenBit ? 94 : 126;
    const int lowTerm = e.sevenBit ? 95 : 191, highTerm = e.sevenBit ? 126 : 254;
    const int base = e.sevenBit ? 32 : 64;
    if (c >= lowNon && c <= highNon) {
        if (e.mult > (std::uint64_t(1) << 40)) {
            e.overflow = true;
            return;
        }
        e.value += (c - lowNon) * e.mult;
        e.mult *= base;
        return;
    }
    if (c >= lowTerm && c <= highTerm) {
        std::uint64_t v = e.value + (c - lowTerm) * e.mult;
        if (e.overflow || v > (std::uint64_t(1) << 40)) {
            Malformed();
            v = 0;
        }
        e.value = 0;
        e.mult = 1;
        e.overflow = false;
        EncodedNumber(std::int64_t(v));
        return;
    }
    switch (c) {
    case ':': e.flag = ':'; break;
    case '>': e.flag = '>'; break;
    case '<': e.penUp = true; break;
    case '=': e.absolute = true; break;
    case '7': e.sevenBit = true; break;
    default: break; // blanks and other characters are ignored inside PE
    }
}

// ---------------------------------------------------------------- arcs, circles, curves

void Circle(State& s)
{
    const std::size_t n = s.N();
    if (n < 1 || s.P(0) == 0) {
        s.Malformed();
        return;
    }
    const double cx = s.frame.ToUserX(s.penX), cy = s.frame.ToUserY(s.penY);
    auto ring = CircleRing(s, cx, cy, std::fabs(s.P(0)), s.ChordAngle(n > 1 ? s.P(1) : -1, std::fabs(s.P(0))));
    const double x = s.penX, y = s.penY;
    if (s.polygonMode)
        s.polygon.push_back({std::move(ring)});
    else
        s.AddOutline({{std::move(ring)}});
    s.penX = x;
    s.penY = y;
}

// AA and AR: an arc about a centre, absolute or relative to the pen.
void ArcCentred(State& s)
{
    const std::size_t n = s.N();
    if (n < 3) {
        s.Malformed();
        return;
    }
    double cx = s.P(0), cy = s.P(1);
    if (s.command == Mnemonic('A', 'R')) {
        cx += s.frame.ToUserX(s.penX);
        cy += s.frame.ToUserY(s.penY);
    }
    Arc(s, cx, cy, s.P(2), n > 3 ? s.P(3) : -1);
}

// AT and RT: an arc through a point to an end point.
void ArcThreePoint(State& s)
{
    const std::size_t n = s.N();
    if (n < 4) {
        s.Malformed();
        return;
    }
    const Frame& f = s.frame;
    const bool rel = s.command == Mnemonic('R', 'T');
    const double x0 = f.ToUserX(s.penX), y0 = f.ToUserY(s.penY);
    const double x1 = s.P(0) + (rel ? x0 : 0), y1 = s.P(1) + (rel ? y0 : 0);
    const double x2 = s.P(2) + (rel ? x0 : 0), y2 = s.P(3) + (rel ? y0 : 0);
    const double d = 2 * (x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1));
    if (std::fabs(d) < 1e-12) { // the three points lie on a line
        s.Segment(s.penDown ? Seg::Draw : Seg::Move, f.ToPlotterX(x2), f.ToPlotterY(y2));
        return;
    }
    const double s0 = x0 * x0 + y0 * y0, s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2;
    const double cx = (s0 * (y1 - y2) + s1 * (y2 - y0) + s2 * (y0 - y1)) / d;
    const double cy = (s0 * (x2 - x1) + s1 * (x0 - x2) + s2 * (x1 - x0)) / d;
    auto angle = [&](double x, double y) { return std::atan2(y - cy, x - cx) * 180 / Pi; };
    const double a0 = angle(x0, y0), a1 = angle(x1, y1), a2 = angle(x2, y2);
    auto ccw = [](double from, double to) { return std::fmod(to - from + 720, 360.0); };
    double sweep = ccw(a0, a2);
    if (ccw(a0, a1) > sweep)
        sweep -= 360; // the middle point lies on the clockwise way round
    Arc(s, cx, cy, sweep, n > 4 ? s.P(4) : -1);
}

// BZ and BR: cubic Bezier curves, six numbers each.
void Bezier(State& s)
{
    const std::size_t n = s.N();
    if (n % 6 != 0 || n == 0) {
        s.Malformed();
        return;
    }
    for (std::size_t i = 0; i + 5 < n; i += 6)
        BezierCurve(s, &s.params[i], s.command == Mnemonic('B', 'R'));
}

// ---------------------------------------------------------------- rectangles and wedges

// EA, ER, RA and RR: a rectangle from the pen to a corner, edged or filled.
void Rectangle(State& s)
{
    if (s.N() < 2) {
        s.Malformed();
        return;
    }
    const int c = s.command;
    double x1, y1;
    if (c == Mnemonic('E', 'R') || c == Mnemonic('R', 'R')) {
        x1 = Clamp(s.penX + s.frame.UserLengthX(s.P(0)));
        y1 = Clamp(s.penY + s.frame.UserLengthY(s.P(1)));
    } else {
        x1 = s.frame.ToPlotterX(s.P(0));
        y1 = s.frame.ToPlotterY(s.P(1));
    }
    auto ring = RectRing(s.penX, s.penY, x1, y1);
    if (c == Mnemonic('R', 'A') || c == Mnemonic('R', 'R'))
        s.AddFill({{std::move(ring)}}, true);
    else
        s.AddOutline({{std::move(ring)}});
}

// WG and EW: a wedge about the pen, filled or edged.
void Wedge(State& s)
{
    const std::size_t n = s.N();
    if (n < 3) {
        s.Malformed();
        return;
    }
    // A negative radius draws the wedge half a turn round.
    const double start = s.P(0) < 0 ? s.P(1) + 180 : s.P(1);
    auto ring = WedgeRing(s, std::fabs(s.P(0)), start, std::clamp(s.P(2), -360.0, 360.0), n > 3 ? s.P(3) : -1);
    if (s.command == Mnemonic('W', 'G'))
        s.AddFill({{std::move(ring)}}, true);
    else
        s.AddOutline({{std::move(ring)}});
}

// ---------------------------------------------------------------- the polygon buffer

void PolygonMode(State& s)
{
    const int m = s.N() ? int(s.P(0)) : 0;
    if (m == 0) {
        s.polygon.clear();
        s.polygon.push_back({{{float(s.penX), float(s.penY)}}, false});
        s.polygonMode = true;
        s.EndStroke();
    } else if (m == 1 || m == 2) {
        if (!s.polygonMode) {
            s.Malformed();
            return;
        }
        // The edge back to the ring's start is drawn only as the pen is now.
        if (s.penDown && !s.polygon.empty())
            s.polygon.back().closed = true;
        if (m == 1)
            s.polygon.push_back({{{float(s.penX), float(s.penY)}}, false});
        else
            s.polygonMode = false;
    } else {
        s.Malformed();
    }
}

void FillPolygon(State& s)
{
    s.AddFill(s.polygon, !(s.N() && s.P(0) == 1));
}

void EdgePolygon(State& s)
{
    s.AddOutline(s.polygon);
}

void FillTypeCommand(State& s)
{
    const std::size_t n = s.N();
    const int t = n ? int(s.P(0)) : 1;
    FillStyle& f = s.fill;
    if (t == 1 || t == 2 || t == 11 || t == 21 || t == 22) {
        f.type = FillType::Solid;
        if (t > 2)
            s.NotDrawn(); // raster and PCL patterns are filled solid
    } else if (t == 3 || t == 4) {
        f.type = t == 3 ? FillType::Hatch : FillType::CrossHatch;
        if (n > 1 && s.P(1) > 0)
            f.spacing = std::fabs(s.frame.UserLengthX(s.P(1)));
        if (n > 2)
            f.angle = s.P(2);
    } else if (t == 10) {
        f.type = FillType::Shade;
        f.shadePercent = n > 1 ? std::clamp(s.P(1), 0.0, 100.0) : 100;
    } else {
        s.Malformed();
    }
}

// ---------------------------------------------------------------- tick marks

void TickLength(State& s)
{
    const std::size_t n = s.N();
    s.labels.tickPlus = n ? s.P(0) : 0.5;
    s.labels.tickMinus = n > 1 ? s.P(1) : s.labels.tickPlus;
}

// XT and YT: a tick across the pen's position, in parts of P1-P2.
void Tick(State& s)
{
    const Frame& f = s.frame;
    const bool x = s.command == Mnemonic('X', 'T');
    const double extent = x ? (f.p2y - f.p1y) : (f.p2x - f.p1x);
    const double px = s.penX, py = s.penY;
    const double a = s.labels.tickPlus / 100 * extent, b = s.labels.tickMinus / 100 * extent;
    s.MoveTo(x ? px : px + a, x ? py + a : py);
    s.DrawTo(x ? px : px - b, x ? py - b : py);
    s.EndStroke();
    s.MoveTo(px, py);
}

} // namespace rastrex::hpgl
