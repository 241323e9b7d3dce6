// The display window: it opens at the picture's shape within the screen at any scale, fits
// the picture, zooms about the pointer with the wheel, pans when dragged, turns pages, and
// answers its keys and tool buttons (zoom, fit, real size, pages, measure, print, export); its
// status line gives the pointer's place on the plot; it is up while the plot is read and
// shows the picture once it is; it follows the show command and times its first paints from
// the program's start. And the box in which Varko's converter says why it failed. (The
// opening runs a second time at 200 %.)

#include "converter/DisplayWindow.h"
#include "converter/FailureBox.h"
#include "converter/HpglReader.h"

#include <QtTest>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <atomic>
#include <functional>
#include <thread>

using namespace rastrex;
using Command = DisplayWindow::Command;

namespace {

Picture Square()
{
    // A square frame and a cross, with a second page holding a small box at the far right.
    return ReadPlotBytes("IN;SP1;PW1;PA0,0;PD4000,0,4000,4000,0,4000,0,0;PU;PA0,0;PD4000,4000;PU;"
                         "PA0,4000;PD4000,0;PG;PA9000,0;PD9500,0,9500,500,9000,500,9000,0;")
        .picture;
}

int InkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

Switches DisplaySwitches(const char* text = "/FV%")
{
    return ParseSwitches(text).switches;
}

// A mouse event at a point between pixels, as a pointer gives them.
void Mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Where a point of the plot (plotter units) is on the canvas.
QPointF At(const PlotCanvas& canvas, double x, double y)
{
    return canvas.PlotToCanvas().map(QPointF(x, y));
}

// A window with the square on the screen, ready for keys.
struct ShownWindow {
    explicit ShownWindow(const char* switches = "/FV%", const QString& file = "/plots/square.plt")
        : window(Square(), DisplaySwitches(switches), file.toStdString())
    {
        window.show();
    }
    bool Ready() { return QTest::qWaitForWindowActive(&window); }
    DisplayWindow window;
};

int PagesOfPdf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// A plot with strokes, a fill and a dashed line (the toolkit's), in three pens.
Picture Mixed()
{
    return ReadPlotBytes("IN;SP1;PW0.5;PA0,0;PD4000,0,4000,4000,0,4000,0,0;PU;SP2;PA1000,1000;RA2500,2000;"
                         "SP3;LT2;PA0,3000;PD4000,200;LT;SP1;PA300,3700;PD3800,900;")
        .picture;
}

// The largest difference of a channel between two pictures of one size; -1 for sizes apart.
int ChannelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return -1;
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            apart = std::max({apart, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return apart;
}

// What the canvas shows once its exact picture has come; a null image if it does not come.
QImage ExactShot(PlotCanvas& canvas)
{
    QSignalSpy exact(&canvas, &PlotCanvas::PictureExact);
    canvas.grab(); // a paint asks for it when the view has changed
    if (!canvas.Exact() && !exact.wait(20000))
        return QImage();
    return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The picture a canvas of that size paints at the view the moves give, as its first.
QImage FreshShot(Picture picture, const char* switches, QSize size, const std::function<void(PlotCanvas&)>& moves)
{
    PlotCanvas fresh;
    fresh.SetPicture(std::move(picture), ParseSwitches(switches).switches);
    fresh.resize(size);
    fresh.show(); // its size, which a hidden widget takes only when shown; the paint comes in the grab
    moves(fresh);
    return ExactShot(fresh);
}

} // namespace

class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAtThePictureShapeWithinTheScreen_data();
    void opensAtThePictureShapeWithinTheScreen();
    void openingSizes_data();
    void openingSizes();
    void windowIsPaintedWhileTheFileIsRead();
    void fitsZoomsAndPans();
    void zoomShowsTheScaledPictureThenTheExactOne();
    void panShowsWhatARedrawShows();
    void keysAndToolButtons_data();
    void keysAndToolButtons();
    void turnsPages();
    void statusGivesThePointerOnThePlot_data();
    void statusGivesThePointerOnThePlot();
    void measures();
    void exportsThePageShown_data();
    void exportsThePageShown();
    void printsThePagesAsked();
    void printAndExportOpenTheirDialogs();
    void showsProgressThenThePicture();
    void readingInPiecesTellsItsProgressAndStops();
    void runEndsWithTheWindow_data();
    void runEndsWithTheWindow();
    void showCommand_data();
    void showCommand();
    void failureBoxNamesThePlotFile();

private:
    QTemporaryDir config_; // the save dialog keeps its history in the user's configuration
};

void DisplayTest::initTestCase()
{
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

void DisplayTest::opensAtThePictureShapeWithinTheScreen_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::addColumn<double>("aspect"); // of the picture
    // gnuplot's landscape page, 10 by 7 inches; a tall strip; a wide one.
    QTest::newRow("landscape") << QByteArray("IN;SP1;PA0,0;PD10160,7112;") << 10.0 / 7.0;
    QTest::newRow("portrait") << QByteArray("IN;SP1;PA0,0;PD2032,6096;") << 1.0 / 3.0;
    QTest::newRow("wide") << QByteArray("IN;SP1;PA0,0;PD10160,1016;") << 10.0;
}

void DisplayTest::opensAtThePictureShapeWithinTheScreen()
{
    QFETCH(QByteArray, hpgl);
    QFETCH(double, aspect);
    DisplayWindow window(ReadPlotBytes(hpgl.toStdString()).picture, DisplaySwitches(), "shape.plt");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry(); // logical pixels: they follow the scale
    const QWidget& canvas = window.Canvas();
    qInfo("screen %dx%d logical at %.0f %%, window %dx%d, picture %dx%d", available.width(), available.height(),
          window.screen()->devicePixelRatio() * 100, window.width(), window.height(), canvas.width(), canvas.height());
    QVERIFY(window.width() <= available.width() && window.height() <= available.height());
    QVERIFY(window.width() >= 200 && window.height() >= 150);
    // The picture area has the picture's shape unless the smallest window, or the tool bar's
    // width, is in the way; the screen is well used.
    const double shown = double(canvas.width()) / canvas.height();
    const int tools = window.findChild<QToolBar*>()->sizeHint().width();
    qInfo("tool bar %d wide", tools);
    QVERIFY(window.width() >= std::min(tools, int(available.width() * 0.8)));
    if (window.width() > std::max(200, tools) && window.height() > 150)
        QVERIFY2(std::abs(shown / aspect - 1) < 0.02, qPrintable(QString("picture area's shape %1").arg(shown)));
    QVERIFY(window.width() >= available.width() * 0.75 || window.height() >= available.height() * 0.75);
    QVERIFY(available.contains(window.geometry()));
}

void DisplayTest::openingSizes_data()
{
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<int>("chrome");
    QTest::addColumn<int>("tools");
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape on 1600x1000") << 10.0 / 7.0 << QSize(1600, 1000) << 0 << 0 << QSize(1142, 800);
    QTest::newRow("the same at 200 %") << 10.0 / 7.0 << QSize(800, 500) << 0 << 0 << QSize(571, 400);
    QTest::newRow("wider than the screen") << 3.0 << QSize(800, 500) << 0 << 0 << QSize(640, 213);
    QTest::newRow("portrait") << 0.5 << QSize(1600, 1000) << 0 << 0 << QSize(400, 800);
    QTest::newRow("a hair: the smallest window") << 100.0 << QSize(800, 500) << 0 << 0 << QSize(640, 150);
    QTest::newRow("tool bar and status line") << 10.0 / 7.0 << QSize(1600, 1000) << 60 << 0 << QSize(1057, 800);
    QTest::newRow("narrower than the tool bar") << 0.25 << QSize(1600, 1000) << 60 << 500 << QSize(500, 800);
    QTest::newRow("a tool bar wider than the screen") << 0.25 << QSize(600, 400) << 60 << 500 << QSize(480, 320);
}

void DisplayTest::openingSizes()
{
    QFETCH(double, aspect);
    QFETCH(QSize, available);
    QFETCH(int, chrome);
    QFETCH(int, tools);
    QFETCH(QSize, size);
    QCOMPARE(DisplayWindow::OpeningSize(aspect, available, chrome, tools), size);
}

// The window is painted while a large file is read, and its picture follows; both are timed
// from the program's start, the reading and the loading of the toolkit included.
void DisplayTest::windowIsPaintedWhileTheFileIsRead()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("slow.plt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("IN;SP1;PA0,0;PD1000,1000;");
    const QByteArray moves = QByteArray("PA0,0;").repeated(100000);
    for (int i = 0; i < 30; ++i)
        f.write(moves);
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RASTREXW_TIMING", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.setReadChannel(QProcess::StandardError);
    p.start(RASTREXW, {f.fileName()});
    QByteArray said;
    while (!said.contains("picture painted") && p.waitForReadyRead(30000))
        said += p.readAllStandardError();
    const double measured = double(clock.nsecsElapsed()) / 1e6;
    p.kill(); // the window would stay open
    p.waitForFinished();
    const QRegularExpressionMatch first =
        QRegularExpression("first paint ([0-9.]+) ms after start \\(the plot is being read\\)").match(QString::fromUtf8(said));
    const QRegularExpressionMatch picture =
        QRegularExpression("picture painted ([0-9.]+) ms after start").match(QString::fromUtf8(said));
    QVERIFY2(first.hasMatch() && picture.hasMatch(), said.constData());
    const double window = first.captured(1).toDouble(), shown = picture.captured(1).toDouble();
    qInfo("window painted %.1f ms, picture %.1f ms after start; %.1f ms by the clock from starting the program", window,
          shown, measured);
    QVERIFY(window < shown);
    QVERIFY(shown <= measured);
    QVERIFY2(shown >= 0.6 * measured, "the reading of the file is not counted");
}

void DisplayTest::fitsZoomsAndPans()
{
    PlotCanvas canvas;
    canvas.SetPicture(Square(), DisplaySwitches());
    canvas.resize(400, 400);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QImage shot = ExactShot(canvas);
    // Fitted: the frame near the edges, the crossing at the centre.
    QVERIFY(InkIn(shot, QRect(195, 195, 10, 10)) > 0);
    QVERIFY(InkIn(shot, QRect(0, 0, 400, 24)) > 0);
    QVERIFY(InkIn(shot, QRect(375, 280, 20, 60)) > 0); // the right side of the frame
    QCOMPARE(InkIn(shot, QRect(100, 190, 20, 20)), 0);

    // Two wheel steps in at the top left corner of the frame: that corner stays put, the
    // right side of the frame moves out of the window.
    const QTransform before = canvas.View();
    const QPointF corner(16, 16);
    QWheelEvent wheel(corner, canvas.mapToGlobal(corner), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    QCOMPARE(canvas.View().m11(), before.m11() * 1.5625);
    const QPointF inches = before.inverted().map(corner);
    QVERIFY((canvas.View().map(inches) - corner).manhattanLength() < 1e-6);
    shot = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(InkIn(shot, QRect(375, 280, 20, 60)), 0);
    QVERIFY(InkIn(shot, QRect(0, 0, 24, 400)) > 0); // the left side stays
    qInfo("zoom redraw: %.1f ms", canvas.LastRenderMs());

    // A drag of 50 pixels to the right moves the picture with it.
    const QTransform zoomed = canvas.View();
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    Mouse(&canvas, QEvent::MouseMove, QPointF(250, 200), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(250, 200));
    QCOMPARE(canvas.View().dx(), zoomed.dx() + 50);
    QCOMPARE(canvas.View().dy(), zoomed.dy());
    qInfo("pan redraw: %.1f ms", canvas.LastRenderMs());

    canvas.FitPicture();
    QCOMPARE(canvas.View(), before);
}

// A zoom shows the last picture scaled at once; the exact one that replaces it is what a canvas
// painting that view first paints, and of two views asked for one after the other only the
// newer is ever shown.
void DisplayTest::zoomShowsTheScaledPictureThenTheExactOne()
{
    PlotCanvas canvas;
    canvas.SetPicture(Mixed(), ParseSwitches("/FV%/COKfR").switches);
    canvas.resize(400, 300);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    const QImage fitted = ExactShot(canvas);
    QVERIFY(canvas.Exact());
    auto zoom = [](PlotCanvas& c) { c.ZoomAt(QPointF(120, 90), 1.6); };
    zoom(canvas);
    const QImage scaled = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!canvas.Exact());
    const QImage exact = ExactShot(canvas);
    const QImage fresh = FreshShot(Mixed(), "/FV%/COKfR", canvas.size(), zoom);
    QCOMPARE(ChannelsApart(exact, fresh), 0);
    // The scaled picture is the exact one but for the softness of its edges.
    int near = 0;
    for (int y = 0; y < exact.height(); ++y)
        for (int x = 0; x < exact.width(); ++x)
            near += (qGray(scaled.pixel(x, y)) < 200) == (qGray(exact.pixel(x, y)) < 200);
    QVERIFY2(near > 0.97 * exact.width() * exact.height(), qPrintable(QString::number(near)));
    QVERIFY(ChannelsApart(exact, fitted) > 100);

    // Two zooms before the first is painted: only the second's picture comes.
    QSignalSpy exactCame(&canvas, &PlotCanvas::PictureExact);
    auto twice = [](PlotCanvas& c) {
        c.ZoomAt(QPointF(300, 200), 0.7);
        c.ZoomAt(QPointF(50, 250), 2.2);
    };
    canvas.FitPicture();
    canvas.ZoomAt(QPointF(300, 200), 0.7);
    canvas.grab();
    canvas.ZoomAt(QPointF(50, 250), 2.2);
    const QImage second = ExactShot(canvas);
    QCoreApplication::processEvents(); // anything still on its way
    QCOMPARE(exactCame.count(), 1);
    QVERIFY(canvas.Exact());
    QCOMPARE(ChannelsApart(second, FreshShot(Mixed(), "/FV%/COKfR", canvas.size(), twice)), 0);
}

// A pan paints only the strips it uncovers: after several, the window holds what painting it
// afresh at that view gives, the fill and the dashed line (the toolkit's) with the strokes.
void DisplayTest::panShowsWhatARedrawShows()
{
    PlotCanvas canvas;
    canvas.SetPicture(Mixed(), ParseSwitches("/FV%/COKfR").switches);
    canvas.resize(400, 300);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    auto zoom = [](PlotCanvas& c) { c.ZoomAt(QPointF(200, 150), 1.5); }; // part of the picture beyond the window
    const std::vector<QPointF> steps = {QPointF(37, -23), QPointF(-5, 41), QPointF(120, 0), QPointF(0, -7),
                                        QPointF(-1, 1)};
    zoom(canvas);
    QVERIFY(!ExactShot(canvas).isNull());
    // Each pan waits for the one before, and the last pans come before any is painted.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        canvas.PanBy(steps[i]);
        if (i < 2)
            QVERIFY(!ExactShot(canvas).isNull());
    }
    const QImage panned = ExactShot(canvas);
    const QImage fresh = FreshShot(Mixed(), "/FV%/COKfR", canvas.size(), [&](PlotCanvas& c) {
        zoom(c);
        for (const QPointF step : steps)
            c.PanBy(step);
    });
    const int apart = ChannelsApart(panned, fresh);
    QVERIFY2(apart >= 0 && apart <= 2, qPrintable(QString("a channel differs by %1").arg(apart)));
    int filled = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            filled += fresh.pixel(x, y) == qRgb(34, 139, 34);
    QVERIFY2(filled > 5000, qPrintable(QString("%1 pixels of the fill").arg(filled)));
}

void DisplayTest::keysAndToolButtons_data()
{
    QTest::addColumn<int>("key");     // 0: the button instead
    QTest::addColumn<int>("modifier");
    QTest::addColumn<int>("button");  // a Command
    QTest::addColumn<double>("scale"); // against the fitted view, after a zoom by 2; 0: real size
    QTest::newRow("+") << int(Qt::Key_Plus) << 0 << 0 << 2.5;
    QTest::newRow("=, the + key without shift") << int(Qt::Key_Equal) << 0 << 0 << 2.5;
    QTest::newRow("-") << int(Qt::Key_Minus) << 0 << 0 << 1.6;
    QTest::newRow("- on the keypad") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 0 << 1.6;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 0 << 1.0;
    QTest::newRow("0") << int(Qt::Key_0) << 0 << 0 << 1.0;
    QTest::newRow("1") << int(Qt::Key_1) << 0 << 0 << 0.0;
    QTest::newRow("Zoom in") << 0 << 0 << int(Command::ZoomIn) << 2.5;
    QTest::newRow("Zoom out") << 0 << 0 << int(Command::ZoomOut) << 1.6;
    QTest::newRow("Fit") << 0 << 0 << int(Command::Fit) << 1.0;
    QTest::newRow("1:1") << 0 << 0 << int(Command::OneToOne) << 0.0;
}

void DisplayTest::keysAndToolButtons()
{
    QFETCH(int, key);
    QFETCH(int, modifier);
    QFETCH(int, button);
    QFETCH(double, scale);
    ShownWindow shown;
    QVERIFY(shown.Ready());
    PlotCanvas& canvas = shown.window.Canvas();
    canvas.grab();
    const double fitted = canvas.View().m11();
    canvas.ZoomAt(QPointF(30, 40), 2);
    if (key) {
        QTest::keyClick(&shown.window, Qt::Key(key), Qt::KeyboardModifiers(modifier));
    } else {
        QToolBar* tools = shown.window.findChild<QToolBar*>();
        QTest::mouseClick(tools->widgetForAction(shown.window.Action(Command(button))), Qt::LeftButton);
    }
    if (scale > 0) {
        QCOMPARE(canvas.View().m11() / fitted, scale);
        return;
    }
    // Real size: 40 plotter units, a millimetre, are a millimetre of the screen.
    const double mmOnScreen = canvas.screen()->physicalDotsPerInch() / 25.4;
    QVERIFY2(std::abs(QLineF(At(canvas, 0, 0), At(canvas, 40, 0)).length() / mmOnScreen - 1) < 1e-6,
             qPrintable(QString::number(QLineF(At(canvas, 0, 0), At(canvas, 40, 0)).length())));
    QCOMPARE(QLineF(At(canvas, 0, 0), At(canvas, 0, 40)).length(), QLineF(At(canvas, 0, 0), At(canvas, 40, 0)).length());
}

void DisplayTest::turnsPages()
{
    ShownWindow shown;
    QVERIFY(shown.Ready());
    DisplayWindow& window = shown.window;
    QCOMPARE(window.PageText(), QString("page 1 of 2"));
    QVERIFY(!window.Action(Command::PreviousPage)->isEnabled());
    QTest::keyClick(&window, Qt::Key_PageDown);
    QCOMPARE(window.PageIndex(), 1);
    QCOMPARE(window.PageText(), QString("page 2 of 2"));
    QVERIFY(!window.Action(Command::NextPage)->isEnabled());
    // The page is painted on the renderer's thread: meanwhile the window says so and shows
    // nothing of the page before.
    const QImage meanwhile = window.Canvas().grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!window.Canvas().Exact());
    QCOMPARE(InkIn(meanwhile, meanwhile.rect()), 0);
    const QImage shot = ExactShot(window.Canvas());
    // The small box of page 2 fills the picture area: its frame runs along the sides.
    const int w = shot.width(), h = shot.height();
    QVERIFY(InkIn(shot, QRect(w / 2 - 10, 0, 20, h / 5)) > 0);
    QCOMPARE(InkIn(shot, QRect(w / 2 - 10, h / 2 - 10, 20, 20)), 0);
    QTest::keyClick(&window, Qt::Key_PageDown);
    QCOMPARE(window.PageIndex(), 1);
    QTest::keyClick(&window, Qt::Key_PageUp);
    QCOMPARE(window.PageIndex(), 0);
    QToolBar* tools = window.findChild<QToolBar*>();
    QTest::mouseClick(tools->widgetForAction(window.Action(Command::NextPage)), Qt::LeftButton);
    QCOMPARE(window.PageText(), QString("page 2 of 2"));
    QTest::mouseClick(tools->widgetForAction(window.Action(Command::PreviousPage)), Qt::LeftButton);
    QCOMPARE(window.PageText(), QString("page 1 of 2"));
}

void DisplayTest::statusGivesThePointerOnThePlot_data()
{
    QTest::addColumn<QString>("switches");
    QTest::newRow("as the file says") << "/FV%";
    // The multipliers stretch the picture on the screen, not the plot's own coordinates.
    QTest::newRow("stretched across") << "/FV%2.00,1.00";
}

void DisplayTest::statusGivesThePointerOnThePlot()
{
    QFETCH(QString, switches);
    ShownWindow shown(qPrintable(switches));
    QVERIFY(shown.Ready());
    PlotCanvas& canvas = shown.window.Canvas();
    canvas.grab();
    Mouse(&canvas, QEvent::MouseMove, At(canvas, 4000, 2000), Qt::NoButton, Qt::NoButton);
    QCOMPARE(shown.window.PositionText(), QString("x 100.00 mm, y 50.00 mm (plotter units 4000, 2000)"));
    Mouse(&canvas, QEvent::MouseMove, At(canvas, -20, 3999.6), Qt::NoButton, Qt::NoButton);
    QCOMPARE(shown.window.PositionText(), QString("x -0.50 mm, y 99.99 mm (plotter units -20, 4000)"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&canvas, &leave);
    QCOMPARE(shown.window.PositionText(), QString());
}

// From a corner of the square to a point 100 mm across and 75 mm up: 125 mm at 36.9 degrees,
// by a drag with the right button and by M and two clicks.
void DisplayTest::measures()
{
    ShownWindow shown;
    QVERIFY(shown.Ready());
    DisplayWindow& window = shown.window;
    PlotCanvas& canvas = window.Canvas();
    canvas.grab();
    const QPointF from = At(canvas, 0, 0), to = At(canvas, 4000, 3000);
    const QString measured = QString::fromUtf8("distance 125.00 mm, angle 36.9\u00b0, across 100.00 mm, up 75.00 mm");

    Mouse(&canvas, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    Mouse(&canvas, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
    Mouse(&canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    Mouse(&canvas, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    QCOMPARE(window.MeasureText(), measured);
    // The line is drawn over the picture.
    const QImage shot = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int marked = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            marked += qRed(shot.pixel(x, y)) > 150 && qGreen(shot.pixel(x, y)) < 80;
    QVERIFY2(marked > QLineF(from, to).length(), qPrintable(QString("%1 pixels of the line").arg(marked)));
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(window.MeasureText(), QString());
    QVERIFY(!canvas.Measuring());

    const QTransform view = canvas.View();
    QTest::keyClick(&window, Qt::Key_M);
    QVERIFY(window.Action(Command::Measure)->isChecked());
    QVERIFY(window.MeasureText().startsWith("Measure: click the first point"));
    Mouse(&canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(&canvas, QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
    Mouse(&canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton);
    QCOMPARE(window.MeasureText(), QString::fromUtf8("Measure: click the second point; distance 125.00 mm, angle 36.9\u00b0"));
    Mouse(&canvas, QEvent::MouseButtonPress, to, Qt::LeftButton, Qt::LeftButton);
    Mouse(&canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(window.MeasureText(), measured);
    QCOMPARE(canvas.View(), view); // the clicks measured and did not pan
    QVERIFY(!window.Action(Command::Measure)->isChecked());
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(window.MeasureText(), QString());
    QVERIFY(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape); // with nothing to end, Escape closes the window
    QVERIFY(!window.isVisible());
}

void DisplayTest::exportsThePageShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start"); // empty: refused
    QTest::newRow("PNG") << "page.png" << QByteArray("\x89PNG");
    QTest::newRow("PDF") << "page.PDF" << QByteArray("%PDF");
    QTest::newRow("SVG") << "page.svg" << QByteArray("<?xml");
    QTest::newRow("another format") << "page.ps" << QByteArray();
}

void DisplayTest::exportsThePageShown()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    DisplayWindow window(Square(), DisplaySwitches(), "square.plt");
    window.Canvas().ShowPage(1);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const std::string error = window.ExportPage(path);
    if (start.isEmpty()) {
        QCOMPARE(QString::fromStdString(error), QString("the page is exported as PNG, PDF or SVG: end the file's "
                                                        "name in .png, .pdf or .svg"));
        QVERIFY(!QFile::exists(path));
        return;
    }
    QVERIFY2(error.empty(), error.c_str());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith(start));
    // Page 2 alone, once: the small box, 12.5 mm and the pen (the square is 100 mm).
    double mm = 0;
    if (name.endsWith("png")) {
        mm = qFromBigEndian<qint32>(bytes.constData() + 16) / 300.0 * 25.4;
    } else if (name.endsWith("PDF")) {
        QCOMPARE(PagesOfPdf(path), 1);
        const QRegularExpressionMatch box = QRegularExpression("/MediaBox \\[0 0 ([0-9.]+)").match(QString::fromLatin1(bytes));
        QVERIFY(box.hasMatch());
        mm = box.captured(1).toDouble() / 72 * 25.4;
    } else {
        QCOMPARE(bytes.count("<svg"), 1);
        const QRegularExpressionMatch width = QRegularExpression("width=\"([0-9.]+)mm\"").match(QString::fromLatin1(bytes));
        QVERIFY(width.hasMatch());
        mm = width.captured(1).toDouble();
    }
    QVERIFY2(mm > 12.5 && mm < 20, qPrintable(QString("%1 mm wide").arg(mm)));
}

void DisplayTest::printsThePagesAsked()
{
    DisplayWindow window(Square(), DisplaySwitches(), "square.plt");
    QTemporaryDir dir;
    for (const auto& [first, last, pages] : {std::tuple{1, 1, 1}, std::tuple{0, 1, 2}}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(QString("pages-%1-%2.pdf").arg(first).arg(last));
        printer.setOutputFileName(path);
        const std::string error = window.PrintTo(printer, first, last);
        QVERIFY2(error.empty(), error.c_str());
        QCOMPARE(PagesOfPdf(path), pages);
    }
}

// Ctrl+P opens the system's print dialog, which offers the page shown and the range of pages;
// Ctrl+S a save dialog for the three formats, named after the plot file and the page.
void DisplayTest::printAndExportOpenTheirDialogs()
{
    QTemporaryDir dir; // the save dialog starts in the plot file's directory
    ShownWindow shown("/FV%", dir.filePath("square.plt"));
    QVERIFY(shown.Ready());
    QTest::keyClick(&shown.window, Qt::Key_PageDown);
    bool printed = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            printed = dialog->testOption(QAbstractPrintDialog::PrintCurrentPage) && dialog->maxPage() == 2;
            dialog->reject();
        }
    });
    QTest::keyClick(&shown.window, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(printed);
    shown.window.activateWindow();
    QVERIFY(shown.Ready());
    QStringList filters;
    QString file;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            file = dialog->selectedFiles().value(0);
            dialog->reject();
        }
    });
    QTest::keyClick(&shown.window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(filters, QStringList({"PNG image (*.png)", "PDF document (*.pdf)", "SVG drawing (*.svg)"}));
    QCOMPARE(file, dir.filePath("square-2.png"));
}

void DisplayTest::showsProgressThenThePicture()
{
    std::atomic<bool> open{false};
    PlotReading reading([&](Picture& picture, const ReadProgress& progress) {
        while (!open && progress(42, 100))
            std::this_thread::yield();
        if (!open)
            return std::string("stopped");
        picture = Square();
        return std::string();
    });
    DisplayWindow window(reading, DisplaySwitches(), "/plots/gated.plt");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.Canvas().ProgressText(), QString::fromUtf8("Reading gated.plt \u2026 42 %"));
    QVERIFY(!window.Canvas().HasPicture());
    QCOMPARE(window.PageText(), QString());
    QVERIFY(!window.Action(Command::Export)->isEnabled());
    open = true;
    QTRY_VERIFY(window.Canvas().HasPicture());
    QCOMPARE(window.PageText(), QString("page 1 of 2"));
    QVERIFY(window.Action(Command::Export)->isEnabled());
    // The window, still at the size it opened at, takes the square's shape.
    const QWidget& canvas = window.Canvas();
    QVERIFY2(std::abs(double(canvas.width()) / canvas.height() - 1) < 0.02,
             qPrintable(QString("%1 x %2").arg(canvas.width()).arg(canvas.height())));
}

void DisplayTest::readingInPiecesTellsItsProgressAndStops()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("long.plt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("IN;SP1;PA0,0;PD1000,1000;");
    f.write(QByteArray("PA0,0;").repeated(200000));
    f.close();
    const std::uint64_t size = std::uint64_t(f.size());
    std::vector<std::uint64_t> told;
    ReadResult read = ReadPlotFile(f.fileName().toStdString(), {}, [&](std::uint64_t done, std::uint64_t total) {
        told.push_back(done);
        return total == size;
    });
    QVERIFY(read.error.empty());
    QCOMPARE(read.picture.pages.size(), std::size_t(1));
    QVERIFY(told.size() > 3);
    QVERIFY(std::is_sorted(told.begin(), told.end()));
    QCOMPARE(told.back(), size);
    told.clear();
    read = ReadPlotFile(f.fileName().toStdString(), {}, [&](std::uint64_t done, std::uint64_t) {
        told.push_back(done);
        return done == 0;
    });
    QCOMPARE(told.size(), std::size_t(2)); // the start and the first piece, then no more
    QVERIFY(read.picture.pages.empty());
    QVERIFY(QString::fromStdString(read.error).endsWith("was stopped"));
}

void DisplayTest::runEndsWithTheWindow_data()
{
    QTest::addColumn<int>("ending"); // once the window is up: 0 it is closed, 1 the reading fails, 2 it throws
    QTest::addColumn<QString>("error");
    QTest::newRow("closed while reading: at once") << 0 << "";
    QTest::newRow("the reading fails") << 1 << "the plot file holds no picture";
    QTest::newRow("the memory runs out") << 2 << "there is not enough memory to read the plot";
}

void DisplayTest::runEndsWithTheWindow()
{
    QFETCH(int, ending);
    QFETCH(QString, error);
    std::atomic<bool> fail{false}, stopped{false};
    bool shown = false;
    {
        // A reading that never ends by itself: a run that waited for it would not return.
        PlotReading reading([&](Picture&, const ReadProgress& progress) {
            while (!fail && progress(1, 0))
                std::this_thread::yield();
            stopped = !fail;
            if (fail && ending == 2)
                throw std::bad_alloc();
            return std::string(fail ? "the plot file holds no picture" : "stopped");
        });
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<DisplayWindow*>(w); d && d->isVisible()) {
                    shown = true;
                    if (ending)
                        fail = true;
                    else
                        d->close();
                }
        });
        QCOMPARE(QString::fromStdString(RunDisplay(reading, DisplaySwitches(), "endless.plt")), error);
    }
    QVERIFY(shown);
    QCOMPARE(bool(stopped), ending == 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void DisplayTest::showCommand_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("state");
    QTest::newRow("normal") << QByteArray("1") << int(Qt::WindowNoState);
    QTest::newRow("minimized") << QByteArray("2") << int(Qt::WindowMinimized);
    QTest::newRow("maximized") << QByteArray("3") << int(Qt::WindowMaximized);
}

void DisplayTest::showCommand()
{
    QFETCH(QByteArray, command);
    QFETCH(int, state);
    qputenv("VARKO_SHOW_COMMAND", command);
    PlotReading reading([](Picture& picture, const ReadProgress&) {
        picture = ReadPlotBytes("IN;SP1;PA0,0;PD100,100;").picture;
        return std::string();
    });
    int seen = -1;
    bool closed = false;
    // RunDisplay runs until the window is closed: look at it, then close it.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<DisplayWindow*>(w)) {
                seen = int(d->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
                closed = d->close();
            }
    });
    QCOMPARE(QString::fromStdString(RunDisplay(reading, DisplaySwitches(), "line.plt")), QString());
    qunsetenv("VARKO_SHOW_COMMAND");
    QVERIFY(closed);
    QCOMPARE(seen, state);
}

void DisplayTest::failureBoxNamesThePlotFile()
{
    QString title, text;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            }
    });
    ShowFailure("/home/u/plots/empty.plt", "Cannot plot /home/u/plots/empty.plt:\nthe plot file holds no picture");
    QCOMPARE(title, QString("rastrexw - /home/u/plots/empty.plt"));
    QCOMPARE(text, QString("Cannot plot /home/u/plots/empty.plt:\nthe plot file holds no picture"));
}

QTEST_MAIN(DisplayTest)
#include "tst_display.moc"
