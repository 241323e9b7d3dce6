/*
 * Shows a plot in a window whose canvas owns the view, the page and the measurement, while the
 * tool bar and status line only mirror them. Commands call the canvas, its signals come back to
 * UpdateTools, PointerMoved and MeasureChanged, and these refresh the buttons and texts. While a
 * plot is being read, a timer polls TakeReading until the picture is handed to the canvas or the
 * window closes with an error. Export and print take the picture back from the canvas and run it
 * through the writers, not through the screen's rendering.
 */
#include "converter/DisplayWindow.h"

#include "converter/Destination.h"
#include "converter/Devices.h"
#include "converter/Printing.h"
#include "converter/QtPainting.h"
#include "converter/Standalone.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rastrex {
namespace {

// Both the window's own limit and the floor in OpeningSize, so that a computed size is never one
// the window would refuse.
const QSize MinimumSize(200, 150);

// The shape a window opens at while the plot is still being read: a landscape sheet's.
const double ReadingAspect = std::sqrt(2.0);

// Plotter units as millimetres with two decimals, the form used for positions and measurements
// alike.
QString Mm(double units)
{
    return QString::number(units / UnitsPerMm, 'f', 2);
}

// A file type of the export dialog: the filter text shown and the suffix that belongs to it.
// Export finds the suffix by the filter's index, so the dialog's filter list must keep this
// table's order.
struct ExportType {
    const char* filter;
    const char* suffix;
};
const ExportType ExportTypes[] = {
    {"PNG image (*.png)", "png"},
    {"PDF document (*.pdf)", "pdf"},
    {"SVG drawing (*.svg)", "svg"},
};

} // namespace

// The part both public constructors share. The canvas must exist before BuildTools, and the labels
// and actions that BuildTools makes must exist before UpdateTools writes to them.
DisplayWindow::DisplayWindow(const Switches& switches, const std::string& file,
                             std::chrono::steady_clock::time_point started, QWidget* parent)
    : QMainWindow(parent), switches_(switches), file_(file)
{
    setWindowTitle(QString::fromStdString("rastrexw - " + file));
    setMinimumSize(MinimumSize);
    canvas_ = new PlotCanvas(started, this);
    setCentralWidget(canvas_);
    canvas_->setFocus();
    BuildTools();
    connect(canvas_, &PlotCanvas::ViewChanged, this, &DisplayWindow::UpdateTools);
    connect(canvas_, &PlotCanvas::PointerMoved, this, &DisplayWindow::PointerMoved);
    connect(canvas_, &PlotCanvas::PointerLeft, this, [this] { position_->clear(); });
    connect(canvas_, &PlotCanvas::MeasureChanged, this, &DisplayWindow::MeasureChanged);
    UpdateTools();
    // The height the tool bar and the status line take, which the picture does not get.
    ensurePolished(); // the buttons take their style's size
    // The window is not shown yet, so its layout is activated by hand to give the canvas its real
    // height. The 800 by 600 is only a size to measure at: if the canvas gets 540 of the 600,
    // chromeHeight_ is 60. OpenAt sets the final size later.
    resize(800, 600);
    layout()->activate();
    chromeHeight_ = height() - canvas_->height();
}

DisplayWindow::DisplayWindow(Picture picture, const Switches& switches, const std::string& file,
                             std::chrono::steady_clock::time_point started, QWidget* parent)
    : DisplayWindow(switches, file, started, parent)
{
    // The picture goes in first because the opening size follows its aspect; 4:3 is used when the
    // canvas has nothing to show.
    PictureArrived(std::move(picture));
    OpenAt(canvas_->HasPicture() ? canvas_->Aspect() : 4.0 / 3.0);
}

DisplayWindow::DisplayWindow(PlotReading& reading, const Switches& switches, const std::string& file,
                             std::chrono::steady_clock::time_point started, QWidget* parent)
    : DisplayWindow(switches, file, started, parent)
{
    // The reading is borrowed, not owned: it must live until TakeReading lets go of it by clearing
    // reading_. That may happen in the call below, and then no timer is started.
    reading_ = &reading;
    TakeReading(); // a small file is read by now
    OpenAt(canvas_->HasPicture() ? canvas_->Aspect() : ReadingAspect);
    if (reading_) {
        connect(&readingTimer_, &QTimer::timeout, this, &DisplayWindow::TakeReading);
        // Polls 25 times a second until the reading has finished.
        readingTimer_.start(40);
    }
}

// Works out the height first without the chrome, then adds it back. For 1920 by 1080 available,
// chrome 60 and aspect 1.414, w is 1536 and h is 864 - 60 = 804. The full width would need a
// height of 1086, so the height decides: the picture area is 1137 by 804 and the window 1137 by
// 864.
QSize DisplayWindow::OpeningSize(double aspect, const QSize& available, int chromeHeight, int toolsWidth)
{
    const double w = available.width() * 0.8, h = std::max(1.0, available.height() * 0.8 - chromeHeight);
    // An aspect of zero would divide by zero below, and an extreme one would give a size beyond
    // the range of int.
    aspect = std::clamp(aspect, 1e-3, 1e3);
    QSizeF size = w / aspect <= h ? QSizeF(w, w / aspect) : QSizeF(h * aspect, h);
    // The tool bar may widen the window only up to the four fifths of the screen in w, but the
    // smallest width holds even on a screen narrower than that.
    const int least = std::max(MinimumSize.width(), std::min(toolsWidth, int(w)));
    return QSize(std::max(least, int(size.width())), std::max(MinimumSize.height(), int(size.height()) + chromeHeight));
}

// Makes every action, label and shortcut once. The slots in actions_ are indexed by Command, so a
// new command needs a larger array as well as an add call here, or Action would read past the end
// or return null.
void DisplayWindow::BuildTools()
{
    QToolBar* tools = addToolBar("Tools");
    tools->setMovable(false);
    tools->setFloatable(false);
    tools->setContextMenuPolicy(Qt::PreventContextMenu);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes a command's action, puts it on the tool bar at the current place and files it under
    // its Command. The order of the calls is therefore the order of the buttons.
    auto add = [&](Command command, const QString& text, const QString& tip, QList<QKeySequence> keys,
                   auto slot) {
        QAction* action = new QAction(text, this);
        action->setToolTip(tip);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        tools->addAction(action);
        actions_[int(command)] = action;
        return action;
    };
    // The steps 1.25 and 0.8 are reciprocals, so zooming in and then out returns to the same
    // scale. The equals key is listed because it carries the plus sign on many keyboards, where
    // plus alone would need Shift.
    add(Command::ZoomIn, "+", "Zoom in (+, the wheel)",
        {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence::ZoomIn},
        [this] { canvas_->ZoomBy(1.25); });
    add(Command::ZoomOut, QString::fromUtf8("\u2212"), "Zoom out (-, the wheel)",
        {QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut}, [this] { canvas_->ZoomBy(0.8); });
    add(Command::Fit, "Fit", "Fit the page in the window (Home, 0)",
        {QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_0)}, [this] { canvas_->FitPicture(); });
    add(Command::OneToOne, "1:1", "Real size: a millimetre of the plot is a millimetre of the screen (1)",
        {QKeySequence(Qt::Key_1)}, [this] { canvas_->OneToOne(); });
    tools->addSeparator();
    // The index is not checked here: UpdateTools disables this action on the first page and the
    // next one on the last, and a disabled action's shortcut does not fire either.
    add(Command::PreviousPage, QString::fromUtf8("\u25c0"), "Previous page (Page Up)", {QKeySequence(Qt::Key_PageUp)},
        [this] { canvas_->ShowPage(canvas_->PageIndex() - 1); });
    pageLabel_ = new QLabel(this);
    pageLabel_->setContentsMargins(6, 0, 6, 0);
    pageLabel_->setAlignment(Qt::AlignCenter);
    // Room for the usual page counts before there is one, so that the buttons stay put.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance("page 00 of 00") + 12);
    tools->addWidget(pageLabel_);
    add(Command::NextPage, QString::fromUtf8("\u25b6"), "Next page (Page Down)", {QKeySequence(Qt::Key_PageDown)},
        [this] { canvas_->ShowPage(canvas_->PageIndex() + 1); });
    tools->addSeparator();
    // The slot follows the triggered signal, which comes from the user's click or key.
    // MeasureChanged sets the check mark with setChecked, which does not emit it, so the two do
    // not call each other in a circle.
    QAction* measure = add(Command::Measure, "Measure",
                           "Measure a distance (M, then two clicks; or drag with the right button; Escape ends it)",
                           {QKeySequence(Qt::Key_M)}, [this](bool on) {
                               if (on)
                                   canvas_->ArmMeasure();
                               else
                                   canvas_->EndMeasure();
                           });
    measure->setCheckable(true);
    tools->addSeparator();
    add(Command::Print, QString::fromUtf8("Print\u2026"), "Print (Ctrl+P)", {QKeySequence::Print},
        &DisplayWindow::Print);
    add(Command::Export, QString::fromUtf8("Export\u2026"), "Export the page as PNG, PDF or SVG (Ctrl+S)",
        {QKeySequence::Save}, &DisplayWindow::Export);
    // Has no button, so it is added to the window itself; an action that belongs to no widget
    // would not get its shortcut.
    QAction* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &DisplayWindow::Escape);
    addAction(escape);

    // The two texts keep their shares of the line as they change, and are cut short, not run
    // into each other, when the window is narrow.
    position_ = new QLabel(this);
    measure_ = new QLabel(this);
    for (QLabel* label : {position_, measure_})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    scale_ = new QLabel(this);
    statusBar()->addWidget(position_, 4);
    statusBar()->addWidget(measure_, 5);
    statusBar()->addPermanentWidget(scale_);
}

QAction* DisplayWindow::Action(Command command) const
{
    return actions_[int(command)];
}

// Sizes and centres the window, then notes the size in openedAt_. TakeReading compares with it to
// tell whether the user has resized the window since. Without a screen an area of 1000 by 750 is
// assumed.
void DisplayWindow::OpenAt(double aspect)
{
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1000, 750);
    resize(OpeningSize(aspect, available.size(), chromeHeight_, findChild<QToolBar*>()->sizeHint().width()));
    move(available.center() - QPoint(width() / 2, height() / 2));
    openedAt_ = size();
}

// Called once by the constructor and then by the timer. It either shows progress, or ends the
// reading with an error or a picture; after that reading_ is null and further calls do nothing.
void DisplayWindow::TakeReading()
{
    if (!reading_)
        return;
    if (!reading_->Finished()) {
        const double done = double(reading_->Done()), total = double(reading_->Total());
        const QString reading = QString::fromUtf8("Reading %1 \u2026 ")
                                    .arg(file_ == "-" ? QString("standard input")
                                                      : QFileInfo(QString::fromStdString(file_)).fileName());
        // With a known total the text is a percentage: 3 MB of 12 MB gives "25 %" and the fraction
        // 0.25. A total of zero means the length is not known, so the megabytes read are shown and
        // -1 stands for no fraction.
        if (total > 0)
            canvas_->SetProgress(reading + QString("%1 %").arg(int(100 * done / total)), done / total);
        else
            canvas_->SetProgress(reading + QString("%1 MB").arg(done / 1048576.0, 0, 'f', 1), -1);
        return;
    }
    // The timer and the pointer are dealt with before the outcome, so nothing that follows can
    // take the same reading twice.
    readingTimer_.stop();
    PlotReading& reading = *reading_;
    reading_ = nullptr;
    if (!reading.Error().empty()) {
        // Set before close, because RunDisplay reads it once the window is gone from the screen.
        readError_ = reading.Error();
        close(); // the front end says why, in its box
        return;
    }
    PictureArrived(reading.TakePicture());
    // A window still at the size it opened at takes the picture's shape.
    if (isVisible() && windowState() == Qt::WindowNoState && size() == openedAt_)
        OpenAt(canvas_->Aspect());
}

// The switches go to the canvas with the picture. The tools are refreshed right after, as the page
// count has just changed from zero.
void DisplayWindow::PictureArrived(Picture picture)
{
    canvas_->SetPicture(std::move(picture), switches_);
    UpdateTools();
}

// Brings page label, buttons and scale in line with the canvas. With no pages the texts are empty
// and the zoom, measure, print and export actions are off.
void DisplayWindow::UpdateTools()
{
    const int count = canvas_->PageCount(), page = canvas_->PageIndex();
    pageLabel_->setText(count ? QString("page %1 of %2").arg(page + 1).arg(count) : QString());
    Action(Command::PreviousPage)->setEnabled(page > 0);
    Action(Command::NextPage)->setEnabled(page + 1 < count);
    for (Command c : {Command::ZoomIn, Command::ZoomOut, Command::Fit, Command::OneToOne, Command::Measure,
                      Command::Print, Command::Export})
        Action(c)->setEnabled(count > 0);
    // A zoom or a page moves the plot under a pointer that stays where it is.
    if (count && canvas_->underMouse())
        PointerMoved(canvas_->PlotAt(canvas_->mapFromGlobal(QCursor::pos())));
    // Scales under a tenth get one decimal so that small steps still show: 0.054 reads "5.4 %",
    // while 1.5 reads "150 %".
    const double scale = canvas_->ScreenScale();
    scale_->setText(count && scale > 0 ? QString("%1 % of real size").arg(scale * 100, 0, 'f', scale < 0.1 ? 1 : 0)
                                       : QString());
}

// Gives the position twice, in millimetres to two decimals and in plotter units rounded to the
// nearest whole one.
void DisplayWindow::PointerMoved(QPointF units)
{
    position_->setText(QString("x %1 mm, y %2 mm (plotter units %3, %4)")
                           .arg(Mm(units.x()), Mm(units.y()))
                           .arg(std::lround(units.x()))
                           .arg(std::lround(units.y())));
}

// Copies the canvas's state to the button and the status line. No line yet gives a prompt if the
// tool is armed and an empty text if not; a line while still armed is a preview to the second
// point; a line after that is the finished measurement.
void DisplayWindow::MeasureChanged()
{
    Action(Command::Measure)->setChecked(canvas_->MeasureArmed());
    const std::optional<QLineF> line = canvas_->Measured();
    if (!line) {
        measure_->setText(canvas_->MeasureArmed() ? "Measure: click the first point (Escape ends it)" : "");
        return;
    }
    // A finished line with dx of 30 mm and dy of 40 mm reads as a distance of 50.00 mm, across
    // 30.00 and up 40.00. The last two keep their signs, so they show the direction as well.
    const QString distance = QString::fromUtf8("distance %1 mm, angle %2\u00b0")
                                 .arg(Mm(line->length()), QString::number(AngleDegrees(*line), 'f', 1));
    if (canvas_->MeasureArmed())
        measure_->setText("Measure: click the second point; " + distance);
    else
        measure_->setText(distance + QString(", across %1 mm, up %2 mm").arg(Mm(line->dx()), Mm(line->dy())));
}

QString DisplayWindow::PageText() const
{
    return pageLabel_->text();
}

QString DisplayWindow::PositionText() const
{
    return position_->text();
}

QString DisplayWindow::MeasureText() const
{
    return measure_->text();
}

// The first press ends a measurement; with none going on, the key closes the window.
void DisplayWindow::Escape()
{
    if (canvas_->Measuring())
        canvas_->EndMeasure();
    else
        close();
}

std::string DisplayWindow::ExportPage(const QString& path) const
{
    // The format follows from the ending of the name. A format that belongs to a device is turned
    // down, as only the conventional image formats are written here.
    const OutputFormat* format = FormatOfFile(path.toStdString());
    if (!format || !format->device.empty())
        return "the page is exported as PNG, PDF or SVG: end the file's name in .png, .pdf or .svg";
    if (!canvas_->HasPicture())
        return "the plot is still being read";
    // The page as the window places it, once, in a picture of its own.
    Picture page;
    // The pens must come along, since the writers resolve the page's style from the picture they
    // are given. The page index is valid because HasPicture was checked above.
    page.pens = canvas_->Shown().pens;
    page.pages.push_back(canvas_->Shown().pages[std::size_t(canvas_->PageIndex())]);
    RenderOptions s = DisplayPlacing(switches_);
    // The switches may ask for several copies, and each one would become a further page or file.
    s.copies = 1;
    const std::string file = path.toStdString();
    FileOutput out(file, false);
    if (!out.Open())
        return out.Error();
    const std::string error = format->name == "pdf"
                                  ? WritePdf(page, s, out, format->dpi)
                                  : WriteImage(page, s, format->name == "png" ? ImageFormat::Png : ImageFormat::Svg,
                                               format->dpi, out);
    // Closed even after a failed write, so that the file is released before it is removed. Its
    // result counts too, because buffered bytes may meet a full disk only at this point.
    const bool closed = out.Close();
    if (!error.empty() || !closed) {
        std::remove(file.c_str()); // half a file is no output
        return error.empty() ? out.Error() : error;
    }
    return {};
}

// Suggests a name beside the plot file: page 3 of "drawing.plt" becomes "drawing-3.png", and the
// first page has no number. Standard input has no name, so "plot" is used.
void DisplayWindow::Export()
{
    QFileInfo plot(QString::fromStdString(file_));
    const QString base = file_ == "-" ? QString("plot") : plot.completeBaseName();
    const QString page = canvas_->PageIndex() > 0 ? QString("-%1").arg(canvas_->PageIndex() + 1) : QString();
    QFileDialog dialog(this, "Export the page", plot.dir().filePath(base + page + ".png"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const ExportType& type : ExportTypes)
        filters << type.filter;
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix("png");
    // Keeps the suffix in step with the type chosen. A filter not found in the list has index -1,
    // which is raised to 0 and so means PNG.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        dialog.setDefaultSuffix(ExportTypes[std::max(0, int(filters.indexOf(filter)))].suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // ExportPage goes by the ending alone, so a name whose ending names no image format gets the
    // chosen suffix added, not replaced: "plan.txt" with PDF chosen becomes "plan.txt.pdf".
    QString path = dialog.selectedFiles().first();
    const OutputFormat* format = FormatOfFile(path.toStdString());
    if (!format || !format->device.empty()) // a name of some other kind: the type chosen is added
        path += "." + dialog.defaultSuffix();
    // Restored before the message box, which would otherwise appear under a waiting cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string error = ExportPage(path);
    QApplication::restoreOverrideCursor();
    if (!error.empty())
        QMessageBox::warning(this, windowTitle(), QString::fromStdString("Cannot export the page:\n" + error));
}

// Passes on the whole picture and the page range, not a picture of one page as ExportPage does.
std::string DisplayWindow::PrintTo(QPrinter& printer, int first, int last) const
{
    return PrintPages(printer, canvas_->Shown(), switches_, first, last);
}

void DisplayWindow::Print()
{
    const int count = canvas_->PageCount();
    if (count == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(file_));
    // Chosen before the dialog opens, so the user sees it as the preset and can still change it.
    printer.setColorMode(PrintsInColour(canvas_->Shown(), switches_) ? QPrinter::Color : QPrinter::GrayScale);
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, count);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog counts pages from 1 and PrintTo from 0: pages 2 to 4 become 1 to 3. A fromPage of
    // 0 means no range was set and all pages are printed; an end before the start prints the first
    // page of the range only.
    int first = 0, last = count - 1;
    if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = canvas_->PageIndex();
    } else if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::max(first, printer.toPage() - 1);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string error = PrintTo(printer, first, last);
    QApplication::restoreOverrideCursor();
    if (!error.empty())
        QMessageBox::warning(this, windowTitle(), QString::fromStdString("Cannot print:\n" + error));
}

// A small file may already have failed in the constructor; then the error is returned and no
// window appears. Later failures close the window, which ends exec, and are picked up by the last
// line.
std::string RunDisplay(PlotReading& reading, const Switches& switches, const std::string& file,
                       std::chrono::steady_clock::time_point started)
{
    DisplayWindow window(reading, switches, file, started);
    if (!window.ReadError().empty())
        return window.ReadError();
    // Without the variable the window opens normally, and so it does for text that is no number,
    // which atoi turns into 0.
    const char* show = std::getenv("VARKO_SHOW_COMMAND");
    const int command = show ? std::atoi(show) : 1;
    if (command == 2)
        window.showMinimized();
    else if (command == 3)
        window.showMaximized();
    else
        window.show();
    QApplication::exec();
    return window.ReadError();
}

} // namespace rastrex
