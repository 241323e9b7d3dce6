#include "converter/Bands.h"

#include "converter/Platform.h"

#include <algorithm>
#include <atomic>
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

// The bands a primitive reaches, in two bytes (a page of millions of primitives keeps one for
// each): the first in the low 11 bits, how many more in the high five, where 31 more is every
// band to the page's end (a primitive that tall is looked at in bands it may not reach, and the
// rasteriser finds nothing to draw there). Bands are counted in steps of as many as a page of
// more than 2047 bands needs (Step), so that a first of 2047 is none.
class BandSpan {
public:
    static constexpr int MostBands = 2047;
    // The bands of each step of a page of `bands` bands.
    static int Step(int bands) { return (bands + MostBands - 1) / MostBands; }
    BandSpan() = default;
    BandSpan(int first, int last) : bits_(std::uint16_t(first | std::min(last - first, 31) << 11)) {}
    bool Reaches(int band) const
    {
        const unsigned more = bits_ >> 11;
        return unsigned(band - (bits_ & 2047)) <= (more == 31 ? unsigned(MostBands) : more);
    }
    bool Any() const { return (bits_ & 2047) != 2047; }

private:
    std::uint16_t bits_ = 2047;
};

// Paints the primitives that reach band `b` into its rows, in the picture's order: solid
// strokes here, runs of the others through the job's Painting. Each band looks at every
// primitive's bands, or at those of `within` only when it is given: the primitives that reach
// the raster at all, in order. (Lists of the primitives of each band would cost four bytes for
// every band a primitive crosses, and more for every thread that carried them from band to
// band; looking at each primitive's bands costs little beside drawing, and less the taller the
// bands are.)
void PaintBand(const RasterJob& job, const std::vector<BandSpan>& reach, int step,
               const std::vector<std::uint32_t>* within, int b, const Pixels& rows, int y0)
{
    const Page& page = *job.page;
    const Style& style = *job.style;
    const Transform t = job.toDevice * Transform::Translate(0, -y0);
    std::unique_ptr<BandPainter> painter;
    std::vector<std::uint32_t> run; // primitives waiting for the painter
    std::vector<PointF> scratch;
    PrimitiveList::Cursor primitives(page.primitives);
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
    const std::size_t n = within ? within->size() : page.primitives.size();
    const int reached = b / step;
    for (std::size_t at = 0; at < n; ++at) {
        const std::size_t i = within ? (*within)[at] : at;
        if (!reach[i].Reaches(reached))
            continue;
        const Primitive prim = primitives[i];
        if (!DrawnDirectly(prim)) {
            run.push_back(std::uint32_t(i));
            if (run.size() >= 4096)
                flush();
            continue;
        }
        flush();
        const std::span<const PointF> points = page.PointsOf(prim, scratch);
        if (points.empty())
            continue;
        const PenStyle& ps = style.pens[prim.pen];
        const double r = std::max(StrokeWidthMm(page, prim, style) * job.pixelsPerMm, style.minWidthPx) / 2;
        DrawPolyline(rows, points.data(), std::uint32_t(points.size()), t, r, ps.colour, ps.translucent,
                     style.antialias);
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
    // and all of them together 8 MB, so that on a wide page or on many cores the bands get
    // fewer rows. Tall bands cost less: a primitive is looked at, and each of its segments set
    // up, once in every band it reaches. What the toolkit paints comes out a little different
    // where a band begins elsewhere, so a page it paints keeps the bands it always had (2 MB in
    // all). Band numbers are kept in 16 bits.
    const double threadRows = 2 << 20, allRows = job.painting ? 2 << 20 : 8 << 20; // bytes
    int bandHeight = job.bandHeight;
    if (!job.prepare)
        bandHeight = std::clamp(int(std::min(threadRows, allRows / threads) / (4.0 * job.width)),
                                std::min(4, bandHeight), bandHeight);
    // A short strip (a pan's) is shared by the threads in bands of fewer rows.
    bandHeight = std::clamp(job.height / (2 * threads), 1, bandHeight);
    bandHeight = std::max(bandHeight, (job.height + 65534) / 65535);
    const int bands = (job.height + bandHeight - 1) / bandHeight;
    const int step = BandSpan::Step(bands);

    // Each primitive reaches the bands its rows touch, widened by its line width; every band
    // then takes, in order, those that reach it. (Lists per band would cost four bytes for
    // every band a primitive crosses; a tall picture of tall polylines crosses many.)
    const Transform& t = job.toDevice;
    const std::size_t n = page.primitives.size();
    auto bandsOf = [&](PrimitiveList::Cursor& primitives, std::vector<PointF>& scratch, std::size_t i) {
        BandSpan none;
        const Primitive prim = primitives[i];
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
        const PrimitiveBox* box = job.primitiveBounds ? &(*job.primitiveBounds)[i] : nullptr;
        if (box && box->Known()) {
            const float x0 = box->minX, y0 = box->minY, x1 = box->maxX, y1 = box->maxY;
            for (const PointF corner : {PointF{x0, y0}, PointF{x1, y0}, PointF{x0, y1}, PointF{x1, y1}})
                add(corner);
        } else {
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
            return none;
        const int b0 = std::max(0, int(std::floor((lo - reach) / bandHeight)));
        const int b1 = std::min(bands - 1, int(std::floor((hi + reach) / bandHeight)));
        return b0 <= b1 ? BandSpan(b0 / step, b1 / step) : none;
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
    std::latch gathered(threads); // and the few that reach the raster at all, when they are few
    std::atomic<std::size_t> reachingCount{0};
    std::atomic<bool> gatherer{true};
    std::vector<std::uint32_t> reaching;
    bool fewReach = false;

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
        // First the bands of the primitives, a chunk at a time, shared by all threads.
        constexpr std::size_t Chunk = 4096;
        PrimitiveList::Cursor primitives(page.primitives);
        std::vector<PointF> scratch;
        for (std::size_t from; (from = nextChunk.fetch_add(Chunk)) < n;) {
            std::size_t count = 0;
            for (std::size_t i = from; i < std::min(n, from + Chunk); ++i) {
                reach[i] = bandsOf(primitives, scratch, i);
                count += reach[i].Any();
            }
            reachingCount += count;
        }
        reached.arrive_and_wait();
        // A strip of a pan, or a view of a small part of the page, is reached by a few of the
        // primitives: the bands look at those only (four bytes each, at most a byte a primitive).
        if (gatherer.exchange(false) && reachingCount * 4 < n) {
            reaching.reserve(reachingCount);
            for (std::size_t i = 0; i < n; ++i)
                if (reach[i].Any())
                    reaching.push_back(std::uint32_t(i));
            fewReach = true;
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
            PaintBand(job, reach, step, fewReach ? &reaching : nullptr, b, rows, y0);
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
