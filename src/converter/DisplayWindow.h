#pragma once

// The display device: a window that fits the picture, zooms with the wheel around the
// pointer, pans by dragging, and turns pages with Page Up and Page Down. The picture is
// painted by the banded renderer on every core into an image of the window's size.
// Printing on the default printer is here too: both need the toolkit's widgets.

#include "converter/Picture.h"
#include "converter/Render.h"
#include "converter/Switches.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <QWidget>

#include <chrono>
#include <string>
#include <vector>

namespace rastrex {

class DisplayWindow : public QWidget {
    Q_OBJECT

public:
    // `started` is when the program began: the first paint is timed from it (RASTREXW_TIMING).
    DisplayWindow(Picture picture, const Switches& switches, const std::string& file,
                  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now(),
                  QWidget* parent = nullptr);

    // The size a window opens at: the picture's aspect (width by height), as large as fits in
    // four fifths of the screen's available area, at least the window's smallest size.
    static QSize OpeningSize(double aspect, const QSize& available);

    void FitPicture();
    void ZoomAt(QPointF at, double factor);
    void PanBy(QPointF delta);
    int PageIndex() const { return page_; }
    // Milliseconds of the last repaint of the picture (its rendering, not the copy to screen).
    double LastRenderMs() const { return lastRenderMs_; }
    // Milliseconds from the program's start to the first paint, once painted.
    double FirstPaintMs() const { return firstPaintMs_; }
    QTransform View() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Render();
    void RenderRegion(const QRect& area); // pixels of the cache, painted afresh
    void ShowPage(int index);

    Picture picture_;
    Switches switches_;
    Style style_;
    int page_ = 0;
    Transform base_;  // plotter units to inches, with the origin and multipliers
    QTransform view_; // inches to window pixels
    QImage cache_;
    std::vector<Bounds> bounds_; // of each primitive of the page shown
    bool dirty_ = true;
    bool fitted_ = false;
    bool dragging_ = false;
    QPoint dragFrom_;
    double lastRenderMs_ = 0;
    bool timing_ = false;
    bool firstPaint_ = true;
    double firstPaintMs_ = 0;
    std::chrono::steady_clock::time_point started_;
};

// Shows the window as VARKO_SHOW_COMMAND asks (1 normal, 2 minimized, 3 maximized) and runs
// until it is closed. Returns the exit status.
int RunDisplay(Picture picture, const Switches& switches, const std::string& file,
               std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

// Prints on the default printer (or the queue named like the port, or into a PDF file for a
// file destination) through Qt's printing; returns an error text, empty on success.
std::string PrintPicture(const Picture& picture, const Switches& switches, const std::string& file);

} // namespace rastrex
