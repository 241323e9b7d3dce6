#include "converter/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace rastrex {
namespace {

// Solid strokes straight into an RGB32 image: each segment is a capsule of radius r, and a
// pixel's ink is how far its centre lies inside it (one pixel of soft edge). This is many
// times faster than a general path stroker for the short wide vectors plots are made of.
struct DirectTarget {
    std::uint32_t* bits = nullptr;
    int stride = 0; // in pixels
    int width = 0, height = 0;
};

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
// Four pixels from `at`, whose distances along the segment from A and from B and across it are
// the lanes of fromA, fromB and across.
template <bool Antialias>
inline void InkFour(const Inker<Antialias, false>& ink, const RowSteps& k, std::uint32_t* at, __m128 fromA,
                    __m128 fromB, __m128 across)
{
    const __m128 zero = _mm_setzero_ps();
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
    __m128i* px128 = reinterpret_cast<__m128i*>(at);
    const __m128i px = _mm_loadu_si128(px128), none = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    const __m128i lo = _mm_unpacklo_epi8(px, none), hi = _mm_unpackhi_epi8(px, none);
    // (ink a + pixel (256 - a)) / 256 per channel, as the single pixels are blended.
    const __m128i outLo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(k.solid, aLo), _mm_mullo_epi16(lo, _mm_sub_epi16(full, aLo))), 8);
    const __m128i outHi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(k.solid, aHi), _mm_mullo_epi16(hi, _mm_sub_epi16(full, aHi))), 8);
    _mm_storeu_si128(px128, _mm_packus_epi16(outLo, outHi));
}

// `steps` runs of four pixels from x0: the same number on every row of a segment, so that the
// loop's end is foreseen (a missed guess costs more than the pixels of a thin line).
template <bool Antialias>
inline void InkQuads(const Inker<Antialias, false>& ink, const RowSteps& k, std::uint32_t* row, int steps, float a0,
                     float b0, float s0)
{
    __m128 fromA = _mm_add_ps(_mm_set1_ps(a0), k.laneA);
    __m128 fromB = _mm_add_ps(_mm_set1_ps(b0), k.laneA);
    __m128 across = _mm_add_ps(_mm_set1_ps(s0), k.laneS);
    for (int q = 0; q < steps; ++q) {
        InkFour(ink, k, row + 4 * q, fromA, fromB, across);
        fromA = _mm_add_ps(fromA, k.quadA);
        fromB = _mm_add_ps(fromB, k.quadA);
        across = _mm_add_ps(across, k.quadS);
    }
}

// The rows of a segment as SegmentRows sets them up, for the wide loop.
struct QuadRows {
    double ax, ay, slope, half, left, right, alongX, alongY, acrossX, acrossY, len;
    int y0, y1, width, stride, quads;
    std::uint32_t* bits;
};

// The first pixel of a row whose centre lies in its range, moved left where the steps would
// pass the right edge (the pixels it adds are beyond the capsule), and the distances there.
inline std::uint32_t* RowStart(const QuadRows& w, int y, float& a0, float& b0, float& s0)
{
    const double ra = y + 0.5 - w.ay, mid = w.ax + ra * w.slope;
    const double lo = std::clamp(mid - w.half, w.left, w.right);
    const int x0 = std::clamp(CeilInt(lo - 0.5), 0, w.width - 4 * w.quads);
    const double rx = x0 + 0.5 - w.ax, along = rx * w.alongX + ra * w.alongY;
    a0 = float(along);
    b0 = float(along - w.len);
    s0 = float(rx * w.acrossX - ra * w.acrossY);
    return w.bits + std::ptrdiff_t(y) * w.stride + x0;
}

template <bool Antialias>
void InkRows(const Inker<Antialias, false>& ink, const RowSteps& k, const QuadRows& w)
{
    for (int y = w.y0; y <= w.y1; ++y) {
        float a0, b0, s0;
        std::uint32_t* row = RowStart(w, y, a0, b0, s0);
        InkQuads(ink, k, row, w.quads, a0, b0, s0);
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RASTREX_WIDE_ROWS 1

// Whether the eight-pixel loop is used: where the processor has AVX2, unless UseWideRows says
// otherwise; -1 until the processor is asked.
std::atomic<int> g_wideRows{-1};

bool UsingWideRows()
{
    int wide = g_wideRows.load(std::memory_order_relaxed);
    if (wide < 0)
        g_wideRows = wide = __builtin_cpu_supports("avx2") ? 1 : 0;
    return wide != 0;
}

__attribute__((target("avx2"))) inline __m256 Both(__m128 lo, __m128 hi)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

// The next two runs: the upper four plus a step, and that plus a step again.
__attribute__((target("avx2"))) inline __m256 NextRuns(__m256 v, __m256 step, __m256 upper)
{
    return _mm256_add_ps(_mm256_add_ps(_mm256_permute2f128_ps(v, v, 0x11), step), upper);
}

// RowStart of the four rows from y, lane by lane in the very arithmetic RowStart does (neither
// has fused multiply-adds), so that each row starts exactly where and as it would alone. One
// row at a time, the starts had taken about as long as inking the rows' pixels.
__attribute__((target("avx2"))) inline void RowStarts(const QuadRows& w, int y, int* x0, float* a0, float* b0,
                                                     float* s0)
{
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d rows = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(y), _mm_setr_epi32(0, 1, 2, 3)));
    const __m256d ra = _mm256_sub_pd(_mm256_add_pd(rows, half), _mm256_set1_pd(w.ay));
    const __m256d mid = _mm256_add_pd(_mm256_set1_pd(w.ax), _mm256_mul_pd(ra, _mm256_set1_pd(w.slope)));
    // The clamps as max and min: left is never beyond right.
    const __m256d lo = _mm256_min_pd(_mm256_max_pd(_mm256_sub_pd(mid, _mm256_set1_pd(w.half)), _mm256_set1_pd(w.left)),
                                     _mm256_set1_pd(w.right));
    const __m256d v = _mm256_sub_pd(lo, half);
    const __m256d truncated = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(v));
    const __m256d ceiling =
        _mm256_add_pd(truncated, _mm256_and_pd(_mm256_cmp_pd(truncated, v, _CMP_LT_OQ), _mm256_set1_pd(1.0)));
    const __m256d x = _mm256_min_pd(_mm256_max_pd(ceiling, _mm256_setzero_pd()),
                                    _mm256_set1_pd(double(w.width - 4 * w.quads)));
    _mm_store_si128(reinterpret_cast<__m128i*>(x0), _mm256_cvttpd_epi32(x));
    const __m256d rx = _mm256_sub_pd(_mm256_add_pd(x, half), _mm256_set1_pd(w.ax));
    const __m256d along =
        _mm256_add_pd(_mm256_mul_pd(rx, _mm256_set1_pd(w.alongX)), _mm256_mul_pd(ra, _mm256_set1_pd(w.alongY)));
    _mm_store_ps(a0, _mm256_cvtpd_ps(along));
    _mm_store_ps(b0, _mm256_cvtpd_ps(_mm256_sub_pd(along, _mm256_set1_pd(w.len))));
    _mm_store_ps(s0, _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_mul_pd(rx, _mm256_set1_pd(w.acrossX)),
                                                   _mm256_mul_pd(ra, _mm256_set1_pd(w.acrossY)))));
}

// Eight pixels' new values: InkFour's arithmetic on both halves of the registers.
template <bool Antialias>
__attribute__((target("avx2"))) inline __m256i InkEight(const Inker<Antialias, false>& ink, __m256i px, __m256 fromA,
                                                        __m256 fromB, __m256 across, __m256i solid)
{
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(256.0f);
    const __m256i full = _mm256_set1_epi16(256), none = _mm256_setzero_si256();
    const __m256 past = _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(zero, fromA), fromB), zero);
    const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(past, past), _mm256_mul_ps(across, across)));
    const __m256 cover = Antialias ? _mm256_min_ps(_mm256_max_ps(_mm256_sub_ps(_mm256_set1_ps(ink.edge), d), zero), one)
                                   : _mm256_and_ps(_mm256_cmp_ps(d, _mm256_set1_ps(ink.r), _CMP_LE_OS), one);
    const __m256i a32 = _mm256_cvttps_epi32(_mm256_mul_ps(cover, scale));
    const __m256i a16 = _mm256_packs_epi32(a32, a32);
    const __m256i pairs = _mm256_unpacklo_epi16(a16, a16);
    const __m256i aLo = _mm256_unpacklo_epi32(pairs, pairs), aHi = _mm256_unpackhi_epi32(pairs, pairs);
    const __m256i lo = _mm256_unpacklo_epi8(px, none), hi = _mm256_unpackhi_epi8(px, none);
    const __m256i outLo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(solid, aLo), _mm256_mullo_epi16(lo, _mm256_sub_epi16(full, aLo))), 8);
    const __m256i outHi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(solid, aHi), _mm256_mullo_epi16(hi, _mm256_sub_epi16(full, aHi))), 8);
    return _mm256_packus_epi16(outLo, outHi);
}

// A row of runs of eight (and four at its end) from `row`, as InkRowsWide steps them.
template <bool Antialias>
__attribute__((target("avx2"))) inline void InkWideRow(const Inker<Antialias, false>& ink, const RowSteps& k,
                                                       const QuadRows& w, std::uint32_t* row, float a0, float b0,
                                                       float s0)
{
    const __m256 stepA = Both(k.quadA, k.quadA), stepS = Both(k.quadS, k.quadS);
    const __m256 upperA = Both(_mm_setzero_ps(), k.quadA), upperS = Both(_mm_setzero_ps(), k.quadS);
    const __m256i solid = _mm256_inserti128_si256(_mm256_castsi128_si256(k.solid), k.solid, 1);
    const __m128 loA = _mm_add_ps(_mm_set1_ps(a0), k.laneA), loB = _mm_add_ps(_mm_set1_ps(b0), k.laneA);
    const __m128 loS = _mm_add_ps(_mm_set1_ps(s0), k.laneS);
    __m256 fromA = Both(loA, _mm_add_ps(loA, k.quadA)), fromB = Both(loB, _mm_add_ps(loB, k.quadA));
    __m256 across = Both(loS, _mm_add_ps(loS, k.quadS));
    int q = 0;
    for (; q + 1 < w.quads; q += 2) {
        __m256i* at = reinterpret_cast<__m256i*>(row + 4 * q);
        _mm256_storeu_si256(at, InkEight(ink, _mm256_loadu_si256(at), fromA, fromB, across, solid));
        fromA = NextRuns(fromA, stepA, upperA);
        fromB = NextRuns(fromB, stepA, upperA);
        across = NextRuns(across, stepS, upperS);
    }
    if (q < w.quads)
        InkFour(ink, k, row + 4 * q, _mm256_castps256_ps128(fromA), _mm256_castps256_ps128(fromB),
                _mm256_castps256_ps128(across));
}

// The one run of four of each of two rows, in one register: the lower half the first row's.
template <bool Antialias>
__attribute__((target("avx2"))) inline void InkTwoRows(const Inker<Antialias, false>& ink, const RowSteps& k,
                                                       __m256i solid, std::uint32_t* first, float a0, float b0,
                                                       float s0, std::uint32_t* second, float a1, float b1, float s1)
{
    const __m256 fromA = Both(_mm_add_ps(_mm_set1_ps(a0), k.laneA), _mm_add_ps(_mm_set1_ps(a1), k.laneA));
    const __m256 fromB = Both(_mm_add_ps(_mm_set1_ps(b0), k.laneA), _mm_add_ps(_mm_set1_ps(b1), k.laneA));
    const __m256 across = Both(_mm_add_ps(_mm_set1_ps(s0), k.laneS), _mm_add_ps(_mm_set1_ps(s1), k.laneS));
    __m128i* at0 = reinterpret_cast<__m128i*>(first);
    __m128i* at1 = reinterpret_cast<__m128i*>(second);
    const __m256i px = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(at0)), _mm_loadu_si128(at1), 1);
    const __m256i out = InkEight(ink, px, fromA, fromB, across, solid);
    _mm_storeu_si128(at0, _mm256_castsi256_si128(out));
    _mm_storeu_si128(at1, _mm256_extracti128_si256(out, 1));
}

// Two runs of four in one register, stepped as InkQuads steps them one after the other (the
// upper four are the lower four plus a step, and each pair moves on by adding a step twice),
// so that every pixel gets the very same distance, ink and blend as four at a time.
template <bool Antialias>
__attribute__((target("avx2"))) void InkRowsWide(const Inker<Antialias, false>& ink, const RowSteps& k,
                                                 const QuadRows& w)
{
    const __m256i solid = _mm256_inserti128_si256(_mm256_castsi128_si256(k.solid), k.solid, 1);
    if (w.quads == 1) {
        // One run a row: two rows at once, the lower half one row's and the upper the next's.
        int y = w.y0;
        for (; y + 3 <= w.y1; y += 4) {
            alignas(16) int x0[4];
            alignas(16) float a0[4], b0[4], s0[4];
            RowStarts(w, y, x0, a0, b0, s0);
            std::uint32_t* rows = w.bits + std::ptrdiff_t(y) * w.stride;
            InkTwoRows(ink, k, solid, rows + x0[0], a0[0], b0[0], s0[0], rows + w.stride + x0[1], a0[1], b0[1], s0[1]);
            InkTwoRows(ink, k, solid, rows + 2 * w.stride + x0[2], a0[2], b0[2], s0[2], rows + 3 * w.stride + x0[3],
                       a0[3], b0[3], s0[3]);
        }
        for (; y < w.y1; y += 2) {
            float a0, b0, s0, a1, b1, s1;
            std::uint32_t* first = RowStart(w, y, a0, b0, s0);
            std::uint32_t* second = RowStart(w, y + 1, a1, b1, s1);
            InkTwoRows(ink, k, solid, first, a0, b0, s0, second, a1, b1, s1);
        }
        if (y == w.y1) {
            float a0, b0, s0;
            std::uint32_t* row = RowStart(w, y, a0, b0, s0);
            InkFour(ink, k, row, _mm_add_ps(_mm_set1_ps(a0), k.laneA), _mm_add_ps(_mm_set1_ps(b0), k.laneA),
                    _mm_add_ps(_mm_set1_ps(s0), k.laneS));
        }
        return;
    }
    int y = w.y0;
    for (; y + 3 <= w.y1; y += 4) {
        alignas(16) int x0[4];
        alignas(16) float a0[4], b0[4], s0[4];
        RowStarts(w, y, x0, a0, b0, s0);
        for (int r = 0; r < 4; ++r)
            InkWideRow(ink, k, w, w.bits + std::ptrdiff_t(y + r) * w.stride + x0[r], a0[r], b0[r], s0[r]);
    }
    for (; y <= w.y1; ++y) {
        float a0, b0, s0;
        std::uint32_t* row = RowStart(w, y, a0, b0, s0);
        InkWideRow(ink, k, w, row, a0, b0, s0);
    }
}
#endif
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
    if constexpr (!Multiply) {
        if (4 * quads <= width) {
            const QuadRows rows{ax, ay, slope, half, left, right, alongX, alongY, acrossX, acrossY, len,
                                y0, y1, width, stride, quads, bits};
#if defined(RASTREX_WIDE_ROWS)
            if (UsingWideRows()) {
                InkRowsWide(ink, steps, rows);
                return;
            }
#endif
            InkRows(ink, steps, rows);
            return;
        }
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

// Qt's own pixel loops use the wide vector registers and may return with their upper halves
// still in use; every SSE instruction after that then waits on them (the stroke loops below
// ran 2.4 times slower after a QImage::fill). Clearing them after Qt has painted avoids it.
void ClearWideRegisters()
{
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper" ::: "memory");
#endif
}

bool UseWideRows(bool wanted)
{
#if defined(RASTREX_WIDE_ROWS)
    g_wideRows = wanted && __builtin_cpu_supports("avx2") ? 1 : 0;
    return g_wideRows != 0;
#else
    (void)wanted;
    return false;
#endif
}

void DrawPolyline(const Pixels& target, const PointF* pts, std::uint32_t count, const Transform& t, double r,
                  Rgb colour, bool translucent, bool antialias)
{
    if (count < 1)
        return;
    const DirectTarget into{target.bits, target.stride, target.width, target.height};
    Point a = t.Map(Point{pts[0].x, pts[0].y});
    if (count == 1)
        DirectSegment(into, a.x, a.y, a.x, a.y, r, colour, translucent, antialias);
    for (std::uint32_t k = 1; k < count; ++k) {
        const Point c = t.Map(Point{pts[k].x, pts[k].y});
        DirectSegment(into, a.x, a.y, c.x, c.y, r, colour, translucent, antialias);
        a = c;
    }
}

} // namespace rastrex
