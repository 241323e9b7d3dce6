#include "converter/Render.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace rastrex {
namespace {

QColor NearestOfSixteen(QColor c)
{
    static const int planes[16][3] = {
        {0, 0, 0},       {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},     {170, 0, 170},
        {170, 85, 0},    {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
        {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
    };
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = c.red() - planes[i][0], dg = c.green() - planes[i][1], db = c.blue() - planes[i][2];
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return QColor(planes[best][0], planes[best][1], planes[best][2]);
}

QColor Grey(QColor c, bool shade)
{
    const int l = (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
    if (l >= 250)
        return Qt::white;
    if (!shade)
        return Qt::black;
    return QColor(l, l, l);
}

// Line types 1 to 8 as on and off lengths, in parts of the pattern (0 is a dot).
const std::vector<double>& DashOf(int type)
{
    static const std::vector<double> patterns[9] = {
        {},
        {0.0, 1.0},
        {0.5, 0.5},
        {0.7, 0.3},
        {0.8, 0.1, 0.0, 0.1},
        {0.7, 0.1, 0.1, 0.1},
        {0.5, 0.1, 0.1, 0.1, 0.1, 0.1},
        {0.7, 0.1, 0.0, 0.1, 0.0, 0.1},
        {0.5, 0.1, 0.0, 0.1, 0.1, 0.1, 0.0, 0.1},
    };
    return patterns[std::clamp(type, 0, 8)];
}

QColor Tint(QColor c, double density)
{
    density = std::clamp(density, 0.0, 1.0);
    auto mix = [&](int v) { return int(std::lround(255 - (255 - v) * density)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// Solid strokes straight into an RGB32 image: each segment is a capsule of radius r, and a
// pixel's ink is how far its centre lies inside it (one pixel of soft edge). This is many
// times faster than a general path stroker for the short wide vectors plots are made of.
struct DirectTarget {
    std::uint32_t* bits = nullptr;
    int stride = 0; // in pixels
    int width = 0, height = 0;
};

inline std::uint32_t Mix(std::uint32_t px, int cr, int cg, int cb, int a, bool multiply)
{
    const int dr = (px >> 16) & 0xFF, dg = (px >> 8) & 0xFF, db = px & 0xFF;
    int nr, ng, nb;
    if (multiply) {
        // Ink of a translucent pen darkens what lies under it.
        nr = dr - ((dr * (255 - cr) * a + 32512) >> 16);
        ng = dg - ((dg * (255 - cg) * a + 32512) >> 16);
        nb = db - ((db * (255 - cb) * a + 32512) >> 16);
    } else {
        nr = dr + (((cr - dr) * a * 257 + 32768) >> 16);
        ng = dg + (((cg - dg) * a * 257 + 32768) >> 16);
        nb = db + (((cb - db) * a * 257 + 32768) >> 16);
    }
    return 0xFF000000u | std::uint32_t(nr << 16) | std::uint32_t(ng << 8) | std::uint32_t(nb);
}

// A pixel's share of ink, blended in: how far its centre lies inside the capsule, with one
// pixel of soft edge.
struct Inker {
    const DirectTarget& t;
    int cr, cg, cb;
    std::uint32_t solid;
    float r, edge;
    bool multiply, antialias;

    // Without branches on the pixel: an ink of 0 leaves it as it was. (Spans are a few
    // pixels wide and their ends are unpredictable, which branches pay for dearly.)
    void operator()(std::uint32_t& px, float d) const
    {
        float cover = antialias ? edge - d : (d <= r ? 1.0f : 0.0f);
        cover = cover < 0 ? 0 : (cover > 1 ? 1 : cover);
        const std::uint32_t a = std::uint32_t(cover * 256.0f), na = 256 - a;
        if (!multiply) {
            // Red and blue in one multiply, green in another.
            const std::uint32_t rb = ((solid & 0xFF00FFu) * a + (px & 0xFF00FFu) * na) >> 8;
            const std::uint32_t g = ((solid & 0x00FF00u) * a + (px & 0x00FF00u) * na) >> 8;
            px = 0xFF000000u | (rb & 0xFF00FFu) | (g & 0x00FF00u);
        } else if (a > 0) {
            px = Mix(px, cr, cg, cb, int(std::min(255u, a)), true);
        }
    }
};

// A segment as a capsule of radius r, always walked row by row so that the pixels of a step
// lie side by side in memory. A steep segment is stepped along y, each row's span centred on
// the line, where the distance to the line is the offset across times the cosine of the slope.
// A flat one is walked row by row across its x-range, with the distances along and across the
// segment kept as they change from pixel to pixel. Near the ends the distance is to the
// segment itself, for the round caps.
void DirectSegment(const DirectTarget& t, double ax, double ay, double bx, double by, double r, QColor c,
                   bool multiply, bool antialias)
{
    const double R = r + 0.5;
    if (std::max(ay, by) + R < 0 || std::min(ay, by) - R > t.height || std::max(ax, bx) + R < 0 ||
        std::min(ax, bx) - R > t.width)
        return;
    const int cr = c.red(), cg = c.green(), cb = c.blue();
    const Inker ink{t, cr, cg, cb, 0xFF000000u | std::uint32_t(cr << 16) | std::uint32_t(cg << 8) | std::uint32_t(cb),
                    float(r), float(R), multiply, antialias};
    if (by < ay) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy, len = std::sqrt(len2);
    auto capDistance = [&](double px, double py) {
        double f = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
        f = std::clamp(f, 0.0, 1.0);
        const double qx = px - (ax + f * dx), qy = py - (ay + f * dy);
        return float(std::sqrt(qx * qx + qy * qy));
    };
    const int y0 = std::max(0, int(std::floor(ay - R))), y1 = std::min(t.height - 1, int(std::ceil(by + R)));
    if (dy > std::fabs(dx)) {
        const double slope = dx / dy, cosT = dy / len, h = R / cosT;
        const double edge = h * std::fabs(dx) / len2; // how far the foot moves across a span
        const float fcos = float(cosT);
        for (int y = y0; y <= y1; ++y) {
            const double py = y + 0.5;
            const double xc = ax + (py - ay) * slope;
            const int x0 = std::max(0, int(std::floor(xc - h))), x1 = std::min(t.width - 1, int(std::ceil(xc + h)));
            std::uint32_t* row = t.bits + std::ptrdiff_t(y) * t.stride;
            const double tc = (py - ay) / dy;
            if (tc >= edge && tc <= 1 - edge) {
                const float fxc = float(xc);
                for (int x = x0; x <= x1; ++x)
                    ink(row[x], std::fabs(float(x) + 0.5f - fxc) * fcos);
            } else {
                for (int x = x0; x <= x1; ++x)
                    ink(row[x], capDistance(x + 0.5, py));
            }
        }
        return;
    }
    // Flat: along (u) and across (s) the segment, both linear in x along a row.
    const bool point = len < 1e-9;
    const double xlo0 = std::min(ax, bx) - R, xhi0 = std::max(ax, bx) + R;
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5, ry = py - ay;
        double xlo = xlo0, xhi = xhi0;
        if (!point && dy > 1e-9) {
            // Inside the band of width 2R round the line.
            const double mid = ax + ry * dx / dy, half = R * len / dy;
            xlo = std::max(xlo, mid - half);
            xhi = std::min(xhi, mid + half);
        } else if (std::fabs(ry) > R) {
            continue;
        }
        const int x0 = std::max(0, int(std::floor(xlo))), x1 = std::min(t.width - 1, int(std::ceil(xhi)));
        if (x0 > x1)
            continue;
        std::uint32_t* row = t.bits + std::ptrdiff_t(y) * t.stride;
        if (point) {
            for (int x = x0; x <= x1; ++x)
                ink(row[x], capDistance(x + 0.5, py));
            continue;
        }
        const double rx0 = x0 + 0.5 - ax;
        float u = float((rx0 * dx + ry * dy) / len2), s = float((rx0 * dy - ry * dx) / len);
        const float du = float(dx / len2), ds = float(dy / len);
        for (int x = x0; x <= x1; ++x, u += du, s += ds)
            ink(row[x], u >= 0 && u <= 1 ? std::fabs(s) : capDistance(x + 0.5, py));
    }
}

} // namespace

Style ResolveStyle(const Picture& picture, const Switches& switches, bool monochromeDevice, double deviceDpi)
{
    Style style;
    style.deviceDpi = deviceDpi;
    style.reverse = switches.reverseImage;
    const bool colourOff = switches.colourMark == '~';
    style.monochrome = colourOff || monochromeDevice;
    for (int p = 0; p < PenCount; ++p) {
        PenStyle& s = style.pens[p];
        const Rgb file = picture.pens.colour[p];
        s.colour = QColor(file.r, file.g, file.b);
        if (p >= 1 && p <= 40) {
            const PenSetting& set = switches.pens[p];
            if (set.colour)
                s.colour = QColor((*set.colour)[0], (*set.colour)[1], (*set.colour)[2]);
            s.translucent = set.colour && set.translucent;
            if (set.shade)
                s.shade = *set.shade;
            if (set.widthMm)
                s.widthMm = *set.widthMm;
            if (set.widthDots)
                s.widthDots = *set.widthDots;
        }
        if (style.monochrome)
            s.colour = Grey(s.colour, switches.colourToShade);
        else if (switches.colourMark == '`')
            s.colour = NearestOfSixteen(s.colour);
    }
    // A width from the pen switches wins over the file's own; the file's wins over the default.
    for (int p = 1; p <= 40; ++p)
        if (switches.pens[p].widthMm || switches.pens[p].widthDots)
            style.pens[p].widthDots = style.pens[p].widthDots ? style.pens[p].widthDots : -1;
    return style;
}

constexpr double ExtentBorder = 0.05; // inches

Placement Place(const Bounds& picture, const Switches& s, PageMode mode, double paperW, double paperH)
{
    // The origin corner and mirror, in plotter units with y up.
    QTransform orient;
    switch (s.originCorner) {
    case 1: orient = s.originMirrored ? QTransform(1, 0, 0, -1, 0, 0) : QTransform(0, -1, 1, 0, 0, 0); break;
    case 2: orient = s.originMirrored ? QTransform(0, 1, 1, 0, 0, 0) : QTransform(); break;
    case 3: orient = QTransform(0, 1, -1, 0, 0, 0); break;
    case 4: orient = QTransform(-1, 0, 0, -1, 0, 0); break;
    default: break;
    }
    const QTransform toInch = orient * QTransform::fromScale(1 / UnitsPerInch, 1 / UnitsPerInch);
    const QRectF box = toInch.mapRect(QRectF(picture.minX, picture.minY, std::max(picture.Width(), 1.0f),
                                             std::max(picture.Height(), 1.0f)));

    const bool fit = s.scale != ScaleFit::None || (s.magnify && s.fitThenMagnify);
    double scale = s.magnify && !s.fitThenMagnify ? s.magnification : 1.0;

    // The window: the /L set, else the paper, else (extent devices) the picture itself.
    double W = 0, H = 0, left = 0, top = 0;
    const bool paper = mode == PageMode::Paper || fit;
    if (s.window) {
        left = std::max(0.0, s.marginLeft);
        top = std::max(0.0, s.marginTop);
        W = s.windowW > 0 ? s.windowW : (paper ? paperW - left : 0);
        H = s.windowH > 0 ? s.windowH : (paper ? paperH - top : 0);
    } else if (paper) {
        W = paperW;
        H = paperH;
    }
    const double ov = s.tileOverlap;
    auto area = [&](double w, int n) { return n * w - (n - 1) * ov * w; };

    if (fit && W > 0 && H > 0) {
        const double margin = (s.scale == ScaleFit::NoMargin || s.scale == ScaleFit::RatioNoMargin ||
                               s.scale == ScaleFit::None) ? 0.0 : 0.25;
        const double aw = std::max(0.01, area(W, s.tilesX) - 2 * margin);
        const double ah = std::max(0.01, area(H, s.tilesY) - 2 * margin);
        scale = std::min(aw / box.width(), ah / box.height());
        if (s.scale == ScaleFit::Ratio || s.scale == ScaleFit::RatioNoMargin)
            scale *= 0.72;
        if (s.magnify && s.fitThenMagnify)
            scale *= s.magnification;
    }
    const double sx = scale * (s.multipliers ? s.hMult : 1.0);
    const double sy = scale * (s.multipliers ? s.vMult : 1.0);
    const QTransform scaled = toInch * QTransform::fromScale(sx, sy);
    QRectF placed = scaled.mapRect(QRectF(picture.minX, picture.minY, std::max(picture.Width(), 1.0f),
                                          std::max(picture.Height(), 1.0f)));
    // On an extent device a thin border keeps the lines at the picture's edge whole.
    if (!paper && !s.window)
        placed.adjust(-ExtentBorder, -ExtentBorder, ExtentBorder, ExtentBorder);
    // A window of no size, on an extent device, is the picture's own.
    if (W <= 0)
        W = s.tilesX > 1 ? placed.width() / (s.tilesX - (s.tilesX - 1) * ov) : placed.width();
    if (H <= 0)
        H = s.tilesY > 1 ? placed.height() / (s.tilesY - (s.tilesY - 1) * ov) : placed.height();
    const double AW = area(W, s.tilesX), AH = area(H, s.tilesY);

    // Where the picture lands in the area (y up, origin at the area's bottom left).
    double shiftX, shiftY;
    switch (s.position) {
    case Position::CentreAt:
        shiftX = s.posX - placed.center().x();
        shiftY = s.posY - placed.center().y();
        break;
    case Position::OriginAt: {
        const QPointF o = scaled.map(QPointF(0, 0));
        shiftX = s.posX - o.x();
        shiftY = s.posY - o.y();
        break;
    }
    default:
        shiftX = AW / 2 - placed.center().x();
        shiftY = AH / 2 - placed.center().y();
        break;
    }
    const QTransform inArea = scaled * QTransform::fromTranslate(shiftX, shiftY);

    Placement result;
    result.pageW = mode == PageMode::Paper ? paperW : left + W;
    result.pageH = mode == PageMode::Paper ? paperH : top + H;
    for (int q = 0; q < s.tilesY; ++q) {
        for (int p = 0; p < s.tilesX; ++p) {
            const double tileX = p * (1 - ov) * W;
            const double tileTop = AH - q * (1 - ov) * H; // y up
            PagePlacement page;
            // Area (y up) to page (y down): the tile's top left goes to the window's top left.
            page.toPage = inArea * QTransform(1, 0, 0, -1, left - tileX, top + tileTop);
            page.windowX = left;
            page.windowY = top;
            page.windowW = W;
            page.windowH = H;
            result.pages.push_back(page);
        }
    }
    return result;
}

double StrokeWidthMm(const Primitive& prim, const Style& style)
{
    const PenStyle& ps = style.pens[prim.pen];
    if (ps.widthDots > 0)
        return ps.widthDots * 25.4 / style.deviceDpi;
    if (ps.widthDots < 0 || prim.width < 0)
        return ps.widthMm;
    return prim.width;
}

namespace {

// The body of PaintPage. `P()` gives the painter, made only when something needs one: solid
// strokes go straight into the image when there is one.
template <typename GetPainter>
void Paint(GetPainter&& P, const Page& page, const Style& style, const QTransform& t, double pixelsPerMm,
           std::optional<std::span<const std::uint32_t>> only, QImage* direct)
{
    DirectTarget target;
    if (direct) {
        target.bits = reinterpret_cast<std::uint32_t*>(direct->bits());
        target.stride = int(direct->bytesPerLine() / 4);
        target.width = direct->width();
        target.height = direct->height();
    }
    const double m11 = t.m11(), m12 = t.m12(), m21 = t.m21(), m22 = t.m22(), dx = t.dx(), dy = t.dy();
    std::vector<QPointF> buffer;
    auto map = [&](PointF p) { return QPointF(m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy); };

    int lastPen = -1, lastType = -1;
    float lastWidth = -2, lastPattern = -1;
    QPainter::CompositionMode lastMode = QPainter::CompositionMode_SourceOver;

    auto widthPx = [&](const Primitive& prim) { return std::max(StrokeWidthMm(prim, style) * pixelsPerMm, style.minWidthPx); };
    auto setMode = [&](bool translucent) {
        const auto mode = translucent ? QPainter::CompositionMode_Multiply : QPainter::CompositionMode_SourceOver;
        if (mode != lastMode) {
            P().setCompositionMode(mode);
            lastMode = mode;
        }
    };

    const std::size_t total = only ? only->size() : page.primitives.size();
    for (std::size_t k = 0; k < total; ++k) {
        const std::uint32_t index = only ? (*only)[k] : std::uint32_t(k);
        const Primitive& prim = page.primitives[index];
        const PenStyle& ps = style.pens[prim.pen];
        if (prim.kind == PrimKind::Stroke) {
            if (prim.count < 1)
                continue;
            const float pattern = prim.LineType() > 0 ? page.ParamsOf(index).param1 : 0.0f;
            if (prim.pen != lastPen || prim.width != lastWidth || prim.LineType() != lastType || pattern != lastPattern) {
                const double w = widthPx(prim);
                QPen pen(ps.colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                if (prim.LineType() > 0) {
                    const double length = std::max(0.1, double(pattern)) * pixelsPerMm;
                    QVector<qreal> dashes;
                    for (double part : DashOf(prim.LineType()))
                        dashes << std::max(0.01, part * length / w);
                    pen.setDashPattern(dashes);
                    pen.setCapStyle(Qt::FlatCap);
                }
                P().setPen(pen);
                P().setBrush(Qt::NoBrush);
                lastPen = prim.pen;
                lastWidth = prim.width;
                lastType = prim.LineType();
                lastPattern = pattern;
            }
            if (direct && prim.LineType() == 0) {
                // Straight into the image: no pen, no path.
                const double r = widthPx(prim) / 2;
                const PointF* pts = page.points.data() + prim.first;
                QPointF a = map(pts[0]);
                if (prim.count == 1)
                    DirectSegment(target, a.x(), a.y(), a.x(), a.y(), r, ps.colour, ps.translucent, style.antialias);
                for (std::uint32_t i = 1; i < prim.count; ++i) {
                    const QPointF b = map(pts[i]);
                    DirectSegment(target, a.x(), a.y(), b.x(), b.y(), r, ps.colour, ps.translucent, style.antialias);
                    a = b;
                }
                continue;
            }
            setMode(ps.translucent);
            buffer.resize(prim.count);
            const PointF* pts = page.points.data() + prim.first;
            for (std::uint32_t i = 0; i < prim.count; ++i)
                buffer[i] = map(pts[i]);
            if (prim.count == 1)
                P().drawPoint(buffer[0]);
            else
                P().drawPolyline(buffer.data(), int(prim.count));
            continue;
        }
        if (prim.kind != PrimKind::Fill)
            continue;
        // A fill and the rings that follow it.
        QPainterPath path;
        path.setFillRule(prim.EvenOdd() ? Qt::OddEvenFill : Qt::WindingFill);
        const PrimParams fillParams = page.ParamsOf(index);
        std::uint32_t r = index;
        do {
            const Primitive& ring = page.primitives[r];
            const PointF* pts = page.points.data() + ring.first;
            QPolygonF polygon;
            polygon.reserve(int(ring.count));
            for (std::uint32_t i = 0; i < ring.count; ++i)
                polygon << map(pts[i]);
            path.addPolygon(polygon);
            path.closeSubpath();
            ++r;
        } while (r < page.primitives.size() && page.primitives[r].kind == PrimKind::FillRing);
        setMode(ps.translucent);
        lastPen = -1;
        double density = ps.shade;
        if (prim.fill == FillType::Shade)
            density *= fillParams.param1 / 100.0;
        const QColor colour = Tint(ps.colour, density);
        if (prim.fill == FillType::Hatch || prim.fill == FillType::CrossHatch) {
            P().save();
            P().setClipPath(path, Qt::IntersectClip);
            P().setPen(QPen(colour, std::max(style.minWidthPx, ps.widthMm * pixelsPerMm)));
            const QRectF b = path.boundingRect();
            const double spacing = std::max(2.0, double(fillParams.param1) * pixelsPerMm);
            const double radius = std::hypot(b.width(), b.height()) / 2 + spacing;
            const int lines = int(std::min(20000.0, 2 * radius / spacing));
            for (int pass = 0; pass < (prim.fill == FillType::CrossHatch ? 2 : 1); ++pass) {
                const double a = (fillParams.param2 + 90.0 * pass) * M_PI / 180;
                const QPointF along(std::cos(a), -std::sin(a)), across(-along.y(), along.x());
                for (int i = 0; i <= lines; ++i) {
                    const QPointF c = b.center() + across * (-radius + i * spacing);
                    P().drawLine(c - along * radius, c + along * radius);
                }
            }
            P().restore();
            lastMode = QPainter::CompositionMode_SourceOver;
            setMode(ps.translucent);
        } else {
            P().setPen(Qt::NoPen);
            P().setBrush(colour);
            P().drawPath(path);
            P().setBrush(Qt::NoBrush);
        }
    }
}

} // namespace

void PaintPage(QPainter& painter, const Page& page, const Style& style, const QTransform& t, double pixelsPerMm,
               std::optional<std::span<const std::uint32_t>> only, QImage* direct)
{
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    Paint([&]() -> QPainter& { return painter; }, page, style, t, pixelsPerMm, only, direct);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

std::vector<Bounds> PrimitiveBounds(const Page& page)
{
    std::vector<Bounds> bounds(page.primitives.size());
    for (std::size_t i = 0; i < page.primitives.size(); ++i) {
        std::size_t last = i;
        if (page.primitives[i].kind == PrimKind::Fill)
            while (last + 1 < page.primitives.size() && page.primitives[last + 1].kind == PrimKind::FillRing)
                ++last;
        for (std::size_t r = i; r <= last; ++r) {
            const Primitive& part = page.primitives[r];
            for (std::uint32_t k = 0; k < part.count; ++k)
                bounds[i].Add(page.points[part.first + k]);
        }
    }
    return bounds;
}

bool RenderRaster(const RasterJob& job, const BandFunction& band, const WriteFunction& write)
{
    const Page& page = *job.page;
    const int bands = (job.height + job.bandHeight - 1) / job.bandHeight;
    if (bands <= 0 || job.width <= 0)
        return false;

    // Each primitive goes to the bands its rows touch, widened by its line width: counted
    // first, then filed, so that the lists take exactly the room they need.
    const QTransform& t = job.toDevice;
    const double m12 = t.m12(), m22 = t.m22(), ty = t.dy(), m11 = t.m11(), m21 = t.m21(), tx = t.dx();
    const std::size_t n = page.primitives.size();
    auto bandsOf = [&](std::size_t i, int& b0, int& b1) {
        const Primitive& prim = page.primitives[i];
        if (prim.kind == PrimKind::FillRing)
            return false;
        double lo = 1e300, hi = -1e300, left = 1e300, right = -1e300;
        if (job.primitiveBounds) {
            const Bounds& bb = (*job.primitiveBounds)[i];
            for (const PointF corner : {PointF{bb.minX, bb.minY}, PointF{bb.maxX, bb.minY}, PointF{bb.minX, bb.maxY},
                                        PointF{bb.maxX, bb.maxY}}) {
                const double y = m12 * corner.x + m22 * corner.y + ty;
                const double x = m11 * corner.x + m21 * corner.y + tx;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        std::size_t last = i;
        if (prim.kind == PrimKind::Fill)
            while (last + 1 < n && page.primitives[last + 1].kind == PrimKind::FillRing)
                ++last;
        for (std::size_t r = i; !job.primitiveBounds && r <= last; ++r) {
            const Primitive& part = page.primitives[r];
            const PointF* pts = page.points.data() + part.first;
            for (std::uint32_t k = 0; k < part.count; ++k) {
                const double y = m12 * pts[k].x + m22 * pts[k].y + ty;
                const double x = m11 * pts[k].x + m21 * pts[k].y + tx;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        const double reach =
            (prim.kind == PrimKind::Stroke ? StrokeWidthMm(prim, *job.style) * job.pixelsPerMm : 0.0) / 2 + 2;
        if (hi + reach < 0 || lo - reach >= job.height || right + reach < 0 || left - reach >= job.width)
            return false;
        b0 = std::max(0, int(std::floor((lo - reach) / job.bandHeight)));
        b1 = std::min(bands - 1, int(std::floor((hi + reach) / job.bandHeight)));
        return b0 <= b1;
    };
    // The rows each primitive reaches; every band then takes, in order, those that reach it.
    // (Lists per band would cost four bytes for every band a primitive crosses; a tall
    // picture of tall polylines crosses many.)
    struct Rows {
        float top, bottom; // top > bottom: off the page
    };
    std::vector<Rows> reach(n, Rows{1, 0});
    for (std::size_t i = 0; i < n; ++i) {
        int b0, b1;
        if (bandsOf(i, b0, b1))
            reach[i] = {float(b0), float(b1)};
    }

    std::vector<std::string> results = std::vector<std::string>(std::size_t(bands));
    std::vector<char> ready(std::size_t(bands), 0);
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    int written = 0;                 // bands handed to `write`, under the mutex
    std::condition_variable writable; // the writer has caught up
    int ahead = 0;                   // how far the workers may run ahead of the writer

    auto worker = [&] {
        QImage own;
        std::vector<std::uint32_t> mine; // the primitives of the band in hand
        while (!stop) {
            const int b = next++;
            if (b >= bands)
                break;
            {
                // Finished bands wait for the writer in memory: only a few of them may.
                std::unique_lock lock(mutex);
                writable.wait(lock, [&] { return b < written + ahead || stop; });
            }
            const int y0 = b * job.bandHeight;
            const int rows = std::min(job.bandHeight, job.height - y0);
            QImage prepared;
            if (job.prepare) {
                prepared = job.prepare(b, y0, rows);
            } else if (own.width() != job.width || own.height() != rows) {
                own = QImage(job.width, rows, QImage::Format_RGB32);
            }
            QImage& image = job.prepare ? prepared : own;
            image.fill(Qt::white);
            image.bits(); // a buffer of its own before anything paints into it
            {
                std::optional<QPainter> painter;
                auto get = [&]() -> QPainter& {
                    if (!painter) {
                        painter.emplace(&image);
                        painter->setRenderHint(QPainter::Antialiasing, job.style->antialias);
                    }
                    return *painter;
                };
                const QTransform t = job.toDevice * QTransform::fromTranslate(0, -y0);
                mine.clear();
                const float band = float(b);
                for (std::size_t i = 0; i < n; ++i)
                    if (reach[i].top <= band && reach[i].bottom >= band)
                        mine.push_back(std::uint32_t(i));
                Paint(get, page, *job.style, t, job.pixelsPerMm, std::span<const std::uint32_t>(mine), &image);
                if (job.boxWindow) {
                    QPainter& p = get();
                    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                    p.setPen(QPen(Qt::black, std::max(1.0, 0.2 * job.pixelsPerMm)));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(QRectF(job.boxX, job.boxY - y0, job.boxW, job.boxH));
                }
            }
            if (job.style->reverse)
                image.invertPixels();
            std::string bytes = band ? band(image, y0) : std::string();
            {
                std::lock_guard lock(mutex);
                results[std::size_t(b)] = std::move(bytes);
                ready[std::size_t(b)] = 1;
            }
            done.notify_one();
        }
    };

    // RASTREXW_THREADS limits the threads (benchmarks of fewer cores); every core otherwise.
    int threads = job.threads;
    if (threads <= 0) {
        const char* limit = std::getenv("RASTREXW_THREADS");
        threads = limit && std::atoi(limit) > 0 ? std::atoi(limit) : int(std::max(1u, std::thread::hardware_concurrency()));
    }
    threads = std::min(threads, bands);
    // The workers paint; this thread writes each band as soon as it and those before it are done.
    ahead = 2 * threads;
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    bool ok = true;
    {
        for (int b = 0; b < bands; ++b) {
            std::string bytes;
            {
                std::unique_lock lock(mutex);
                done.wait(lock, [&] { return ready[std::size_t(b)] != 0; });
                bytes = std::move(results[std::size_t(b)]);
                results[std::size_t(b)].clear();
                results[std::size_t(b)].shrink_to_fit();
                written = b + 1;
            }
            writable.notify_all();
            if (ok && !write(bytes)) {
                ok = false;
                stop = true;
            }
            if (!ok) {
                // The rest is not written; the workers still finish the bands they hold.
                std::unique_lock lock(mutex);
                for (int rest = b + 1; rest < bands; ++rest)
                    ready[std::size_t(rest)] = 1;
                break;
            }
        }
    }
    {
        std::lock_guard lock(mutex);
        stop = !ok || stop;
    }
    writable.notify_all();
    for (std::thread& t : pool)
        t.join();
    return ok;
}

} // namespace rastrex
