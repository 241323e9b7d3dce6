// The display window: it opens at the picture's shape within the screen at any scale, fits
// the picture, zooms about the pointer with the wheel, pans when dragged, turns pages,
// follows the show command and times its first paint from the program's start; and the box
// in which Varko's converter says why it failed. (The suite runs a second time at 200 %.)

#include "converter/DisplayWindow.h"
#include "converter/FailureBox.h"
#include "converter/HpglReader.h"

#include <QtTest>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

using namespace rastrex;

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

Switches DisplaySwitches()
{
    return ParseSwitches("/FV%").switches;
}

} // namespace

class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    void opensAtThePictureShapeWithinTheScreen_data();
    void opensAtThePictureShapeWithinTheScreen();
    void openingSizes_data();
    void openingSizes();
    void firstPaintIsTimedFromTheProgramStart();
    void fitsZoomsAndPans();
    void panShowsWhatARedrawShows();
    void turnsPages();
    void showCommand_data();
    void showCommand();
    void failureBoxNamesThePlotFile();
};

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
    const QRect available = window.screen()->availableGeometry(); // logical pixels: they follow the scale
    qInfo("screen %dx%d logical at %.0f %%, window %dx%d", available.width(), available.height(),
          window.screen()->devicePixelRatio() * 100, window.width(), window.height());
    QVERIFY(window.width() <= available.width() && window.height() <= available.height());
    QVERIFY(window.width() >= 200 && window.height() >= 150);
    // The picture's shape unless the smallest window is in the way; the screen well used.
    const double shown = double(window.width()) / window.height();
    if (window.width() > 200 && window.height() > 150)
        QVERIFY2(std::abs(shown / aspect - 1) < 0.02, qPrintable(QString("window shape %1").arg(shown)));
    QVERIFY(window.width() >= available.width() * 0.75 || window.height() >= available.height() * 0.75);
    QVERIFY(available.contains(window.geometry()));
}

void DisplayTest::openingSizes_data()
{
    QTest::addColumn<double>("aspect");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape on 1600x1000") << 10.0 / 7.0 << QSize(1600, 1000) << QSize(1142, 800);
    QTest::newRow("the same at 200 %") << 10.0 / 7.0 << QSize(800, 500) << QSize(571, 400);
    QTest::newRow("wider than the screen") << 3.0 << QSize(800, 500) << QSize(640, 213);
    QTest::newRow("portrait") << 0.5 << QSize(1600, 1000) << QSize(400, 800);
    QTest::newRow("a hair: the smallest window") << 100.0 << QSize(800, 500) << QSize(640, 150);
}

void DisplayTest::openingSizes()
{
    QFETCH(double, aspect);
    QFETCH(QSize, available);
    QFETCH(QSize, size);
    QCOMPARE(DisplayWindow::OpeningSize(aspect, available), size);
}

// The program's "first paint after start" counts reading the file and loading the toolkit:
// a file that takes a while to read, with little to paint, is timed near what the clock says.
void DisplayTest::firstPaintIsTimedFromTheProgramStart()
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
    while (!said.contains("first paint") && p.waitForReadyRead(30000))
        said += p.readAllStandardError();
    const double measured = double(clock.nsecsElapsed()) / 1e6;
    p.kill(); // the window would stay open
    p.waitForFinished();
    const QRegularExpression paint("first paint ([0-9.]+) ms after start");
    const QRegularExpressionMatch m = paint.match(QString::fromUtf8(said));
    QVERIFY2(m.hasMatch(), said.constData());
    const double reported = m.captured(1).toDouble();
    qInfo("first paint reported %.1f ms, %.1f ms by the clock from starting the program", reported, measured);
    QVERIFY(reported <= measured);
    QVERIFY2(reported >= 0.6 * measured, "the reading of the file is not counted");
}

void DisplayTest::fitsZoomsAndPans()
{
    DisplayWindow window(Square(), DisplaySwitches(), "square.plt");
    window.resize(400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Fitted: the frame near the edges, the crossing at the centre.
    QVERIFY(InkIn(shot, QRect(195, 195, 10, 10)) > 0);
    QVERIFY(InkIn(shot, QRect(0, 0, 400, 24)) > 0);
    QVERIFY(InkIn(shot, QRect(375, 280, 20, 60)) > 0); // the right side of the frame
    QCOMPARE(InkIn(shot, QRect(100, 190, 20, 20)), 0);

    // Two wheel steps in at the top left corner of the frame: that corner stays put, the
    // right side of the frame moves out of the window.
    const QTransform before = window.View();
    const QPointF corner(16, 16);
    QWheelEvent wheel(corner, window.mapToGlobal(corner), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
    QCOMPARE(window.View().m11(), before.m11() * 1.5625);
    const QPointF inches = before.inverted().map(corner);
    QVERIFY((window.View().map(inches) - corner).manhattanLength() < 1e-6);
    shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(InkIn(shot, QRect(375, 280, 20, 60)), 0);
    QVERIFY(InkIn(shot, QRect(0, 0, 24, 400)) > 0); // the left side stays
    qInfo("zoom redraw: %.1f ms", window.LastRenderMs());

    // A drag of 50 pixels to the right moves the picture with it.
    const QTransform zoomed = window.View();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 200), window.mapToGlobal(QPointF(250, 200)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(250, 200));
    QCOMPARE(window.View().dx(), zoomed.dx() + 50);
    QCOMPARE(window.View().dy(), zoomed.dy());
    qInfo("pan redraw: %.1f ms", window.LastRenderMs());

    // Home fits again.
    QTest::keyClick(&window, Qt::Key_Home);
    QCOMPARE(window.View(), before);
}

// A pan paints only the strips it uncovers: after several, the window holds what painting it
// afresh at that view gives, the fill and the dashed line (the toolkit's) with the strokes.
void DisplayTest::panShowsWhatARedrawShows()
{
    ReadResult read = ReadPlotBytes("IN;SP1;PW0.5;PA0,0;PD4000,0,4000,4000,0,4000,0,0;PU;SP2;PA1000,1000;RA2500,2000;"
                                    "SP3;LT2;PA0,3000;PD4000,200;LT;SP1;PA300,3700;PD3800,900;");
    DisplayWindow window(std::move(read.picture), ParseSwitches("/FV%/COKfR").switches, "pan.plt");
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.ZoomAt(QPointF(200, 150), 1.5); // part of the picture beyond the window
    window.grab();
    for (const QPointF step : {QPointF(37, -23), QPointF(-5, 41), QPointF(120, 0), QPointF(0, -7), QPointF(-1, 1)})
        window.PanBy(step);
    const QImage panned = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    window.ZoomAt(QPointF(0, 0), 1.0); // the same view, painted afresh
    const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(panned.size(), fresh.size());
    int apart = 0, filled = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x) {
            const QRgb a = panned.pixel(x, y), b = fresh.pixel(x, y);
            apart = std::max({apart, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            filled += b == qRgb(34, 139, 34);
        }
    QVERIFY2(apart <= 2, qPrintable(QString("a channel differs by %1").arg(apart)));
    QVERIFY2(filled > 5000, qPrintable(QString("%1 pixels of the fill").arg(filled)));
}

void DisplayTest::turnsPages()
{
    DisplayWindow window(Square(), DisplaySwitches(), "square.plt");
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_PageDown);
    QCOMPARE(window.PageIndex(), 1);
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The small box of page 2 fills the window: its frame runs along the edges.
    QVERIFY(InkIn(shot, QRect(0, 140, 20, 20)) > 0);
    QCOMPARE(InkIn(shot, QRect(140, 140, 20, 20)), 0);
    QTest::keyClick(&window, Qt::Key_PageDown);
    QCOMPARE(window.PageIndex(), 1);
    QTest::keyClick(&window, Qt::Key_PageUp);
    QCOMPARE(window.PageIndex(), 0);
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
    ReadResult result = ReadPlotBytes("IN;SP1;PA0,0;PD100,100;");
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
    QCOMPARE(RunDisplay(std::move(result.picture), DisplaySwitches(), "line.plt"), 0);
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
