#include "converter/DisplayWindow.h"

#include "converter/Destination.h"
#include "converter/Devices.h"
#include "converter/HpglReader.h"
#include "converter/QtPainting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rastrex {
namespace {

const QSize MinimumSize(200, 150);

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

DisplayWindow::DisplayWindow(Picture picture, const Switches& switches, const std::string& file,
                             std::chrono::steady_clock::time_point started, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), switches_(switches), started_(started)
{
    style_ = ResolveStyle(picture_, RenderOptionsFrom(switches_).pens, false, 96);
    timing_ = std::getenv("RASTREXW_TIMING") != nullptr;
    setWindowTitle(QString::fromStdString("rastrexw - " + file));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(MinimumSize);
    ShowPage(0);
    // The first page's shape, in the screen's logical pixels (which follow its scale).
    double aspect = 4.0 / 3.0;
    if (!picture_.pages.empty()) {
        const Bounds& b = picture_.pages[0].bounds;
        const Rect placed = base_.MapRect(Rect{b.minX, b.minY, std::max(1.0f, b.Width()), std::max(1.0f, b.Height())});
        if (placed.w > 0 && placed.h > 0)
            aspect = placed.w / placed.h;
    }
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1000, 750);
    resize(OpeningSize(aspect, available.size()));
    move(available.center() - QPoint(width() / 2, height() / 2));
}

QSize DisplayWindow::OpeningSize(double aspect, const QSize& available)
{
    const double w = available.width() * 0.8, h = available.height() * 0.8;
    aspect = std::clamp(aspect, 1e-3, 1e3);
    QSizeF size = w / aspect <= h ? QSizeF(w, w / aspect) : QSizeF(h * aspect, h);
    return QSize(std::max(MinimumSize.width(), int(size.width())), std::max(MinimumSize.height(), int(size.height())));
}

void DisplayWindow::ShowPage(int index)
{
    if (picture_.pages.empty())
        return;
    page_ = std::clamp(index, 0, int(picture_.pages.size()) - 1);
    // The window shows the picture as a page device places it, without window or tiles.
    PlaceOptions placing = RenderOptionsFrom(switches_).place;
    placing.tilesX = placing.tilesY = 1;
    placing.window = false;
    placing.scale = ScaleFit::None;
    placing.magnify = false;
    placing.position = Position::Centred;
    base_ = Place(picture_.pages[std::size_t(page_)].bounds, placing, PageMode::Extent).pages[0].toPage;
    bounds_ = PrimitiveBounds(picture_.pages[std::size_t(page_)]);
    fitted_ = false;
    dirty_ = true;
    update();
}

void DisplayWindow::FitPicture()
{
    if (picture_.pages.empty() || width() < 2 || height() < 2)
        return;
    const Bounds& b = picture_.pages[std::size_t(page_)].bounds;
    const Rect placed = base_.MapRect(Rect{b.minX, b.minY, std::max(1.0f, b.Width()), std::max(1.0f, b.Height())});
    const QRectF inches(placed.x, placed.y, placed.w, placed.h);
    const double margin = 0.04;
    const double scale = std::min(width() * (1 - 2 * margin) / inches.width(), height() * (1 - 2 * margin) / inches.height());
    view_ = QTransform::fromTranslate(-inches.center().x(), -inches.center().y()) * QTransform::fromScale(scale, scale) *
            QTransform::fromTranslate(width() / 2.0, height() / 2.0);
    fitted_ = true;
    dirty_ = true;
    update();
}

void DisplayWindow::ZoomAt(QPointF at, double factor)
{
    const double scale = view_.m11() * factor;
    if (scale < 1e-3 || scale > 1e7)
        return;
    view_ = view_ * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(factor, factor) *
            QTransform::fromTranslate(at.x(), at.y());
    dirty_ = true;
    update();
}

void DisplayWindow::PanBy(QPointF delta)
{
    view_ = view_ * QTransform::fromTranslate(delta.x(), delta.y());
    const int dx = int(delta.x()), dy = int(delta.y());
    // A pan by whole pixels keeps what is still in view and paints only the strips it uncovers.
    if (!dirty_ && !cache_.isNull() && cache_.devicePixelRatio() == 1.0 && dx == delta.x() && dy == delta.y() &&
        std::abs(dx) < cache_.width() && std::abs(dy) < cache_.height()) {
        const auto start = std::chrono::steady_clock::now();
        QImage moved(cache_.size(), QImage::Format_RGB32);
        moved.fill(Qt::white);
        {
            QPainter p(&moved);
            p.drawImage(dx, dy, cache_);
        }
        cache_ = moved;
        const int w = cache_.width(), h = cache_.height();
        if (dx != 0)
            RenderRegion(QRect(dx > 0 ? 0 : w + dx, 0, std::abs(dx), h));
        if (dy != 0)
            RenderRegion(QRect(0, dy > 0 ? 0 : h + dy, w, std::abs(dy)));
        lastRenderMs_ = Ms(start);
        if (timing_)
            std::fprintf(stderr, "rastrexw: redraw %.1f ms (pan)\n", lastRenderMs_);
        update();
        return;
    }
    dirty_ = true;
    update();
}

void DisplayWindow::RenderRegion(const QRect& area)
{
    const qreal ratio = cache_.devicePixelRatio();
    RasterJob job;
    job.page = &picture_.pages[std::size_t(page_)];
    job.style = &style_;
    job.painting = &QtPainting();
    job.toDevice = base_ * FromQTransform(view_ * QTransform::fromScale(ratio, ratio) *
                                          QTransform::fromTranslate(-area.x(), -area.y()));
    job.pixelsPerMm = view_.m11() * ratio / 25.4;
    job.width = area.width();
    job.height = area.height();
    job.bandHeight = 16;
    job.primitiveBounds = &bounds_;
    const int stride = int(cache_.bytesPerLine() / 4);
    std::uint32_t* bits = reinterpret_cast<std::uint32_t*>(cache_.bits()) + std::ptrdiff_t(stride) * area.y() + area.x();
    const int w = area.width();
    job.prepare = [&](int, int y0, int rows) { return Pixels{bits + std::ptrdiff_t(stride) * y0, stride, w, rows}; };
    RenderRaster(job, nullptr, [](const std::string&) { return true; });
}

void DisplayWindow::Render()
{
    const auto start = std::chrono::steady_clock::now();
    const qreal ratio = devicePixelRatioF();
    const int w = int(std::ceil(width() * ratio)), h = int(std::ceil(height() * ratio));
    if (cache_.width() != w || cache_.height() != h)
        cache_ = QImage(w, h, QImage::Format_RGB32);
    cache_.setDevicePixelRatio(ratio);
    RenderRegion(QRect(0, 0, w, h));
    dirty_ = false;
    lastRenderMs_ = Ms(start);
}

void DisplayWindow::paintEvent(QPaintEvent*)
{
    if (!fitted_)
        FitPicture();
    const bool rendered = dirty_;
    if (dirty_)
        Render();
    QPainter painter(this);
    painter.drawImage(0, 0, cache_);
    if (picture_.pages.size() > 1) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect().adjusted(8, 4, -8, -4), Qt::AlignRight | Qt::AlignBottom,
                         QString("page %1 of %2").arg(page_ + 1).arg(picture_.pages.size()));
    }
    if (firstPaint_)
        firstPaintMs_ = Ms(started_);
    if (timing_ && (rendered || firstPaint_)) {
        if (firstPaint_)
            std::fprintf(stderr, "rastrexw: first paint %.1f ms after start (render %.1f ms)\n", firstPaintMs_,
                         lastRenderMs_);
        else
            std::fprintf(stderr, "rastrexw: redraw %.1f ms\n", lastRenderMs_);
    }
    firstPaint_ = false;
}

void DisplayWindow::resizeEvent(QResizeEvent*)
{
    // Until the user zooms or pans, the picture follows the window's size.
    fitted_ = false;
    dirty_ = true;
}

void DisplayWindow::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) {
        fitted_ = true;
        ZoomAt(event->position(), std::pow(1.25, steps));
    }
    event->accept();
}

void DisplayWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragFrom_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
}

void DisplayWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint at = event->position().toPoint();
    PanBy(at - dragFrom_);
    dragFrom_ = at;
}

void DisplayWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        unsetCursor();
    }
}

void DisplayWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: ShowPage(page_ + 1); break;
    case Qt::Key_PageUp: ShowPage(page_ - 1); break;
    case Qt::Key_Home: FitPicture(); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: ZoomAt(QPointF(width() / 2.0, height() / 2.0), 1.25); break;
    case Qt::Key_Minus: ZoomAt(QPointF(width() / 2.0, height() / 2.0), 0.8); break;
    case Qt::Key_Escape: close(); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

int RunDisplay(Picture picture, const Switches& switches, const std::string& file,
               std::chrono::steady_clock::time_point started)
{
    DisplayWindow window(std::move(picture), switches, file, started);
    const char* show = std::getenv("VARKO_SHOW_COMMAND");
    const int command = show ? std::atoi(show) : 1;
    if (command == 2)
        window.showMinimized();
    else if (command == 3)
        window.showMaximized();
    else
        window.show();
    return QApplication::exec() == 0 ? 0 : 1;
}

std::string PrintPicture(const Picture& picture, const Switches& s, const std::string& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(file));
    const Destination& d = s.destination;
    if (d.kind == DestinationKind::File || d.kind == DestinationKind::AppendFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(d.file));
    } else {
        const PrintQueue queue = FindQueue(d);
        if (queue.name.empty())
            return queue.error;
        printer.setPrinterName(QString::fromStdString(queue.name));
        if (!printer.isValid())
            return "the printer " + queue.name + " cannot be used";
        // The paper the user chose in the printer's own setup for this queue
        // (kept by the print service); a printer object otherwise starts from its own default.
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(queue.name));
        if (!info.isNull() && info.defaultPageSize().isValid())
            printer.setPageSize(info.defaultPageSize());
    }
    printer.setFullPage(true);
    printer.setCopyCount(std::max(1, s.copies));

    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Inch);
    const RenderOptions options = RenderOptionsFrom(s);
    const auto sheets = Sheets(picture, options, PageMode::Paper, 1, paper.width(), paper.height());
    if (sheets.empty())
        return "the plot file holds no picture";
    const double dpi = printer.resolution();
    Style style = ResolveStyle(picture, options.pens, false, dpi);
    style.minWidthPx = 0;
    // A queue without a driver of its own starts in grey: the plot says whether it is in colour.
    printer.setColorMode(UsesColour(picture, style) ? QPrinter::Color : QPrinter::GrayScale);
    QPainter painter;
    if (!painter.begin(&printer))
        return "the printer cannot be opened";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0 && !printer.newPage())
            return "the printer refused a new page";
        painter.save();
        painter.setClipRect(QRectF(sheets[i].place.windowX * dpi, sheets[i].place.windowY * dpi,
                                   sheets[i].place.windowW * dpi, sheets[i].place.windowH * dpi));
        PaintPage(painter, *sheets[i].page, style, sheets[i].place.toPage * Transform::Scale(dpi, dpi), dpi / 25.4);
        painter.restore();
    }
    if (!painter.end())
        return "printing failed";
    return {};
}

} // namespace rastrex
