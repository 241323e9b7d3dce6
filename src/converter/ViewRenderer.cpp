/*
 * Paints a view of a page into an image, reusing the pixels of a moved earlier view where it can,
 * and runs such paintings one after another on a single worker thread. Request fills a one-place
 * slot, which Run empties and paints without holding the lock. Raising latest_ is what ends a
 * painting under way, since its number then no longer matches. The mutex guards the slot, its
 * number and quit_, while latest_ is atomic so that the painting can read it without the lock.
 */
#include "converter/ViewRenderer.h"

#include "converter/Painting.h"
#include "converter/QtPainting.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace rastrex {
namespace {

// Paints `area` of `image` afresh, on every core; false when `cancelled` stopped it.
bool PaintArea(QImage& image, const QRect& area, const ViewRequest& request, const std::function<bool()>& cancelled)
{
    RasterJob job;
    job.page = &request.picture->pages[request.page];
    job.style = request.style.get();
    job.painting = &QtPainting();
    // Puts the area's top left corner at the job's pixel (0, 0); `bits` below is advanced by the
    // same offset, so the job writes straight into its part of the image.
    job.toDevice = request.toDevice * Transform::Translate(-area.x(), -area.y());
    job.pixelsPerMm = request.pixelsPerMm;
    job.width = area.width();
    job.height = area.height();
    // Bands of a page the rasteriser draws alone may be taller: every band reads each
    // primitive's first point, and its pixels are the same in bands of any height. What the
    // toolkit paints keeps the bands it always had.
    job.bandHeight = NeedsPainting(*job.page, false) ? 16 : 64;
    job.primitiveBounds = request.bounds.get();
    // Counted in pixels of the whole image, not of the area, so that stepping a row stays in the
    // same column.
    const int stride = int(image.bytesPerLine() / 4);
    std::uint32_t* bits = reinterpret_cast<std::uint32_t*>(image.bits()) + std::ptrdiff_t(stride) * area.y() + area.x();
    const int w = area.width();
    job.prepare = [&](int, int y0, int rows) { return Pixels{bits + std::ptrdiff_t(stride) * y0, stride, w, rows}; };
    return RenderRaster(job, nullptr, [&](const std::string&) { return !cancelled || !cancelled(); });
}

} // namespace

QImage PaintView(const ViewRequest& request, const std::function<bool()>& cancelled)
{
    const int w = request.size.width(), h = request.size.height();
    if (w <= 0 || h <= 0 || !request.picture || request.page >= request.picture->pages.size())
        return QImage();
    QImage image(w, h, QImage::Format_RGB32);
    const int dx = request.shift.x(), dy = request.shift.y();
    // The copy below moves raw 32-bit pixels, so size and format must match, and a shift of a full
    // width or height would leave nothing to keep.
    const bool move = !request.moved.isNull() && request.moved.size() == request.size &&
                      request.moved.format() == QImage::Format_RGB32 && std::abs(dx) < w && std::abs(dy) < h;
    bool ok = true;
    if (move) {
        // The rows that stay in view, moved; the strips they leave are painted afresh.
        const int x0 = std::max(0, dx), x1 = std::min(w, w + dx), span = x1 - x0;
        // With w = 100 and dx = 30, columns 30 to 99 are filled from the old columns 0 to 69; with
        // dx = -30, columns 0 to 69 come from 30 to 99.
        for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y)
            std::memcpy(reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + x0,
                        reinterpret_cast<const std::uint32_t*>(request.moved.constScanLine(y - dy)) + x0 - dx,
                        std::size_t(span) * 4);
        if (dx != 0)
            ok = PaintArea(image, QRect(dx > 0 ? 0 : w + dx, 0, std::abs(dx), h), request, cancelled);
        // The strip across leaves out the corner the strip up and down painted already.
        if (ok && dy != 0)
            ok = PaintArea(image, QRect(std::max(0, dx), dy > 0 ? 0 : h + dy, w - std::abs(dx), std::abs(dy)), request,
                           cancelled);
    } else {
        ok = PaintArea(image, QRect(0, 0, w, h), request, cancelled);
    }
    if (!ok)
        return QImage();
    image.setDevicePixelRatio(request.ratio);
    return image;
}

ViewRenderer::ViewRenderer(Delivery deliver) : deliver_(std::move(deliver)) {}

ViewRenderer::~ViewRenderer()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        waiting_.reset();
        // Makes a painting under way see itself as outdated, so the join below need not wait for
        // the whole picture.
        ++latest_;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::uint64_t ViewRenderer::Request(ViewRequest request)
{
    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = ++latest_;
        waiting_ = std::move(request);
        waitingId_ = id;
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
    return id;
}

void ViewRenderer::Cancel()
{
    std::lock_guard lock(mutex_);
    waiting_.reset();
    // Takes a number no request holds: if 5 is being painted, latest_ becomes 6 and the next
    // request gets 7.
    ++latest_;
}

void ViewRenderer::Run()
{
    for (;;) {
        ViewRequest request;
        std::uint64_t id;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || waiting_; });
            if (quit_)
                return;
            request = std::move(*waiting_);
            waiting_.reset();
            id = waitingId_;
        }
        const auto start = std::chrono::steady_clock::now();
        QImage image = PaintView(request, [&] { return latest_.load() != id; });
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Checked again because a request or cancel may arrive after the last band. The lock is
        // not held during delivery, so the callback may itself call Request.
        if (!image.isNull() && latest_.load() == id)
            deliver_(id, std::move(image), ms);
    }
}

} // namespace rastrex
