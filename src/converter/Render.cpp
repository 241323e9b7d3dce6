#include "converter/Render.h"

#include "converter/Platform.h"

#include <algorithm>
#include <optional>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rastrex {
namespace {

Rgb Grey(Rgb c, bool shade)
{
    const int l = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    if (l >= 250)
        return Rgb{255, 255, 255};
    if (!shade)
        return Rgb{0, 0, 0};
    return Rgb{std::uint8_t(l), std::uint8_t(l), std::uint8_t(l)};
}

// Solid strokes straight into an RGB32 image: each segment is a capsule of radius r, and a
// pixel's ink is how far its centre lies inside it (one pixel of soft edge). This is many
// times faster than a general path stroker for the short wide vectors plots are made of.
struct DirectTarget {
    std::uint32_t* bits = nullptr;
    int stride = 0; // in pixels
    int width = 0, height = 0;
};

// Qt's own pixel loops use the wide vector registers and may return with their upper halves
// still in use; every SSE instruction after that then waits on them (the stroke loops below
// ran 2.4 times slower after a QImage::fill). Clearing them after Qt has painted avoids it.
inline void ClearWideRegisters()
{
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper" ::: "memory");
#endif
}

// Ink of a translucent pen darkens what lies under it (a of 255 is the pen's full colour).
inline std::uint32_t Darken(std::uint32_t px, int cr, int cg, int cb, int a)
{
    const int dr = (px >> 16) & 0xFF, dg = (px >> 8) & 0xFF, db = px & 0xFF;
    const int nr = dr - ((dr * (255 - cr) * a + 32512) >> 16);
    const int ng = dg - ((dg * (255 - cg) * a + 32512) >> 16);
    const int nb = db - ((db * (255 - cb) * a + 32512) >> 16);
    return 0xFF000000u | std::uint32_t(nr << 16) | std::uint32_t(ng << 8) | std::uint32_t(nb);
}

// A pixel's share of ink, blended in: how far its centre lies inside the capsule, with one
// pixel of soft edge. The modes are template arguments so that the pixel loops hold no tests.
template <bool Antialias, bool Multiply>
struct Inker {
    int cr, cg, cb;
    std::uint32_t solid;
    float r, edge;

    void operator()(std::uint32_t& px, float d) const
    {
        float cover = Antialias ? edge - d : (d <= r ? 1.0f : 0.0f);
        cover = std::min(std::max(cover, 0.0f), 1.0f); // minss and maxss, not branches
        const std::uint32_t a = std::uint32_t(cover * 256.0f), na = 256 - a;
        if constexpr (!Multiply) {
            // Red and blue in one multiply, green in another; an ink of 0 leaves the pixel.
            const std::uint32_t rb = ((solid & 0xFF00FFu) * a + (px & 0xFF00FFu) * na) >> 8;
            const std::uint32_t g = ((solid & 0x00FF00u) * a + (px & 0x00FF00u) * na) >> 8;
            px = 0xFF000000u | (rb & 0xFF00FFu) | (g & 0x00FF00u);
        } else if (a > 0) {
            px = Darken(px, cr, cg, cb, int(std::min(255u, a)));
        }
    }
};

// Floor and ceiling of values already kept within the int range, without a library call
// (they are taken for every row of every segment).
inline int FloorInt(double v)
{
    const int i = int(v);
    return i - (double(i) > v);
}

inline int CeilInt(double v)
{
    const int i = int(v);
    return i + (double(i) < v);
}

// A pixel's distance to the segment comes from its place along the segment, measured from
// each end (the one from the nearer end is the exact one), and its offset across: past an
// end, the distance to that end (the round caps), else the offset. All three are linear along
// a row. Pixels beyond the capsule get no ink, so a row may be inked a little wider than it
// needs.
struct RowSteps {
    float da = 0, ds = 0; // along and across, per pixel to the right
#if defined(__SSE2__)
    __m128 laneA, laneS, quadA, quadS; // the same for the four lanes of a step, and per step
    __m128i solid;                     // the ink's channels as 16-bit lanes
#endif
};

template <bool Antialias, bool Multiply>
RowSteps MakeRowSteps(const Inker<Antialias, Multiply>& ink, float da, float ds)
{
    RowSteps k;
    k.da = da;
    k.ds = ds;
#if defined(__SSE2__)
    const __m128 lanes = _mm_setr_ps(0, 1, 2, 3);
    k.laneA = _mm_mul_ps(lanes, _mm_set1_ps(da));
    k.laneS = _mm_mul_ps(lanes, _mm_set1_ps(ds));
    k.quadA = _mm_set1_ps(4 * da);
    k.quadS = _mm_set1_ps(4 * ds);
    k.solid = _mm_unpacklo_epi8(_mm_set1_epi32(int(ink.solid)), _mm_setzero_si128());
#endif
    (void)ink;
    return k;
}

// Pixels x0 to x1 of a row, one at a time.
template <bool Antialias, bool Multiply>
inline void InkPixels(const Inker<Antialias, Multiply>& ink, const RowSteps& k, std::uint32_t* row, int x0, int x1,
                      float a0, float b0, float s0)
{
    for (int x = x0; x <= x1; ++x) {
        const float n = float(x - x0);
        const float past = std::max(std::max(-(a0 + n * k.da), b0 + n * k.da), 0.0f), across = s0 + n * k.ds;
        ink(row[x], std::sqrt(past * past + across * across));
    }
}

#if defined(__SSE2__)
// `steps` runs of four pixels from x0: the same number on every row of a segment, so that the
// loop's end is foreseen (a missed guess costs more than the pixels of a thin line).
template <bool Antialias>
inline void InkQuads(const Inker<Antialias, false>& ink, const RowSteps& k, std::uint32_t* row, int steps, float a0,
                     float b0, float s0)
{
    const __m128 zero = _mm_setzero_ps();
    __m128 fromA = _mm_add_ps(_mm_set1_ps(a0), k.laneA);
    __m128 fromB = _mm_add_ps(_mm_set1_ps(b0), k.laneA);
    __m128 across = _mm_add_ps(_mm_set1_ps(s0), k.laneS);
    for (int q = 0; q < steps; ++q) {
        const __m128 past = _mm_max_ps(_mm_max_ps(_mm_sub_ps(zero, fromA), fromB), zero);
        const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(past, past), _mm_mul_ps(across, across)));
        const __m128 cover = Antialias
                                 ? _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_set1_ps(ink.edge), d), zero), _mm_set1_ps(1.0f))
                                 : _mm_and_ps(_mm_cmple_ps(d, _mm_set1_ps(ink.r)), _mm_set1_ps(1.0f));
        const __m128i a32 = _mm_cvttps_epi32(_mm_mul_ps(cover, _mm_set1_ps(256.0f)));
        // Each pixel's ink spread over its four channels, as 16-bit lanes.
        const __m128i a16 = _mm_packs_epi32(a32, a32);
        const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
        const __m128i aLo = _mm_unpacklo_epi32(pairs, pairs), aHi = _mm_unpackhi_epi32(pairs, pairs);
        __m128i* at = reinterpret_cast<__m128i*>(row + 4 * q);
        const __m128i px = _mm_loadu_si128(at), none = _mm_setzero_si128(), full = _mm_set1_epi16(256);
        const __m128i lo = _mm_unpacklo_epi8(px, none), hi = _mm_unpackhi_epi8(px, none);
        // (ink a + pixel (256 - a)) / 256 per channel, as the single pixels are blended.
        const __m128i outLo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(k.solid, aLo), _mm_mullo_epi16(lo, _mm_sub_epi16(full, aLo))), 8);
        const __m128i outHi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(k.solid, aHi), _mm_mullo_epi16(hi, _mm_sub_epi16(full, aHi))), 8);
        _mm_storeu_si128(at, _mm_packus_epi16(outLo, outHi));
        fromA = _mm_add_ps(fromA, k.quadA);
        fromB = _mm_add_ps(fromB, k.quadA);
        across = _mm_add_ps(across, k.quadS);
    }
}
#endif

// A segment as a capsule of radius r, walked row by row so that the pixels of a step lie side
// by side in memory. A row visits the pixels of the band of width 2R about the segment's line,
// cut to the segment's x-range widened by R: for the thin short vectors plots are mostly made
// of, a few pixels, set up without branches and inked four at a time.
template <bool Antialias, bool Multiply>
void SegmentRows(const DirectTarget& t, double ax, double ay, double bx, double by, double r, int cr, int cg, int cb)
{
    const double R = r + 0.5;
    const Inker<Antialias, Multiply> ink{cr, cg, cb,
                                         0xFF000000u | std::uint32_t(cr << 16) | std::uint32_t(cg << 8) | std::uint32_t(cb),
                                         float(r), float(R)};
    if (by < ay) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    const bool point = len < 1e-9;
    // Along the segment (from A) and across it, per pixel of a row: a point has no direction,
    // and its distance is measured along x and across as y.
    const double perLen = point ? 0 : 1 / len, perDy = dy > 1e-9 ? 1 / dy : 0;
    const double alongX = point ? 1 : dx * perLen, alongY = dy * perLen;
    const double acrossX = dy * perLen, acrossY = point ? 1 : dx * perLen;
    const double slope = dx * perDy, half = dy > 1e-9 ? R * len * perDy : 1e9;
    const double left = std::max(std::min(ax, bx) - R, -1.0), right = std::min(std::max(ax, bx) + R, t.width + 1.0);
    const RowSteps steps = MakeRowSteps(ink, float(alongX), float(acrossX));
    const int width = t.width, stride = t.stride;
    std::uint32_t* const bits = t.bits;
    const int y0 = std::max(0, FloorInt(std::max(ay - R, -1.0)));
    const int y1 = std::min(t.height - 1, CeilInt(std::min(by + R, double(t.height))));
    // No row holds more pixels than the band's width or the x-range, plus one.
    const int most = int(std::min(2 * half, right - left)) + 1;
#if defined(__SSE2__)
    const int quads = (most + 3) / 4;
    if (!Multiply && 4 * quads <= width) {
        for (int y = y0; y <= y1; ++y) {
            const double ra = y + 0.5 - ay, mid = ax + ra * slope;
            // The first pixel whose centre lies in the row's range, moved left where the steps
            // would pass the right edge (the pixels it adds are beyond the capsule).
            const double lo = std::clamp(mid - half, left, right);
            const int x0 = std::clamp(CeilInt(lo - 0.5), 0, width - 4 * quads);
            const double rx = x0 + 0.5 - ax, along = rx * alongX + ra * alongY;
            if constexpr (!Multiply)
                InkQuads(ink, steps, bits + std::ptrdiff_t(y) * stride + x0, quads, float(along), float(along - len),
                         float(rx * acrossX - ra * acrossY));
        }
        return;
    }
#endif
    (void)most;
    for (int y = y0; y <= y1; ++y) {
        const double ra = y + 0.5 - ay, mid = ax + ra * slope;
        const double lo = std::clamp(mid - half, left, right), hi = std::clamp(mid + half, left, right);
        const int x0 = std::max(0, CeilInt(lo - 0.5)), x1 = std::min(width - 1, FloorInt(hi - 0.5));
        const double rx = x0 + 0.5 - ax, along = rx * alongX + ra * alongY;
        InkPixels(ink, steps, bits + std::ptrdiff_t(y) * stride, x0, x1, float(along), float(along - len),
                  float(rx * acrossX - ra * acrossY));
    }
}

void DirectSegment(const DirectTarget& t, double ax, double ay, double bx, double by, double r, Rgb c,
                   bool multiply, bool antialias)
{
    const double R = r + 0.5;
    // Off the target (or not a number) draws nothing; what passes lies partly within it.
    if (!std::isfinite(ax + ay + bx + by + R) || std::max(ay, by) + R < 0 || std::min(ay, by) - R > t.height ||
        std::max(ax, bx) + R < 0 || std::min(ax, bx) - R > t.width)
        return;
    const int cr = c.r, cg = c.g, cb = c.b;
    if (antialias)
        multiply ? SegmentRows<true, true>(t, ax, ay, bx, by, r, cr, cg, cb)
                 : SegmentRows<true, false>(t, ax, ay, bx, by, r, cr, cg, cb);
    else
        multiply ? SegmentRows<false, true>(t, ax, ay, bx, by, r, cr, cg, cb)
                 : SegmentRows<false, false>(t, ax, ay, bx, by, r, cr, cg, cb);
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
        s.colour = picture.pens.colour[p];
        const int filePen = picture.pens.filePen[p];
        if (filePen >= 1 && filePen <= 40) {
            const PenSetting& set = switches.pens[filePen];
            if (set.colour)
                s.colour = Rgb{(*set.colour)[0], (*set.colour)[1], (*set.colour)[2]};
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
            s.colour = SixteenColours[std::size_t(NearestOfSixteen(s.colour))];
    }
    // A width from the pen switches wins over the file's own; the file's wins over the default.
    for (int p = 0; p < PenCount; ++p) {
        const int filePen = picture.pens.filePen[p];
        if (filePen >= 1 && filePen <= 40 && (switches.pens[filePen].widthMm || switches.pens[filePen].widthDots))
            style.pens[p].widthDots = style.pens[p].widthDots ? style.pens[p].widthDots : -1;
    }
    return style;
}

constexpr double ExtentBorder = 0.05; // inches

Placement Place(const Bounds& picture, const Switches& s, PageMode mode, double paperW, double paperH)
{
    // The origin corner and mirror, in plotter units with y up.
    Transform orient;
    switch (s.originCorner) {
    case 1: orient = s.originMirrored ? Transform(1, 0, 0, -1, 0, 0) : Transform(0, -1, 1, 0, 0, 0); break;
    case 2: orient = s.originMirrored ? Transform(0, 1, 1, 0, 0, 0) : Transform(); break;
    case 3: orient = Transform(0, 1, -1, 0, 0, 0); break;
    case 4: orient = Transform(-1, 0, 0, -1, 0, 0); break;
    default: break;
    }
    const bool fit = s.scale != ScaleFit::None || (s.magnify && s.fitThenMagnify);
    double scale = s.magnify && !s.fitThenMagnify ? s.magnification : 1.0;
    double hMult = s.multipliers ? s.hMult : 1.0, vMult = s.multipliers ? s.vMult : 1.0;

    // A picture at its own size that does not fit the paper is still placed whole: turned a
    // quarter to the left, as a landscape page is printed on portrait paper, when that lets it
    // fit, else made smaller too, turned or not as it comes out larger. Only when nothing else
    // says where and how large it goes.
    if (mode == PageMode::Paper && !fit && !s.magnify && s.originCorner == 0 && s.tilesX == 1 && s.tilesY == 1 &&
        s.position == Position::Centred && !s.window) {
        const double w = std::max(picture.Width(), 1.0f) / UnitsPerInch * hMult;
        const double h = std::max(picture.Height(), 1.0f) / UnitsPerInch * vMult;
        constexpr double Slack = 1e-6;
        if (w > paperW + Slack || h > paperH + Slack) {
            const double upright = std::min({1.0, paperW / w, paperH / h});
            const double turned = std::min({1.0, paperW / h, paperH / w});
            if (turned > upright) {
                orient = Transform(0, 1, -1, 0, 0, 0);
                std::swap(hMult, vMult); // they stretch the picture's own width and height
            }
            scale = std::max(upright, turned);
        }
    }
    const Transform toInch = orient * Transform::Scale(1 / UnitsPerInch, 1 / UnitsPerInch);
    const Rect box = toInch.MapRect(Rect{picture.minX, picture.minY, std::max(picture.Width(), 1.0f),
                                         std::max(picture.Height(), 1.0f)});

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
        scale = std::min(aw / box.w, ah / box.h);
        if (s.scale == ScaleFit::Ratio || s.scale == ScaleFit::RatioNoMargin)
            scale *= 0.72;
        if (s.magnify && s.fitThenMagnify)
            scale *= s.magnification;
    }
    const double sx = scale * hMult;
    const double sy = scale * vMult;
    const Transform scaled = toInch * Transform::Scale(sx, sy);
    Rect placed = scaled.MapRect(Rect{picture.minX, picture.minY, std::max(picture.Width(), 1.0f),
                                      std::max(picture.Height(), 1.0f)});
    // On an extent device a thin border keeps the lines at the picture's edge whole.
    if (!paper && !s.window)
        placed = placed.Grown(ExtentBorder);
    // A window of no size, on an extent device, is the picture's own.
    if (W <= 0)
        W = s.tilesX > 1 ? placed.w / (s.tilesX - (s.tilesX - 1) * ov) : placed.w;
    if (H <= 0)
        H = s.tilesY > 1 ? placed.h / (s.tilesY - (s.tilesY - 1) * ov) : placed.h;
    const double AW = area(W, s.tilesX), AH = area(H, s.tilesY);

    // Where the picture lands in the area (y up, origin at the area's bottom left).
    double shiftX, shiftY;
    switch (s.position) {
    case Position::CentreAt:
        shiftX = s.posX - placed.CentreX();
        shiftY = s.posY - placed.CentreY();
        break;
    case Position::OriginAt: {
        const Point o = scaled.Map(Point{0, 0});
        shiftX = s.posX - o.x;
        shiftY = s.posY - o.y;
        break;
    }
    default:
        shiftX = AW / 2 - placed.CentreX();
        shiftY = AH / 2 - placed.CentreY();
        break;
    }
    const Transform inArea = scaled * Transform::Translate(shiftX, shiftY);

    Placement result;
    result.pageW = mode == PageMode::Paper ? paperW : left + W;
    result.pageH = mode == PageMode::Paper ? paperH : top + H;
    for (int q = 0; q < s.tilesY; ++q) {
        for (int p = 0; p < s.tilesX; ++p) {
            const double tileX = p * (1 - ov) * W;
            const double tileTop = AH - q * (1 - ov) * H; // y up
            PagePlacement page;
            // Area (y up) to page (y down): the tile's top left goes to the window's top left.
            page.toPage = inArea * Transform(1, 0, 0, -1, left - tileX, top + tileTop);
            page.windowX = left;
            page.windowY = top;
            page.windowW = W;
            page.windowH = H;
            result.pages.push_back(page);
        }
    }
    return result;
}

const std::array<Rgb, 16> SixteenColours = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},     {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
}};

int NearestOfSixteen(Rgb c)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const Rgb p = SixteenColours[std::size_t(i)];
        const long dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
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

const std::vector<double>& DashOf(int lineType)
{
    static const std::vector<double> patterns[HighestLineType + 1] = {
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
    return patterns[std::clamp(lineType, 0, HighestLineType)];
}

const std::vector<double>& DashPartsOf(const Page& page, const Primitive& prim, const PrimParams& params)
{
    if (params.pattern > 0 && params.pattern <= page.patterns.size())
        return page.patterns[params.pattern - 1u];
    return DashOf(prim.LineType());
}

std::vector<double> DashLengthsMm(const std::vector<double>& parts, double patternMm, double widthMm)
{
    const double length = std::max(0.1, patternMm);
    std::vector<double> lengths;
    for (double part : parts)
        lengths.push_back(part * length);
    // Dashes have flat ends, so a dot of no length would not show: it is as long as the line
    // is wide, as a pen leaves it, and the gap after it gives up that much.
    for (std::size_t i = 0; i + 1 < lengths.size(); i += 2)
        if (lengths[i] == 0) {
            lengths[i] = std::min(widthMm, lengths[i + 1]);
            lengths[i + 1] -= lengths[i];
        }
    for (double& l : lengths)
        l = std::max(0.01 * widthMm, l);
    return lengths;
}

std::optional<std::vector<std::vector<Point>>> DashPieces(const std::vector<Point>& pts,
                                                          const std::vector<double>& lengths, double start,
                                                          double most)
{
    std::vector<std::vector<Point>> pieces;
    double total = 0, along = 0;
    for (double l : lengths)
        total += l;
    for (std::size_t i = 1; i < pts.size(); ++i)
        along += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    if (!(total > 0) || !(along / total * double(lengths.size()) / 2 <= most))
        return std::nullopt;
    if (pts.empty())
        return pieces;
    auto add = [&](Point p) {
        std::vector<Point>& piece = pieces.back();
        if (piece.empty() || piece.back().x != p.x || piece.back().y != p.y)
            piece.push_back(p);
    };
    std::size_t part = 0;
    double left = std::fmod(std::max(0.0, start), total); // of the current part
    while (left > lengths[part]) {
        left -= lengths[part];
        part = (part + 1) % lengths.size();
    }
    left = lengths[part] - left;
    if (part % 2 == 0)
        pieces.emplace_back(1, pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Point a = pts[i - 1], b = pts[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 0)
            continue;
        double at = 0;
        while (length - at >= left) {
            at += left;
            const Point p{a.x + (b.x - a.x) * at / length, a.y + (b.y - a.y) * at / length};
            if (part % 2 == 0)
                add(p);
            part = (part + 1) % lengths.size();
            left = lengths[part];
            if (part % 2 == 0)
                pieces.emplace_back(1, p);
        }
        left -= length - at;
        if (part % 2 == 0)
            add(b);
    }
    // A dash that would begin where the polyline ends has no length to show.
    if (part % 2 == 0 && pieces.back().size() == 1)
        pieces.pop_back();
    return pieces;
}

Rgb FillColour(const Primitive& prim, const PrimParams& params, const Style& style)
{
    const PenStyle& ps = style.pens[prim.pen];
    double density = ps.shade;
    if (prim.fill == FillType::Shade)
        density *= params.param1 / 100.0;
    density = std::clamp(density, 0.0, 1.0);
    auto mix = [&](int v) { return std::uint8_t(std::lround(255 - (255 - v) * density)); };
    return Rgb{mix(ps.colour.r), mix(ps.colour.g), mix(ps.colour.b)};
}

bool NeedsPainting(const Page& page, bool boxWindow)
{
    if (boxWindow)
        return true;
    for (const Primitive& prim : page.primitives)
        if (!DrawnDirectly(prim))
            return true;
    return false;
}

namespace {

std::mutex g_paintingMutex;
PaintingSource g_paintingSource;

} // namespace

void SetPaintingSource(PaintingSource source)
{
    std::lock_guard lock(g_paintingMutex);
    g_paintingSource = std::move(source);
}

const Painting* FindPainting(std::string& error)
{
    std::lock_guard lock(g_paintingMutex);
    if (!g_paintingSource) {
        error = "this build cannot paint fills, dashed lines or boxes";
        return nullptr;
    }
    const Painting* painting = g_paintingSource(error);
    if (!painting && error.empty())
        error = "fills, dashed lines and boxes cannot be painted";
    return painting;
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

namespace {

// The bands a primitive reaches, first and last; first > last: none.
struct BandSpan {
    std::uint16_t first = 1, last = 0;
};

// Paints the primitives that reach band `b` into its rows, in the picture's order: solid
// strokes here, runs of the others through the job's Painting.
void PaintBand(const RasterJob& job, const std::vector<BandSpan>& reach, int b, const Pixels& rows, int y0)
{
    const Page& page = *job.page;
    const Style& style = *job.style;
    const Transform t = job.toDevice * Transform::Translate(0, -y0);
    const DirectTarget target{rows.bits, rows.stride, rows.width, rows.height};
    std::unique_ptr<BandPainter> painter;
    std::vector<std::uint32_t> run; // primitives waiting for the painter
    auto flush = [&] {
        if (run.empty())
            return;
        if (!painter && job.painting)
            painter = job.painting->Begin(rows, page, style, t, job.pixelsPerMm);
        if (painter)
            painter->Paint(run);
        run.clear();
        ClearWideRegisters();
    };
    const std::size_t n = page.primitives.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (reach[i].first > b || reach[i].last < b)
            continue;
        const Primitive& prim = page.primitives[i];
        if (!DrawnDirectly(prim)) {
            run.push_back(std::uint32_t(i));
            if (run.size() >= 4096)
                flush();
            continue;
        }
        flush();
        if (prim.count < 1)
            continue;
        const PenStyle& ps = style.pens[prim.pen];
        const double r = std::max(StrokeWidthMm(prim, style) * job.pixelsPerMm, style.minWidthPx) / 2;
        const PointF* pts = page.points.data() + prim.first;
        Point a = t.Map(Point{pts[0].x, pts[0].y});
        if (prim.count == 1)
            DirectSegment(target, a.x, a.y, a.x, a.y, r, ps.colour, ps.translucent, style.antialias);
        for (std::uint32_t k = 1; k < prim.count; ++k) {
            const Point c = t.Map(Point{pts[k].x, pts[k].y});
            DirectSegment(target, a.x, a.y, c.x, c.y, r, ps.colour, ps.translucent, style.antialias);
            a = c;
        }
    }
    flush();
    if (job.boxWindow) {
        if (!painter && job.painting)
            painter = job.painting->Begin(rows, page, style, t, job.pixelsPerMm);
        if (painter)
            painter->Box(job.boxX, job.boxY - y0, job.boxW, job.boxH, std::max(1.0, 0.2 * job.pixelsPerMm));
    }
    painter.reset(); // the toolkit finishes its painting into the rows
    ClearWideRegisters();
}

} // namespace

bool UsesColour(const Picture& picture, const Style& style)
{
    std::array<bool, PenCount> seen{};
    for (const Page& page : picture.pages)
        for (const Primitive& prim : page.primitives) {
            if (seen[prim.pen])
                continue;
            seen[prim.pen] = true;
            const Rgb c = style.pens[prim.pen].colour;
            if (c.r != c.g || c.g != c.b)
                return true;
        }
    return false;
}

int DefaultRenderThreads()
{
    // The CPUs this process may use, asked once: a pan repaints often. RASTREXW_THREADS
    // limits them further (benchmarks of fewer cores).
    static const int usable = UsableCpuCount();
    const char* limit = std::getenv("RASTREXW_THREADS");
    return limit && std::atoi(limit) > 0 ? std::min(usable, std::atoi(limit)) : usable;
}

bool RenderRaster(const RasterJob& job, const BandFunction& band, const WriteFunction& write)
{
    const Page& page = *job.page;
    if (job.height <= 0 || job.width <= 0 || job.bandHeight <= 0)
        return false;
    int threads = job.threads > 0 ? job.threads : DefaultRenderThreads();
    // Rows of the threads' own are held by every thread at once: on a wide page they get
    // fewer, so that all of them together stay within a budget. Band numbers are kept in 16 bits.
    constexpr double OwnRowsBudget = 2 << 20; // bytes
    int bandHeight = job.bandHeight;
    if (!job.prepare)
        bandHeight = std::clamp(int(OwnRowsBudget / (4.0 * job.width * threads)), std::min(4, bandHeight), bandHeight);
    // A short strip (a pan's) is shared by the threads in bands of fewer rows.
    bandHeight = std::clamp(job.height / (2 * threads), 1, bandHeight);
    bandHeight = std::max(bandHeight, (job.height + 65534) / 65535);
    const int bands = (job.height + bandHeight - 1) / bandHeight;

    // Each primitive reaches the bands its rows touch, widened by its line width; every band
    // then takes, in order, those that reach it. (Lists per band would cost four bytes for
    // every band a primitive crosses; a tall picture of tall polylines crosses many.)
    const Transform& t = job.toDevice;
    const std::size_t n = page.primitives.size();
    auto bandsOf = [&](std::size_t i) {
        BandSpan none;
        const Primitive& prim = page.primitives[i];
        if (prim.kind == PrimKind::FillRing)
            return none;
        double lo = 1e300, hi = -1e300, left = 1e300, right = -1e300;
        auto add = [&](PointF p) {
            const double y = t.m12 * p.x + t.m22 * p.y + t.dy, x = t.m11 * p.x + t.m21 * p.y + t.dx;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
            left = std::min(left, x);
            right = std::max(right, x);
        };
        if (job.primitiveBounds) {
            const Bounds& bb = (*job.primitiveBounds)[i];
            for (const PointF corner : {PointF{bb.minX, bb.minY}, PointF{bb.maxX, bb.minY}, PointF{bb.minX, bb.maxY},
                                        PointF{bb.maxX, bb.maxY}})
                add(corner);
        } else {
            std::size_t last = i;
            if (prim.kind == PrimKind::Fill)
                while (last + 1 < n && page.primitives[last + 1].kind == PrimKind::FillRing)
                    ++last;
            for (std::size_t r = i; r <= last; ++r) {
                const Primitive& part = page.primitives[r];
                for (std::uint32_t k = 0; k < part.count; ++k)
                    add(page.points[part.first + k]);
            }
        }
        const double reach =
            (prim.kind == PrimKind::Stroke ? StrokeWidthMm(prim, *job.style) * job.pixelsPerMm : 0.0) / 2 + 2;
        if (!(hi + reach >= 0 && lo - reach < job.height && right + reach >= 0 && left - reach < job.width))
            return none;
        const int b0 = std::max(0, int(std::floor((lo - reach) / bandHeight)));
        const int b1 = std::min(bands - 1, int(std::floor((hi + reach) / bandHeight)));
        return b0 <= b1 ? BandSpan{std::uint16_t(b0), std::uint16_t(b1)} : none;
    };
    std::vector<BandSpan> reach(n);

    std::vector<std::string> results = std::vector<std::string>(std::size_t(bands));
    std::vector<char> ready(std::size_t(bands), 0);
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    int written = 0;                 // bands handed to `write`, under the mutex
    std::condition_variable writable; // the writer has caught up
    int ahead = 0;                   // how far the workers may run ahead of the writer

    threads = std::min(threads, bands);
    std::latch reached(threads); // every primitive's bands are known

    auto worker = [&] {
        // First the bands of the primitives, a chunk at a time, shared by all threads.
        constexpr std::size_t Chunk = 4096;
        for (std::size_t from; (from = nextChunk.fetch_add(Chunk)) < n;)
            for (std::size_t i = from; i < std::min(n, from + Chunk); ++i)
                reach[i] = bandsOf(i);
        reached.arrive_and_wait();
        std::vector<std::uint32_t> own; // rows of this thread's bands, when the caller gives none
        while (!stop) {
            const int b = next++;
            if (b >= bands)
                break;
            {
                // Finished bands wait for the writer in memory: only a few of them may.
                std::unique_lock lock(mutex);
                writable.wait(lock, [&] { return b < written + ahead || stop; });
            }
            const int y0 = b * bandHeight;
            const int rowCount = std::min(bandHeight, job.height - y0);
            Pixels rows;
            if (job.prepare) {
                rows = job.prepare(b, y0, rowCount);
            } else {
                own.resize(std::size_t(job.width) * std::size_t(rowCount));
                rows = Pixels{own.data(), job.width, job.width, rowCount};
            }
            for (int y = 0; y < rows.height; ++y)
                std::fill_n(rows.Row(y), rows.width, 0xFFFFFFFFu);
            PaintBand(job, reach, b, rows, y0);
            if (job.style->reverse)
                for (int y = 0; y < rows.height; ++y)
                    for (std::uint32_t& px : std::span<std::uint32_t>(rows.Row(y), std::size_t(rows.width)))
                        px ^= 0x00FFFFFFu;
            std::string bytes = band ? band(rows, y0) : std::string();
            {
                std::lock_guard lock(mutex);
                results[std::size_t(b)] = std::move(bytes);
                ready[std::size_t(b)] = 1;
            }
            done.notify_one();
        }
    };

    // The workers paint; this thread writes each band as soon as it and those before it are done.
    ahead = 2 * threads;
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    bool ok = true;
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
        if (!write(bytes)) {
            ok = false;
            // The rest is not written; the workers still finish the bands they hold.
            std::unique_lock lock(mutex);
            stop = true;
            for (int rest = b + 1; rest < bands; ++rest)
                ready[std::size_t(rest)] = 1;
            break;
        }
    }
    writable.notify_all();
    for (std::thread& th : pool)
        th.join();
    return ok;
}

} // namespace rastrex
