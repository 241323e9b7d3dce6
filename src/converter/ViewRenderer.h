#pragma once

// The display's pictures painted on a thread of their own, so that a zoom or a pan never waits
// for them: the canvas asks for a view, shows its last picture moved and scaled to it at once,
// and takes the exact one when it comes. A newer request ends an older one at its next band.

#include "converter/Picture.h"
#include "converter/Render.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace rastrex {

// A view of a page, in pixels of the image it is painted into.
struct ViewRequest {
    std::shared_ptr<const Picture> picture;
    std::size_t page = 0;
    std::shared_ptr<const Style> style;
    std::shared_ptr<const std::vector<PrimitiveBox>> bounds; // of the page's primitives
    Transform toDevice;     // plotter units to the image's pixels
    double pixelsPerMm = 0; // of the image
    QSize size;             // pixels
    qreal ratio = 1;        // the image's device pixel ratio
    // The picture of a view this one is that view moved by `shift` whole pixels: what stays in
    // view is kept, and only the strips it uncovers are painted.
    QImage moved;
    QPoint shift;
};

// Paints the request into a new image. A null image when `cancelled` says so before the end.
QImage PaintView(const ViewRequest& request, const std::function<bool()>& cancelled = {});

class ViewRenderer {
public:
    // `deliver` is called on the renderer's thread with each picture that was finished, the
    // number of its request and the milliseconds it took.
    using Delivery = std::function<void(std::uint64_t id, QImage image, double ms)>;
    explicit ViewRenderer(Delivery deliver);
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // Returns the request's number (from 1); the request before it, waiting or being painted,
    // is given up.
    std::uint64_t Request(ViewRequest request);
    // Gives up what is waiting or being painted.
    void Cancel();

private:
    void Run();

    Delivery deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<ViewRequest> waiting_;
    std::uint64_t waitingId_ = 0;
    std::atomic<std::uint64_t> latest_{0}; // the newest request, or a number past it once cancelled
    bool quit_ = false;
    std::thread thread_; // started at the first request
};

} // namespace rastrex
