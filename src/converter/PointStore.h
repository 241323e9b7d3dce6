#pragma once

// The points of a page's primitives in little room: a primitive whose every point is a whole
// number of plotter units within 16 bits (as nearly all points of a plot file are) keeps them
// in four bytes each, any other in eight, as the floats they are. Both give back the very
// floats they were given. A primitive's `first` names where its points start and how they are
// held (its lowest bit: packed); the points of the last primitive begun may still grow.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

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
        packed_ = Packs(p);
        open_ = std::uint32_t(cells_.size()) << 1 | (packed_ ? 1u : 0u);
        Put(p);
        ++count_;
        return open_;
    }
    // Adds a point to the primitive begun last; returns its `first`, which changes when the
    // point is the first of the primitive that does not pack.
    std::uint32_t Add(PointF p)
    {
        if (packed_ && !Packs(p))
            Unpack();
        Put(p);
        ++count_;
        return open_;
    }
    // The last point added.
    PointF Last() const { return last_; }

    // Point `k` of the primitive at `first`.
    PointF At(std::uint32_t first, std::uint32_t k) const
    {
        const std::uint32_t* c = cells_.data() + (first >> 1);
        if (first & 1)
            return Unpacked(c[k]);
        PointF p;
        std::memcpy(static_cast<void*>(&p), c + 2 * std::size_t(k), sizeof p);
        return p;
    }
    // The `count` points of the primitive at `first`, as floats in `out`.
    void Copy(std::uint32_t first, std::uint32_t count, PointF* out) const
    {
        const std::uint32_t* c = cells_.data() + (first >> 1);
        if (first & 1) {
            for (std::uint32_t k = 0; k < count; ++k)
                out[k] = Unpacked(c[k]);
        } else {
            std::memcpy(static_cast<void*>(out), c, std::size_t(count) * sizeof(PointF));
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
        return (first >> 1) + std::size_t(count) * (first & 1 ? 1 : 2) <= cells_.size();
    }
    std::size_t Count() const { return count_; } // points in all
    std::size_t Bytes() const { return cells_.size() * sizeof(std::uint32_t); }
    void Reserve(std::size_t points) { cells_.reserve(points); }

private:
    static bool Packs(PointF p)
    {
        return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767 && float(int(p.x)) == p.x &&
               float(int(p.y)) == p.y && !(p.x == 0 && std::signbit(p.x)) && !(p.y == 0 && std::signbit(p.y));
    }
    // A packed point: x in the low 16 bits, y in the high.
    static PointF Unpacked(std::uint32_t c) { return {float(std::int16_t(c & 0xFFFF)), float(std::int16_t(c >> 16))}; }
    void Put(PointF p)
    {
        last_ = p;
        if (packed_) {
            cells_.push_back(std::uint32_t(std::uint16_t(std::int16_t(p.x))) |
                             std::uint32_t(std::uint16_t(std::int16_t(p.y))) << 16);
        } else {
            std::uint32_t c[2];
            std::memcpy(c, &p, sizeof p);
            cells_.insert(cells_.end(), c, c + 2);
        }
    }
    std::uint32_t OpenCount() const
    {
        return std::uint32_t((cells_.size() - (open_ >> 1)) / (packed_ ? 1 : 2));
    }
    // The open primitive's points so far become floats.
    void Unpack()
    {
        const std::uint32_t n = OpenCount(), at = open_ >> 1;
        std::vector<PointF> points(n);
        Copy(open_, n, points.data());
        cells_.resize(at);
        packed_ = false;
        open_ = at << 1;
        for (const PointF& p : points)
            Put(p);
    }

    std::vector<std::uint32_t> cells_; // a packed point, or half of one held as floats
    std::size_t count_ = 0;
    std::uint32_t open_ = 0;
    bool packed_ = false;
    PointF last_;
};

} // namespace rastrex
