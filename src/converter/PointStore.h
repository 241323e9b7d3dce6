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
        open_ = std::uint32_t(words_.size()) << 1 | (packed_ ? 1u : 0u);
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
    static PointF At(const std::int16_t* words, std::uint32_t first, std::uint32_t k)
    {
        const std::int16_t* w = words + (first >> 1);
        if (first & 1)
            return {float(w[2 * k]), float(w[2 * k + 1])};
        PointF p;
        std::memcpy(static_cast<void*>(&p), w + 4 * std::size_t(k), sizeof p);
        return p;
    }
    PointF At(std::uint32_t first, std::uint32_t k) const { return At(words_.data(), first, k); }
    // The `count` points of the primitive at `first`, as floats in `out`.
    void Copy(std::uint32_t first, std::uint32_t count, PointF* out) const
    {
        const std::int16_t* w = words_.data() + (first >> 1);
        if (first & 1) {
            for (std::uint32_t k = 0; k < count; ++k)
                out[k] = {float(w[2 * k]), float(w[2 * k + 1])};
        } else {
            std::memcpy(static_cast<void*>(out), w, std::size_t(count) * sizeof(PointF));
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
        return (first >> 1) + std::size_t(count) * (first & 1 ? 2 : 4) <= words_.size();
    }
    std::size_t Count() const { return count_; } // points in all
    std::size_t Bytes() const { return words_.size() * sizeof(std::int16_t); }
    void Reserve(std::size_t points) { words_.reserve(2 * points); }

private:
    static bool Packs(PointF p)
    {
        return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767 && float(int(p.x)) == p.x &&
               float(int(p.y)) == p.y && !(p.x == 0 && std::signbit(p.x)) && !(p.y == 0 && std::signbit(p.y));
    }
    void Put(PointF p)
    {
        last_ = p;
        if (packed_) {
            const std::int16_t w[2] = {std::int16_t(p.x), std::int16_t(p.y)};
            words_.insert(words_.end(), w, w + 2);
        } else {
            std::int16_t w[4];
            std::memcpy(w, &p, sizeof p);
            words_.insert(words_.end(), w, w + 4);
        }
    }
    std::uint32_t OpenCount() const
    {
        return std::uint32_t((words_.size() - (open_ >> 1)) / (packed_ ? 2 : 4));
    }
    // The open primitive's points so far become floats.
    void Unpack()
    {
        const std::uint32_t n = OpenCount(), at = open_ >> 1;
        std::vector<PointF> points(n);
        Copy(open_, n, points.data());
        words_.resize(at);
        packed_ = false;
        open_ = at << 1;
        for (const PointF& p : points)
            Put(p);
    }

    std::vector<std::int16_t> words_;
    std::size_t count_ = 0;
    std::uint32_t open_ = 0;
    bool packed_ = false;
    PointF last_;
};

} // namespace rastrex
