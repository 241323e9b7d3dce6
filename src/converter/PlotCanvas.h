#pragma once

// The display window's picture: the page painted by the banded renderer on every core into an
// image of the widget's size, zoomed about a point, panned by whole pixels, and the measure line
// drawn over it. Pictures are painted on a thread of their own, so that the window never waits
// for them: a zoom, pan or resize shows the last picture moved and scaled to the new view at once,
// and the exact one (for a pan only the strips it uncovers) replaces it when done; a newer view
// gives up an older one; a page not yet painted says it is being drawn. Until the plot is read it
// says how far the reading has come.

#include "converter/Picture.h"
#include "converter/Render.h"
#include "converter/Switches.h"
#include "converter/ViewRenderer.h"

#include <QImage>
#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace rastrex {

// The switches' options as the display places a page: at its own size, without the print
// window, tiles, scaling or position, which are the page devices'.
RenderOptions DisplayPlacing(const Switches& switches);

// A measured line's angle in degrees, counter-clockwise from the plot's x axis (-180 to 180).
double AngleDegrees(const QLineF& units);

class PlotCanvas : public QWidget {
    Q_OBJECT

public:
    // `started` is when the program began: the first paints are timed from it (RASTREXW_TIMING).
    explicit PlotCanvas(std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now(),
                        QWidget* parent = nullptr);

    void SetPicture(Picture picture, const Switches& switches);
    bool HasPicture() const { return !picture_->pages.empty(); }
    const Picture& Shown() const { return *picture_; }
    // What the canvas says while there is no picture: `share` of the reading done (0 to 1),
    // below 0 when it is not known.
    void SetProgress(const QString& text, double share);
    const QString& ProgressText() const { return progressText_; }
    // The first page's width by height as the display places it; 0 without a picture.
    double Aspect() const;

    int PageIndex() const { return page_; }
    int PageCount() const { return int(picture_->pages.size()); }
    void ShowPage(int index);
    void FitPicture();
    void ZoomAt(QPointF at, double factor);
    void ZoomBy(double factor); // about the middle of the canvas
    // One millimetre of the plot is one millimetre of the screen, by its physical resolution.
    void OneToOne();
    void PanBy(QPointF delta);
    QTransform View() const { return view_; } // page inches to the canvas's pixels
    QTransform PlotToCanvas() const;          // plotter units to the canvas's pixels
    QPointF PlotAt(QPointF at) const;         // the point of the plot at a point of the canvas
    // The picture's size on the screen against its real size (1: one to one).
    double ScreenScale() const;

    // Measuring: armed (M), the next two left clicks are its ends; a drag with the right button
    // measures at once. The line stays until EndMeasure.
    void ArmMeasure();
    void EndMeasure();
    bool MeasureArmed() const { return measure_ == Measure::First || measure_ == Measure::Second; }
    bool Measuring() const { return measure_ != Measure::Off; }
    // From one end to the other, in plotter units; none before the first end is set.
    std::optional<QLineF> Measured() const;

    // Whether the picture painted is the exact one of the view, not the last one moved and
    // scaled to it while the exact one is painted.
    bool Exact() const;
    // Milliseconds of the last rendering of an exact picture (not the copy to screen), and from
    // the view's last change until that picture was there.
    double LastRenderMs() const { return lastRenderMs_; }
    double LastExactMs() const { return lastExactMs_; }
    // Milliseconds from the program's start to the first paint, and to the first with the
    // picture; 0 until then.
    double FirstPaintMs() const { return firstPaintMs_; }
    double PicturePaintMs() const { return picturePaintMs_; }

signals:
    void PointerMoved(QPointF units); // over the canvas, in plotter units
    void PointerLeft();
    void MeasureChanged();
    void ViewChanged(); // a zoom, pan, fit or page
    void PictureExact(); // the exact picture of the view has replaced the moved and scaled one

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Measure { Off, First, Second, Dragging, Shown };

    QSize DeviceSize() const;
    ViewRequest RequestOf(const QTransform& view) const;
    void Moved(); // the view changed: the exact picture is asked for, the moved one shown
    void AskExact();
    void Delivered(std::uint64_t id, const QImage& image, double ms);
    void PaintProgress(QPainter& painter);
    void PaintMeasure(QPainter& painter);
    void SetMeasure(Measure state);

    // Shared with the renderer's thread, which may still paint from them after they change.
    std::shared_ptr<const Picture> picture_ = std::make_shared<const Picture>();
    std::shared_ptr<const Style> style_;
    std::shared_ptr<const std::vector<PrimitiveBox>> bounds_; // of each primitive of page `boundsPage_`
    int boundsPage_ = -1;
    Switches switches_;
    int page_ = 0;
    Transform base_;  // plotter units to inches, with the origin and multipliers
    QTransform view_; // inches to canvas pixels
    // The last exact picture, of `cacheView_` on page `cachePage_`.
    QImage cache_;
    QTransform cacheView_;
    int cachePage_ = -1;
    // The picture asked of the renderer (0: none), of that view, page and size.
    std::uint64_t wanted_ = 0;
    QTransform wantedView_;
    int wantedPage_ = -1;
    QSize wantedSize_;
    std::chrono::steady_clock::time_point movedAt_;
    bool fitted_ = false;
    bool dragging_ = false;
    QPoint dragFrom_;
    Measure measure_ = Measure::Off;
    QPointF measureFrom_, measureTo_; // plotter units
    QString progressText_;
    double progressShare_ = -1;
    double lastRenderMs_ = 0;
    double lastExactMs_ = 0;
    bool timing_ = false;
    double firstPaintMs_ = 0;
    double picturePaintMs_ = 0;
    std::chrono::steady_clock::time_point started_;
    ViewRenderer renderer_; // last: it stops before what it paints from goes
};

} // namespace rastrex
