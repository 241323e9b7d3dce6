#pragma once

// The primitives of a page: strokes and fills, how each is drawn and where its points are.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace rastrex {

constexpr int PenCount = 256; // pens 0..255; the pen switches describe pens 1..40

enum class PrimKind : std::uint8_t {
    Stroke,   // open polyline
    Fill,     // first ring of a filled area
    FillRing, // a further ring of the fill before it
};

enum class FillType : std::uint8_t { Solid, Hatch, CrossHatch, Shade };

// How a stroke's ends and corners are drawn (LA). By default as a pen leaves them: round, and
// the dashes of a line type flat.
enum class LineCap : std::uint8_t { Default, Butt, Square, Round };
enum class LineJoin : std::uint8_t { Default, Miter, Bevel, Round };

// A primitive as its page gives it out. The page keeps about two bytes of each (where its points
// start) and the rest once for every run of primitives drawn alike (PrimitiveList), so that a
// page of a million vectors costs little more than their points. Its number of points is the
// page's too (Page::CountOf): its points run up to the next one's.
struct Primitive {
    PrimKind kind = PrimKind::Stroke;
    std::uint8_t pen = 1;
    FillType fill = FillType::Solid; // fills only
    // Strokes: the line type in bits 0 to 3 (0 solid, 1..8 dashed), the LineCap in bits 4 and 5,
    // the LineJoin in bits 6 and 7. Fills: 1 for the even-odd rule.
    std::uint8_t mode = 0;
    float width = -1;        // strokes: in mm, below 0 the pen's; set by the page
    std::uint32_t first = 0; // where its points start in the page's PointStore
    std::uint32_t index = 0; // its place among the page's primitives; set by the page

    int LineType() const { return kind == PrimKind::Stroke ? mode & 15 : 0; }
    LineCap Cap() const { return kind == PrimKind::Stroke ? LineCap(mode >> 4 & 3) : LineCap::Default; }
    LineJoin Join() const { return kind == PrimKind::Stroke ? LineJoin(mode >> 6 & 3) : LineJoin::Default; }
    void SetStroke(int lineType, LineCap cap, LineJoin join)
    {
        mode = std::uint8_t(lineType | int(cap) << 4 | int(join) << 6);
    }
    // Whether the stroke has numbers in the page's params: a dash pattern, or a miter limit.
    bool HasParams() const { return LineType() > 0 || Join() == LineJoin::Miter; }
    bool EvenOdd() const { return mode != 0; }
};

// The primitives of a page: for each, where its points start; for each run of primitives of the
// same kind, pen, fill, mode and width, those once. Consecutive primitives nearly always share
// them: a plot changes pens seldom, and a fill's rings are few beside its points. Where the
// points start takes two bytes: how far from where the points of its group of 16 primitives
// start, which the group keeps in four; only a group whose points take 16 KB or more keeps four
// bytes for each.
class PrimitiveList {
public:
    std::size_t size() const { return near_.size(); }
    bool empty() const { return near_.empty(); }
    void reserve(std::size_t n)
    {
        near_.reserve(n);
        groups_.reserve(n / Group + 1);
    }
    Primitive operator[](std::size_t i) const { return Make(i, RunOf(i)); }
    Primitive at(std::size_t i) const
    {
        assert(i < size());
        return (*this)[i];
    }
    Primitive back() const { return (*this)[size() - 1]; }

    void push_back(const Primitive& p)
    {
        const std::uint32_t index = std::uint32_t(size());
        if (runs_.empty() || !Alike(runs_.back(), p))
            runs_.push_back({index, p.kind, p.pen, p.fill, p.mode, p.width});
        PushFirst(p.first);
    }
    // The last primitive's points are held in another form (PointStore::Add widened them).
    void SetLastFirst(std::uint32_t first)
    {
        if (first == lastFirst_)
            return;
        const std::size_t i = size() - 1;
        if (groups_.back() & Wide)
            wide_.pop_back();
        else if (i % Group == 0)
            groups_.pop_back();
        near_.pop_back();
        PushFirst(first);
    }
    // Whether `test` holds for any run of alike primitives, given the first of the run: what
    // depends on the kind, pen, fill, mode and width alone is known without a look at each.
    template <class Test>
    bool AnyRun(Test test) const
    {
        for (std::size_t r = 0; r < runs_.size(); ++r)
            if (test(Make(runs_[r].from, r)))
                return true;
        return false;
    }
    // Each primitive's pen `p` becomes `to[p]`.
    void MapPens(const std::array<std::uint8_t, PenCount>& to)
    {
        for (Run& r : runs_)
            r.pen = to[r.pen];
    }
    // Where the points of primitive `i` start (PointStore's `first`).
    std::uint32_t FirstOf(std::size_t i) const
    {
        const std::uint32_t g = groups_[i / Group];
        if (g & Wide)
            return wide_[(g & ~Wide) + i % Group];
        const std::uint32_t r = near_[i];
        return (g + (r >> 2)) << 2 | (r & 3);
    }
    std::size_t RunCount() const { return runs_.size(); }
    std::size_t Bytes() const
    {
        return near_.size() * sizeof(std::uint16_t) + groups_.size() * sizeof(std::uint32_t) +
               wide_.size() * sizeof(std::uint32_t) + runs_.size() * sizeof(Run);
    }

    // The primitives in order, each found in its run without a search.
    class const_iterator {
    public:
        using value_type = Primitive;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const PrimitiveList* list, std::size_t i) : list_(list), i_(i), run_(list->RunOf(i)) {}
        Primitive operator*() const { return list_->Make(i_, run_); }
        const_iterator& operator++()
        {
            ++i_;
            if (run_ + 1 < list_->runs_.size() && list_->runs_[run_ + 1].from <= i_)
                ++run_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const PrimitiveList* list_ = nullptr;
        std::size_t i_ = 0, run_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Primitives by index, quickly when the indices seldom go back (a band's, a painter's).
    class Cursor {
    public:
        explicit Cursor(const PrimitiveList& list) : list_(&list) {}
        Primitive operator[](std::size_t i)
        {
            const std::vector<Run>& runs = list_->runs_;
            if (run_ >= runs.size() || runs[run_].from > i)
                run_ = list_->RunOf(i);
            while (run_ + 1 < runs.size() && runs[run_ + 1].from <= i)
                ++run_;
            return list_->Make(i, run_);
        }

    private:
        const PrimitiveList* list_;
        std::size_t run_ = 0;
    };

private:
    static constexpr std::size_t Group = 16;
    static constexpr std::uint32_t Wide = 1u << 31; // a group's: its firsts are in wide_ from there

    void PushFirst(std::uint32_t first)
    {
        const std::size_t i = near_.size();
        const std::uint32_t at = first >> 2, form = first & 3;
        lastFirst_ = first;
        if (i % Group == 0) {
            groups_.push_back(at);
            near_.push_back(std::uint16_t(form));
            return;
        }
        if (!(groups_.back() & Wide) && at - groups_.back() >= (1u << 14)) {
            const std::uint32_t start = std::uint32_t(wide_.size());
            for (std::size_t j = i - i % Group; j < i; ++j)
                wide_.push_back(FirstOf(j));
            groups_.back() = Wide | start;
        }
        if (groups_.back() & Wide) {
            wide_.push_back(first);
            near_.push_back(0);
        } else {
            near_.push_back(std::uint16_t((at - groups_.back()) << 2 | form));
        }
    }

    // From primitive `from` on, up to the next run.
    struct Run {
        std::uint32_t from = 0;
        PrimKind kind = PrimKind::Stroke;
        std::uint8_t pen = 1;
        FillType fill = FillType::Solid;
        std::uint8_t mode = 0;
        float width = -1;
    };
    static bool Alike(const Run& r, const Primitive& p)
    {
        // Widths as bits, so that a run of one width is one run whatever the width.
        return r.kind == p.kind && r.pen == p.pen && r.fill == p.fill && r.mode == p.mode &&
               std::memcmp(&r.width, &p.width, sizeof r.width) == 0;
    }
    std::size_t RunOf(std::size_t i) const
    {
        std::size_t lo = 0, hi = runs_.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (runs_[mid].from <= i)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo > 0 ? lo - 1 : 0;
    }
    Primitive Make(std::size_t i, std::size_t run) const
    {
        const Run& r = runs_[run];
        Primitive p;
        p.kind = r.kind;
        p.pen = r.pen;
        p.fill = r.fill;
        p.mode = r.mode;
        p.width = r.width;
        p.first = FirstOf(i);
        p.index = std::uint32_t(i);
        return p;
    }

    std::vector<std::uint16_t> near_;   // each primitive's: bytes from its group's start << 2 | form
    std::vector<std::uint32_t> groups_; // each group's: where its points start, in bytes, or Wide
    std::vector<std::uint32_t> wide_;   // the firsts of the wide groups' primitives
    std::vector<Run> runs_;
    std::uint32_t lastFirst_ = 0;
};

} // namespace rastrex
