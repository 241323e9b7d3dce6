#include "converter/Bands.h"

#include "converter/Platform.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <span>
#include <thread>

namespace rastrex {

std::vector<PrimitiveBox> PrimitiveBounds(const Page& page)
{
    const std::size_t n = page.primitives.size();
    std::vector<PrimitiveBox> boxes(n);
    // The primitives from..to; a fill's rings count with it.
    auto some = [&](std::size_t from, std::size_t to) {
        std::vector<PointF> scratch;
        PrimitiveList::Cursor primitives(page.primitives);
        for (std::size_t i = from; i < to; ++i) {
            std::size_t last = i;
            if (primitives[i].kind == PrimKind::Fill)
                while (last + 1 < n && primitives[last + 1].kind == PrimKind::FillRing)
                    ++last;
            Bounds b;
            for (std::size_t r = i; r <= last; ++r)
                for (const PointF p : page.PointsOf(primitives[r], scratch))
                    b.Add(p);
            // Outwards to whole units; NaN and what lies beyond 16 bits fail the test.
            const float x0 = std::floor(b.minX), y0 = std::floor(b.minY), x1 = std::ceil(b.maxX), y1 = std::ceil(b.maxY);
            if (x0 >= -32768 && y0 >= -32768 && x1 <= 32767 && y1 <= 32767 && x0 <= x1 && y0 <= y1)
                boxes[i] = {std::int16_t(x0), std::int16_t(y0), std::int16_t(x1), std::int16_t(y1)};
        }
    };
    // The display takes these before its first paint: a large page shares them out.
    constexpr std::size_t Share = 1 << 16;
    const int threads = int(std::min<std::size_t>(std::size_t(DefaultRenderThreads()), n / Share));
    if (threads < 2) {
        some(0, n);
        return boxes;
    }
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(some, n * std::size_t(t) / std::size_t(threads), n * std::size_t(t + 1) / std::size_t(threads));
    for (std::thread& th : pool)
        th.join();
    return boxes;
}

namespace {

// The bands of a primitive, found from its points and its line width, and the rows it reaches
// from the row of its first point; first > last where it reaches none (a fill's further rings
// are drawn with the fill).
struct BandRange {
    int first = 1, last = 0;
    // The rows above (negative) and below its first point, and the columns left (negative) and
    // right of it, that it reaches; and where that point lies on the raster.
    double up = 0, down = 0, left = 0, right = 0;
    Point at;
    bool Any() const { return first <= last; }
    bool Reaches(int band) const { return band >= first && band <= last; }
};

// The page keeps nothing of a primitive's bands: a band looks at the primitives near it, and
// works out the bands of those that might end a run of the painter's again. What is near is
// known for each run of `Chunk` primitives: how far above, below and to each side of its first
// point any primitive of it reaches, and the bands any of them reaches at all. A band then
// reads each primitive's first point (four bytes at a known place) instead of keeping two bytes
// of bands for each; a run takes 28 bytes for 256 primitives.
struct ChunkReach {
    static constexpr std::size_t Chunk = 256;
    // First points and reaches beyond this many rows or columns are not measured so: their
    // runs are near every band they reach (below it, the floats of a first point stay well
    // within a pixel of the truth).
    static constexpr double Wild = 1 << 20;
    float up = 0, down = 0, left = 0, right = 0; // what its primitives reach of their first point
    int first = 1, last = 0;                      // the bands any of them reaches
    bool wild = false;
    void Add(const BandRange& r)
    {
        if (!r.Any())
            return;
        if (!(std::abs(r.at.x) < Wild && std::abs(r.at.y) < Wild && r.up > -Wild && r.down < Wild && r.left > -Wild &&
              r.right < Wild))
            wild = true;
        auto outwards = [](double v) { return float(std::clamp(v, -Wild, Wild)) + (v < 0 ? -1.0f : 1.0f); };
        const float u = outwards(r.up), d = outwards(r.down), l = outwards(r.left), rt = outwards(r.right);
        if (first > last) {
            up = u, down = d, left = l, right = rt;
            first = r.first;
            last = r.last;
            return;
        }
        up = std::min(up, u);
        down = std::max(down, d);
        left = std::min(left, l);
        right = std::max(right, rt);
        first = std::min(first, r.first);
        last = std::max(last, r.last);
    }
};

// A primitive that reaches the raster, where few do (a pan's strip, a view of a small part of
// the page): the bands look at those only.
struct Reaching {
    std::uint32_t index;
    std::uint16_t first, last; // bands, of which a raster has at most 65535
};

// What every band of a raster job shares: the transform, the band height and how a
// primitive's bands are found.
struct Placing {
    const RasterJob& job;
    const Page& page;
    int bandHeight = 0, bands = 0;

    // Where a primitive's first point lies on the raster, less the transform's offsets, in
    // floats: what a band compares with what its chunk's primitives reach.
    PointF FirstOnRaster(std::uint32_t first) const
    {
        const PointF p = page.points.FirstPoint(first);
        const Transform& t = job.toDevice;
        return {float(t.m11) * p.x + float(t.m21) * p.y, float(t.m12) * p.x + float(t.m22) * p.y};
    }

    // The bands primitive `i` reaches: those its rows touch, widened by its line width.
    BandRange BandsOf(PrimitiveList::Cursor& primitives, std::vector<PointF>& scratch, std::size_t i) const
    {
        const Primitive prim = primitives[i];
        if (prim.kind == PrimKind::FillRing)
            return {};
        const Transform& t = job.toDevice;
        double lo = 1e300, hi = -1e300, left = 1e300, right = -1e300;
        auto add = [&](PointF p) {
            const double y = t.m12 * p.x + t.m22 * p.y + t.dy, x = t.m11 * p.x + t.m21 * p.y + t.dx;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
            left = std::min(left, x);
            right = std::max(right, x);
        };
        const PrimitiveBox* box = job.primitiveBounds ? &(*job.primitiveBounds)[i] : nullptr;
        if (box && box->Known()) {
            const float x0 = box->minX, y0 = box->minY, x1 = box->maxX, y1 = box->maxY;
            for (const PointF corner : {PointF{x0, y0}, PointF{x1, y0}, PointF{x0, y1}, PointF{x1, y1}})
                add(corner);
        } else {
            const std::size_t n = page.primitives.size();
            std::size_t last = i;
            if (prim.kind == PrimKind::Fill)
                while (last + 1 < n && primitives[last + 1].kind == PrimKind::FillRing)
                    ++last;
            for (std::size_t r = i; r <= last; ++r)
                for (const PointF p : page.PointsOf(primitives[r], scratch))
                    add(p);
        }
        const double reach =
            (prim.kind == PrimKind::Stroke ? StrokeWidthMm(page, prim, *job.style) * job.pixelsPerMm : 0.0) / 2 + 2;
        if (!(hi + reach >= 0 && lo - reach < job.height && right + reach >= 0 && left - reach < job.width))
            return {};
        const PointF first = page.points.FirstPoint(prim.first);
        const Point at = t.Map(Point{first.x, first.y});
        // Rows far beyond the raster are taken as just beyond it: their bands are whole numbers.
        return {std::max(0, int(std::floor(std::max(lo - reach, -1.0) / bandHeight))),
                std::min(bands - 1, int(std::floor(std::min(hi + reach, double(job.height)) / bandHeight))),
                lo - reach - at.y,
                hi + reach - at.y,
                left - reach - at.x,
                right + reach - at.x,
                at};
    }
};

// Paints the primitives that reach band `b` into its rows, in the picture's order: solid
// strokes here, runs of the others through the job's Painting. The band looks at the
// primitives of `reaching` when it is given, else at those near it by `chunks`. (Lists of the
// primitives of each band would cost four bytes for every band a primitive crosses, and more
// for every thread that carried them from band to band; looking at the primitives near a band
// costs little beside drawing, and less the taller the bands are.)
void PaintBand(const Placing& placing, const std::vector<ChunkReach>& chunks,
               const std::vector<std::vector<Reaching>>* reaching, int b, const Pixels& rows, int y0)
{
    const RasterJob& job = placing.job;
    const Page& page = placing.page;
    const Style& style = *job.style;
    const Transform t = job.toDevice * Transform::Translate(0, -y0);
    std::unique_ptr<BandPainter> painter;
    std::vector<std::uint32_t> run; // primitives waiting for the painter
    std::vector<PointF> scratch;
    PrimitiveList::Cursor primitives(page.primitives), measured(page.primitives);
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
    // Primitive `i`, which reaches the band or lies near it. A solid stroke that does not reach
    // the band draws nothing in it, so only one that would end a run of the painter's, or one
    // the painter would get, is measured first: the runs stay those of the primitives that
    // reach the band.
    auto paint = [&](std::size_t i, bool known) {
        const Primitive prim = primitives[i];
        const bool direct = DrawnDirectly(prim);
        if (!known && (!direct || !run.empty()) && !placing.BandsOf(measured, scratch, i).Reaches(b))
            return;
        if (!direct) {
            run.push_back(std::uint32_t(i));
            if (run.size() >= 4096)
                flush();
            return;
        }
        flush();
        const std::span<const PointF> points = page.PointsOf(prim, scratch);
        if (points.empty())
            return;
        const PenStyle& ps = style.pens[prim.pen];
        const double r = std::max(StrokeWidthMm(page, prim, style) * job.pixelsPerMm, style.minWidthPx) / 2;
        if (!known) {
            // Most of the strokes near the band but not in it are seen from their points' rows.
            const float m12 = float(t.m12), m22 = float(t.m22), dy = float(t.dy);
            float lo = 1e30f, hi = -1e30f;
            for (const PointF p : points) {
                const float y = m12 * p.x + m22 * p.y + dy;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
            const float margin = float(r) + 2;
            if (hi + margin < 0 || lo - margin > float(rows.height))
                return;
        }
        DrawPolyline(rows, points.data(), std::uint32_t(points.size()), t, r, ps.colour, ps.translucent,
                     style.antialias);
    };
    if (reaching) {
        for (const std::vector<Reaching>& some : *reaching)
            for (const Reaching& r : some)
                if (b >= r.first && b <= r.last)
                    paint(r.index, true);
    } else {
        const PrimitiveList& list = page.primitives;
        const std::size_t n = list.size();
        // A primitive may reach the band where its first point lies within the rows and columns
        // its chunk's primitives reach of theirs; the test is a pixel wider for the floats.
        const double top = double(b) * placing.bandHeight - job.toDevice.dy, bottom = top + placing.bandHeight;
        const double leftmost = -job.toDevice.dx, rightmost = leftmost + job.width;
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            const ChunkReach& k = chunks[c];
            if (b < k.first || b > k.last)
                continue;
            const std::size_t from = c * ChunkReach::Chunk, end = std::min(n, from + ChunkReach::Chunk);
            if (k.wild) {
                for (std::size_t i = from; i < end; ++i)
                    paint(i, false);
                continue;
            }
            const float lo = float(top - k.down) - 1, hi = float(bottom - k.up) + 1;
            const float x0 = float(leftmost - k.right) - 1, x1 = float(rightmost - k.left) + 1;
            // Which are near, found without a branch for each (about one in four is), then painted.
            std::uint64_t near[ChunkReach::Chunk / 64] = {};
            for (std::size_t i = from; i < end; ++i) {
                const PointF at = placing.FirstOnRaster(list.FirstOf(i));
                const bool in = (at.y >= lo) & (at.y <= hi) & (at.x >= x0) & (at.x <= x1);
                near[(i - from) / 64] |= std::uint64_t(in) << ((i - from) % 64);
            }
            for (std::size_t w = 0; w < ChunkReach::Chunk / 64; ++w)
                for (std::uint64_t bits = near[w]; bits; bits &= bits - 1)
                    paint(from + 64 * w + std::size_t(std::countr_zero(bits)), false);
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
    // Rows of the threads' own are held by every thread at once: a thread takes at most 2 MB,
    // and all of them together 12 MB, so that on a wide page or on many cores the bands get
    // fewer rows. Tall bands cost less: every band reads the first point of each primitive,
    // and a primitive near it is looked at, and each of its segments set up, once in every
    // band. (The 4 MB more than 8 cost less than the two bytes of bands each primitive of a
    // large page kept before.) What the toolkit paints comes out a little different where a
    // band begins elsewhere, so a page it paints keeps the bands it always had (2 MB in all).
    // Band numbers are kept in 16 bits.
    const double threadRows = 2 << 20, allRows = job.painting ? 2 << 20 : 12 << 20; // bytes
    int bandHeight = job.bandHeight;
    if (!job.prepare)
        bandHeight = std::clamp(int(std::min(threadRows, allRows / threads) / (4.0 * job.width)),
                                std::min(4, bandHeight), bandHeight);
    // A short strip (a pan's) is shared by the threads in bands of fewer rows.
    bandHeight = std::clamp(job.height / (2 * threads), 1, bandHeight);
    bandHeight = std::max(bandHeight, (job.height + 65534) / 65535);
    const int bands = (job.height + bandHeight - 1) / bandHeight;
    const Placing placing{job, page, bandHeight, bands};
    const std::size_t n = page.primitives.size();
    std::vector<ChunkReach> chunks((n + ChunkReach::Chunk - 1) / ChunkReach::Chunk);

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
    std::latch reached(threads); // every chunk's bands are known
    std::latch gathered(threads); // and the few primitives that reach the raster at all, when they are few
    std::atomic<std::size_t> reachingCount{0}, nextGather{0};
    // Those few, by work share, in order (eight bytes each, at most a byte a primitive).
    constexpr std::size_t Share = 4096; // primitives a thread takes at a time
    static_assert(Share % ChunkReach::Chunk == 0, "a chunk is one thread's");
    std::vector<std::vector<Reaching>> reaching((n + Share - 1) / Share);

    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point& t) {
        const Clock::time_point now = Clock::now();
        const double s = std::chrono::duration<double>(now - t).count();
        t = now;
        return s;
    };
    auto worker = [&] {
        RasterTimes spent;
        Clock::time_point t = Clock::now();
        // First the bands of the primitives' chunks, a share at a time, shared by all threads.
        PrimitiveList::Cursor primitives(page.primitives);
        std::vector<PointF> scratch;
        for (std::size_t from; (from = nextChunk.fetch_add(Share)) < n;) {
            std::size_t count = 0;
            for (std::size_t i = from; i < std::min(n, from + Share); ++i) {
                const BandRange r = placing.BandsOf(primitives, scratch, i);
                if (r.Any()) {
                    chunks[i / ChunkReach::Chunk].Add(r);
                    ++count;
                }
            }
            reachingCount += count;
        }
        reached.arrive_and_wait();
        // A strip of a pan, or a view of a small part of the page, is reached by a few of the
        // primitives: their bands are found once more and kept, and the bands look at those only.
        const bool few = reachingCount * 8 < n;
        if (few) {
            for (std::size_t from; (from = nextGather.fetch_add(Share)) < n;) {
                std::vector<Reaching>& some = reaching[from / Share];
                for (std::size_t i = from; i < std::min(n, from + Share); ++i)
                    if (const BandRange r = placing.BandsOf(primitives, scratch, i); r.Any())
                        some.push_back({std::uint32_t(i), std::uint16_t(r.first), std::uint16_t(r.last)});
            }
        }
        gathered.arrive_and_wait();
        spent.placing += since(t);
        std::vector<std::uint32_t> own;  // rows of this thread's bands, when the caller gives none
        while (!stop) {
            const int b = next++;
            if (b >= bands)
                break;
            {
                // Finished bands wait for the writer in memory: only a few of them may.
                std::unique_lock lock(mutex);
                writable.wait(lock, [&] { return b < written + ahead || stop; });
            }
            spent.waiting += since(t);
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
            PaintBand(placing, chunks, few ? &reaching : nullptr, b, rows, y0);
            if (job.style->reverse)
                for (int y = 0; y < rows.height; ++y)
                    for (std::uint32_t& px : std::span<std::uint32_t>(rows.Row(y), std::size_t(rows.width)))
                        px ^= 0x00FFFFFFu;
            spent.painting += since(t);
            std::string bytes = band ? band(rows, y0) : std::string();
            spent.encoding += since(t);
            {
                std::lock_guard lock(mutex);
                results[std::size_t(b)] = std::move(bytes);
                ready[std::size_t(b)] = 1;
            }
            done.notify_one();
        }
        if (job.times) {
            std::lock_guard lock(mutex);
            job.times->placing += spent.placing;
            job.times->painting += spent.painting;
            job.times->encoding += spent.encoding;
            job.times->waiting += spent.waiting;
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
