// The picture being built: strokes and fills put onto the page in the picture's coordinates,
// cut by the soft-clip window as they come, and the pages of the file.

#include "converter/HpglState.h"

#include <cmath>

namespace rastrex::hpgl {
namespace {

// Cuts the segment a-b to the window (Liang-Barsky); false when none of it lies inside. An end
// that lies inside is left as it was.
bool ClipSegment(const Window& w, double& ax, double& ay, double& bx, double& by)
{
    const double dx = bx - ax, dy = by - ay;
    double t0 = 0, t1 = 1;
    // Keeps the part of the segment where p t <= q.
    auto side = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!(side(-dx, ax - w.x0) && side(dx, w.x1 - ax) && side(-dy, ay - w.y0) && side(dy, w.y1 - ay)))
        return false;
    const double sx = ax, sy = ay;
    if (t1 < 1) {
        bx = std::clamp(sx + t1 * dx, w.x0, w.x1);
        by = std::clamp(sy + t1 * dy, w.y0, w.y1);
    }
    if (t0 > 0) {
        ax = std::clamp(sx + t0 * dx, w.x0, w.x1);
        ay = std::clamp(sy + t0 * dy, w.y0, w.y1);
    }
    return true;
}

// The part of a ring inside the window (Sutherland-Hodgman, one side at a time). The window is
// convex, so the rings of a fill are cut one by one and the fill rule still holds inside it.
std::vector<PointF> ClipRing(const Window& w, const std::vector<PointF>& ring)
{
    std::vector<PointF> in = ring, out;
    for (int side = 0; side < 4 && !in.empty(); ++side) {
        const bool alongX = side < 2; // the sides x = x0 and x = x1
        const double edge = side == 0 ? w.x0 : side == 1 ? w.x1 : side == 2 ? w.y0 : w.y1;
        auto inside = [&](PointF p) {
            const double v = alongX ? p.x : p.y;
            return side % 2 == 0 ? v >= edge : v <= edge;
        };
        auto crossing = [&](PointF a, PointF b) {
            if (alongX) {
                const double t = (edge - a.x) / (double(b.x) - a.x);
                return PointF{float(edge), float(a.y + t * (double(b.y) - a.y))};
            }
            const double t = (edge - a.y) / (double(b.y) - a.y);
            return PointF{float(a.x + t * (double(b.x) - a.x)), float(edge)};
        };
        out.clear();
        PointF previous = in.back();
        for (const PointF& p : in) {
            if (inside(p)) {
                if (!inside(previous))
                    out.push_back(crossing(previous, p));
                out.push_back(p);
            } else if (inside(previous)) {
                out.push_back(crossing(previous, p));
            }
            previous = p;
        }
        in.swap(out);
    }
    return in;
}

} // namespace

void State::Fail(const std::string& why)
{
    if (error.empty())
        error = why;
    stopped = true;
}

PointF State::EmitTurned(double x, double y) const
{
    double rx = x, ry = y;
    switch (frame.rotation) {
    case 90: rx = -y; ry = x; break;
    case 180: rx = -x; ry = -y; break;
    case 270: rx = y; ry = -x; break;
    default: break;
    }
    if (grid != 1.0) {
        rx = std::round(rx / grid) * grid;
        ry = std::round(ry / grid) * grid;
    }
    return {float(Clamp(rx)), float(Clamp(ry))};
}

bool State::NoRoom()
{
    Fail("picture too large: more than " + std::to_string(options.maxPoints) + " points");
    return false;
}

double State::CurrentWidthMm() const
{
    const double w = line.penWidth[line.pen];
    const double mm = w < 0 ? -1 : (line.widthRelative ? w / 100 * frame.Diagonal() / UnitsPerMm : w);
    if (inLabel && options.boldLabels)
        return (mm < 0 ? 0.2 : mm) * 1.75;
    return mm;
}

double State::PatternLengthMm() const
{
    return line.patternMm ? line.patternLength : line.patternLength / 100 * frame.Diagonal() / UnitsPerMm;
}

void State::MoveTo(double x, double y)
{
    penX = x;
    penY = y;
    EndStroke();
}

// A drawn segment from the current position to (x, y), plotter units.
void State::DrawTo(double x, double y)
{
    if (InkPen() < 0 || !Recording()) {
        pageDrawn = pageDrawn || InkPen() >= 0;
        penX = x;
        penY = y;
        return;
    }
    pageDrawn = true;
    // Where in its pattern a dashed line starts; an adaptive pattern starts afresh with each line.
    const bool dashed = StrokeType() > 0;
    line.vectorLength = dashed ? std::hypot(x - penX, y - penY) : 0;
    const double from = dashed && !line.adaptive ? line.dashTravel : 0;
    if (dashed && !line.adaptive)
        line.dashTravel += line.vectorLength;
    if (line.dotsOnly && !inLabel)
        DotsTo(x, y);
    else if (clipping)
        DrawClipped(x, y, from);
    else
        AddSegment(penX, penY, x, y, from);
    penX = x;
    penY = y;
}

bool State::PlainPairs() const
{
    const bool unmoved = absolute && frame.sxFactor == 1 && frame.sxOffset == 0 && frame.syFactor == 1 &&
                         frame.syOffset == 0 && !polygonMode && labels.symbol == 0;
    if (!unmoved || !penDown)
        return unmoved;
    // The ink is the pen's that InkPen() last found (finding it may take a pen of the picture,
    // which only a line drawn may do).
    const bool ink = inkPenOf_ == line.pen && inkGeneration_ == palette.generation && inkPen_ >= 0;
    return ink && Recording() && StrokeType() == 0 && !line.dotsOnly && !clipping && frame.rotation == 0 &&
           grid == 1.0 && line.vectorLength == 0;
}

// BeginPlainPairs when it has not found the pen as it is now plain.
bool State::FindPlainPairs()
{
    if (!PlainPairs())
        return false;
    if (penDown) {
        plainDown_ = true;
        plainStroke_ = Primitive{};
        plainStroke_.pen = std::uint8_t(InkPen());
        plainStroke_.SetStroke(0, line.cap, line.join);
        plainWidth_ = float(CurrentWidthMm());
    } else {
        plainUp_ = true;
    }
    return true;
}

// AddSegment's new stroke from the pen's position to (x, y), for PlainPair.
void State::PlainStroke(double x, double y)
{
    if (plainStroke_.HasParams()) { // a miter limit
        AddSegment(penX, penY, x, y, 0);
        return;
    }
    if (!Room(2))
        return;
    OpenStroke(plainStroke_, plainWidth_, Emit(penX, penY));
    StrokeTo({float(x), float(y)});
}

// LT0: the pen leaves a dot where it went down and one at each point, no line between.
void State::DotsTo(double x, double y)
{
    auto dot = [&](double dx, double dy) {
        if (clipping && !(dx >= window.x0 && dx <= window.x1 && dy >= window.y0 && dy <= window.y1))
            return;
        currentStrokeOpen = false;
        AddSegment(dx, dy, dx, dy, 0);
        currentStrokeOpen = false;
    };
    if (!line.dottedHere)
        dot(penX, penY);
    if (x != penX || y != penY)
        dot(x, y);
    line.dottedHere = true;
}

// The part of the segment inside the soft-clip window, the segment starting `from` into its
// dash pattern. A line that leaves the window and comes back is a stroke of its own, whose
// dashes go on where the pen had got to.
void State::DrawClipped(double x, double y, double from)
{
    double ax = penX, ay = penY, bx = x, by = y;
    if (!ClipSegment(window, ax, ay, bx, by)) {
        currentStrokeOpen = false;
        return;
    }
    if (ax != penX || ay != penY)
        currentStrokeOpen = false;
    AddSegment(ax, ay, bx, by, StrokeType() > 0 ? from + std::hypot(ax - penX, ay - penY) : 0);
    if (bx != x || by != y)
        currentStrokeOpen = false;
}

// Puts a segment onto the page: onto the open stroke, or as a new stroke from (fx, fy) whose
// dash pattern starts `dashFrom` plotter units in.
void State::AddSegment(double fx, double fy, double tx, double ty, double dashFrom)
{
    const PointF to = Emit(tx, ty);
    const bool adapted = line.adaptive && StrokeType() > 0;
    if (adapted)
        currentStrokeOpen = false; // each line a stroke of its own, with its own pattern
    if (!currentStrokeOpen) {
        if (!Room(2))
            return;
        Primitive p;
        p.kind = PrimKind::Stroke;
        p.pen = std::uint8_t(InkPen());
        // Labels and symbols are drawn with round ends and corners, as a pen draws them.
        p.SetStroke(StrokeType(), inLabel ? LineCap::Default : line.cap, inLabel ? LineJoin::Default : line.join);
        if (p.HasParams()) {
            PrimParams params{std::uint32_t(current.primitives.size())};
            if (StrokeType() > 0) {
                double length = PatternLengthMm();
                if (adapted && length > 0) {
                    // As many whole patterns as come nearest to the asked length.
                    const double whole = line.vectorLength / UnitsPerMm;
                    length = whole / std::max(1.0, std::round(whole / length));
                }
                params.param1 = float(length);
                params.param2 = float(dashFrom > 0 && length > 0 ? std::fmod(dashFrom / UnitsPerMm, length) : 0);
                params.pattern = UserPattern(StrokeType());
            }
            if (p.Join() == LineJoin::Miter)
                params.miter = std::uint16_t(std::lround(std::clamp(line.miterLimit, 1.0, 6553.0) * 10));
            current.params.push_back(params);
        }
        OpenStroke(p, float(CurrentWidthMm()), Emit(fx, fy));
    } else {
        const PointF last = current.points.Last();
        if (last.x == to.x && last.y == to.y)
            return;
        if (!Room(1))
            return;
    }
    StrokeTo(to);
}

void State::OpenStroke(Primitive p, float width, PointF from)
{
    p.first = current.points.Begin(from);
    current.bounds.Add(from);
    current.Add(p, width);
    ++totalPoints;
    currentStrokeOpen = true;
}

// The pattern UL gave a line type, as 1 + its index among the page's patterns; 0 for none.
std::uint16_t State::UserPattern(int type)
{
    const std::vector<double>& parts = line.userPatterns[std::size_t(type)];
    if (parts.empty())
        return 0;
    PagePattern& known = pagePatterns_[std::size_t(type)];
    if (known.page != pageIndex || known.generation != line.userGeneration) {
        current.patterns.push_back(parts);
        known = {pageIndex, line.userGeneration, std::uint16_t(current.patterns.size())};
    }
    return known.index;
}

// A segment of a path in plotter units: into the polygon buffer in polygon mode, onto the
// page otherwise.
void State::Segment(Seg kind, double x, double y)
{
    if (polygonMode) {
        // A pen-up move starts a ring of its own; PM1 or PM2 closes the last one.
        if (kind == Seg::Move || polygon.empty()) {
            if (polygon.empty() || polygon.back().points.size() > 1)
                polygon.emplace_back();
            else
                polygon.back().points.clear();
            polygon.back().closed = false;
            std::vector<PointF>& ring = polygon.back().points;
            ring.push_back({float(kind == Seg::Move ? x : penX), float(kind == Seg::Move ? y : penY)});
            if (kind == Seg::Draw)
                ring.push_back({float(x), float(y)});
        } else {
            std::vector<PointF>& ring = polygon.back().points;
            if (ring.size() > options.maxPoints) {
                Fail("polygon too large");
                return;
            }
            ring.push_back({float(x), float(y)});
        }
        penX = x;
        penY = y;
        return;
    }
    if (kind == Seg::Move)
        MoveTo(x, y);
    else
        DrawTo(x, y);
}

void State::AddFill(const std::vector<Ring>& rings, bool evenOdd)
{
    // A fill without an area draws nothing, so it makes no page.
    if (InkPen() < 0 || std::none_of(rings.begin(), rings.end(), [](const Ring& r) { return r.points.size() >= 3; }))
        return;
    pageDrawn = true;
    if (!Recording())
        return;
    bool firstRing = true;
    std::vector<PointF> clipped;
    for (const Ring& whole : rings) {
        if (clipping)
            clipped = ClipRing(window, whole.points);
        const std::vector<PointF>& ring = clipping ? clipped : whole.points;
        if (ring.size() < 3)
            continue;
        if (!Room(ring.size()))
            return;
        Primitive p;
        p.kind = firstRing ? PrimKind::Fill : PrimKind::FillRing;
        p.pen = std::uint8_t(InkPen());
        p.fill = fill.type;
        p.mode = evenOdd ? 1 : 0;
        if (firstRing && fill.type != FillType::Solid)
            current.params.push_back(
                {std::uint32_t(current.primitives.size()),
                 float(fill.type == FillType::Shade
                           ? fill.shadePercent
                           : (fill.spacing > 0 ? fill.spacing : frame.Diagonal() / 100) / UnitsPerMm),
                 float(fill.angle)});
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const PointF e = Emit(ring[k].x, ring[k].y);
            p.first = k == 0 ? current.points.Begin(e) : current.points.Add(e);
            current.bounds.Add(e);
        }
        totalPoints += ring.size();
        current.Add(p, -1);
        firstRing = false;
    }
    EndStroke();
}

void State::AddOutline(const std::vector<Ring>& rings)
{
    const double x = penX, y = penY;
    for (const Ring& r : rings) {
        const std::vector<PointF>& ring = r.points;
        if (ring.size() < 2)
            continue;
        MoveTo(ring[0].x, ring[0].y);
        for (std::size_t i = 1; i < ring.size(); ++i)
            DrawTo(ring[i].x, ring[i].y);
        if (r.closed && (ring.back().x != ring[0].x || ring.back().y != ring[0].y))
            DrawTo(ring[0].x, ring[0].y);
        EndStroke();
    }
    MoveTo(x, y);
}

void State::NewPage()
{
    EndStroke();
    if (!pageDrawn)
        return; // an empty page is no page: PG after PG, or PG at the start
    if (Recording())
        picture.pages.push_back(std::move(current));
    current = Page{};
    pageDrawn = false;
    ++pageIndex;
}

} // namespace rastrex::hpgl
