#pragma once

// The display device: a window with the picture (PlotCanvas), a tool bar and keys to zoom,
// fit, show at real size, turn pages, measure, print through the system's print dialog and
// export the page as PNG, PDF or SVG, and a status line with the pointer's position. It opens
// at once, while the plot is still being read, and shows the reading's progress until the
// picture follows.

#include "converter/PlotCanvas.h"
#include "converter/PlotReading.h"

#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <string>

class QAction;
class QLabel;
class QPrinter;

namespace rastrex {

class DisplayWindow : public QMainWindow {
    Q_OBJECT

public:
    // A picture read already.
    DisplayWindow(Picture picture, const Switches& switches, const std::string& file,
                  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now(),
                  QWidget* parent = nullptr);
    // A picture being read: the window shows the progress and takes the picture when it is
    // read; a reading that fails closes the window (ReadError says why).
    DisplayWindow(PlotReading& reading, const Switches& switches, const std::string& file,
                  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now(),
                  QWidget* parent = nullptr);

    // The size a window opens at: its picture area (all but `chromeHeight`, the tool bar's and
    // status line's) at the picture's aspect (width by height), as large as fits in four
    // fifths of the screen's available area; at least the window's smallest size, and as wide
    // as the tool bar (`toolsWidth`) where that fits.
    static QSize OpeningSize(double aspect, const QSize& available, int chromeHeight = 0, int toolsWidth = 0);

    enum class Command { ZoomIn, ZoomOut, Fit, OneToOne, PreviousPage, NextPage, Measure, Print, Export };
    // The tool bar's button and keys of a command.
    QAction* Action(Command command) const;

    PlotCanvas& Canvas() { return *canvas_; }
    const PlotCanvas& Canvas() const { return *canvas_; }
    // What the window says: "page 2 of 5", the pointer's position, the measurement.
    QString PageText() const;
    QString PositionText() const;
    QString MeasureText() const;
    // Why the reading failed; empty while it goes on and once the picture is shown.
    const std::string& ReadError() const { return readError_; }

    // Writes the page shown to `path` in the format its ending names (.png, .pdf, .svg), as
    // rastrexw's writers write it; returns an error text, empty on success.
    std::string ExportPage(const QString& path) const;
    // Prints pages `first` to `last` (0-based) on the printer, which is set up already.
    std::string PrintTo(QPrinter& printer, int first, int last) const;

    // For the benchmark and the tests: the canvas's own.
    void FitPicture() { canvas_->FitPicture(); }
    void ZoomAt(QPointF at, double factor) { canvas_->ZoomAt(at, factor); }
    void PanBy(QPointF delta) { canvas_->PanBy(delta); }
    int PageIndex() const { return canvas_->PageIndex(); }
    double LastRenderMs() const { return canvas_->LastRenderMs(); }
    double FirstPaintMs() const { return canvas_->FirstPaintMs(); }
    QTransform View() const { return canvas_->View(); }

private:
    DisplayWindow(const Switches& switches, const std::string& file, std::chrono::steady_clock::time_point started,
                  QWidget* parent);
    void BuildTools();
    void OpenAt(double aspect);
    void TakeReading();
    void PictureArrived(Picture picture);
    void Escape();
    void Print();
    void Export();
    void UpdateTools();
    void PointerMoved(QPointF units);
    void MeasureChanged();

    Switches switches_;
    std::string file_;
    PlotCanvas* canvas_ = nullptr;
    PlotReading* reading_ = nullptr;
    QTimer readingTimer_;
    std::string readError_;
    int chromeHeight_ = 0; // of the tool bar and the status line
    QSize openedAt_;       // the size the window opened at, until the user changes it
    QAction* actions_[9] = {};
    QLabel* pageLabel_ = nullptr;
    QLabel* position_ = nullptr;
    QLabel* measure_ = nullptr;
    QLabel* scale_ = nullptr;
};

// Shows the window as VARKO_SHOW_COMMAND asks (1 normal, 2 minimized, 3 maximized), with the
// reading's progress and then its picture, and runs until it is closed. Returns an error text
// (the reading's, when it failed before the window was closed), empty otherwise.
std::string RunDisplay(PlotReading& reading, const Switches& switches, const std::string& file,
                       std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

} // namespace rastrex
