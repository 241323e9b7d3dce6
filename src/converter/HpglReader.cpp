#include "converter/HpglReader.h"

#include "converter/StrokeFont.h"

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace rastrex {
namespace {

constexpr double Limit = 1073741824.0; // 2^30, the largest coordinate HP-GL/2 knows
constexpr std::size_t MaxParams = 4096;
constexpr std::size_t MaxUnknownNames = 40;
constexpr double Pi = std::numbers::pi;

constexpr int Mnemonic(char a, char b)
{
    return (a << 8) | b;
}
constexpr int NoOp = 0; // the tail of a command whose head was already carried out

double Clamp(double v)
{
    if (!(v == v))
        return 0;
    return std::clamp(v, -Limit, Limit);
}

// The default palette of HP-GL/2: white, black, red, green, yellow, blue, magenta, cyan.
Rgb DefaultPenColour(int pen)
{
    static const Rgb palette[8] = {{255, 255, 255}, {0, 0, 0},   {255, 0, 0},   {0, 255, 0},
                                   {255, 255, 0},   {0, 0, 255}, {255, 0, 255}, {0, 255, 255}};
    return palette[pen & 7];
}

enum class Mode {
    Top,      // between commands
    Letter,   // the first letter of a mnemonic was read
    Params,   // numeric parameters
    Quoted,   // a quoted string inside the parameters
    Label,    // LB text up to the terminator
    Encoded,  // PE data
    DtChar,   // the character after DT
    SmChar,   // the character after SM
    Escape,   // after ESC
    EscDot,   // ESC . and the plotter instruction letter
    EscDotParams,
    EscPcl,      // ESC and a parameter character: group, values and parameter letters
    SkipBytes,   // binary data announced by a PCL sequence
};

enum class Seg { Move, Draw };

// The soft-clip window (IW), plotter units.
struct Window {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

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

std::string ReadStats::Summary() const
{
    if (unknown == 0 && malformed == 0)
        return {};
    std::string text = "rastrexw: skipped " + std::to_string(unknown) + " unknown and " +
                       std::to_string(malformed) + " malformed commands";
    if (!unknownNames.empty()) {
        text += " (";
        bool first = true;
        for (const auto& [name, count] : unknownNames) {
            if (!first)
                text += ", ";
            first = false;
            text += name + " x" + std::to_string(count);
        }
        text += ")";
    }
    return text;
}

struct HpglReader::State {
    ReaderOptions options;
    double grid; // plotter units between the points a picture may hold
    ReadStats stats;
    Picture picture;
    std::string error;
    bool stopped = false;

    // Lexer.
    Mode mode = Mode::Top;
    char first = 0;
    int command = 0;
    std::vector<double> params;
    bool streaming = false; // PA/PD/PU/PR: pairs are carried out as they come
    bool numberOpen = false;
    bool numberNeg = false;
    bool numberFrac = false;
    bool numberDigits = false;
    double numberValue = 0;
    double fracScale = 1;
    bool badParams = false;
    bool pendingX = false;
    double heldX = 0;
    std::string label;
    bool labelOverflow = false;
    unsigned char terminator = 3;
    bool terminatorPrinted = true;
    // PCL and plotter escapes.
    int escParamChar = 0;
    std::string escValue;
    std::uint64_t skipCount = 0;
    int escDotLetter = 0;
    std::size_t escLength = 0;
    // PE.
    bool peSevenBit = false;
    std::uint64_t peValue = 0;
    std::uint64_t peMult = 1;
    int peFlag = 0; // 0 none, ':' pen, '>' fraction bits, '=' absolute
    bool peAbsolute = false;
    bool pePenUp = false;
    int peFracBits = 0;
    bool peHaveX = false;
    double peX = 0;
    bool peOverflow = false;

    // Plotter state.
    double penX = 0, penY = 0; // current position, plotter units
    bool penDown = false;
    bool absolute = true;
    int pen = 1;
    bool polygonMode = false;
    std::vector<std::vector<PointF>> polygon; // rings in plotter units (before rotation)
    double p1x = 0, p1y = 0, p2x = 10000, p2y = 7500;
    bool scaling = false;
    double sxFactor = 1, sxOffset = 0, syFactor = 1, syOffset = 0; // user = plotter * f + o
    double scParams[4] = {0, 1, 0, 1};
    int scType = 0;
    double scLeft = 50, scBottom = 50;
    int rotation = 0;
    std::vector<double> penWidth = std::vector<double>(PenCount, -1); // mm
    bool widthRelative = false;
    int lineType = 0;
    // What LT; put aside for LT99: the line type, its pattern, how far into it the line had got
    // and where the pen was.
    struct SavedLineType {
        int type = 0;
        bool dots = false;
        bool adaptive = false;
        double length = 4;
        bool mm = false;
        double travel = 0; // of the pattern, for the next line
        double x = 0, y = 0;
    };
    std::optional<SavedLineType> savedLineType;
    bool dotsOnly = false;   // LT0: a dot at each point the pen is put down or sent to
    bool adaptive = false;   // a negative line type: each line holds whole patterns
    double vectorLength = 0; // plotter units: the line being drawn, before the window cuts it
    bool dottedHere = false; // the dot at the pen's position is drawn
    double patternLength = 4; // % of the diagonal, or mm
    bool patternMm = false;
    FillType fillType = FillType::Solid;
    double fillSpacing = 0; // plotter units, 0: 1% of the diagonal
    double fillAngle = 0;
    double shadePercent = 100;
    bool currentStrokeOpen = false;
    double chordFile = -1;
    // The soft-clip window, in the plotter units of the pen's position (before RO turns them),
    // so that the window turns with the drawing as P1 and P2 do.
    bool clipping = false;
    Window window;
    // Plotter units drawn of the current dash pattern: a plotter carries the unused part of a
    // pattern over to the next line, also after the pen was lifted; the commands that change
    // the line or the coordinates start it afresh.
    double dashTravel = 0;
    int symbol = 0;        // SM: the character drawn at each point, 0 for none
    // Labels.
    double charWidth = 0.19 * 400, charHeight = 0.27 * 400; // plotter units
    bool charRelative = false;
    double charRelW = 0.75, charRelH = 1.5;
    double dirX = 1, dirY = 0;
    bool dirRelative = false;
    double slant = 0;
    int labelOrigin = 1;
    double extraSpace = 0, extraLine = 0;
    double labelStartX = 0, labelStartY = 0;
    double tickPlus = 0.5, tickMinus = 0.5;
    // Pages.
    int pageIndex = 0; // 0-based page being read
    Page current;
    std::size_t totalPoints = 0;

    explicit State(ReaderOptions o) : options(o), grid(UnitsPerInch / o.internalDpi)
    {
        // A point takes at least four bytes of the file ("1,1,"), a primitive at least eight.
        // Room that is never written costs address space only.
        constexpr std::size_t MostReserved = 16'000'000;
        current.points.reserve(std::min({options.sizeHint / 4, options.maxPoints, MostReserved}));
        current.primitives.reserve(std::min(options.sizeHint / 8, MostReserved / 4));
        for (int i = 0; i < PenCount; ++i)
            picture.pens.colour[i] = DefaultPenColour(i);
        Initialise();
    }

    bool Recording() const { return options.page == 0 || options.page == pageIndex + 1; }
    bool pageDrawn = false; // something was drawn on this page, kept or not

    // ---------------------------------------------------------------- coordinate systems

    void UpdateScaling()
    {
        if (!scaling) {
            sxFactor = syFactor = 1;
            sxOffset = syOffset = 0;
            return;
        }
        const double dx = p2x - p1x, dy = p2y - p1y;
        double xmin = scParams[0], xmax = scParams[1], ymin = scParams[2], ymax = scParams[3];
        if (scType == 2) { // point factor: xmin, x factor, ymin, y factor
            sxFactor = 1 / scParams[1];
            syFactor = 1 / scParams[3];
            sxOffset = xmin - p1x * sxFactor;
            syOffset = ymin - p1y * syFactor;
            return;
        }
        double fx = (xmax - xmin) / dx, fy = (ymax - ymin) / dy; // user units per plotter unit
        double ox = 0, oy = 0;
        if (scType == 1) { // isotropic: the larger factor wins, the picture is placed by %
            const double f = std::max(std::fabs(fx), std::fabs(fy));
            const double usedX = std::fabs((xmax - xmin) / f), usedY = std::fabs((ymax - ymin) / f);
            ox = (dx - usedX * (dx < 0 ? -1 : 1)) * scLeft / 100;
            oy = (dy - usedY * (dy < 0 ? -1 : 1)) * scBottom / 100;
            fx = std::copysign(f, fx);
            fy = std::copysign(f, fy);
        }
        sxFactor = fx;
        syFactor = fy;
        sxOffset = xmin - (p1x + ox) * fx;
        syOffset = ymin - (p1y + oy) * fy;
    }

    double ToPlotterX(double ux) const { return Clamp((ux - sxOffset) / sxFactor); }
    double ToPlotterY(double uy) const { return Clamp((uy - syOffset) / syFactor); }
    double ToUserX(double px) const { return px * sxFactor + sxOffset; }
    double ToUserY(double py) const { return py * syFactor + syOffset; }
    // A length in user units along x, in plotter units.
    double UserLengthX(double l) const { return l / std::fabs(sxFactor); }

    double Diagonal() const { return std::hypot(p2x - p1x, p2y - p1y); }

    PointF Emit(double x, double y) const
    {
        double rx = x, ry = y;
        switch (rotation) {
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

    // ---------------------------------------------------------------- the picture

    bool Room(std::size_t more)
    {
        if (totalPoints + more > options.maxPoints) {
            Fail("picture too large: more than " + std::to_string(options.maxPoints) + " points");
            return false;
        }
        return true;
    }

    void Fail(const std::string& why)
    {
        if (error.empty())
            error = why;
        stopped = true;
    }

    bool inLabel = false;

    double CurrentWidthMm() const
    {
        const double w = penWidth[pen];
        const double mm = w < 0 ? -1 : (widthRelative ? w / 100 * Diagonal() / UnitsPerMm : w);
        if (inLabel && options.boldLabels)
            return (mm < 0 ? 0.2 : mm) * 1.75;
        return mm;
    }

    void EndStroke()
    {
        currentStrokeOpen = false;
        dottedHere = false;
    }

    // Labels and symbols are drawn in solid lines whatever the line type.
    int StrokeType() const { return inLabel ? 0 : lineType; }

    double PatternLengthMm() const { return patternMm ? patternLength : patternLength / 100 * Diagonal() / UnitsPerMm; }

    // A drawn segment from the current position to (x, y), plotter units.
    void DrawTo(double x, double y)
    {
        if (pen == 0 || !Recording()) {
            pageDrawn = pageDrawn || pen != 0;
            penX = x;
            penY = y;
            return;
        }
        pageDrawn = true;
        // Where in its pattern a dashed line starts; an adaptive pattern starts afresh with each line.
        const bool dashed = StrokeType() > 0;
        vectorLength = dashed ? std::hypot(x - penX, y - penY) : 0;
        const double from = dashed && !adaptive ? dashTravel : 0;
        if (dashed && !adaptive)
            dashTravel += vectorLength;
        if (dotsOnly && !inLabel)
            DotsTo(x, y);
        else if (clipping)
            DrawClipped(x, y, from);
        else
            AddSegment(penX, penY, x, y, from);
        penX = x;
        penY = y;
    }

    // LT0: the pen leaves a dot where it went down and one at each point, no line between.
    void DotsTo(double x, double y)
    {
        auto dot = [&](double dx, double dy) {
            if (clipping && !(dx >= window.x0 && dx <= window.x1 && dy >= window.y0 && dy <= window.y1))
                return;
            currentStrokeOpen = false;
            AddSegment(dx, dy, dx, dy, 0);
            currentStrokeOpen = false;
        };
        if (!dottedHere)
            dot(penX, penY);
        if (x != penX || y != penY)
            dot(x, y);
        dottedHere = true;
    }

    // The part of the segment inside the soft-clip window, the segment starting `from` into its
    // dash pattern. A line that leaves the window and comes back is a stroke of its own, whose
    // dashes go on where the pen had got to.
    void DrawClipped(double x, double y, double from)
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
    void AddSegment(double fx, double fy, double tx, double ty, double dashFrom)
    {
        const PointF to = Emit(tx, ty);
        const bool adapted = adaptive && StrokeType() > 0;
        if (adapted)
            currentStrokeOpen = false; // each line a stroke of its own, with its own pattern
        if (!currentStrokeOpen) {
            if (!Room(2))
                return;
            Primitive p;
            p.kind = PrimKind::Stroke;
            p.pen = std::uint8_t(pen);
            p.width = float(CurrentWidthMm());
            p.mode = std::uint8_t(StrokeType());
            if (StrokeType() > 0) {
                double length = PatternLengthMm();
                if (adapted && length > 0) {
                    // As many whole patterns as come nearest to the asked length.
                    const double line = vectorLength / UnitsPerMm;
                    length = line / std::max(1.0, std::round(line / length));
                }
                const double start = dashFrom > 0 && length > 0 ? std::fmod(dashFrom / UnitsPerMm, length) : 0;
                current.params.push_back({std::uint32_t(current.primitives.size()), float(length), float(start)});
            }
            p.first = std::uint32_t(current.points.size());
            p.count = 1;
            const PointF from = Emit(fx, fy);
            current.points.push_back(from);
            current.bounds.Add(from);
            current.primitives.push_back(p);
            ++totalPoints;
            currentStrokeOpen = true;
        } else {
            const PointF last = current.points.back();
            if (last.x == to.x && last.y == to.y)
                return;
            if (!Room(1))
                return;
        }
        current.points.push_back(to);
        current.bounds.Add(to);
        ++current.primitives.back().count;
        ++totalPoints;
    }

    void MoveTo(double x, double y)
    {
        penX = x;
        penY = y;
        EndStroke();
    }

    // A segment of a path in plotter units: into the polygon buffer in polygon mode, onto the
    // page otherwise.
    void Segment(Seg kind, double x, double y)
    {
        if (polygonMode) {
            if (kind == Seg::Move || polygon.empty()) {
                if (polygon.empty() || polygon.back().size() > 1)
                    polygon.emplace_back();
                else
                    polygon.back().clear();
                polygon.back().push_back({float(kind == Seg::Move ? x : penX), float(kind == Seg::Move ? y : penY)});
                if (kind == Seg::Draw)
                    polygon.back().push_back({float(x), float(y)});
            } else {
                if (polygon.back().size() > options.maxPoints) {
                    Fail("polygon too large");
                    return;
                }
                polygon.back().push_back({float(x), float(y)});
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

    void AddFill(const std::vector<std::vector<PointF>>& rings, bool evenOdd)
    {
        // A fill without an area draws nothing, so it makes no page.
        if (pen == 0 || std::none_of(rings.begin(), rings.end(), [](const auto& r) { return r.size() >= 3; }))
            return;
        pageDrawn = true;
        if (!Recording())
            return;
        bool firstRing = true;
        std::vector<PointF> clipped;
        for (const auto& whole : rings) {
            if (clipping)
                clipped = ClipRing(window, whole);
            const std::vector<PointF>& ring = clipping ? clipped : whole;
            if (ring.size() < 3)
                continue;
            if (!Room(ring.size()))
                return;
            Primitive p;
            p.kind = firstRing ? PrimKind::Fill : PrimKind::FillRing;
            p.pen = std::uint8_t(pen);
            p.fill = fillType;
            p.mode = evenOdd ? 1 : 0;
            if (firstRing && fillType != FillType::Solid)
                current.params.push_back(
                    {std::uint32_t(current.primitives.size()),
                     float(fillType == FillType::Shade ? shadePercent
                                                       : (fillSpacing > 0 ? fillSpacing : Diagonal() / 100) / UnitsPerMm),
                     float(fillAngle)});
            p.first = std::uint32_t(current.points.size());
            p.count = std::uint32_t(ring.size());
            for (const PointF& q : ring) {
                const PointF e = Emit(q.x, q.y);
                current.points.push_back(e);
                current.bounds.Add(e);
            }
            totalPoints += ring.size();
            current.primitives.push_back(p);
            firstRing = false;
        }
        EndStroke();
    }

    void AddOutline(const std::vector<std::vector<PointF>>& rings)
    {
        const double x = penX, y = penY;
        for (const auto& ring : rings) {
            if (ring.size() < 2)
                continue;
            MoveTo(ring[0].x, ring[0].y);
            for (std::size_t i = 1; i < ring.size(); ++i)
                DrawTo(ring[i].x, ring[i].y);
            if (ring.back().x != ring[0].x || ring.back().y != ring[0].y)
                DrawTo(ring[0].x, ring[0].y);
            EndStroke();
        }
        MoveTo(x, y);
    }

    void NewPage()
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

    // ---------------------------------------------------------------- state commands

    void Defaults()
    {
        dashTravel = 0;
        absolute = true;
        polygonMode = false;
        polygon.clear();
        scaling = false;
        UpdateScaling();
        widthRelative = false;
        lineType = 0;
        dotsOnly = false;
        adaptive = false;
        savedLineType.reset();
        patternLength = 4;
        patternMm = false;
        fillType = FillType::Solid;
        fillSpacing = 0;
        fillAngle = 0;
        shadePercent = 100;
        chordFile = -1;
        charRelative = false;
        charWidth = 0.19 * 400;
        charHeight = 0.27 * 400;
        dirX = 1;
        dirY = 0;
        dirRelative = false;
        slant = 0;
        labelOrigin = 1;
        extraSpace = extraLine = 0;
        terminator = 3;
        terminatorPrinted = true;
        tickPlus = tickMinus = 0.5;
        clipping = false;
        symbol = 0;
    }

    void Initialise()
    {
        rotation = 0;
        p1x = 0;
        p1y = 0;
        p2x = 10000;
        p2y = 7500;
        Defaults();
        std::fill(penWidth.begin(), penWidth.end(), -1.0);
        penDown = false;
        MoveTo(0, 0);
        labelStartX = labelStartY = 0;
    }

    // ---------------------------------------------------------------- geometry helpers

    double ChordAngle(double given) const
    {
        double c = given > 0 ? given : (chordFile > 0 ? chordFile : options.chordDefault);
        c = std::clamp(c, std::max(0.1, options.chordMin), std::max(options.chordMin, options.chordMax));
        return std::clamp(c, 0.1, 180.0);
    }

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

    void Arc(double cxUser, double cyUser, double sweep, double chordGiven)
    {
        const double ux = ToUserX(penX), uy = ToUserY(penY);
        const double radius = std::hypot(ux - cxUser, uy - cyUser);
        const double a0 = std::atan2(uy - cyUser, ux - cxUser) * 180 / Pi;
        const double chord = ChordAngle(chordGiven);
        bool firstPoint = true;
        ArcPoints(cxUser, cyUser, radius, a0, sweep, chord, [&](double x, double y) {
            if (firstPoint) {
                firstPoint = false;
                return;
            }
            const double px = ToPlotterX(x), py = ToPlotterY(y);
            Segment(penDown ? Seg::Draw : Seg::Move, px, py);
        });
    }

    std::vector<PointF> CircleRing(double cxUser, double cyUser, double radius, double chord)
    {
        std::vector<PointF> ring;
        ArcPoints(cxUser, cyUser, radius, 0, 360, chord, [&](double x, double y) {
            ring.push_back({float(ToPlotterX(x)), float(ToPlotterY(y))});
        });
        ring.back() = ring.front(); // closed exactly, whatever the rounding of the last angle
        return ring;
    }

    std::vector<PointF> RectRing(double x0, double y0, double x1, double y1)
    {
        return {{float(x0), float(y0)}, {float(x1), float(y0)}, {float(x1), float(y1)}, {float(x0), float(y1)}};
    }

    std::vector<PointF> WedgeRing(double radius, double start, double sweep, double chordGiven)
    {
        const double cx = ToUserX(penX), cy = ToUserY(penY);
        std::vector<PointF> ring;
        ring.push_back({float(penX), float(penY)});
        ArcPoints(cx, cy, radius, start, sweep, ChordAngle(chordGiven), [&](double x, double y) {
            ring.push_back({float(ToPlotterX(x)), float(ToPlotterY(y))});
        });
        return ring;
    }

    // ---------------------------------------------------------------- labels

    void CharSize(double& w, double& h) const
    {
        if (charRelative) {
            w = charRelW / 100 * (p2x - p1x);
            h = charRelH / 100 * (p2y - p1y);
        } else {
            w = charWidth;
            h = charHeight;
        }
    }

    void Direction(double& ux, double& uy) const
    {
        double dx = dirX, dy = dirY;
        if (dirRelative) {
            dx *= (p2x - p1x) / 100;
            dy *= (p2y - p1y) / 100;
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

    void CarriageReturnLineFeed(int lines)
    {
        double w, h, ux, uy;
        CharSize(w, h);
        Direction(ux, uy);
        const double step = -(2 * h + extraLine * h) * lines;
        labelStartX += -uy * step;
        labelStartY += ux * step;
        MoveTo(labelStartX, labelStartY);
    }

    void DrawLabel(const std::string& text)
    {
        double w, h, ux, uy;
        CharSize(w, h);
        Direction(ux, uy);
        const double advance = 1.5 * w + extraSpace * w;
        // The label origin moves the start so that the label's first line sits where LO says.
        const int lo = labelOrigin > 10 ? labelOrigin - 10 : labelOrigin;
        std::size_t lineLength = text.find_first_of("\r\n");
        if (lineLength == std::string::npos)
            lineLength = text.size();
        double along = 0, across = 0;
        const double length = double(lineLength) * advance - 0.5 * w;
        if (lo >= 4 && lo <= 6)
            along = -length / 2;
        else if (lo >= 7 && lo <= 9)
            along = -length;
        if (lo == 2 || lo == 5 || lo == 8)
            across = -h / 2;
        else if (lo == 3 || lo == 6 || lo == 9)
            across = -h;
        if (labelOrigin > 10) {
            across += (lo == 1 || lo == 4 || lo == 7) ? h / 2 : (lo == 3 || lo == 6 || lo == 9) ? -h / 2 : 0;
            along += (lo <= 3) ? w / 2 : (lo >= 7) ? -w / 2 : 0;
        }
        labelStartX = penX + along * ux - across * uy;
        labelStartY = penY + along * uy + across * ux;
        const bool wasDown = penDown;
        double x = labelStartX, y = labelStartY;
        DrawText(text, x, y);
        penDown = wasDown;
        MoveTo(x, y);
    }

    // SM: the symbol centred on the point just reached; the pen stays there, and where a
    // carriage return of CP goes is not changed.
    void DrawSymbol()
    {
        double w, h, ux, uy;
        CharSize(w, h);
        Direction(ux, uy);
        const double px = penX, py = penY;
        double x = px - w / 2 * ux + h / 2 * uy, y = py - w / 2 * uy - h / 2 * ux;
        DrawText(std::string(1, char(symbol)), x, y);
        MoveTo(px, py);
    }

    // The characters of a label in the stroke font from (x, y), which is left where the next
    // character would start.
    void DrawText(const std::string& text, double& x, double& y)
    {
        double w, h, ux, uy;
        CharSize(w, h);
        Direction(ux, uy);
        const double advance = 1.5 * w + extraSpace * w;
        EndStroke();
        inLabel = true;
        struct Done {
            State& s;
            ~Done() { s.inLabel = false; s.EndStroke(); }
        } done{*this};
        for (unsigned char c : text) {
            if (stopped)
                return;
            if (c == '\r') {
                x = labelStartX;
                y = labelStartY;
                continue;
            }
            if (c == '\n') {
                const double step = -(2 * h + extraLine * h);
                labelStartX += -uy * step;
                labelStartY += ux * step;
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
                    const double gx = g.x * w / GlyphWidthUnits + g.y * h / GlyphCapUnits * slant;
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

    // ---------------------------------------------------------------- the command table

    static bool IsStreaming(int c)
    {
        return c == Mnemonic('P', 'A') || c == Mnemonic('P', 'D') || c == Mnemonic('P', 'U') ||
               c == Mnemonic('P', 'R');
    }

    void Begin(int c)
    {
        command = c;
        params.clear();
        badParams = false;
        pendingX = false;
        streaming = IsStreaming(c);
        if (c == Mnemonic('P', 'U'))
            penDown = false, EndStroke();
        else if (c == Mnemonic('P', 'D'))
            penDown = true;
        else if (c == Mnemonic('P', 'A'))
            absolute = true;
        else if (c == Mnemonic('P', 'R'))
            absolute = false;
        if (c == Mnemonic('L', 'B')) {
            label.clear();
            labelOverflow = false;
            mode = Mode::Label;
        } else if (c == Mnemonic('P', 'E')) {
            mode = Mode::Encoded;
            peSevenBit = false;
            peValue = 0;
            peMult = 1;
            peFlag = 0;
            peAbsolute = false;
            pePenUp = false;
            peFracBits = 0;
            peHaveX = false;
            peOverflow = false;
            EndStroke();
        } else if (c == Mnemonic('D', 'T')) {
            mode = Mode::DtChar;
        } else if (c == Mnemonic('S', 'M')) {
            mode = Mode::SmChar;
        } else {
            mode = Mode::Params;
        }
    }

    // A coordinate pair of PA, PD, PU or PR (or of PD/PU under the current absolute state).
    void Pair(double x, double y)
    {
        double px, py;
        if (absolute) {
            px = ToPlotterX(x);
            py = ToPlotterY(y);
        } else {
            px = Clamp(penX + UserLengthX(x));
            py = Clamp(penY + y / std::fabs(syFactor));
        }
        Segment(penDown ? Seg::Draw : Seg::Move, px, py);
        if (symbol && !polygonMode)
            DrawSymbol();
    }

    void Number(double v)
    {
        v = Clamp(v);
        if (streaming) {
            if (!pendingX) {
                heldX = v;
                pendingX = true;
            } else {
                pendingX = false;
                Pair(heldX, v);
            }
            return;
        }
        if (params.size() < MaxParams)
            params.push_back(v);
        else
            badParams = true;
    }

    void Malformed() { ++stats.malformed; }

    void Unknown()
    {
        ++stats.unknown;
        const char name[3] = {char(command >> 8), char(command & 0xFF), 0};
        auto it = stats.unknownNames.find(name);
        if (it != stats.unknownNames.end())
            ++it->second;
        else if (stats.unknownNames.size() < MaxUnknownNames)
            stats.unknownNames.emplace(name, 1);
    }

    std::size_t N() const { return params.size(); }
    double P(std::size_t i) const { return params[i]; }

    void Finish()
    {
        if (stopped)
            return;
        if (badParams) {
            Malformed();
            return;
        }
        const std::size_t n = N();
        // The line's dash pattern starts afresh after these ...
        switch (command) {
        case Mnemonic('S', 'P'):
        case Mnemonic('P', 'W'):
        case Mnemonic('W', 'U'):
        case Mnemonic('I', 'P'):
        case Mnemonic('I', 'R'):
        case Mnemonic('S', 'C'):
        case Mnemonic('I', 'W'):
        case Mnemonic('R', 'O'):
            dashTravel = 0;
            break;
        default:
            break;
        }
        // ... and these draw with a pattern of their own, then leave the line's where it was.
        bool ownPattern = false;
        switch (command) {
        case Mnemonic('C', 'I'):
        case Mnemonic('E', 'A'):
        case Mnemonic('E', 'P'):
        case Mnemonic('E', 'R'):
        case Mnemonic('E', 'W'):
        case Mnemonic('F', 'P'):
        case Mnemonic('P', 'M'):
        case Mnemonic('R', 'A'):
        case Mnemonic('R', 'R'):
        case Mnemonic('W', 'G'):
            ownPattern = true;
            break;
        default:
            break;
        }
        const double linePattern = dashTravel;
        if (ownPattern)
            dashTravel = 0;
        switch (command) {
        case Mnemonic('P', 'A'):
        case Mnemonic('P', 'D'):
        case Mnemonic('P', 'U'):
        case Mnemonic('P', 'R'):
            if (pendingX)
                Malformed();
            break;
        case Mnemonic('I', 'N'):
            Initialise();
            break;
        case Mnemonic('D', 'F'):
            Defaults();
            break;
        case Mnemonic('S', 'P'):
            EndStroke();
            pen = n ? int(std::clamp(P(0), 0.0, double(PenCount - 1))) : 0;
            break;
        case Mnemonic('C', 'I'): {
            if (n < 1 || P(0) == 0) {
                Malformed();
                break;
            }
            const double cx = ToUserX(penX), cy = ToUserY(penY);
            auto ring = CircleRing(cx, cy, std::fabs(P(0)), ChordAngle(n > 1 ? P(1) : -1));
            const double x = penX, y = penY;
            if (polygonMode) {
                polygon.push_back(std::move(ring));
            } else {
                AddOutline({ring});
            }
            penX = x;
            penY = y;
            break;
        }
        case Mnemonic('A', 'A'):
        case Mnemonic('A', 'R'): {
            if (n < 3) {
                Malformed();
                break;
            }
            double cx = P(0), cy = P(1);
            if (command == Mnemonic('A', 'R')) {
                cx += ToUserX(penX);
                cy += ToUserY(penY);
            }
            Arc(cx, cy, P(2), n > 3 ? P(3) : -1);
            break;
        }
        case Mnemonic('A', 'T'):
        case Mnemonic('R', 'T'): {
            if (n < 4) {
                Malformed();
                break;
            }
            ThreePointArc(n);
            break;
        }
        case Mnemonic('E', 'A'):
        case Mnemonic('E', 'R'):
        case Mnemonic('R', 'A'):
        case Mnemonic('R', 'R'): {
            if (n < 2) {
                Malformed();
                break;
            }
            double x1, y1;
            const bool rel = command == Mnemonic('E', 'R') || command == Mnemonic('R', 'R');
            if (rel) {
                x1 = Clamp(penX + UserLengthX(P(0)));
                y1 = Clamp(penY + P(1) / std::fabs(syFactor));
            } else {
                x1 = ToPlotterX(P(0));
                y1 = ToPlotterY(P(1));
            }
            auto ring = RectRing(penX, penY, x1, y1);
            if (command == Mnemonic('R', 'A') || command == Mnemonic('R', 'R'))
                AddFill({ring}, true);
            else
                AddOutline({ring});
            break;
        }
        case Mnemonic('W', 'G'):
        case Mnemonic('E', 'W'): {
            if (n < 3) {
                Malformed();
                break;
            }
            auto ring = WedgeRing(std::fabs(P(0)), P(1), std::clamp(P(2), -360.0, 360.0), n > 3 ? P(3) : -1);
            if (command == Mnemonic('W', 'G'))
                AddFill({ring}, true);
            else
                AddOutline({ring});
            break;
        }
        case Mnemonic('P', 'M'): {
            const int m = n ? int(P(0)) : 0;
            if (m == 0) {
                polygon.clear();
                polygon.push_back({{float(penX), float(penY)}});
                polygonMode = true;
                EndStroke();
            } else if (m == 1 || m == 2) {
                if (!polygonMode) {
                    Malformed();
                    break;
                }
                if (m == 1)
                    polygon.push_back({{float(penX), float(penY)}});
                else
                    polygonMode = false;
            } else {
                Malformed();
            }
            break;
        }
        case Mnemonic('F', 'P'):
            AddFill(polygon, !(n && P(0) == 1));
            break;
        case Mnemonic('E', 'P'):
            AddOutline(polygon);
            break;
        case Mnemonic('F', 'T'): {
            const int t = n ? int(P(0)) : 1;
            if (t == 1 || t == 2 || t == 11 || t == 21 || t == 22) {
                fillType = FillType::Solid;
            } else if (t == 3 || t == 4) {
                fillType = t == 3 ? FillType::Hatch : FillType::CrossHatch;
                if (n > 1 && P(1) > 0)
                    fillSpacing = std::fabs(UserLengthX(P(1)));
                if (n > 2)
                    fillAngle = P(2);
            } else if (t == 10) {
                fillType = FillType::Shade;
                shadePercent = n > 1 ? std::clamp(P(1), 0.0, 100.0) : 100;
            } else {
                Malformed();
            }
            break;
        }
        case Mnemonic('L', 'T'):
            EndStroke();
            if (n == 0) {
                if (lineType > 0 || dotsOnly)
                    savedLineType =
                        SavedLineType{lineType, dotsOnly, adaptive, patternLength, patternMm, dashTravel, penX, penY};
                lineType = 0;
                dotsOnly = false;
                adaptive = false;
            } else if (int(P(0)) == 99) {
                // Back to the line type LT; put aside, while the lines are solid and the pen
                // has not moved since.
                if (lineType == 0 && !dotsOnly && savedLineType && savedLineType->x == penX &&
                    savedLineType->y == penY) {
                    lineType = savedLineType->type;
                    dotsOnly = savedLineType->dots;
                    adaptive = savedLineType->adaptive;
                    patternLength = savedLineType->length;
                    patternMm = savedLineType->mm;
                    dashTravel = savedLineType->travel;
                }
            } else {
                savedLineType.reset();
                dashTravel = 0;
                const int t = int(std::fabs(P(0)));
                lineType = t > 8 ? 0 : t;
                dotsOnly = t == 0;
                adaptive = lineType > 0 && P(0) < 0;
                // A length comes with its mode (relative unless 1); without one both stay.
                if (n > 1 && P(1) > 0) {
                    patternLength = P(1);
                    patternMm = n > 2 && P(2) == 1;
                }
            }
            break;
        case Mnemonic('P', 'W'): {
            EndStroke();
            if (options.ignoreFilePens)
                break;
            const double w = n ? std::clamp(P(0), 0.0, 1000.0) : -1;
            if (n > 1) {
                const int p = int(P(1));
                if (p >= 0 && p < PenCount)
                    penWidth[p] = w;
                else
                    Malformed();
            } else {
                std::fill(penWidth.begin(), penWidth.end(), w);
            }
            break;
        }
        case Mnemonic('W', 'U'):
            EndStroke();
            widthRelative = n && P(0) == 1;
            break;
        case Mnemonic('P', 'C'): {
            if (options.ignoreFilePens)
                break;
            if (n == 0) {
                for (int i = 0; i < PenCount; ++i) {
                    picture.pens.colour[i] = DefaultPenColour(i);
                    picture.pens.colourSet[i] = false;
                }
                break;
            }
            const int p = int(P(0));
            if (p < 0 || p >= PenCount) {
                Malformed();
                break;
            }
            if (n >= 4) {
                auto c = [&](double v) { return std::uint8_t(std::clamp(v, 0.0, 255.0)); };
                picture.pens.colour[p] = {c(P(1)), c(P(2)), c(P(3))};
            } else {
                picture.pens.colour[p] = DefaultPenColour(p);
            }
            picture.pens.colourSet[p] = true;
            break;
        }
        case Mnemonic('I', 'P'):
            if (n == 0) {
                p1x = 0;
                p1y = 0;
                p2x = 10000;
                p2y = 7500;
            } else if (n == 2 || n == 4) {
                const double dx = p2x - p1x, dy = p2y - p1y;
                p1x = P(0);
                p1y = P(1);
                if (n == 4) {
                    p2x = P(2);
                    p2y = P(3);
                } else {
                    p2x = p1x + dx;
                    p2y = p1y + dy;
                }
                if (p2x == p1x)
                    p2x = p1x + 1;
                if (p2y == p1y)
                    p2y = p1y + 1;
            } else {
                Malformed();
            }
            UpdateScaling();
            break;
        case Mnemonic('I', 'R'):
            if (n == 2 || n == 4) {
                const double w = 10000, h = 7500;
                p1x = P(0) / 100 * w;
                p1y = P(1) / 100 * h;
                p2x = n == 4 ? P(2) / 100 * w : p1x + (p2x - p1x);
                p2y = n == 4 ? P(3) / 100 * h : p1y + (p2y - p1y);
                if (p2x == p1x)
                    p2x = p1x + 1;
                if (p2y == p1y)
                    p2y = p1y + 1;
                UpdateScaling();
            } else {
                Malformed();
            }
            break;
        case Mnemonic('S', 'C'):
            if (n == 0) {
                scaling = false;
            } else if (n >= 4) {
                const int type = n > 4 ? int(P(4)) : 0;
                const bool zero = type == 2 ? (P(1) == 0 || P(3) == 0) : (P(0) == P(1) || P(2) == P(3));
                if (zero || type < 0 || type > 2) {
                    Malformed(); // a scale of no extent would put every point at infinity
                    break;
                }
                for (int i = 0; i < 4; ++i)
                    scParams[i] = P(i);
                scType = type;
                scLeft = n > 5 ? std::clamp(P(5), 0.0, 100.0) : 50;
                scBottom = n > 6 ? std::clamp(P(6), 0.0, 100.0) : 50;
                scaling = true;
            } else {
                Malformed();
            }
            UpdateScaling();
            break;
        case Mnemonic('I', 'W'):
            EndStroke();
            if (n == 0) {
                clipping = false;
            } else if (n == 4) {
                // Fixed in plotter units now: a later SC, IP or IR does not move it.
                const double x0 = ToPlotterX(P(0)), y0 = ToPlotterY(P(1));
                const double x1 = ToPlotterX(P(2)), y1 = ToPlotterY(P(3));
                window = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
                clipping = true;
            } else {
                Malformed();
            }
            break;
        case Mnemonic('R', 'O'): {
            EndStroke();
            const int r = n ? int(P(0)) : 0;
            if (r == 0 || r == 90 || r == 180 || r == 270)
                rotation = r;
            else
                Malformed();
            break;
        }
        case Mnemonic('P', 'S'):
            if (n >= 1) {
                p1x = 0;
                p1y = 0;
                p2x = std::max(1.0, std::fabs(P(0)));
                p2y = n > 1 ? std::max(1.0, std::fabs(P(1))) : p2x;
                UpdateScaling();
            }
            break;
        case Mnemonic('P', 'G'):
        case Mnemonic('A', 'F'):
        case Mnemonic('A', 'H'):
            penDown = false; // a new sheet starts with the pen lifted
            NewPage();
            break;
        case Mnemonic('D', 'I'):
        case Mnemonic('D', 'R'):
            if (n == 0) {
                dirX = 1;
                dirY = 0;
            } else if (n >= 2 && (P(0) != 0 || P(1) != 0)) {
                dirX = P(0);
                dirY = P(1);
            } else {
                Malformed();
                break;
            }
            dirRelative = command == Mnemonic('D', 'R') && n > 0;
            break;
        case Mnemonic('S', 'I'):
            charRelative = false;
            if (n >= 2) {
                charWidth = P(0) * 400;
                charHeight = P(1) * 400;
            } else {
                charWidth = 0.19 * 400;
                charHeight = 0.27 * 400;
            }
            break;
        case Mnemonic('S', 'R'):
            charRelative = true;
            charRelW = n >= 2 ? P(0) : 0.75;
            charRelH = n >= 2 ? P(1) : 1.5;
            break;
        case Mnemonic('S', 'L'):
            slant = n ? std::clamp(P(0), -100.0, 100.0) : 0;
            break;
        case Mnemonic('E', 'S'):
            extraSpace = n ? P(0) : 0;
            extraLine = n > 1 ? P(1) : 0;
            break;
        case Mnemonic('L', 'O'): {
            const int lo = n ? int(P(0)) : 1;
            if ((lo >= 1 && lo <= 9) || (lo >= 11 && lo <= 19))
                labelOrigin = lo;
            else
                Malformed();
            break;
        }
        case Mnemonic('C', 'P'): {
            double w, h, ux, uy;
            CharSize(w, h);
            Direction(ux, uy);
            if (n == 0) {
                CarriageReturnLineFeed(1);
                break;
            }
            const double spaces = P(0), lines = n > 1 ? P(1) : 0;
            const double adv = (1.5 * w + extraSpace * w) * spaces;
            const double up = (2 * h + extraLine * h) * lines;
            MoveTo(Clamp(penX + adv * ux - up * uy), Clamp(penY + adv * uy + up * ux));
            break;
        }
        case Mnemonic('T', 'L'):
            tickPlus = n ? P(0) : 0.5;
            tickMinus = n > 1 ? P(1) : tickPlus;
            break;
        case Mnemonic('X', 'T'):
        case Mnemonic('Y', 'T'): {
            const bool x = command == Mnemonic('X', 'T');
            const double extent = x ? (p2y - p1y) : (p2x - p1x);
            const double px = penX, py = penY;
            const double a = tickPlus / 100 * extent, b = tickMinus / 100 * extent;
            MoveTo(x ? px : px + a, x ? py + a : py);
            DrawTo(x ? px : px - b, x ? py - b : py);
            EndStroke();
            MoveTo(px, py);
            break;
        }
        case Mnemonic('B', 'Z'):
        case Mnemonic('B', 'R'):
            if (n % 6 != 0 || n == 0) {
                Malformed();
                break;
            }
            for (std::size_t i = 0; i + 5 < n; i += 6)
                Bezier(&params[i], command == Mnemonic('B', 'R'));
            break;
        case Mnemonic('N', 'P'):
        case Mnemonic('C', 'T'):
        case Mnemonic('C', 'S'):
        case Mnemonic('C', 'A'):
        case Mnemonic('S', 'A'):
        case Mnemonic('S', 'S'):
        case Mnemonic('S', 'D'):
        case Mnemonic('A', 'D'):
        case Mnemonic('T', 'R'):
        case Mnemonic('L', 'A'):
        case Mnemonic('U', 'L'):
        case Mnemonic('V', 'S'):
        case Mnemonic('F', 'S'):
        case Mnemonic('M', 'C'):
        case Mnemonic('P', 'P'):
        case Mnemonic('Q', 'L'):
        case Mnemonic('C', 'R'):
        case Mnemonic('C', 'O'):
        case Mnemonic('P', 'T'):
        case Mnemonic('D', 'C'):
        case Mnemonic('D', 'P'):
        case Mnemonic('I', 'M'):
        case Mnemonic('D', 'V'):
        case Mnemonic('C', 'F'):
        case Mnemonic('C', 'C'):
        case Mnemonic('C', 'M'):
        case Mnemonic('D', 'L'):
        case Mnemonic('D', 'S'):
        case Mnemonic('U', 'C'):
        case Mnemonic('S', 'B'):
        case Mnemonic('T', 'D'):
        case Mnemonic('R', 'F'):
        case Mnemonic('S', 'V'):
        case Mnemonic('A', 'C'):
        case Mnemonic('E', 'C'):
        case Mnemonic('F', 'R'):
        case Mnemonic('M', 'G'):
        case Mnemonic('M', 'T'):
        case Mnemonic('N', 'R'):
        case Mnemonic('O', 'A'):
        case Mnemonic('O', 'C'):
        case Mnemonic('O', 'D'):
        case Mnemonic('O', 'E'):
        case Mnemonic('O', 'F'):
        case Mnemonic('O', 'G'):
        case Mnemonic('O', 'H'):
        case Mnemonic('O', 'I'):
        case Mnemonic('O', 'L'):
        case Mnemonic('O', 'O'):
        case Mnemonic('O', 'P'):
        case Mnemonic('O', 'S'):
        case Mnemonic('O', 'T'):
        case Mnemonic('O', 'W'):
        case Mnemonic('G', 'C'):
        case Mnemonic('G', 'M'):
        case Mnemonic('G', 'P'):
        case Mnemonic('K', 'Y'):
        case Mnemonic('P', 'B'):
        case Mnemonic('B', 'L'):
        case Mnemonic('L', 'M'):
        case Mnemonic('I', 'V'):
        case Mnemonic('B', 'P'):
        case NoOp:
            break; // understood, and nothing to draw
        default:
            Unknown();
            break;
        }
        if (ownPattern)
            dashTravel = linePattern;
    }

    void Bezier(const double* q, bool relative)
    {
        const double ux = ToUserX(penX), uy = ToUserY(penY);
        double c[6];
        for (int i = 0; i < 6; ++i)
            c[i] = relative ? q[i] + (i % 2 ? uy : ux) : q[i];
        constexpr int Steps = 16;
        for (int i = 1; i <= Steps; ++i) {
            const double t = double(i) / Steps, s = 1 - t;
            const double x = s * s * s * ux + 3 * s * s * t * c[0] + 3 * s * t * t * c[2] + t * t * t * c[4];
            const double y = s * s * s * uy + 3 * s * s * t * c[1] + 3 * s * t * t * c[3] + t * t * t * c[5];
            Segment(Seg::Draw, ToPlotterX(x), ToPlotterY(y));
        }
    }

    void ThreePointArc(std::size_t n)
    {
        const bool rel = command == Mnemonic('R', 'T');
        const double x0 = ToUserX(penX), y0 = ToUserY(penY);
        const double x1 = P(0) + (rel ? x0 : 0), y1 = P(1) + (rel ? y0 : 0);
        const double x2 = P(2) + (rel ? x0 : 0), y2 = P(3) + (rel ? y0 : 0);
        const double d = 2 * (x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1));
        if (std::fabs(d) < 1e-12) { // the three points lie on a line
            Segment(penDown ? Seg::Draw : Seg::Move, ToPlotterX(x2), ToPlotterY(y2));
            return;
        }
        const double s0 = x0 * x0 + y0 * y0, s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2;
        const double cx = (s0 * (y1 - y2) + s1 * (y2 - y0) + s2 * (y0 - y1)) / d;
        const double cy = (s0 * (x2 - x1) + s1 * (x0 - x2) + s2 * (x1 - x0)) / d;
        auto angle = [&](double x, double y) { return std::atan2(y - cy, x - cx) * 180 / Pi; };
        const double a0 = angle(x0, y0), a1 = angle(x1, y1), a2 = angle(x2, y2);
        auto ccw = [](double from, double to) { double s = std::fmod(to - from + 720, 360.0); return s; };
        double sweep = ccw(a0, a2);
        if (ccw(a0, a1) > sweep)
            sweep -= 360; // the middle point lies on the clockwise way round
        Arc(cx, cy, sweep, n > 4 ? P(4) : -1);
    }

    // ---------------------------------------------------------------- PE

    void PeNumber(std::int64_t raw)
    {
        const double v = double(raw & 1 ? -(raw >> 1) : raw >> 1);
        switch (peFlag) {
        case ':':
            EndStroke();
            pen = int(std::clamp(v, 0.0, double(PenCount - 1)));
            peFlag = 0;
            return;
        case '>':
            peFracBits = int(std::clamp(v, 0.0, 26.0));
            peFlag = 0;
            return;
        default:
            break;
        }
        const double value = Clamp(v / double(1 << peFracBits));
        if (!peHaveX) {
            peX = value;
            peHaveX = true;
            return;
        }
        peHaveX = false;
        double px, py;
        if (peAbsolute) {
            px = ToPlotterX(peX);
            py = ToPlotterY(value);
        } else {
            px = Clamp(penX + UserLengthX(peX));
            py = Clamp(penY + value / std::fabs(syFactor));
        }
        Segment(pePenUp ? Seg::Move : Seg::Draw, px, py);
        if (symbol && !polygonMode)
            DrawSymbol();
        penDown = !pePenUp;
        pePenUp = false;
        peAbsolute = false;
    }

    void PeChar(unsigned char c)
    {
        if (c == ';') {
            if (peHaveX)
                Malformed();
            penDown = false; // PE ends with the pen up
            EndStroke();
            mode = Mode::Top;
            return;
        }
        const int lowNon = 63, highNon = peSevenBit ? 94 : 126;
        const int lowTerm = peSevenBit ? 95 : 191, highTerm = peSevenBit ? 126 : 254;
        const int base = peSevenBit ? 32 : 64;
        if (c >= lowNon && c <= highNon) {
            if (peMult > (std::uint64_t(1) << 40)) {
                peOverflow = true;
                return;
            }
            peValue += (c - lowNon) * peMult;
            peMult *= base;
            return;
        }
        if (c >= lowTerm && c <= highTerm) {
            std::uint64_t v = peValue + (c - lowTerm) * peMult;
            if (peOverflow || v > (std::uint64_t(1) << 40)) {
                Malformed();
                v = 0;
            }
            peValue = 0;
            peMult = 1;
            peOverflow = false;
            PeNumber(std::int64_t(v));
            return;
        }
        switch (c) {
        case ':': peFlag = ':'; break;
        case '>': peFlag = '>'; break;
        case '<': pePenUp = true; break;
        case '=': peAbsolute = true; break;
        case '7': peSevenBit = true; break;
        default: break; // blanks and other characters are ignored inside PE
        }
    }

    // ---------------------------------------------------------------- the lexer

    void EndNumber()
    {
        if (!numberOpen)
            return;
        numberOpen = false;
        if (!numberDigits) {
            badParams = true;
            return;
        }
        Number(numberNeg ? -numberValue : numberValue);
    }

    void EndCommand()
    {
        EndNumber();
        Finish();
        mode = Mode::Top;
    }

    static bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static char Upper(unsigned char c) { return char(c >= 'a' ? c - 32 : c); }

    void Byte(unsigned char c)
    {
        switch (mode) {
        case Mode::Top:
            if (IsLetter(c)) {
                first = Upper(c);
                mode = Mode::Letter;
            } else if (c == 27) {
                mode = Mode::Escape;
            }
            // separators, blanks and stray characters between commands are ignored
            return;
        case Mode::Letter:
            if (IsLetter(c)) {
                Begin(Mnemonic(first, Upper(c)));
            } else {
                ++stats.malformed; // a lone letter
                mode = Mode::Top;
                Byte(c);
            }
            return;
        case Mode::Params:
            if (c >= '0' && c <= '9') {
                if (!numberOpen) {
                    numberOpen = true;
                    numberNeg = false;
                    numberFrac = false;
                    numberDigits = false;
                    numberValue = 0;
                    fracScale = 1;
                }
                numberDigits = true;
                if (numberFrac) {
                    fracScale *= 0.1;
                    numberValue += (c - '0') * fracScale;
                } else if (numberValue < 1e15) {
                    numberValue = numberValue * 10 + (c - '0');
                }
                return;
            }
            switch (c) {
            case '-':
            case '+':
                if (numberOpen)
                    EndNumber();
                numberOpen = true;
                numberNeg = c == '-';
                numberFrac = false;
                numberDigits = false;
                numberValue = 0;
                fracScale = 1;
                return;
            case '.':
                if (!numberOpen) {
                    numberOpen = true;
                    numberNeg = false;
                    numberDigits = false;
                    numberValue = 0;
                    fracScale = 1;
                } else if (numberFrac) {
                    EndNumber();
                    badParams = true;
                    return;
                }
                numberFrac = true;
                return;
            case ',':
            case ' ':
            case '\t':
            case '\r':
            case '\n':
                EndNumber();
                return;
            case ';':
                EndCommand();
                return;
            case '"':
                EndNumber();
                mode = Mode::Quoted;
                return;
            case 27:
                EndCommand();
                mode = Mode::Escape;
                return;
            default:
                if (IsLetter(c)) {
                    EndCommand();
                    Byte(c);
                    return;
                }
                EndNumber();
                badParams = true;
                return;
            }
        case Mode::Quoted:
            if (c == '"')
                mode = Mode::Params;
            return;
        case Mode::Label:
            if (c == terminator) {
                if (terminatorPrinted && c >= 32)
                    label.push_back(char(c));
                DrawLabel(label);
                mode = Mode::Top;
                return;
            }
            if (label.size() < options.maxLabel)
                label.push_back(char(c));
            else if (!labelOverflow) {
                labelOverflow = true;
                ++stats.malformed;
            }
            return;
        case Mode::Encoded:
            if (c == 27) {
                mode = Mode::Escape;
                penDown = false;
                EndStroke();
                return;
            }
            PeChar(c);
            return;
        case Mode::DtChar:
            if (c == ';') {
                terminator = 3;
                terminatorPrinted = true;
                mode = Mode::Top;
                return;
            }
            if (c == 0 || c == 27 || c == 5) { // characters that cannot end a label
                ++stats.malformed;
                mode = Mode::Top;
                Byte(c);
                return;
            }
            terminator = c;
            terminatorPrinted = true;
            command = NoOp; // the rest is ",mode;": read it as parameters
            params.clear();
            badParams = false;
            streaming = false;
            mode = Mode::Params;
            return;
        case Mode::SmChar:
            // A printing character starts symbol mode; SM; (or SM and no character) ends it.
            command = NoOp;
            params.clear();
            badParams = false;
            streaming = false;
            if (c > ' ' && c < 127 && c != ';') {
                symbol = c;
                mode = Mode::Params; // the rest up to the terminator
                return;
            }
            symbol = 0;
            mode = Mode::Top;
            if (c != ';')
                Byte(c);
            return;
        case Mode::Escape:
            if (c == '.') {
                mode = Mode::EscDot;
            } else if (c >= 0x21 && c <= 0x2F) {
                escParamChar = c;
                escValue.clear();
                escLength = 0;
                mode = Mode::EscPcl;
            } else {
                mode = Mode::Top; // a two-character sequence such as ESC E
            }
            return;
        case Mode::EscDot:
            escDotLetter = c;
            escLength = 0;
            // Plotter instructions without parameters end with their letter.
            mode = std::strchr("()ABEJKLORUYZ", c) && c ? Mode::Top : Mode::EscDotParams;
            return;
        case Mode::EscDotParams:
            if (c == ':' || ++escLength > 256)
                mode = Mode::Top;
            else if (c == 27)
                mode = Mode::Escape;
            return;
        case Mode::EscPcl:
            if (++escLength > 256) {
                ++stats.malformed;
                mode = Mode::Top;
                return;
            }
            if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
                if (escValue.size() < 20)
                    escValue.push_back(char(c));
                return;
            }
            if (c >= 0x60 && c <= 0x7E && escLength == 1) {
                return; // the group character
            }
            if (c == 'W' || c == 'w' || (c == 'X' && escParamChar == '&')) {
                // Binary data follows: raster rows, fonts, transparent print data.
                const long long count = escValue.empty() ? 0 : std::atoll(escValue.c_str());
                skipCount = count > 0 ? std::uint64_t(count) : 0;
                escValue.clear();
                mode = skipCount ? Mode::SkipBytes : (c == 'w' ? Mode::EscPcl : Mode::Top);
                return;
            }
            escValue.clear();
            if (c >= 0x60 && c <= 0x7E)
                return; // a lower-case parameter letter: another value follows
            mode = Mode::Top;
            return;
        case Mode::SkipBytes:
            if (--skipCount == 0)
                mode = Mode::Top;
            return;
        }
    }

    void FeedBytes(const char* data, std::size_t size)
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
        const unsigned char* end = p + size;
        while (p < end && !stopped) {
            // The common case, runs of digits inside PA/PD, stays in this loop.
            if (mode == Mode::SkipBytes) {
                const std::uint64_t n = std::min<std::uint64_t>(skipCount, std::uint64_t(end - p));
                p += n;
                skipCount -= n;
                if (skipCount == 0)
                    mode = Mode::Top;
                continue;
            }
            if (mode == Mode::Label && options.maxLabel > label.size()) {
                const unsigned char* stop = static_cast<const unsigned char*>(
                    std::memchr(p, terminator, std::size_t(end - p)));
                const unsigned char* upto = stop ? stop : end;
                const std::size_t room = options.maxLabel - label.size();
                const std::size_t take = std::min<std::size_t>(room, std::size_t(upto - p));
                if (take == 0) {
                    Byte(*p++); // the terminator
                    continue;
                }
                label.append(reinterpret_cast<const char*>(p), take);
                p += take;
                continue;
            }
            Byte(*p++);
        }
    }

    ReadResult End()
    {
        if (!stopped) {
            switch (mode) {
            case Mode::Params:
            case Mode::Quoted:
                EndCommand();
                break;
            case Mode::Label:
                DrawLabel(label); // a label cut off by the end of the file
                ++stats.malformed;
                break;
            case Mode::Encoded:
                ++stats.malformed; // PE without its ';'
                break;
            case Mode::Letter:
                ++stats.malformed;
                break;
            default:
                break;
            }
            NewPage();
        }
        ReadResult result;
        result.stats = stats;
        if (error.empty()) {
            if (options.page > 0 && picture.pages.empty())
                error = "page " + std::to_string(options.page) + " is not in the plot file (it has " +
                        std::to_string(pageIndex) + (pageIndex == 1 ? " page)" : " pages)");
            else if (picture.pages.empty())
                error = "the plot file holds no picture";
        }
        result.error = error;
        if (error.empty())
            result.picture = std::move(picture);
        return result;
    }
};

HpglReader::HpglReader(ReaderOptions options) : state_(std::make_unique<State>(options)) {}
HpglReader::~HpglReader() = default;

void HpglReader::Feed(const char* data, std::size_t size)
{
    state_->FeedBytes(data, size);
}

ReadResult HpglReader::Finish()
{
    return state_->End();
}

ReadResult ReadPlotBytes(std::string_view bytes, const ReaderOptions& options)
{
    ReaderOptions sized = options;
    sized.sizeHint = bytes.size();
    HpglReader reader(sized);
    reader.Feed(bytes.data(), bytes.size());
    return reader.Finish();
}

ReadResult ReadPlotFile(const std::string& path, const ReaderOptions& options)
{
    const bool standardInput = path == "-";
    std::FILE* f = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        ReadResult r;
        r.error = "cannot open the plot file " + path + ": " + std::strerror(errno);
        return r;
    }
    ReaderOptions sized = options;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        sized.sizeHint = size > 0 ? std::size_t(size) : 0;
        std::fseek(f, 0, SEEK_SET);
    }
    HpglReader reader(sized);
    std::vector<char> buffer(1 << 18);
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
        reader.Feed(buffer.data(), n);
    const bool failed = std::ferror(f);
    const int why = errno;
    if (!standardInput)
        std::fclose(f);
    ReadResult r = reader.Finish();
    if (failed) // the reason it could not be read, not what the reader made of the part it got
        r.error = "cannot read the plot file " + (standardInput ? std::string("from standard input") : path) + ": " +
                  std::strerror(why);
    return r;
}

} // namespace rastrex
