// The banded renderer and its rasteriser: the same pixels however the page is cut into bands
// and shared among threads, and from the eight-pixel loop as from the four-pixel one; where a
// raster job's time went; and what the renderer takes from the switches.

#include "converter/Bands.h"
#include "converter/Devices.h"
#include "converter/HpglReader.h"
#include "converter/Switches.h"

#include <QtTest>

#include <QRect>

#include <functional>
#include <numeric>
#include <random>

using namespace rastrex;

namespace {

// Polylines of every slope, length and width, in six pens, some translucent, and dots, on a
// page `height` plotter units high, and `more` after them.
Picture Strokes(int height = 2000, const std::string& more = {})
{
    std::mt19937 random(24);
    std::uniform_int_distribution<int> x(0, 3000), y(0, height), step(-300, 300), pen(1, 6);
    std::string hpgl = "IN;PW0.3;";
    for (int i = 0; i < 400; ++i) {
        hpgl += "SP" + std::to_string(pen(random)) + ";";
        if (i % 50 == 0)
            hpgl += "PW" + std::to_string(0.1 + 0.2 * (i / 50)) + ";";
        int px = x(random), py = y(random);
        hpgl += "PU" + std::to_string(px) + "," + std::to_string(py) + ";PD";
        for (int k = 0; k < (i % 7 == 0 ? 0 : 4); ++k) {
            px += i % 5 == 0 ? step(random) : step(random) / 10; // long and short, steep and flat
            py += i % 3 == 0 ? step(random) / 20 : step(random);
            hpgl += (k ? "," : "") + std::to_string(px) + "," + std::to_string(py);
        }
        hpgl += ";";
    }
    hpgl += more;
    const ReadResult r = ReadPlotBytes(hpgl);
    if (!r.error.empty())
        qFatal("%s", r.error.c_str());
    return r.picture;
}

// The page's pixels at 200 dpi, painted with `threads` threads in bands of at most `bandHeight` rows.
std::vector<std::uint32_t> Paint(const Picture& picture, const std::string& switches, bool antialias, int threads,
                                 int bandHeight, RasterTimes* times = nullptr)
{
    const RenderOptions options = RenderOptionsFrom(ParseSwitches("/FV%" + switches).switches);
    const Sheet sheet = Sheets(picture, options, PageMode::Extent, 1).at(0);
    Style style = ResolveStyle(picture, options.pens, false, 200);
    style.antialias = antialias;
    RasterJob job;
    if (!PrepareRaster(sheet, style, 200, 200, false, job).empty())
        qFatal("no raster");
    job.threads = threads;
    job.bandHeight = bandHeight;
    job.times = times;
    std::vector<std::uint32_t> pixels(std::size_t(job.width) * std::size_t(job.height));
    job.prepare = [&](int, int y0, int rows) {
        return Pixels{pixels.data() + std::ptrdiff_t(y0) * job.width, job.width, job.width, rows};
    };
    if (!RenderRaster(job, nullptr, [](const std::string&) { return true; }))
        qFatal("not rendered");
    return pixels;
}

std::size_t Inked(const std::vector<std::uint32_t>& pixels)
{
    return std::size_t(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0xFFFFFFFFu; }));
}

// Long lines a few degrees off the level, a millimetre wide: their rows are long runs of
// pixels, where a step of the distances that is added differently shows first.
Picture FlatLines()
{
    std::string hpgl = "IN;SP1;PW1;";
    for (int i = 0; i < 120; ++i) {
        const int y = 40 * i, rise = 7 + (i * 37) % 300;
        hpgl += "PU0," + std::to_string(y) + ";PD12000," + std::to_string(y + rise) + ";";
    }
    const ReadResult r = ReadPlotBytes(hpgl);
    if (!r.error.empty())
        qFatal("%s", r.error.c_str());
    return r.picture;
}

// Every primitive of a page of solid strokes drawn straight onto the whole raster, one after
// the other: what the bands must come to, however they find the primitives near them.
std::vector<std::uint32_t> OneByOne(const RasterJob& job)
{
    std::vector<std::uint32_t> pixels(std::size_t(job.width) * std::size_t(job.height), 0xFFFFFFFFu);
    const Pixels all{pixels.data(), job.width, job.width, job.height};
    std::vector<PointF> scratch;
    for (const Primitive prim : job.page->primitives) {
        const std::span<const PointF> points = job.page->PointsOf(prim, scratch);
        const PenStyle& ps = job.style->pens[prim.pen];
        const double r =
            std::max(StrokeWidthMm(*job.page, prim, *job.style) * job.pixelsPerMm, job.style->minWidthPx) / 2;
        DrawPolyline(all, points.data(), std::uint32_t(points.size()), job.toDevice, r, ps.colour, ps.translucent,
                     job.style->antialias);
    }
    return pixels;
}

} // namespace

class RendererTest : public QObject {
    Q_OBJECT
private slots:
    void samePixelsInAnyBands_data();
    void samePixelsInAnyBands();
    void stripsAsTheWholePage_data();
    void stripsAsTheWholePage();
    void bandsFindThePrimitivesNearThem_data();
    void bandsFindThePrimitivesNearThem();
    void wideLoopInksAsTheNarrowOne();
    void timesAreAddedUp();
    void optionsFromTheSwitches();
};

void RendererTest::samePixelsInAnyBands_data()
{
    QTest::addColumn<QString>("switches");
    QTest::addColumn<bool>("antialias");
    QTest::newRow("antialiased") << QString() << true;
    QTest::newRow("not antialiased") << QString() << false;
    QTest::newRow("translucent pens") << QString("/COKRT") << true;
}

void RendererTest::samePixelsInAnyBands()
{
    QFETCH(QString, switches);
    QFETCH(bool, antialias);
    const Picture picture = Strokes();
    const std::vector<std::uint32_t> whole = Paint(picture, switches.toStdString(), antialias, 1, 128);
    QVERIFY(Inked(whole) > whole.size() / 20);
    for (const auto& [threads, rows] : {std::pair{1, 1}, {1, 7}, {3, 16}, {8, 5}, {2, 64}})
        QVERIFY2(Paint(picture, switches.toStdString(), antialias, threads, rows) == whole,
                 qPrintable(QString("%1 threads, bands of %2 rows").arg(threads).arg(rows)));

    // A page of more bands than a primitive's reach counts one by one (2047): 6,300 rows.
    const Picture tall = Strokes(32000);
    const std::vector<std::uint32_t> tallWhole = Paint(tall, switches.toStdString(), antialias, 1, 4096);
    for (const auto& [threads, rows] : {std::pair{4, 1}, {3, 2}, {2, 3}})
        QVERIFY2(Paint(tall, switches.toStdString(), antialias, threads, rows) == tallWhole,
                 qPrintable(QString("a tall page, %1 threads, bands of %2 rows").arg(threads).arg(rows)));
}

// A strip of the page, as a pan paints it, reached by a few of the primitives only: its pixels
// are the whole page's there.
void RendererTest::stripsAsTheWholePage_data()
{
    QTest::addColumn<QString>("more");
    QTest::newRow("whole units") << QString();
    // Boxes widened outwards to whole units, and a polyline beyond 16 bits that has none.
    QTest::newRow("parts of units, beyond 16 bits")
        << QString("SP2;PW0.5;PU10.5,20.25;PD2990.75,1990.5;PU1500.5,1000.25;PD1600.5,1100.75;SP3;PU100,100;"
                   "PD40000,1900;");
}

void RendererTest::stripsAsTheWholePage()
{
    QFETCH(QString, more);
    const Picture picture = Strokes(2000, more.toStdString());
    const RenderOptions options = RenderOptionsFrom(ParseSwitches("/FV%").switches);
    const Sheet sheet = Sheets(picture, options, PageMode::Extent, 1).at(0);
    const Style style = ResolveStyle(picture, options.pens, false, 200);
    const std::vector<std::uint32_t> whole = Paint(picture, "", true, 3, 16);
    RasterJob page;
    QVERIFY(PrepareRaster(sheet, style, 200, 200, false, page).empty());
    const std::vector<PrimitiveBox> bounds = PrimitiveBounds(*sheet.page);
    for (const QRect strip : {QRect(0, 0, 12, page.height), QRect(page.width - 20, 0, 20, page.height),
                              QRect(0, 40, page.width, 9),
                              QRect(page.width / 2 - 20, page.height / 2 - 20, 40, 40)}) {
        RasterJob job = page;
        job.toDevice = page.toDevice * Transform::Translate(-strip.x(), -strip.y());
        job.width = strip.width();
        job.height = strip.height();
        job.threads = 4;
        job.primitiveBounds = &bounds;
        std::vector<std::uint32_t> pixels(std::size_t(job.width) * std::size_t(job.height));
        job.prepare = [&](int, int y0, int rows) {
            return Pixels{pixels.data() + std::ptrdiff_t(y0) * job.width, job.width, job.width, rows};
        };
        QVERIFY(RenderRaster(job, nullptr, [](const std::string&) { return true; }));
        std::size_t differing = 0, inked = 0;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) {
                const std::uint32_t expected = whole[std::size_t(strip.y() + y) * std::size_t(page.width) + std::size_t(strip.x() + x)];
                differing += pixels[std::size_t(y) * std::size_t(job.width) + std::size_t(x)] != expected;
                inked += expected != 0xFFFFFFFFu;
            }
        QVERIFY2(inked > 0, qPrintable(QString("nothing in the strip at %1,%2").arg(strip.x()).arg(strip.y())));
        QVERIFY2(differing == 0, qPrintable(QString("%1 pixels of the strip at %2,%3").arg(differing).arg(strip.x()).arg(strip.y())));
    }
}

// A band looks at the primitives whose first point lies near enough to it, in rows and in
// columns, for the largest of their run of 256 to reach it. Pages where that is far: first points off the raster above,
// below and beside it, one primitive the page's height among short ones, first points more
// than a million rows away, and a page turned a quarter (the rows follow x).
void RendererTest::bandsFindThePrimitivesNearThem_data()
{
    QTest::addColumn<QString>("more");
    QTest::addColumn<bool>("turned");
    // From far above, below, left and right into the raster (0..3000 x 0..2000 units).
    const QString intoIt = "SP2;PW0.5;PU1000,30000;PD1200,1500;PU2000,-30000;PD1800,300,2500,200;PU-30000,1000;"
                           "PD100,900;PU33000,500;PD2900,1700;";
    QTest::newRow("first points off the raster") << intoIt << false;
    // Among the short ones, the first point at the top and the rest at the bottom.
    QTest::newRow("a tall one among short ones") << QString("SP3;PW0.2;PU1500,1990;PD1510,10,1600,10;") << false;
    QTest::newRow("first points a million rows away")
        << QString("SP4;PU1500,-9000000;PD1500,1000;PU-9000000,200;PD2000,1800;") << false;
    QTest::newRow("turned a quarter") << intoIt << true;
}

void RendererTest::bandsFindThePrimitivesNearThem()
{
    QFETCH(QString, more);
    QFETCH(bool, turned);
    // The strokes, then the lines of the row, then short strokes again: the lines share their
    // runs with short ones on both sides.
    const std::string shortOnes = "SP5;PW0.3;PU100,100;PD140,130;PU2800,1900;PD2830,1880;PU1500,1000;PD1520,1010;";
    const Picture picture = Strokes(2000, more.toStdString() + shortOnes + shortOnes);
    const Page& page = picture.pages.at(0);
    const Style style = ResolveStyle(picture, PenOptions(), false, 200);
    RasterJob job;
    job.page = &page;
    job.style = &style;
    job.pixelsPerMm = 200 / 25.4;
    const double perUnit = job.pixelsPerMm * 0.025;
    // Plotter y goes up; a page turned a quarter has its x down the rows.
    job.toDevice = turned ? Transform{0, perUnit, perUnit, 0, 0, 0} : Transform{perUnit, 0, 0, -perUnit, 0, 2000 * perUnit};
    job.width = int(std::ceil((turned ? 2000 : 3000) * perUnit));
    job.height = int(std::ceil((turned ? 3000 : 2000) * perUnit));
    const std::vector<std::uint32_t> expected = OneByOne(job);
    QVERIFY(Inked(expected) > expected.size() / 20);
    for (const auto& [threads, rows] : {std::pair{1, 4}, {3, 16}, {8, 1}}) {
        std::vector<std::uint32_t> pixels(expected.size());
        job.threads = threads;
        job.bandHeight = rows;
        job.prepare = [&](int, int y0, int count) {
            return Pixels{pixels.data() + std::ptrdiff_t(y0) * job.width, job.width, job.width, count};
        };
        QVERIFY(RenderRaster(job, nullptr, [](const std::string&) { return true; }));
        const auto differing = std::inner_product(pixels.begin(), pixels.end(), expected.begin(), std::size_t(0),
                                                  std::plus<>(), std::not_equal_to<>());
        QVERIFY2(differing == 0, qPrintable(QString("%1 pixels differ, %2 threads, bands of %3 rows")
                                                .arg(differing).arg(threads).arg(rows)));
    }
}

void RendererTest::wideLoopInksAsTheNarrowOne()
{
    if (!UseWideRows(true))
        QSKIP("the processor has no AVX2: there is only the four-pixel loop");
    for (const Picture& picture : {Strokes(), FlatLines()}) {
        const std::vector<std::uint32_t> wide = Paint(picture, "", true, 4, 16);
        const std::vector<std::uint32_t> wideSharp = Paint(picture, "", false, 4, 16);
        UseWideRows(false);
        const std::vector<std::uint32_t> narrow = Paint(picture, "", true, 4, 16);
        const std::vector<std::uint32_t> narrowSharp = Paint(picture, "", false, 4, 16);
        UseWideRows(true);
        QVERIFY(Inked(narrow) > narrow.size() / 20);
        QCOMPARE(std::inner_product(wide.begin(), wide.end(), narrow.begin(), 0, std::plus<>(), std::not_equal_to<>()), 0);
        QVERIFY(wideSharp == narrowSharp);
    }
}

void RendererTest::timesAreAddedUp()
{
    RasterTimes times;
    Paint(Strokes(), "", true, 2, 16, &times);
    QVERIFY(times.painting > 0);
    QVERIFY(times.placing > 0);
    QCOMPARE(times.encoding >= 0, true);
}

void RendererTest::optionsFromTheSwitches()
{
    const SwitchParse p = ParseSwitches("/FS300,400/QH3/A1.5,2/B2,3,0.1/COKR/J27,69/K^L/MF0.9/O2L/IRN/LBNR7.9,13,1,2",
                                        [](const std::string&) { return true; });
    QVERIFY2(p.ok, p.error.c_str());
    const RenderOptions o = RenderOptionsFrom(p.switches);
    QCOMPARE(o.device.base, std::string("/FS"));
    QCOMPARE(o.device.dpiY, 400);
    QCOMPARE(o.copies, 3);
    QVERIFY(o.hardwareCopies);
    QCOMPARE(int(o.place.position), int(Position::CentreAt));
    QCOMPARE(o.place.posX, 1.5);
    QCOMPARE(o.place.tilesX, 2);
    QCOMPARE(o.place.tilesY, 3);
    QCOMPARE(o.place.tileOverlap, 0.1);
    QVERIFY(o.place.magnify && o.place.fitThenMagnify);
    QCOMPARE(o.place.originCorner, 2);
    QVERIFY(o.place.originMirrored);
    QCOMPARE(int(o.place.scale), int(ScaleFit::RatioNoMargin));
    QVERIFY(o.place.window);
    QCOMPARE(o.place.windowW, 7.9);
    QCOMPARE(o.place.marginTop, 2.0);
    QVERIFY(o.boxWindow && o.noFormFeed && o.pens.reverse);
    QVERIFY(o.pens.pens[1].colour.has_value());
    // The codes as the bytes they stand for.
    QCOMPARE(o.prefix, std::string("\x1b" "E"));
    QCOMPARE(o.suffix, std::string("\f"));
}

QTEST_GUILESS_MAIN(RendererTest)
#include "tst_renderer.moc"
