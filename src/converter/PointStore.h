#pragma once

// The points of a page's primitives in little room. A primitive whose every point is a whole
// number of plotter units within 16 bits (as nearly all points of a plot file are) keeps its
// first point in four bytes and each further one as its step from the one before in two and a
// half, when every step is -512 to 511 units along x and y (as those of a letter, a curve or a
// short polyline are); else in three, as its offset from the first, when that is -2048 to
// 2047 units; else every point in four bytes; any other primitive its points in eight, as the
// floats they are. All of them give back the very floats they were given. A primitive's
// `first` names where its points start, in bytes, and how they are held (its lowest two
// bits), so a page holds at most 1 GiB of points: the reader's limit of 40 million points
// keeps it within a third of that. A primitive's points end where the next one's begin, so
// that the store knows their number. The points of the last primitive begun may still grow.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rastrex {

struct PointF {
    float x = 0;
    float y = 0;
};

class PointStore {
public:
    // Begins a primitive's points with `p`; returns its `first`.
    std::uint32_t Begin(PointF p)
    {
        form_ = Packs(p) ? Close : Floats;
        at_ = bytes_.size();
        open_ = std::uint32_t(at_ << 2 | form_);
        openCount_ = 0;
        if (form_ == Close) {
            Put32(Packed(p));
            baseWhole_[0] = lastWhole_[0] = std::int32_t(p.x);
            baseWhole_[1] = lastWhole_[1] = std::int32_t(p.y);
        } else {
            PutFloats(p);
        }
        last_ = p;
        ++openCount_;
        ++count_;
        return open_;
    }
    // Adds a point to the primitive begun last; returns its `first`, which changes when the
    // point is the first of the primitive that is held in no smaller form.
    std::uint32_t Add(PointF p)
    {
        std::int32_t d[2];
        if (form_ == Close) {
            if (Within(p, lastWhole_, -512, 511, d)) {
                const std::uint32_t v = (std::uint32_t(d[0]) & 0x3FF) | (std::uint32_t(d[1]) & 0x3FF) << 10;
                if (openCount_ % 2 == 1) { // the first step of a pair: three bytes
                    const std::uint8_t b[3] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16)};
                    bytes_.insert(bytes_.end(), b, b + 3);
                } else { // the second: the last byte's high half and two more
                    bytes_.back() = std::uint8_t(bytes_.back() | v << 4);
                    const std::uint8_t b[2] = {std::uint8_t(v >> 4), std::uint8_t(v >> 12)};
                    bytes_.insert(bytes_.end(), b, b + 2);
                }
                lastWhole_[0] += d[0];
                lastWhole_[1] += d[1];
                return Added(p);
            }
            Widen(p);
        } else if (form_ == Near) {
            if (Within(p, baseWhole_, -2048, 2047, d)) {
                PutNear(d[0], d[1]);
                return Added(p);
            }
            Widen(p);
        } else if (form_ == Whole && !Packs(p)) {
            Widen(p);
        }
        if (form_ == Near)
            PutNear(p);
        else if (form_ == Whole)
            Put32(Packed(p));
        else
            PutFloats(p);
        return Added(p);
    }
    // The last point added.
    PointF Last() const { return last_; }

    // Point `k` of the primitive at `first`.
    PointF At(std::uint32_t first, std::uint32_t k) const
    {
        const std::uint8_t* c = bytes_.data() + (first >> 2);
        switch (first & 3) {
        case Whole:
            return Unpacked(Load32(c + 4 * std::size_t(k)));
        case Near: {
            const PointF base = Unpacked(Load32(c));
            return k == 0 ? base : Offset(base, c + 4 + 3 * std::size_t(k - 1));
        }
        case Close: { // each point from the one before
            PointF p = Unpacked(Load32(c));
            for (std::uint32_t j = 1; j <= k; ++j)
                p = Stepped(p, Step(c + 4, j - 1));
            return p;
        }
        default: {
            PointF p;
            std::memcpy(static_cast<void*>(&p), c + 8 * std::size_t(k), sizeof p);
            return p;
        }
        }
    }
    // The first point of the primitive at `first`; nothing where it has none.
    PointF FirstPoint(std::uint32_t first) const { return Holds(first, 1) ? At(first, 0) : PointF{}; }
    // The `count` points of the primitive at `first`, as floats in `out`.
    void Copy(std::uint32_t first, std::uint32_t count, PointF* out) const
    {
        const std::uint8_t* c = bytes_.data() + (first >> 2);
        switch (first & 3) {
        case Whole:
            for (std::uint32_t k = 0; k < count; ++k)
                out[k] = Unpacked(Load32(c + 4 * std::size_t(k)));
            break;
        case Near:
            if (count > 0) {
                const PointF base = Unpacked(Load32(c));
                out[0] = base;
                for (std::uint32_t k = 1; k < count; ++k)
                    out[k] = Offset(base, c + 4 + 3 * std::size_t(k - 1));
            }
            break;
        case Close:
            if (count > 0) {
                // Whole numbers within 16 bits add up exactly in floats.
                PointF p = Unpacked(Load32(c));
                out[0] = p;
                const std::uint8_t* s = c + 4;
                std::uint32_t k = 1;
                for (; k + 1 < count; k += 2, s += 5) {
                    const std::uint64_t v = std::uint64_t(s[0]) | std::uint64_t(s[1]) << 8 | std::uint64_t(s[2]) << 16 |
                                            std::uint64_t(s[3]) << 24 | std::uint64_t(s[4]) << 32;
                    p = Stepped(p, std::uint32_t(v & 0xFFFFF));
                    out[k] = p;
                    p = Stepped(p, std::uint32_t(v >> 20));
                    out[k + 1] = p;
                }
                if (k < count)
                    out[k] = Stepped(p, std::uint32_t(s[0]) | std::uint32_t(s[1]) << 8 | std::uint32_t(s[2] & 15) << 16);
            }
            break;
        default:
            std::memcpy(static_cast<void*>(out), c, std::size_t(count) * sizeof(PointF));
            break;
        }
    }
    // The points as floats, in `scratch` (which keeps its room for the next).
    std::span<const PointF> Points(std::uint32_t first, std::uint32_t count, std::vector<PointF>& scratch) const
    {
        if (scratch.size() < count)
            scratch.resize(count);
        Copy(first, count, scratch.data());
        return {scratch.data(), count};
    }

    // Whether the store holds `count` points at `first`.
    bool Holds(std::uint32_t first, std::uint32_t count) const
    {
        return (first >> 2) + BytesOf(Form(first & 3), count) <= bytes_.size();
    }
    // The number of points from `first` up to `next`, the `first` of the primitive begun after
    // it (or End()).
    std::uint32_t CountBetween(std::uint32_t first, std::uint32_t next) const
    {
        const std::uint32_t bytes = (next >> 2) - (first >> 2);
        switch (first & 3) {
        case Whole: return bytes / 4;
        case Near: return bytes > 0 ? (bytes - 4) / 3 + 1 : 0;
        case Close: return bytes > 0 ? (bytes - 4) / 5 * 2 + ((bytes - 4) % 5 == 3) + 1 : 0;
        default: return bytes / 8;
        }
    }
    // Where the next primitive's points would start.
    std::uint32_t End() const { return std::uint32_t(bytes_.size() << 2); }
    std::size_t Count() const { return count_; } // points in all
    std::size_t Bytes() const { return bytes_.size(); }
    // Room for about `points` points (three bytes each, at most what most take).
    void Reserve(std::size_t points) { bytes_.reserve(3 * points); }

private:
    // How a primitive's points are held: the lowest two bits of its `first`.
    enum Form : std::uint32_t {
        Floats = 0, // eight bytes a point
        Whole = 1,  // four bytes a point: x in the low 16 bits, y in the high
        Near = 2,   // the first point as Whole, each further one its offset from it in three
                    // bytes: x in the low 12 bits, y in the high, both in two's complement
        Close = 3,  // the first point as Whole, each further one its step from the one before
                    // in 20 bits (x in the low 10, y in the high 10, in two's complement), two
                    // steps in five bytes, the first in the low bits; a last odd one in three
    };
    static std::size_t BytesOf(Form form, std::size_t n)
    {
        switch (form) {
        case Whole: return 4 * n;
        case Near: return n > 0 ? 4 + 3 * (n - 1) : 0;
        case Close: return n > 0 ? 4 + (n - 1) / 2 * 5 + (n - 1) % 2 * 3 : 0;
        default: return 8 * n;
        }
    }

    static bool Packs(PointF p)
    {
#if defined(__SSE2__)
        __m128i whole;
        return _mm_movemask_epi8(Unpackable(p, whole)) == 0;
#else
        return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767 && float(int(p.x)) == p.x &&
               float(int(p.y)) == p.y && !(p.x == 0 && std::signbit(p.x)) && !(p.y == 0 && std::signbit(p.y));
#endif
    }
#if defined(__SSE2__)
    // Packs on both coordinates at once, on the way of every point: the lanes (x, y and two
    // that pass) that are no whole number within 16 bits or are -0, and in `whole` the
    // coordinates cut to integers.
    static __m128i Unpackable(PointF p, __m128i& whole)
    {
        double bits;
        std::memcpy(&bits, &p, sizeof bits);
        const __m128 v = _mm_castpd_ps(_mm_load_sd(&bits));
        whole = _mm_cvttps_epi32(v); // beyond the 32 bits of an int: INT_MIN
        const __m128i wide = _mm_or_si128(_mm_cmpgt_epi32(whole, _mm_set1_epi32(32767)),
                                          _mm_cmplt_epi32(whole, _mm_set1_epi32(-32768)));
        const __m128i fraction = _mm_castps_si128(_mm_cmpneq_ps(_mm_cvtepi32_ps(whole), v));
        const __m128i minusZero = _mm_cmpeq_epi32(_mm_castps_si128(v), _mm_set1_epi32(int(0x80000000u)));
        return _mm_or_si128(wide, _mm_or_si128(fraction, minusZero));
    }
#endif
    // Whether `p` packs and lies `lo` to `hi` units from `from` along x and y, and in `d` how
    // far: on the way of nearly every point, so all the tests at once, on both coordinates.
    static bool Within(PointF p, const std::int32_t (&from)[2], int lo, int hi, std::int32_t (&d)[2])
    {
#if defined(__SSE2__)
        __m128i whole;
        const __m128i unpackable = Unpackable(p, whole);
        const __m128i off = _mm_sub_epi32(whole, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)));
        const __m128i far =
            _mm_or_si128(_mm_cmpgt_epi32(off, _mm_set1_epi32(hi)), _mm_cmplt_epi32(off, _mm_set1_epi32(lo)));
        if (_mm_movemask_epi8(_mm_or_si128(unpackable, far)) != 0)
            return false;
        d[0] = _mm_cvtsi128_si32(off);
        d[1] = _mm_cvtsi128_si32(_mm_srli_si128(off, 4));
        return true;
#else
        if (!Packs(p))
            return false;
        d[0] = std::int32_t(p.x) - from[0];
        d[1] = std::int32_t(p.y) - from[1];
        return d[0] >= lo && d[0] <= hi && d[1] >= lo && d[1] <= hi;
#endif
    }
    static std::uint32_t Packed(PointF p)
    {
        return std::uint32_t(std::uint16_t(std::int16_t(p.x))) | std::uint32_t(std::uint16_t(std::int16_t(p.y))) << 16;
    }
    static PointF Unpacked(std::uint32_t c) { return {float(std::int16_t(c & 0xFFFF)), float(std::int16_t(c >> 16))}; }
    // Step `j` of a primitive held Close, whose steps start at `c`.
    static std::uint32_t Step(const std::uint8_t* c, std::uint32_t j)
    {
        const std::uint8_t* s = c + std::size_t(j / 2) * 5 + (j % 2) * 2;
        const std::uint32_t v = std::uint32_t(s[0]) | std::uint32_t(s[1]) << 8 | std::uint32_t(s[2]) << 16;
        return j % 2 ? v >> 4 : v & 0xFFFFF;
    }
    static PointF Stepped(PointF p, std::uint32_t step)
    {
        return {p.x + float(std::int32_t(step << 22) >> 22), p.y + float(std::int32_t(step << 12) >> 22)};
    }
    static std::uint32_t Load32(const std::uint8_t* c)
    {
        std::uint32_t v;
        std::memcpy(&v, c, sizeof v);
        return v;
    }
    // The point three bytes at `c` hold, as the offset from `base`.
    static PointF Offset(PointF base, const std::uint8_t* c)
    {
        const std::uint32_t v = std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16;
        return {base.x + float(std::int32_t(v << 20) >> 20), base.y + float(std::int32_t(v << 8) >> 20)};
    }
    void Put32(std::uint32_t v)
    {
        std::uint8_t b[4];
        std::memcpy(b, &v, sizeof v);
        bytes_.insert(bytes_.end(), b, b + 4);
    }
    // Point `p`, or its offset from the first, as Near holds it.
    void PutNear(PointF p) { PutNear(int(p.x) - baseWhole_[0], int(p.y) - baseWhole_[1]); }
    void PutNear(int dx, int dy)
    {
        const std::uint32_t v = (std::uint32_t(dx) & 0xFFF) | (std::uint32_t(dy) & 0xFFF) << 12;
        const std::uint8_t b[3] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16)};
        bytes_.insert(bytes_.end(), b, b + 3);
    }
    void PutFloats(PointF p)
    {
        std::uint8_t b[sizeof p];
        std::memcpy(b, &p, sizeof p);
        bytes_.insert(bytes_.end(), b, b + sizeof p);
    }
    std::uint32_t Added(PointF p)
    {
        last_ = p;
        ++openCount_;
        ++count_;
        return open_;
    }
    // The open primitive's points so far are held again, in the narrowest form wider than its
    // own that holds them and `next` too (which the caller then adds).
    void Widen(PointF next)
    {
        std::vector<PointF> points(openCount_);
        Copy(open_, openCount_, points.data());
        auto near = [&](PointF p) {
            const int dx = int(p.x) - baseWhole_[0], dy = int(p.y) - baseWhole_[1];
            return dx >= -2048 && dx <= 2047 && dy >= -2048 && dy <= 2047;
        };
        // Every point so far packs, or the form would be Floats already.
        const bool packs = form_ != Floats && Packs(next);
        if (form_ == Close && packs && near(next) && std::all_of(points.begin(), points.end(), near))
            form_ = Near;
        else
            form_ = packs ? Whole : Floats;
        bytes_.resize(at_);
        open_ = std::uint32_t(at_ << 2 | form_);
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (form_ == Near && k > 0)
                PutNear(points[k]);
            else if (form_ != Floats)
                Put32(Packed(points[k]));
            else
                PutFloats(points[k]);
        }
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
    std::size_t at_ = 0;       // where the open primitive's points start
    std::uint32_t open_ = 0;   // its `first`
    std::uint32_t openCount_ = 0;
    Form form_ = Floats;
    std::int32_t baseWhole_[2] = {0, 0}; // its first point, of a primitive held Near or Close
    std::int32_t lastWhole_[2] = {0, 0}; // the last point added, of a primitive held Close
    PointF last_;
};

} // namespace rastrex
