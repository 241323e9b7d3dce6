/*
 * Shows one page of a picture in a widget and lets the user zoom, pan and measure it. Two
 * transforms are chained: base_ takes plotter units to page inches, and view_ takes page inches to
 * widget pixels. A change of view asks the renderer for an exact image, and until Delivered stores
 * it in cache_ the paint shows the last image of the page moved and scaled. An image is known by
 * the page and view it was requested for, and a delivery whose id is no longer wanted_ is dropped.
 * Measurements are kept in plotter units, so they stay on the plot when the view moves.
 */
#include "converter/PlotCanvas.h"

#include "converter/QtPainting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rastrex {
namespace {

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

Transform BaseOf(const Page& page, const Switches& switches)
{
    // DisplayPlacing sets one tile each way, so Place returns exactly one page to take.
    return Place(page.bounds, DisplayPlacing(switches).place, PageMode::Extent).pages[0].toPage;
}

// The page's extent in inches as `base` places it; a line or a point is given some width.
QRectF PlacedInches(const Page& page, const Transform& base)
{
    const Bounds& b = page.bounds;
    const Rect placed = base.MapRect(Rect{b.minX, b.minY, std::max(1.0f, b.Width()), std::max(1.0f, b.Height())});
    return QRectF(placed.x, placed.y, placed.w, placed.h);
}

} // namespace

// Drops what places the plot on paper: tiles, window, fit, magnification and position. The origin
// corner, mirror and multipliers stay, as they change the plot's own look, and the canvas does its
// own zooming.
RenderOptions DisplayPlacing(const Switches& switches)
{
    RenderOptions options = RenderOptionsFrom(switches);
    PlaceOptions& placing = options.place;
    placing.tilesX = placing.tilesY = 1;
    placing.window = false;
    placing.scale = ScaleFit::None;
    placing.magnify = false;
    placing.position = Position::Centred;
    return options;
}

// Runs from -180 to 180 degrees, counter-clockwise from the plot's x axis: a line from (0, 0) to
// (100, 100) gives 45.
double AngleDegrees(const QLineF& units)
{
    return std::atan2(units.dy(), units.dx()) * 180 / M_PI; // plotter units run up, as the angle does
}

PlotCanvas::PlotCanvas(std::chrono::steady_clock::time_point started, QWidget* parent)
    : QWidget(parent), started_(started), renderer_([this](std::uint64_t id, QImage image, double ms) {
          // The canvas takes it on its own thread; a canvas gone by then takes nothing.
          QMetaObject::invokeMethod(
              this, [this, id, image = std::move(image), ms] { Delivered(id, image, ms); }, Qt::QueuedConnection);
      })
{
    // Being set is enough to turn the timing on, even with an empty value.
    timing_ = std::getenv("RASTREXW_TIMING") != nullptr;
    // Qt no longer clears the background, so every path through paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // the status line follows the pointer
}

void PlotCanvas::SetPicture(Picture picture, const Switches& switches)
{
    // Zero in wanted_ means that no image is awaited, so one of the old picture already queued for
    // delivery no longer matches and is dropped.
    renderer_.Cancel();
    wanted_ = 0;
    cache_ = QImage();
    cachePage_ = -1;
    // Needed even if the page number stays the same: ShowPage compares only page numbers and would
    // keep the old picture's boxes for page 0 of the new one.
    bounds_.reset();
    picture_ = std::make_shared<const Picture>(std::move(picture));
    switches_ = switches;
    style_ = std::make_shared<const Style>(ResolveStyle(*picture_, RenderOptionsFrom(switches_).pens, false, 96));
    progressText_.clear();
    ShowPage(0);
}

void PlotCanvas::SetProgress(const QString& text, double share)
{
    progressText_ = text;
    progressShare_ = share;
    update();
}

// Width over height of the first page as placed, whichever page is shown; 0 without a page.
double PlotCanvas::Aspect() const
{
    if (picture_->pages.empty())
        return 0;
    const QRectF inches = PlacedInches(picture_->pages[0], BaseOf(picture_->pages[0], switches_));
    return inches.height() > 0 ? inches.width() / inches.height() : 0;
}

void PlotCanvas::ShowPage(int index)
{
    if (picture_->pages.empty())
        return;
    // An index out of range goes to the nearest page, so -1 shows the first and one past the end
    // the last.
    page_ = std::clamp(index, 0, int(picture_->pages.size()) - 1);
    const Page& page = picture_->pages[std::size_t(page_)];
    base_ = BaseOf(page, switches_);
    if (!bounds_ || boundsPage_ != page_)
        bounds_ = std::make_shared<const std::vector<PrimitiveBox>>(PrimitiveBounds(page));
    boundsPage_ = page_;
    // A measurement belongs to the page it was taken on.
    if (measure_ != Measure::Off && !MeasureArmed())
        SetMeasure(Measure::Off);
    // Leaves the fit to the next paint, which uses the widget's size at that time.
    fitted_ = false;
    update();
    emit ViewChanged();
}

// Centres the page and scales it to the tighter of the two directions, with 4% left free on each
// side. In a widget of 1000 by 800, a page of 10 by 4 inches allows 92 pixels an inch across and
// 184 down, so 92 is taken. A widget under two pixels leaves fitted_ false, and a later paint
// tries again.
void PlotCanvas::FitPicture()
{
    if (picture_->pages.empty() || width() < 2 || height() < 2)
        return;
    const QRectF inches = PlacedInches(picture_->pages[std::size_t(page_)], base_);
    const double margin = 0.04;
    const double scale = std::min(width() * (1 - 2 * margin) / inches.width(), height() * (1 - 2 * margin) / inches.height());
    // Transforms apply from left to right: the page's centre goes to zero, is scaled there and
    // then moves to the widget's centre.
    view_ = QTransform::fromTranslate(-inches.center().x(), -inches.center().y()) * QTransform::fromScale(scale, scale) *
            QTransform::fromTranslate(width() / 2.0, height() / 2.0);
    fitted_ = true;
    Moved();
    emit ViewChanged();
}

void PlotCanvas::ZoomAt(QPointF at, double factor)
{
    if (picture_->pages.empty())
        return;
    if (!fitted_) // the view a paint would fit first, so that the paint keeps the zoom
        FitPicture();
    // view_ scales both axes alike and never turns, so m11 is the whole scale, in pixels per page
    // inch. A step beyond the limits is refused, not cut short.
    const double scale = view_.m11() * factor;
    if (scale < 1e-3 || scale > 1e7)
        return;
    // Scaling about `at` keeps the plot point under it in place: with `at` x = 100 and a factor of
    // 2, x = 100 stays and x = 110 goes to 120.
    view_ = view_ * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(factor, factor) *
            QTransform::fromTranslate(at.x(), at.y());
    Moved();
    emit ViewChanged();
}

void PlotCanvas::ZoomBy(double factor)
{
    ZoomAt(QPointF(width() / 2.0, height() / 2.0), factor);
}

// Inches on the screen for one inch of the plot, 1 being true size. With a plain base, 192 pixels
// an inch on a screen of 96 dots an inch gives 2.
double PlotCanvas::ScreenScale() const
{
    const double dpi = screen() ? screen()->physicalDotsPerInch() : 96;
    // Page inches for one inch of the plot, which the origin and the multipliers may change.
    const double pageInchesPerInch = std::hypot(base_.m11, base_.m12) * UnitsPerInch;
    return view_.m11() * pageInchesPerInch / dpi;
}

void PlotCanvas::OneToOne()
{
    if (picture_->pages.empty())
        return;
    if (!fitted_)
        FitPicture();
    // At half size ScreenScale gives 0.5, and zooming by 1 / 0.5 = 2 about the widget's centre
    // brings true size.
    const double now = ScreenScale();
    if (now > 0)
        ZoomBy(1 / now);
}

void PlotCanvas::PanBy(QPointF delta)
{
    if (!fitted_)
        FitPicture();
    view_ = view_ * QTransform::fromTranslate(delta.x(), delta.y());
    Moved();
    emit ViewChanged();
}

QTransform PlotCanvas::PlotToCanvas() const
{
    return ToQTransform(base_) * view_;
}

QPointF PlotCanvas::PlotAt(QPointF at) const
{
    return PlotToCanvas().inverted().map(at);
}

QSize PlotCanvas::DeviceSize() const
{
    // Rounded up so that the image also covers a pixel only partly inside: 801 pixels at a ratio
    // of 1.25 are 1001.25 and give 1002.
    const qreal ratio = devicePixelRatioF();
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

// Whether cache_ can be drawn as it is. The picture and style need no test here, since SetPicture
// empties the cache when they change.
bool PlotCanvas::Exact() const
{
    return !cache_.isNull() && cachePage_ == page_ && cacheView_ == view_ && cache_.size() == DeviceSize() &&
           cache_.devicePixelRatio() == devicePixelRatioF();
}

ViewRequest PlotCanvas::RequestOf(const QTransform& view) const
{
    const qreal ratio = devicePixelRatioF();
    ViewRequest request;
    request.picture = picture_;
    request.page = std::size_t(page_);
    request.style = style_;
    request.bounds = bounds_;
    // The view works in widget pixels and the image in device pixels, hence the ratio as a last
    // step.
    request.toDevice = base_ * FromQTransform(view * QTransform::fromScale(ratio, ratio));
    // view.m11() is pixels per inch: 254 at a ratio of 1 gives 10 pixels per mm.
    request.pixelsPerMm = view.m11() * ratio / 25.4;
    request.size = DeviceSize();
    request.ratio = ratio;
    return request;
}

void PlotCanvas::Moved()
{
    // Without a picture of this page to move, the next paint asks for the exact one.
    if (!cache_.isNull() && cachePage_ == page_)
        AskExact();
    update();
}

// Makes sure that the exact image of the current view is present or on its way. Calling it again
// for the same view costs nothing, which matters because both Moved and paintEvent do so.
void PlotCanvas::AskExact()
{
    if (Exact()) {
        renderer_.Cancel(); // a view given up and come back to
        wanted_ = 0;
        return;
    }
    const QSize size = DeviceSize();
    if (wanted_ != 0 && wantedView_ == view_ && wantedPage_ == page_ && wantedSize_ == size)
        return;
    movedAt_ = std::chrono::steady_clock::now();
    ViewRequest request = RequestOf(view_);
    // A view the last picture's moved by whole pixels keeps that picture where it still lies.
    const qreal ratio = devicePixelRatioF();
    // The shift since the cached image, in device pixels. At a ratio of 1.5 a pan of 10 pixels is
    // 15 and lets the image be reused, while a pan of 5 is 7.5 and would need resampling, so it is
    // drawn afresh.
    const double dx = (view_.dx() - cacheView_.dx()) * ratio, dy = (view_.dy() - cacheView_.dy()) * ratio;
    if (cachePage_ == page_ && cache_.size() == size && cache_.devicePixelRatio() == ratio &&
        view_.m11() == cacheView_.m11() && view_.m12() == cacheView_.m12() && view_.m21() == cacheView_.m21() &&
        view_.m22() == cacheView_.m22() &&
        std::abs(dx - std::round(dx)) < 1e-6 && std::abs(dy - std::round(dy)) < 1e-6) {
        request.moved = cache_;
        request.shift = QPoint(int(std::round(dx)), int(std::round(dy)));
    }
    // Recorded with the request because view_ and page_ may change before the image comes;
    // Delivered labels the image with these.
    wantedView_ = view_;
    wantedPage_ = page_;
    wantedSize_ = size;
    // A new id replaces the old one, so an earlier image still under way is dropped. Delivery is
    // queued to this thread and cannot run before the id is stored.
    wanted_ = renderer_.Request(std::move(request));
}

void PlotCanvas::Delivered(std::uint64_t id, const QImage& image, double ms)
{
    if (id != wanted_)
        return; // a view given up since
    wanted_ = 0;
    cache_ = image;
    // The view asked for, not the current one. If view_ has moved on, Exact stays false and the
    // next paint shows this image transformed; if the page has changed, the image is not shown.
    cacheView_ = wantedView_;
    cachePage_ = wantedPage_;
    lastRenderMs_ = ms;
    lastExactMs_ = Ms(movedAt_);
    if (timing_)
        std::fprintf(stderr, "rastrexw: exact picture %.1f ms after the view changed (render %.1f ms)\n", lastExactMs_,
                     ms);
    update();
    emit PictureExact();
}

void PlotCanvas::PaintProgress(QPainter& painter)
{
    painter.fillRect(rect(), Qt::white);
    if (progressText_.isEmpty())
        return;
    const QFontMetrics metrics(font());
    // At least 240 pixels and as wide as the text, but never more than the window less 40: a
    // window of 200 gets a bar of 160.
    const int barWidth = std::min(width() - 40, std::max(240, metrics.horizontalAdvance(progressText_)));
    const QRect text(0, height() / 2 - metrics.height() - 4, width(), metrics.height());
    painter.setPen(Qt::darkGray);
    painter.drawText(text, Qt::AlignCenter, progressText_);
    // A negative share means that the progress is unknown, so the text stands without a bar.
    if (progressShare_ < 0)
        return;
    const QRectF bar((width() - barWidth) / 2.0, height() / 2.0 + 4, barWidth, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(225, 225, 225));
    painter.drawRect(bar);
    painter.setBrush(QColor(70, 110, 170));
    painter.drawRect(QRectF(bar.x(), bar.y(), bar.width() * std::clamp(progressShare_, 0.0, 1.0), bar.height()));
}

void PlotCanvas::PaintMeasure(QPainter& painter)
{
    const std::optional<QLineF> units = Measured();
    if (!units)
        return;
    // Mapped anew at each paint, so the line follows zoom and pan without being part of the cached
    // image.
    const QLineF line = PlotToCanvas().map(*units);
    painter.setRenderHint(QPainter::Antialiasing);
    // A white edge keeps the line readable over any ink.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
    const QColor colour(200, 0, 110);
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
    painter.setBrush(Qt::white);
    for (const QPointF end : {line.p1(), line.p2()})
        painter.drawEllipse(end, 3.0, 3.0);
    // There are 40 plotter units to a millimetre, so a line of 400 units reads 10.00 mm.
    const double mm = units->length() / UnitsPerMm;
    const QString label = QString::fromUtf8("%1 mm, %2\u00b0").arg(mm, 0, 'f', 2).arg(AngleDegrees(*units), 0, 'f', 1);
    const QFontMetrics metrics(font());
    QRectF box(0, 0, metrics.horizontalAdvance(label) + 8, metrics.height() + 2);
    box.moveCenter(line.center() + QPointF(0, -metrics.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, label);
}

void PlotCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool first = firstPaintMs_ == 0;
    if (picture_->pages.empty()) {
        PaintProgress(painter);
        if (first) {
            // Zero means "not painted yet", so the time is kept above it and only the first paint
            // is recorded.
            firstPaintMs_ = std::max(Ms(started_), 1e-3);
            if (timing_)
                std::fprintf(stderr, "rastrexw: first paint %.1f ms after start (the plot is being read)\n",
                             firstPaintMs_);
        }
        return;
    }
    if (!fitted_)
        FitPicture();
    const auto start = std::chrono::steady_clock::now();
    // Tested after the fit, which may have changed view_. AskExact below leaves cache_ alone, so
    // both answers hold for the rest of the paint.
    const bool exact = Exact();
    // A picture of this page, which is shown moved and scaled until the exact one comes.
    const bool shown = !cache_.isNull() && cachePage_ == page_;
    if (!exact)
        AskExact();
    if (exact) {
        painter.drawImage(0, 0, cache_);
    } else if (shown) {
        // The moved image may leave parts of the widget bare, and nothing else clears them.
        painter.fillRect(rect(), Qt::white);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Takes a pixel of the old image back to page inches and then to its place in the current
        // view; after a zoom by 2 the image is drawn twice as large. The restore below lets
        // PaintMeasure draw in plain widget pixels.
        painter.setTransform(cacheView_.inverted() * view_);
        painter.drawImage(0, 0, cache_);
        painter.restore();
    } else {
        // Nothing of this page yet: the window says so until its picture comes.
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Drawing the picture \u2026"));
    }
    PaintMeasure(painter);
    if (first)
        firstPaintMs_ = std::max(Ms(started_), 1e-3);
    // A paint with only the notice does not count as the first picture, so picturePaintMs_ waits
    // for a real one.
    if (!exact && !shown) {
        if (first && timing_)
            std::fprintf(stderr, "rastrexw: first paint %.1f ms after start (the picture is being drawn)\n",
                         firstPaintMs_);
        return;
    }
    const bool firstPicture = picturePaintMs_ == 0;
    if (firstPicture)
        picturePaintMs_ = std::max(Ms(started_), 1e-3);
    if (!timing_)
        return;
    if (firstPicture)
        std::fprintf(stderr, "rastrexw: picture painted %.1f ms after start (render %.1f ms)\n", picturePaintMs_,
                     lastRenderMs_);
    else if (!exact)
        std::fprintf(stderr, "rastrexw: redraw %.1f ms (the last picture moved; the exact one follows)\n", Ms(start));
}

void PlotCanvas::resizeEvent(QResizeEvent*)
{
    // Until the user zooms or pans, the picture follows the window's size.
    fitted_ = false;
}

void PlotCanvas::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch is 120 and zooms by 1.25; a fine wheel's 60 zooms by the square root of
    // it, about 1.12. Equal steps back undo the zoom.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        ZoomAt(event->position(), std::pow(1.25, steps));
    event->accept();
}

// Every change of the measuring state passes through here, so that the cursor, the paint and the
// listeners agree. Clicks go First, Second, Shown; a right drag goes Dragging, Shown.
void PlotCanvas::SetMeasure(Measure state)
{
    measure_ = state;
    if (MeasureArmed())
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    update();
    emit MeasureChanged();
}

void PlotCanvas::ArmMeasure()
{
    if (HasPicture())
        SetMeasure(Measure::First);
}

void PlotCanvas::EndMeasure()
{
    if (measure_ != Measure::Off)
        SetMeasure(Measure::Off);
}

std::optional<QLineF> PlotCanvas::Measured() const
{
    // In these two states no start point has been taken, and the stored ones may be left from an
    // earlier measurement.
    if (measure_ == Measure::Off || measure_ == Measure::First)
        return std::nullopt;
    return QLineF(measureFrom_, measureTo_);
}

void PlotCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!HasPicture())
        return;
    const QPointF at = PlotAt(event->position());
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && measure_ == Measure::First)) {
        // Both ends are set before SetMeasure, whose signal may lead a listener to read them. The
        // line starts with no length.
        measureFrom_ = measureTo_ = at;
        SetMeasure(event->button() == Qt::RightButton ? Measure::Dragging : Measure::Second);
    } else if (event->button() == Qt::LeftButton && measure_ == Measure::Second) {
        measureTo_ = at;
        SetMeasure(Measure::Shown);
    } else if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragFrom_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
}

void PlotCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!HasPicture())
        return;
    if (dragging_) {
        // Whole widget pixels keep the shift whole in device pixels at a whole ratio, so AskExact
        // can reuse the image.
        const QPoint at = event->position().toPoint();
        PanBy(at - dragFrom_);
        dragFrom_ = at;
    }
    // Taken after the pan, so that it is the plot point now under the pointer.
    const QPointF units = PlotAt(event->position());
    if (measure_ == Measure::Second || measure_ == Measure::Dragging) {
        measureTo_ = units;
        update();
        emit MeasureChanged();
    }
    emit PointerMoved(units);
}

void PlotCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        unsetCursor();
    } else if (event->button() == Qt::RightButton && measure_ == Measure::Dragging) {
        measureTo_ = PlotAt(event->position());
        // A click without a drag measures nothing.
        SetMeasure(measureTo_ == measureFrom_ ? Measure::Off : Measure::Shown);
    }
}

void PlotCanvas::leaveEvent(QEvent*)
{
    emit PointerLeft();
}

} // namespace rastrex
