// Plot files that real programs write, made now by gnuplot and plotutils when they are
// installed, and a hand-made HP-GL/2 test sheet: each is read without a command skipped,
// rendered, and looked at by pixels at known places, beside Ghostscript's reading of our own
// PostScript of it and, where hp2xx draws every command in it, beside hp2xx's picture.

#include "converter/Devices.h"
#include "converter/HpglReader.h"
#include "converter/PixelCompare.h"
#include "converter/QtPainting.h"
#include "converter/Switches.h"

#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace rastrex;
using namespace rastrex::testing;

namespace {

constexpr double Dpi = 100;

// How a plot file is made: a program, its arguments, what it reads on its standard input and
// HPGL_VERSION for plotutils; or a fixture.
struct Maker {
    QString program;
    QStringList args;
    QByteArray input;
    QString hpglVersion;
    QString fixture;
};

Maker Program(const QString& program, const QStringList& args, const QByteArray& input, const QString& hpglVersion = {})
{
    return {program, args, input, hpglVersion, {}};
}

Maker Fixture(const QString& name)
{
    return {{}, {}, {}, {}, name};
}

// A known place: a point in parts of the picture's extent (0,0 its lower left, 1,1 its upper
// right) and whether ink is there (within a pixel), and of which colour, if one is asked.
struct KnownPlace {
    double fx, fy;
    bool ink;
    QColor colour = {};
};

bool Make(const Maker& m, const QString& path, QString& why)
{
    if (!m.fixture.isEmpty())
        return QFile::copy(QDir(CONVERTER_FIXTURES).filePath(m.fixture), path) || (why = "no fixture", false);
    if (QStandardPaths::findExecutable(m.program).isEmpty()) {
        why = m.program + " is not installed";
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!m.hpglVersion.isEmpty())
        env.insert("HPGL_VERSION", m.hpglVersion);
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(path);
    p.start(m.program, m.args);
    p.write(m.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        why = m.program + " failed: " + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

QImage RunToPng(const QString& program, const QStringList& args, const QString& png)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

bool NearColour(QRgb px, QColor c)
{
    return std::abs(qRed(px) - c.red()) < 60 && std::abs(qGreen(px) - c.green()) < 60 && std::abs(qBlue(px) - c.blue()) < 60;
}

} // namespace

Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(KnownPlace)

class CorpusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseQtPainting(); }
    void realPlotFiles_data();
    void realPlotFiles();
};

void CorpusTest::realPlotFiles_data()
{
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<QList<KnownPlace>>("places");
    QTest::addColumn<bool>("hp2xxDrawsIt");
    using Places = QList<KnownPlace>;

    // A diagonal in a frame, and nothing else.
    const QByteArray diagonal = "unset key\nunset tics\nset margins 0,0,0,0\nplot [0:1][0:1] x notitle\n";
    const Places onDiagonal = {{0.5, 0.5, true}, {0.75, 0.25, false}, {0.25, 0.75, false}, {0.5, 0, true}};
    QTest::newRow("gnuplot hpgl") << Program("gnuplot", {}, "set terminal hpgl\n" + diagonal) << onDiagonal << true;
    // Labels are drawn in each program's own font, so hp2xx's picture of them is another.
    QTest::newRow("gnuplot hpgl, a graph with labels")
        << Program("gnuplot", {}, "set terminal hpgl\nset title 'sin and cos'\nplot sin(x), cos(x) with points\n")
        << Places{} << false;
    QTest::newRow("gnuplot hpgl, curves and points")
        << Program("gnuplot", {}, "set terminal hpgl\nunset key\nunset tics\nplot sin(x) with linespoints, cos(x) with impulses\n")
        << Places{} << true;
    QTest::newRow("gnuplot pcl5") << Program("gnuplot", {}, "set terminal pcl5\n" + diagonal) << onDiagonal << false;
    // Two rectangles in the colours of PC, one pen given one colour and then another.
    QTest::newRow("gnuplot pcl5 colours")
        << Program("gnuplot", {},
                   "set terminal pcl5 color\nunset key\nunset tics\nset margins 0,0,0,0\n"
                   "set object 1 rect from 0,0 to 0.5,1 fc rgb '#ff0000' fs solid\n"
                   "set object 2 rect from 0.5,0 to 1,1 fc rgb '#0000ff' fs solid\nplot [0:1][0:1] NaN notitle\n")
        << Places{{0.25, 0.5, true, Qt::red}, {0.75, 0.5, true, Qt::blue}} << false;
    QTest::newRow("gnuplot pcl5 pm3d map")
        << Program("gnuplot", {}, "set terminal pcl5 color\nset pm3d map\nsplot x*y\n") << Places{} << false;

    // An open U: HP-GL/2 and 1.5 draw it in polygon mode, which must not close it.
    const QByteArray u = "0 1\n0 0\n1 0\n1 1\n";
    const Places openU = {{0.5, 0, true}, {0, 0.5, true}, {1, 0.5, true}, {0.5, 0.97, false}, {0.5, 0.5, false}};
    for (const char* version : {"1", "1.5", "2"})
        QTest::newRow(qPrintable(QString("plotutils graph, HP-GL ") + version))
            << Program("graph", {"-T", "hpgl", "-g", "0"}, u, version) << openU << (QString(version) == "1");
    QTest::newRow("plotutils graph, a graph with labels and symbols")
        << Program("graph", {"-T", "hpgl", "-C", "-m", "2", "-S", "4", "-L", "Spiral"}, "0 0\n1 3\n2 1\n3 4\n4 2\n", "2")
        << Places{} << false;
    QTest::newRow("plotutils plot, HP-GL 2")
        << Program("sh", {"-c", "graph -T meta -g 0 | plot -T hpgl"}, u, "2") << openU << false;

    // The test sheet is 16000 x 10000 plotter units.
    auto at = [](double x, double y, bool ink, QColor c = {}) { return KnownPlace{x / 16000, y / 10000, ink, c}; };
    QTest::newRow("HP-GL/2 test sheet")
        << Fixture("hpgl2-test-sheet.plt")
        << Places{at(3150, 7500, true, Qt::red), at(3500, 7500, false), at(1500, 8000, true), at(1500, 7500, false),
                  at(7500, 7500, true, Qt::yellow), at(10000, 2250, true, Qt::red), at(7500, 1208, false)}
        << false;
}

void CorpusTest::realPlotFiles()
{
    QFETCH(Maker, maker);
    QFETCH(QList<KnownPlace>, places);
    QFETCH(bool, hp2xxDrawsIt);
    QTemporaryDir dir;
    const QString plot = dir.filePath("plot");
    QString why;
    if (!Make(maker, plot, why))
        QSKIP(qPrintable(why));

    const ReadResult r = ReadPlotFile(plot.toStdString());
    QVERIFY2(r.error.empty(), r.error.c_str());
    QVERIFY2(r.stats.unknown + r.stats.malformed == 0, r.stats.Summary().c_str());
    const Picture& picture = r.picture;

    // Our PNG of the page as PostScript puts it on A4, fitted to the page.
    const RenderOptions s = RenderOptionsFrom(ParseSwitches("/FS/IW").switches);
    const auto sheets = Sheets(picture, s, PageMode::Paper, 1);
    StringOutput png;
    QVERIFY(WritePng(sheets.at(0), ResolveStyle(picture, s.pens, false, Dpi), Dpi, png).empty());
    const QImage ours = QImage::fromData(QByteArray::fromStdString(png.bytes), "PNG");
    QVERIFY(InkBox(ours).isValid());

    const Bounds& b = picture.pages[0].bounds;
    const Transform toPixels = sheets[0].place.toPage * Transform::Scale(Dpi, Dpi);
    for (const KnownPlace& place : places) {
        const Point p = toPixels.Map({b.minX + place.fx * b.Width(), b.minY + place.fy * b.Height()});
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const QRgb px = ours.pixel(std::clamp(int(p.x) + dx, 0, ours.width() - 1),
                                           std::clamp(int(p.y) + dy, 0, ours.height() - 1));
                found = place.colour.isValid() ? NearColour(px, place.colour) : qGray(px) < 200;
            }
        QVERIFY2(found == place.ink, qPrintable(QString("%1 at %2,%3 of the picture")
                                                    .arg(place.ink ? "no ink" : "ink").arg(place.fx).arg(place.fy)));
    }

    // Ghostscript's reading of our PostScript: the same ink within a pixel, both ways.
    if (!QStandardPaths::findExecutable("gs").isEmpty()) {
        StringOutput ps;
        QVERIFY(WriteDevice(picture, s, ps).empty());
        const QImage theirs = GhostscriptPicture(QByteArray::fromStdString(ps.bytes), QDir(dir.path()));
        QCOMPARE(theirs.size(), ours.size());
        const QImage a1 = ByDarkestChannel(ours), b1 = ByDarkestChannel(theirs);
        const double a = Unmatched(a1, b1, 1), c = Unmatched(b1, a1, 1);
        qInfo("beside Ghostscript: %.2f%% of our ink and %.2f%% of its unmatched within a pixel", a * 100, c * 100);
        QVERIFY(a < 0.02 && c < 0.02);
    }

    // hp2xx's picture and ours, each one's ink laid on the same grid (hp2xx gives SC without IP
    // other P1 and P2 than we do, so the two need not have the same shape).
    if (hp2xxDrawsIt && !QStandardPaths::findExecutable("hp2xx").isEmpty()) {
        const QImage theirs = RunToPng("hp2xx", {"-q", "-m", "png", "-d", "100", "-f", dir.filePath("h.png"), plot},
                                       dir.filePath("h.png"));
        QVERIFY(!theirs.isNull());
        const QSize grid(200, 200);
        const QImage a2 = InkOnGrid(ByDarkestChannel(ours), grid), b2 = InkOnGrid(ByDarkestChannel(theirs), grid);
        const double a = Unmatched(a2, b2, 2), c = Unmatched(b2, a2, 2);
        qInfo("beside hp2xx: %.2f%% of our ink and %.2f%% of its unmatched within 2 pixels", a * 100, c * 100);
        QVERIFY(a < 0.1 && c < 0.1);
    }
}

QTEST_APPLESS_MAIN(CorpusTest)
#include "tst_corpus.moc"
