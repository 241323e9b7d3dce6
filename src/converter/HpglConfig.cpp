// Configuration and status: IN and DF, pens and their widths and colours, line types, the frame
// of coordinates (IP, IR, SC, RO, PS), the soft-clip window and pages.

#include "converter/HpglCommands.h"

#include <cmath>
#include <numbers>

namespace rastrex::hpgl {

// Pen 0 is white; the pens after it are black, red, green, yellow, blue, magenta and cyan, again
// and again.
Rgb DefaultPenColour(int pen)
{
    static const Rgb palette[8] = {{255, 255, 255}, {0, 0, 0},   {255, 0, 0},   {0, 255, 0},
                                   {255, 255, 0},   {0, 0, 255}, {255, 0, 255}, {0, 255, 255}};
    return palette[pen == 0 ? 0 : (pen - 1) % 7 + 1];
}

Rgb Palette::Colour(int pen) const
{
    if (set[std::size_t(pen)])
        return colour[std::size_t(pen)];
    const int within = Within(pen);
    return set[std::size_t(within)] ? colour[std::size_t(within)] : DefaultPenColour(within);
}

int State::InkPen()
{
    const int pen = line.pen;
    if (pen == inkPenOf_ && palette.generation == inkGeneration_)
        return inkPen_;
    inkPenOf_ = pen;
    inkGeneration_ = palette.generation;
    inkPen_ = -1;
    if (pen == 0 && !palette.Set(0))
        return inkPen_; // white, as on paper: nothing to draw
    const Rgb colour = palette.Colour(pen);
    const bool set = palette.Set(pen);
    FilePens& pens = picture.pens;
    auto same = [&](int p) {
        return palette.owner[std::size_t(p)] == pen && pens.colour[std::size_t(p)] == colour &&
               pens.colourSet[std::size_t(p)] == set;
    };
    auto take = [&](int p) {
        palette.owner[std::size_t(p)] = std::int16_t(pen);
        pens.colour[std::size_t(p)] = colour;
        pens.colourSet[std::size_t(p)] = set;
        pens.filePen[std::size_t(p)] = std::uint8_t(pen);
        return inkPen_ = p;
    };
    // The pen's own number first, then one that already draws in this colour for it, then a
    // free one from the top (the picture's pen 0 stays white); with none free, the nearest
    // colour that the pen draws in already.
    if (pen > 0 && (same(pen) || palette.owner[std::size_t(pen)] < 0))
        return take(pen);
    for (int p = 1; p < PenCount; ++p)
        if (same(p))
            return inkPen_ = p;
    for (int p = PenCount - 1; p > 0; --p)
        if (palette.owner[std::size_t(p)] < 0)
            return take(p);
    long best = -1;
    for (int p = 1; p < PenCount; ++p) {
        const Rgb c = pens.colour[std::size_t(p)];
        const long d = long(c.r - colour.r) * (c.r - colour.r) + long(c.g - colour.g) * (c.g - colour.g) +
                       long(c.b - colour.b) * (c.b - colour.b) + (palette.owner[std::size_t(p)] == pen ? 0 : 1L << 20);
        if (best < 0 || d < best) {
            best = d;
            inkPen_ = p;
        }
    }
    return inkPen_;
}

void State::EndPalette()
{
    for (int p = 1; p < PenCount; ++p)
        if (palette.owner[std::size_t(p)] < 0) {
            picture.pens.colour[std::size_t(p)] = palette.Colour(p);
            picture.pens.colourSet[std::size_t(p)] = palette.Set(p);
        }
}

State::State(const ReaderOptions& o) : options(o), grid(UnitsPerInch / o.internalDpi)
{
    // A point takes at least four bytes of the file ("1,1,"), a primitive at least eight.
    // Room that is never written costs address space only.
    constexpr std::size_t MostReserved = 16'000'000;
    current.points.Reserve(std::min({options.sizeHint / 4, options.maxPoints, MostReserved}));
    current.primitives.reserve(std::min(options.sizeHint / 8, MostReserved / 4));
    for (int i = 0; i < PenCount; ++i)
        picture.pens.colour[i] = DefaultPenColour(i);
    Initialise();
}

void Frame::UpdateScaling()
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

void State::Defaults()
{
    line.dashTravel = 0;
    absolute = true;
    polygonMode = false;
    polygon.clear();
    frame.scaling = false;
    frame.UpdateScaling();
    line.widthRelative = false;
    line.type = 0;
    line.dotsOnly = false;
    line.adaptive = false;
    line.saved.reset();
    line.patternLength = 4;
    line.patternMm = false;
    for (auto& parts : line.userPatterns)
        parts.clear();
    ++line.userGeneration;
    line.cap = LineCap::Default;
    line.join = LineJoin::Default;
    line.miterLimit = 5;
    fill = FillStyle{};
    chordFile = -1;
    chordDeviation = false;
    const double startX = labels.startX, startY = labels.startY; // where a carriage return goes stays
    labels = Labels{};
    labels.startX = startX;
    labels.startY = startY;
    softClip.reset();
    ApplyWindow();
}

void State::Initialise()
{
    frame.rotation = 0;
    frame.p1x = 0;
    frame.p1y = 0;
    frame.p2x = 10000;
    frame.p2y = 7500;
    Defaults();
    std::fill(line.penWidth.begin(), line.penWidth.end(), -1.0);
    std::fill(std::begin(palette.black), std::end(palette.black), 0.0);
    std::fill(std::begin(palette.white), std::end(palette.white), 255.0);
    penDown = false;
    MoveTo(0, 0);
    labels.startX = labels.startY = 0;
}

double State::ChordAngle(double given, double radius) const
{
    if (chordDeviation && given > 0)
        given = given >= radius ? 180 : 2 * std::acos(1 - given / radius) * 180 / std::numbers::pi;
    double c = given > 0 ? given : (chordFile > 0 ? chordFile : options.chordDefault);
    c = std::clamp(c, std::max(0.1, options.chordMin), std::max(options.chordMin, options.chordMax));
    return std::clamp(c, 0.1, 180.0);
}

// ---------------------------------------------------------------- the commands

void Initialize(State& s)
{
    s.Initialise();
}

void DefaultValues(State& s)
{
    s.Defaults();
}

void SelectPen(State& s)
{
    s.EndStroke();
    s.line.pen = s.N() ? int(std::clamp(s.P(0), 0.0, double(PenCount - 1))) : 0;
}

void LineTypeCommand(State& s)
{
    s.EndStroke();
    Line& l = s.line;
    const std::size_t n = s.N();
    if (n == 0) {
        if (l.type > 0 || l.dotsOnly)
            l.saved = Line::Saved{l.type, l.dotsOnly, l.adaptive, l.patternLength, l.patternMm, l.dashTravel, s.penX,
                                  s.penY};
        l.type = 0;
        l.dotsOnly = false;
        l.adaptive = false;
    } else if (int(s.P(0)) == 99) {
        // Back to the line type LT; put aside, while the lines are solid and the pen has not
        // moved since.
        if (l.type == 0 && !l.dotsOnly && l.saved && l.saved->x == s.penX && l.saved->y == s.penY) {
            l.type = l.saved->type;
            l.dotsOnly = l.saved->dots;
            l.adaptive = l.saved->adaptive;
            l.patternLength = l.saved->length;
            l.patternMm = l.saved->mm;
            l.dashTravel = l.saved->travel;
        }
    } else {
        l.saved.reset();
        l.dashTravel = 0;
        const int t = int(std::fabs(s.P(0)));
        l.type = t > 8 ? 0 : t;
        l.dotsOnly = t == 0;
        l.adaptive = l.type > 0 && s.P(0) < 0;
        // A length comes with its mode (relative unless 1); without one both stay.
        if (n > 1 && s.P(1) > 0) {
            l.patternLength = s.P(1);
            l.patternMm = n > 2 && s.P(2) == 1;
        }
    }
}

// UL: a line type's pattern, as the lengths of its dashes and gaps in parts of the whole
// (starting with a dash); without them, the type's own again, and without a type, every one.
void UserLineType(State& s)
{
    Line& l = s.line;
    const std::size_t n = s.N();
    ++l.userGeneration;
    if (n == 0) {
        for (auto& parts : l.userPatterns)
            parts.clear();
        return;
    }
    const int type = int(std::fabs(s.P(0)));
    if (type < 1 || type > 8 || n > 21) {
        s.Malformed();
        return;
    }
    std::vector<double>& parts = l.userPatterns[std::size_t(type)];
    parts.clear();
    double total = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (s.P(i) < 0) {
            s.Malformed();
            parts.clear();
            return;
        }
        total += s.P(i);
    }
    if (n == 1)
        return;
    if (!(total > 0)) {
        s.Malformed();
        return;
    }
    for (std::size_t i = 1; i < n; ++i)
        parts.push_back(s.P(i) / total);
    if (parts.size() % 2 != 0)
        parts.push_back(0); // the last dash runs on into the first
}

// LA: pairs of a kind and a value: the ends of strokes (1: butt, 2: square, 3: triangular,
// 4: round), their corners (1 and 2: mitered, 3: triangular, 4: round, 5: beveled, 6: none) and
// the miter limit (3). Triangular ends and corners are drawn round, and no corner as beveled.
// Without parameters the ends and corners are round again, as a pen draws them.
void LineAttributes(State& s)
{
    s.EndStroke();
    Line& l = s.line;
    if (s.N() == 0) {
        l.cap = LineCap::Default;
        l.join = LineJoin::Default;
        l.miterLimit = 5;
        return;
    }
    if (s.N() % 2 != 0) {
        s.Malformed();
        return;
    }
    bool drawn = true;
    for (std::size_t i = 0; i < s.N(); i += 2) {
        const int kind = int(s.P(i)), value = int(s.P(i + 1));
        if (kind == 1 && value >= 1 && value <= 4) {
            static constexpr LineCap caps[] = {LineCap::Butt, LineCap::Square, LineCap::Round, LineCap::Round};
            l.cap = caps[value - 1];
            drawn = drawn && value != 3;
        } else if (kind == 2 && value >= 1 && value <= 6) {
            static constexpr LineJoin joins[] = {LineJoin::Miter, LineJoin::Miter, LineJoin::Round,
                                                 LineJoin::Round, LineJoin::Bevel, LineJoin::Bevel};
            l.join = joins[value - 1];
            drawn = drawn && value != 3 && value != 6;
        } else if (kind == 3 && s.P(i + 1) >= 1) {
            l.miterLimit = s.P(i + 1);
        } else {
            s.Malformed();
        }
    }
    if (!drawn)
        s.NotDrawn();
}

void PenWidth(State& s)
{
    s.EndStroke();
    if (s.options.ignoreFilePens)
        return;
    const std::size_t n = s.N();
    std::vector<double>& width = s.line.penWidth;
    const double w = n ? std::clamp(s.P(0), 0.0, 1000.0) : -1;
    if (n > 1) {
        const int p = int(s.P(1));
        if (p >= 0 && p < PenCount)
            width[p] = w;
        else
            s.Malformed();
    } else {
        std::fill(width.begin(), width.end(), w);
    }
}

void WidthUnits(State& s)
{
    s.EndStroke();
    s.line.widthRelative = s.N() && s.P(0) == 1;
}

namespace {

// Changes the palette; a stroke in hand whose pen's colour that changes ends there, so that the
// rest of it is drawn in the new colour and what went before keeps the old.
template <typename Change>
void Recolour(State& s, Change&& change)
{
    const int pen = s.line.pen;
    const Rgb before = s.palette.Colour(pen);
    const bool set = s.palette.Set(pen);
    change();
    if (!(s.palette.Colour(pen) == before) || s.palette.Set(pen) != set)
        s.EndStroke();
}

// PC: a pen's colour from now on; what the pen drew before keeps the colour it had.
void SetPenColour(State& s)
{
    Palette& palette = s.palette;
    const std::size_t n = s.N();
    ++palette.generation;
    if (n == 0) {
        palette.set.fill(false);
        return;
    }
    const int p = int(s.P(0));
    if (p < 0 || p >= PenCount) {
        s.Malformed();
        return;
    }
    if (n >= 4) {
        // In parts of the range CR gave, from its black to its white.
        auto c = [&](int k) {
            const double v = (s.P(1 + std::size_t(k)) - palette.black[k]) / (palette.white[k] - palette.black[k]) * 255;
            return std::uint8_t(std::clamp(v, 0.0, 255.0));
        };
        palette.colour[std::size_t(p)] = {c(0), c(1), c(2)};
    } else {
        palette.colour[std::size_t(p)] = DefaultPenColour(p);
    }
    palette.set[std::size_t(p)] = true;
}

} // namespace

void PenColour(State& s)
{
    if (!s.options.ignoreFilePens)
        Recolour(s, [&] { SetPenColour(s); });
}

// CR: the numbers of PC that mean black and white, for red, green and blue.
void ColourRange(State& s)
{
    Palette& palette = s.palette;
    if (s.N() == 0) {
        for (int k = 0; k < 3; ++k) {
            palette.black[k] = 0;
            palette.white[k] = 255;
        }
        return;
    }
    if (s.N() != 6 || s.P(0) == s.P(1) || s.P(2) == s.P(3) || s.P(4) == s.P(5)) {
        s.Malformed();
        return;
    }
    for (int k = 0; k < 3; ++k) {
        palette.black[k] = s.P(2 * std::size_t(k));
        palette.white[k] = s.P(2 * std::size_t(k) + 1);
    }
}

// CT: the chords of arcs given as angles (0) or as distances from the arc (1).
void ChordTolerance(State& s)
{
    const int mode = s.N() ? int(s.P(0)) : 0;
    if (mode != 0 && mode != 1) {
        s.Malformed();
        return;
    }
    s.chordDeviation = mode == 1;
}

// A command whose default (0) is drawn as it is, and whose other modes are not.
void NotDrawnUnlessZero(State& s)
{
    if (std::any_of(s.params.begin(), s.params.end(), [](double v) { return v != 0; }))
        s.NotDrawn();
}

// NP: the number of pens in the palette; a pen beyond it draws in the colour of one within.
void NumberOfPens(State& s)
{
    Recolour(s, [&] {
        s.palette.size = s.N() ? int(std::clamp(s.P(0), 2.0, double(PenCount))) : 8;
        ++s.palette.generation;
    });
}

// Keeps P1 and P2 apart, so that the scaling between them is never infinite.
void Apart(Frame& f)
{
    if (f.p2x == f.p1x)
        f.p2x = f.p1x + 1;
    if (f.p2y == f.p1y)
        f.p2y = f.p1y + 1;
}

void InputP1P2(State& s)
{
    Frame& f = s.frame;
    const std::size_t n = s.N();
    if (n == 0) {
        f.p1x = 0;
        f.p1y = 0;
        f.p2x = 10000;
        f.p2y = 7500;
    } else if (n == 2 || n == 4) {
        const double dx = f.p2x - f.p1x, dy = f.p2y - f.p1y;
        f.p1x = s.P(0);
        f.p1y = s.P(1);
        if (n == 4) {
            f.p2x = s.P(2);
            f.p2y = s.P(3);
        } else {
            f.p2x = f.p1x + dx;
            f.p2y = f.p1y + dy;
        }
        Apart(f);
    } else {
        s.Malformed();
    }
    f.UpdateScaling();
}

void InputRelative(State& s)
{
    Frame& f = s.frame;
    const std::size_t n = s.N();
    if (n == 2 || n == 4) {
        const double w = 10000, h = 7500;
        const double dx = f.p2x - f.p1x, dy = f.p2y - f.p1y;
        f.p1x = s.P(0) / 100 * w;
        f.p1y = s.P(1) / 100 * h;
        f.p2x = n == 4 ? s.P(2) / 100 * w : f.p1x + dx; // P2 keeps its distance from P1
        f.p2y = n == 4 ? s.P(3) / 100 * h : f.p1y + dy;
        Apart(f);
        f.UpdateScaling();
    } else {
        s.Malformed();
    }
}

void Scale(State& s)
{
    Frame& f = s.frame;
    const std::size_t n = s.N();
    if (n == 0) {
        f.scaling = false;
    } else if (n >= 4) {
        const int type = n > 4 ? int(s.P(4)) : 0;
        const bool zero = type == 2 ? (s.P(1) == 0 || s.P(3) == 0) : (s.P(0) == s.P(1) || s.P(2) == s.P(3));
        if (zero || type < 0 || type > 2) {
            s.Malformed(); // a scale of no extent would put every point at infinity
            return;
        }
        for (int i = 0; i < 4; ++i)
            f.scParams[i] = s.P(i);
        f.scType = type;
        f.scLeft = n > 5 ? std::clamp(s.P(5), 0.0, 100.0) : 50;
        f.scBottom = n > 6 ? std::clamp(s.P(6), 0.0, 100.0) : 50;
        f.scaling = true;
    } else {
        s.Malformed();
    }
    f.UpdateScaling();
}

void State::ApplyWindow()
{
    clipping = softClip || hardClip;
    if (softClip && hardClip)
        window = {std::max(softClip->x0, hardClip->x0), std::max(softClip->y0, hardClip->y0),
                  std::min(softClip->x1, hardClip->x1), std::min(softClip->y1, hardClip->y1)};
    else if (clipping)
        window = softClip ? *softClip : *hardClip;
}

// IW: the soft-clip window; without parameters, the hard-clip limits alone.
void InputWindow(State& s)
{
    s.EndStroke();
    const std::size_t n = s.N();
    if (n == 0) {
        s.softClip.reset();
    } else if (n == 4) {
        // Fixed in plotter units now: a later SC, IP or IR does not move it.
        const Frame& f = s.frame;
        const double x0 = f.ToPlotterX(s.P(0)), y0 = f.ToPlotterY(s.P(1));
        const double x1 = f.ToPlotterX(s.P(2)), y1 = f.ToPlotterY(s.P(3));
        s.softClip = Window{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    } else {
        s.Malformed();
    }
    s.ApplyWindow();
}

void Rotate(State& s)
{
    s.EndStroke();
    const int r = s.N() ? int(s.P(0)) : 0;
    if (r == 0 || r == 90 || r == 180 || r == 270)
        s.frame.rotation = r;
    else
        s.Malformed();
}

// PS: the page's length and width, which are also the hard-clip limits; nothing is drawn
// beyond them, whatever IW says, and IN keeps them.
void PlotSize(State& s)
{
    if (s.N() >= 1) {
        s.EndStroke();
        Frame& f = s.frame;
        f.p1x = 0;
        f.p1y = 0;
        f.p2x = std::max(1.0, std::fabs(s.P(0)));
        f.p2y = s.N() > 1 ? std::max(1.0, std::fabs(s.P(1))) : f.p2x;
        f.UpdateScaling();
        s.hardClip = Window{0, 0, f.p2x, f.p2y};
        s.softClip.reset();
        s.ApplyWindow();
    }
}

// PG, and AF and AH of older plotters.
void AdvancePage(State& s)
{
    s.penDown = false; // a new sheet starts with the pen lifted
    s.NewPage();
}

} // namespace rastrex::hpgl
