// What the converter writes: pixels at known places, the bytes of each device, PostScript read
// back by Ghostscript, our PNG beside hp2xx's, plot files that gnuplot and plotutils wrote, and
// the program's own command lines with their exit statuses.

#include "converter/Devices.h"
#include "converter/HpglReader.h"
#include "converter/QtPainting.h"
#include "converter/Render.h"
#include "converter/Switches.h"
#include "converter/PixelCompare.h"

#include "ConverterRun.h"

#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace rastrex;
using namespace rastrex::testing;

namespace {

// An L of two 1-inch strokes 0.5 mm wide, from the origin to the right and upwards.
const char* const LShape = "IN;SP1;PW0.5;PA0,0;PD1016,0;PU;PA0,0;PD0,1016;";

// Dashes of 3 mm cut by the soft-clip window into two strokes, which start 0.5 and 1.5 mm into
// their pattern; a solid line; then a pattern from its start.
const char* const Dashes = "IN;SP1;IW500,0,1500,1000;LT2,6,1;PA0,200;PD2000,200,2000,400,0,400;PU;LT;PA600,600;"
                           "PD1400,600;PU;IW;LT5,8,1;PA0,800;PD2000,800;";

Picture Read(const std::string& hpgl, const ReaderOptions& o = {})
{
    ReadResult r = ReadPlotBytes(hpgl, o);
    if (!r.error.empty())
        qFatal("%s", r.error.c_str());
    return std::move(r.picture);
}

// What the renderer and the writers take from a switch part.
RenderOptions Parse(const std::string& part)
{
    SwitchParse p = ParseSwitches(part, [](const std::string&) { return true; });
    if (!p.ok)
        qFatal("%s", p.error.c_str());
    return RenderOptionsFrom(p.switches);
}

QImage Png(const Picture& picture, const std::string& part, double dpi)
{
    StringOutput out;
    const std::string error = WriteImage(picture, Parse(part), ImageFormat::Png, dpi, out);
    if (!error.empty())
        qFatal("%s", error.c_str());
    return QImage::fromData(QByteArray::fromStdString(out.bytes), "PNG");
}

std::vector<std::vector<unsigned char>> DecodePcx(const std::string& bytes, int& width, int& height, int& planes)
{
    auto u16 = [&](int at) { return int((unsigned char)bytes[at]) | int((unsigned char)bytes[at + 1]) << 8; };
    width = u16(8) + 1;
    height = u16(10) + 1;
    planes = (unsigned char)bytes[65];
    const int perLine = u16(66);
    std::vector<std::vector<unsigned char>> lines;
    std::size_t at = 128;
    for (int line = 0; line < height * planes; ++line) {
        std::vector<unsigned char> row;
        while (int(row.size()) < perLine && at < bytes.size()) {
            unsigned char c = bytes[at++];
            int run = 1;
            if ((c & 0xC0) == 0xC0) {
                run = c & 0x3F;
                c = bytes[at++];
            }
            row.insert(row.end(), std::size_t(run), c);
        }
        lines.push_back(row);
    }
    return lines;
}

// A page rendered by the banded renderer, plotter units scaled by 0.1 to pixels, y up.
std::vector<std::uint32_t> Render(const Page& page, const Style& style, int width, int height, int bandHeight,
                                  int threads)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    RasterJob job;
    job.page = &page;
    job.style = &style;
    job.painting = &QtPainting();
    job.toDevice = Transform(0.1, 0, 0, -0.1, 0, height);
    job.pixelsPerMm = 4;
    job.width = width;
    job.height = height;
    job.bandHeight = bandHeight;
    job.threads = threads;
    job.prepare = [&](int, int y0, int rows) {
        return Pixels{pixels.data() + std::size_t(width) * std::size_t(y0), width, width, rows};
    };
    if (!RenderRaster(job, nullptr, [](const std::string&) { return true; }))
        qFatal("the renderer failed");
    return pixels;
}

// What the renderer means by a solid stroke, pixel by pixel: each segment a capsule of the
// pen's radius (at least half a pixel), a pixel inked by how far its centre lies inside it,
// with one pixel of soft edge, blended in the picture's order (a translucent pen multiplies).
std::vector<std::uint32_t> Capsules(const Page& page, const Style& style, int width, int height)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0xFFFFFFFFu);
    for (const Primitive& prim : page.primitives) {
        const double r = std::max(StrokeWidthMm(page, prim, style) * 4, 1.0) / 2;
        const Rgb c = style.pens[prim.pen].colour;
        const bool multiply = style.pens[prim.pen].translucent;
        // The polyline's segments; a single point is a segment of no length.
        for (std::uint32_t k = page.CountOf(prim) > 1 ? 1 : 0, count = page.CountOf(prim); k < count; ++k) {
            const PointF a = page.points.At(prim.first, k > 0 ? k - 1 : 0), b = page.points.At(prim.first, k);
            const double ax = 0.1 * a.x, ay = height - 0.1 * a.y, bx = 0.1 * b.x, by = height - 0.1 * b.y;
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    const double u = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0;
                    const double d = std::hypot(px - ax - u * dx, py - ay - u * dy);
                    const int ink = int(std::clamp(r + 0.5 - d, 0.0, 1.0) * 256);
                    std::uint32_t& p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    auto mix = [&](int from, int to) {
                        if (multiply)
                            return std::uint32_t(from - ((from * (255 - to) * std::min(ink, 255) + 32512) >> 16));
                        return std::uint32_t((to * ink + from * (256 - ink)) >> 8);
                    };
                    p = 0xFF000000u | mix(RedOf(p), c.r) << 16 | mix(GreenOf(p), c.g) << 8 | mix(BlueOf(p), c.b);
                }
        }
    }
    return pixels;
}

// The largest difference of one channel between two images of the same size.
int Farthest(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        most = std::max({most, std::abs(RedOf(a[i]) - RedOf(b[i])), std::abs(GreenOf(a[i]) - GreenOf(b[i])),
                         std::abs(BlueOf(a[i]) - BlueOf(b[i]))});
    return most;
}

// The points an SVG page draws (polylines and paths), in page inches.
std::vector<Point> SvgPoints(const std::string& svg)
{
    static const QRegularExpression attribute("(?:points|d)=\"([^\"]*)\""),
        pair("(-?[0-9.]+),(-?[0-9.]+)");
    std::vector<Point> points;
    for (auto a = attribute.globalMatch(QString::fromStdString(svg)); a.hasNext();)
        for (auto p = pair.globalMatch(a.next().captured(1)); p.hasNext();) {
            const QRegularExpressionMatch m = p.next();
            points.push_back({m.captured(1).toDouble() / 25.4, m.captured(2).toDouble() / 25.4});
        }
    return points;
}

// The points of a PostScript page's "x y M" and "x y L", in page inches from the top left.
std::vector<Point> PostScriptPoints(const std::string& ps, double pageH)
{
    const QStringList tokens = QString::fromStdString(ps).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    std::vector<Point> points;
    for (qsizetype i = 2; i < tokens.size(); ++i)
        if (tokens[i] == "M" || tokens[i] == "L")
            points.push_back({tokens[i - 2].toDouble() / 72, pageH - tokens[i - 1].toDouble() / 72});
    return points;
}

// A stroke's dashes as "on off ... from offset" in mm, or "solid", and its ends.
QString DashText(const QStringList& lengths, double offset, bool flat)
{
    QStringList parts;
    for (const QString& l : lengths)
        parts << QString::number(l.toDouble(), 'f', 2);
    return (lengths.isEmpty() ? QString("solid") : parts.join(' ') + " from " + QString::number(offset, 'f', 2)) +
           (flat ? ", flat" : ", round");
}

// Each stroke of a PostScript page with the dash and the caps it is stroked with.
QStringList PostScriptDashes(const std::string& ps)
{
    static const QRegularExpression cap("([01]) setlinecap"), dash("\\[([^\\]]*)\\] (\\S+) setdash");
    QStringList strokes, lengths;
    double offset = 0;
    bool flat = false;
    for (const QString& line : QString::fromStdString(ps).split('\n')) {
        if (const auto m = cap.match(line); m.hasMatch())
            flat = m.captured(1) == "0";
        if (const auto m = dash.match(line); m.hasMatch()) {
            lengths.clear();
            for (const QString& pt : m.captured(1).split(' ', Qt::SkipEmptyParts))
                lengths << QString::number(pt.toDouble() * 25.4 / 72);
            offset = m.captured(2).toDouble() * 25.4 / 72;
        }
        if (line.endsWith(" S"))
            strokes << DashText(lengths, offset, flat);
    }
    return strokes;
}

// The same of an SVG page's polylines (their group's ends are round).
QStringList SvgDashes(const std::string& svg)
{
    static const QRegularExpression polyline("<polyline[^>]*>"), lengths("stroke-dasharray=\"([^\"]*)\""),
        offset("stroke-dashoffset=\"([^\"]*)\""), butt("stroke-linecap=\"butt\"");
    QStringList strokes;
    for (auto p = polyline.globalMatch(QString::fromStdString(svg)); p.hasNext();) {
        const QString element = p.next().captured(0);
        strokes << DashText(lengths.match(element).captured(1).split(' ', Qt::SkipEmptyParts),
                            offset.match(element).captured(1).toDouble(), butt.match(element).hasMatch());
    }
    return strokes;
}

using Run = ConverterRun;

Run Converter(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    return RunRastrexw(args, env);
}

} // namespace

class OutputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pixelsAtKnownPlaces_data();
    void pixelsAtKnownPlaces();
    void strokesAreTheirCapsules_data();
    void strokesAreTheirCapsules();
    void bandsAndThreadsPaintAlike();
    void softClipHidesOnlyWhatIsOutside_data();
    void softClipHidesOnlyWhatIsOutside();
    void softClipInVectorOutput();
    void dashesInPageDescriptions_data();
    void dashesInPageDescriptions();
    void dotsOfLineTypesShow_data();
    void dotsOfLineTypesShow();
    void toolkitOnlyWhenNeeded();
    void penSwitchesColourAndWiden();
    void windowPositionAndFit();
    void pcx();
    void pcl();
    void hpglOutputReadsBack_data();
    void hpglOutputReadsBack();
    void hpglOutputKeepsDashes_data();
    void hpglOutputKeepsDashes();
    void postScriptPagesAndCodes();
    void postScriptMatchesOurPngThroughGhostscript_data();
    void postScriptMatchesOurPngThroughGhostscript();
    void comparedWithHp2xx();
    void realPlotFiles();
    void programExitStatuses();
    void destinations();
    void conventionalInterface();
};

void OutputTest::initTestCase()
{
    // Fills, dashes and boxes are painted by the toolkit, as the program's module does.
    UseQtPainting();
}

// Rows: switches; then for the L at 100 dpi (110 x 110 pixels with the border), where ink is.
void OutputTest::pixelsAtKnownPlaces_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QList<QPoint>>("ink");
    QTest::addColumn<QList<QPoint>>("paper");
    const QPoint bottom(55, 105), top(55, 5), left(5, 55), right(105, 55), middle(55, 55);
    QTest::newRow("as drawn") << "/FV%" << QList<QPoint>{bottom, left} << QList<QPoint>{top, right, middle};
    QTest::newRow("origin top right") << "/FV%/O4" << QList<QPoint>{top, right} << QList<QPoint>{bottom, left};
    QTest::newRow("origin top left, mirrored") << "/FV%/O1L" << QList<QPoint>{top, left} << QList<QPoint>{bottom, right};
    QTest::newRow("reverse image") << "/FV%/LR" << QList<QPoint>{top, right, middle} << QList<QPoint>{bottom, left};
}

void OutputTest::pixelsAtKnownPlaces()
{
    QFETCH(QString, part);
    QFETCH(QList<QPoint>, ink);
    QFETCH(QList<QPoint>, paper);
    const QImage image = Png(Read(LShape), part.toStdString(), 100);
    QCOMPARE(image.size(), QSize(110, 110));
    for (const QPoint& p : ink)
        QVERIFY2(Ink(image, p.x(), p.y()), qPrintable(QString("no ink at %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : paper)
        QVERIFY2(!Ink(image, p.x(), p.y()), qPrintable(QString("ink at %1,%2").arg(p.x()).arg(p.y())));
}

// Rows: the strokes of a 100 x 60 pixel page, in plotter units (ten to a pixel).
void OutputTest::strokesAreTheirCapsules_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::newRow("steep and flat, thin") << QByteArray("PW0.2;PA100,50;PD230,580;PU;PA30,300;PD970,420;");
    QTest::newRow("upright and level") << QByteArray("PW0.5;PA503,20;PD503,580;PU;PA20,297;PD980,297;");
    QTest::newRow("wide, crossing, with caps") << QByteArray("PW2.5;PA150,100;PD850,500,900,120;");
    QTest::newRow("thinner than a pixel") << QByteArray("PW0.01;PA10,10;PD990,590;");
    QTest::newRow("dots") << QByteArray("PW1;PA300,300;PD;PA600,200;PD600,200;");
    QTest::newRow("ends far off the page") << QByteArray("PW0.4;PA-90000,100;PD90000,450;PU;PA400,-70000;PD420,90000;");
    QTest::newRow("at the right and bottom edges") << QByteArray("PW0.6;PA995,10;PD999,590;PU;PA10,2;PD990,3;");
    QTest::newRow("a polyline of many short steps")
        << QByteArray("PW0.3;PA100,100;PD113,121,131,128,152,149,160,171,181,179,199,203,208,227,233,240,251,262;");
    QTest::newRow("a translucent pen across another")
        << QByteArray("PW1.5;PA100,300;PD900,300;PU;SP2;PW1;PA500,50;PD520,560,80,80;");
}

// The banded renderer, with its rows set up in steps and inked four pixels at a time, gives
// each pixel the ink of its distance to the strokes, computed here the plain way.
void OutputTest::strokesAreTheirCapsules()
{
    QFETCH(QByteArray, hpgl);
    const Picture picture = Read("IN;SP1;" + hpgl.toStdString());
    const Style style = ResolveStyle(picture, Parse("/FV%/COfTY").pens, false, 100);
    const Page& page = picture.pages[0];
    const int apart = Farthest(Render(page, style, 100, 60, 16, 3), Capsules(page, style, 100, 60));
    QVERIFY2(apart <= 2, qPrintable(QString("a channel differs by %1").arg(apart)));
}

// However the page is cut into bands and shared among threads, the same pixels come out,
// fills and dashed lines (painted by the toolkit) among the strokes.
void OutputTest::bandsAndThreadsPaintAlike()
{
    const Picture picture = Read("IN;SP1;PW0.3;PA100,100;PD900,2900,1700,300,2500,2600;PU;SP2;PA300,2000;RA1500,2600;"
                                 "SP3;LT2,4;PA100,2800;PD2900,1500;LT;SP4;PW1.5;PA2950,50;PD50,2950;PU;PA1000,1000;PD;");
    const Style style = ResolveStyle(picture, Parse("/FV%").pens, false, 100);
    const Page& page = picture.pages[0];
    const auto whole = Render(page, style, 301, 297, 297, 1);
    for (const auto& [rows, threads] : {std::pair{1, 4}, {3, 1}, {7, 5}, {16, 2}, {64, 8}})
        QVERIFY2(whole == Render(page, style, 301, 297, rows, threads),
                 qPrintable(QString("bands of %1 rows on %2 threads").arg(rows).arg(threads)));
    // And there is a fill: its inside is pen 2's.
    QCOMPARE(whole[std::size_t(297 - 230) * 301 + 90] & 0xFFFFFFu, 0xFF0000u);
}

// Rows: drawings on a page of 2000 x 1200 plotter units (200 x 120 pixels), which cross the
// soft-clip window IW500,300,1500,900.
void OutputTest::softClipHidesOnlyWhatIsOutside_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::newRow("strokes") << QByteArray("PW0.5;PA100,100;PD1900,1100;PU;PA1000,0;PD1000,1200;PU;PA0,600;PD2000,650;");
    QTest::newRow("fills, one with a hole")
        << QByteArray("SP2;PA200,200;RA900,1000;SP3;PA1100,100;PM0;PD1900,100,1900,1100,1100,1100;PM1;PU1300,400;"
                      "PD1700,400,1700,800,1300,800;PM2;FP;");
    QTest::newRow("a wedge and a circle") << QByteArray("PA1000,600;WG500,30,250;SP2;PW0.3;CI450;");
    QTest::newRow("labels") << QByteArray("SI1,1.5;PA300,400;LBHW\x03SI0.5,0.5;DI1,1;PA1200,100;LBZZZ\x03");
    QTest::newRow("dashes, out and back in")
        << QByteArray("PW0.4;LT2,3,1;PA100,500;PD1900,500,1900,700,100,700;LT5,5,1;PA100,800;PD1900,800;");
}

// Inside the window the clipped page has the pixels of the whole one, dashes in step; outside
// it (beyond the pen's reach) it has none.
void OutputTest::softClipHidesOnlyWhatIsOutside()
{
    QFETCH(QByteArray, hpgl);
    const Picture whole = Read("IN;SP1;" + hpgl.toStdString());
    const Picture clipped = Read("IN;SP1;IW500,300,1500,900;" + hpgl.toStdString());
    const Style style = ResolveStyle(whole, Parse("/FV%").pens, false, 100);
    const int width = 200, height = 120;
    const auto a = Render(whole.pages[0], style, width, height, 16, 2);
    const auto b = Render(clipped.pages[0], style, width, height, 16, 2);
    const QRect window(50, 30, 100, 60); // rows from the top
    const int reach = 3;                 // the widest pen's half width and the soft edge
    int inkInside = 0, inkOutside = 0, worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + std::size_t(x);
            if (window.adjusted(reach, reach, -reach, -reach).contains(x, y)) {
                worst = std::max(worst, Farthest({a[i]}, {b[i]}));
                inkInside += (b[i] & 0xFFFFFFu) != 0xFFFFFFu;
            } else if (!window.adjusted(-reach, -reach, reach, reach).contains(x, y)) {
                QVERIFY2(b[i] == 0xFFFFFFFFu, qPrintable(QString("ink at %1,%2").arg(x).arg(y)));
                inkOutside += (a[i] & 0xFFFFFFu) != 0xFFFFFFu;
            }
        }
    QVERIFY(inkInside > 0 && inkOutside > 0); // the drawing does cross the window
    QVERIFY2(worst <= 2, qPrintable(QString("a channel inside the window differs by %1").arg(worst)));
}

// The vector writers draw the clipped picture too: every point they write lies in the window,
// and the drawing reaches each of its sides.
void OutputTest::softClipInVectorOutput()
{
    // A window of 2 x 1 inches; a diagonal, a band and an upright line run across it.
    const Picture picture =
        Read("IN;SP1;IW1016,1016,3048,2032;PA0,0;PD4064,3048;PU;PA0,1500;RA4064,1800;PA2000,0;PD2000,3048;");
    const RenderOptions s = Parse("/FV%");
    for (const ImageFormat format : {ImageFormat::Svg, ImageFormat::PostScript}) {
        StringOutput out;
        QVERIFY(WriteImage(picture, s, format, 300, out).empty());
        const bool ps = format == ImageFormat::PostScript;
        const Sheet sheet = Sheets(picture, s, ps ? PageMode::Paper : PageMode::Extent, 1).at(0);
        const std::vector<Point> points = ps ? PostScriptPoints(out.bytes, sheet.pageH) : SvgPoints(out.bytes);
        QVERIFY(points.size() >= 6);
        const Rect window = sheet.place.toPage.MapRect(Rect{1016, 1016, 2032, 1016});
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (const Point& p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        const double near = 0.005; // inches: the writers' grid
        QVERIFY2(std::fabs(left - window.x) < near && std::fabs(right - (window.x + window.w)) < near &&
                     std::fabs(top - window.y) < near && std::fabs(bottom - (window.y + window.h)) < near,
                 qPrintable(QString("%1: drawn from %2,%3 to %4,%5, the window is %6,%7 to %8,%9")
                                .arg(ps ? "PostScript" : "SVG")
                                .arg(left).arg(top).arg(right).arg(bottom)
                                .arg(window.x).arg(window.y).arg(window.x + window.w).arg(window.y + window.h)));
    }
}

// Rows: a page description. Each dashed stroke carries its line type's dashes, where in the
// pattern it starts and flat ends, as the toolkit paints them; a solid one none, and round ends.
void OutputTest::dashesInPageDescriptions_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("PostScript") << int(ImageFormat::PostScript);
    QTest::newRow("SVG") << int(ImageFormat::Svg);
}

void OutputTest::dashesInPageDescriptions()
{
    QFETCH(int, format);
    StringOutput out;
    QVERIFY(WriteImage(Read(Dashes), Parse("/FV%"), ImageFormat(format), 300, out).empty());
    const QStringList strokes =
        format == int(ImageFormat::PostScript) ? PostScriptDashes(out.bytes) : SvgDashes(out.bytes);
    QCOMPARE(strokes, QStringList({"3.00 3.00 from 0.50, flat", "3.00 3.00 from 1.50, flat", "solid, round",
                                   "5.60 0.80 0.80 0.80 from 0.00, flat"}));
}

// Rows: a line type, and how many marks a line of ten of its patterns leaves: a dot shows
// as a mark of the pen's width, a dash as a longer one.
void OutputTest::dotsOfLineTypesShow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dots");
    QTest::addColumn<int>("dashes");
    QTest::newRow("dots") << 1 << 10 << 0;
    QTest::newRow("dash, dot") << 4 << 10 << 10;
    QTest::newRow("dash, dot, dot") << 7 << 20 << 10;
}

void OutputTest::dotsOfLineTypesShow()
{
    QFETCH(int, type);
    QFETCH(int, dots);
    QFETCH(int, dashes);
    // 100 mm of 10 mm patterns with a pen of 0.5 mm, at 200 dpi: a dot is 4 pixels long.
    const std::string hpgl = "IN;SP1;PW0.5;LT" + std::to_string(type) + ",10,1;PA0,0;PD4000,0;";
    const QImage image = Png(Read(hpgl), "/FV%", 200);
    int row = 0, most = -1;
    for (int y = 0; y < image.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < image.width(); ++x)
            ink += Ink(image, x, y);
        if (ink > most) {
            most = ink;
            row = y;
        }
    }
    int shortMarks = 0, longMarks = 0;
    for (int x = 0; x < image.width();) {
        if (!Ink(image, x, row)) {
            ++x;
            continue;
        }
        int end = x;
        while (end < image.width() && Ink(image, end, row))
            ++end;
        (end - x <= 8 ? shortMarks : longMarks) += 1;
        x = end;
    }
    QCOMPARE(shortMarks, dots);
    QCOMPARE(longMarks, dashes);
}

// File output of a line drawing needs nothing of the toolkit: the program does not link it,
// and without its module it still writes the PNG. Fills and PDF load the module, and say so
// when it is missing.
void OutputTest::toolkitOnlyWhenNeeded()
{
    QProcess ldd;
    ldd.start("ldd", {RASTREXW});
    if (ldd.waitForFinished(30000) && ldd.exitCode() == 0)
        QVERIFY2(!ldd.readAllStandardOutput().contains("libQt6"), "rastrexw links the toolkit");
    QTemporaryDir dir;
    const QString lines = dir.filePath("lines.hpgl"), fill = dir.filePath("fill.hpgl");
    QFile f(lines);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(LShape);
    f.close();
    QFile g(fill);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write("IN;SP1;PA0,0;RA1016,1016;");
    g.close();
    // With the module beside it (the build tree): the fill in pen 1's red.
    QCOMPARE(Converter({"--output", dir.filePath("f.png"), "--dpi", "50", "--switches", "/COR", fill}).status, 0);
    QCOMPARE(QImage(dir.filePath("f.png")).pixelColor(27, 27), QColor(Qt::red));
    // The program alone.
    const QString alone = dir.filePath("rastrexw");
    QVERIFY(QFile::copy(RASTREXW, alone));
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(alone, args);
        p.waitForFinished(60000);
        return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, {}, QString::fromUtf8(p.readAllStandardError())};
    };
    QCOMPARE(run({"--output", dir.filePath("l.png"), "--dpi", "50", lines}).status, 0);
    QCOMPARE(QImage(dir.filePath("l.png")).size(), QSize(55, 55));
    for (const QString& output : {dir.filePath("f2.png"), dir.filePath("l.pdf")}) {
        const Run r = run({"--output", output, output.endsWith(".pdf") ? lines : fill});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("rastrexw-qt.so is missing"), qPrintable(r.err));
        QVERIFY(!QFile::exists(output));
    }
}

void OutputTest::penSwitchesColourAndWiden()
{
    const Picture picture = Read(LShape);
    // Red pen 1; the file's 0.5 mm is 2 pixels at 100 dpi: the 1.0 mm of the switch is 4.
    const QImage image = Png(picture, "/FV%/COR/WI", 100);
    QCOMPARE(QColor(image.pixel(55, 105)), QColor(Qt::red));
    int thick = 0;
    for (int y = 95; y < 110; ++y)
        thick += image.pixelColor(55, y).red() > 200 && image.pixelColor(55, y).green() < 100;
    QVERIFY2(thick >= 4 && thick <= 5, qPrintable(QString::number(thick)));
    // Colour off: black whatever the pen.
    QCOMPARE(QColor(Png(picture, "/FV%~/COR/WI", 100).pixel(55, 105)), QColor(Qt::black));
    // Magnified twice: the picture is twice as large.
    QCOMPARE(Png(picture, "/FV%/M2", 100).size(), QSize(210, 210));
    QCOMPARE(Png(picture, "/FV%1.00,0.50", 100).size(), QSize(110, 60));
}

// The print window (/L), a box round it, a position (/A, /AO) and a fit to the page (/I).
void OutputTest::windowPositionAndFit()
{
    const Picture picture = Read(LShape);
    // A 2 x 2 inch window boxed, the plot's centre at 0.6,0.6 inches from its lower left: the
    // L's corner lands a tenth of an inch inside the window's corner.
    QImage image = Png(picture, "/FV%/A0.6,0.6/LB2,2,0,0", 100);
    QCOMPARE(image.size(), QSize(200, 200));
    QVERIFY(Ink(image, 100, 0) && Ink(image, 0, 100) && Ink(image, 199, 100)); // the box
    QVERIFY(Ink(image, 50, 190) && Ink(image, 10, 150));                      // the L
    QVERIFY(!Ink(image, 50, 180) && !Ink(image, 20, 150));
    // The origin at 1,1: the L's corner in the middle.
    image = Png(picture, "/FV%/AO1,1/L2,2,0,0", 100);
    QVERIFY(Ink(image, 150, 100) && Ink(image, 100, 50));
    QVERIFY(!Ink(image, 50, 100));
    // Fitted without margin to A4 portrait: 8.27 inches wide, centred from top to bottom.
    image = Png(picture, "/FV%/IWN", 100);
    QCOMPARE(image.size(), QSize(827, 1169));
    QVERIFY(Ink(image, 413, 997) && Ink(image, 0, 600));
    QVERIFY(!Ink(image, 413, 600));
    // With a quarter inch of margin and the ratio of 0.72 it is smaller.
    QVERIFY(!Ink(Png(picture, "/FV%/IR", 100), 413, 997));
}

void OutputTest::pcx()
{
    const Picture picture = Read(LShape);
    for (const char* part : {"/FZ100,100", "/FZ100,100`", "/FZ100,100~"}) {
        StringOutput out;
        QVERIFY(WriteDevice(picture, Parse(part), out).empty());
        int w, h, planes;
        const auto lines = DecodePcx(out.bytes, w, h, planes);
        QCOMPARE(QSize(w, h), QSize(110, 110));
        QCOMPARE(planes, part[10] == '`' ? 4 : part[10] == '~' ? 1 : 3);
        // Row 105 of the first plane holds the bottom stroke, row 55 only the left one.
        const auto& bottom = lines[std::size_t(105 * planes)];
        const auto& middle = lines[std::size_t(55 * planes)];
        if (planes == 3) {
            QVERIFY(int(bottom[55]) < 64);
            QCOMPARE(int(middle[55]), 255);
        } else if (planes == 1) {
            QCOMPARE(bottom[55 / 8] & (0x80 >> (55 % 8)), 0); // a clear bit is black
            QVERIFY(middle[55 / 8] & (0x80 >> (55 % 8)));
        } else {
            QCOMPARE(bottom[55 / 8] & (0x80 >> (55 % 8)), 0); // black is colour 0 in every plane
            QVERIFY(middle[55 / 8] & (0x80 >> (55 % 8)));
        }
    }
}

void OutputTest::pcl()
{
    const Picture picture = Read(LShape);
    StringOutput out;
    QVERIFY(WriteDevice(picture, Parse("/FL!"), out).empty());
    const QByteArray b = QByteArray::fromStdString(out.bytes);
    QVERIFY(b.startsWith("\x1b" "E"));
    QVERIFY(b.contains("\x1b*t300R"));
    QVERIFY(b.contains("\x1b*b2M"));
    QVERIFY(b.endsWith("\x1b*rB\f\x1b" "E"));
    // One raster row per pixel row of an A4 page at 300 dpi.
    QCOMPARE(b.count("\x1b*b") - 1, int(std::ceil(A4Height * 300)));
    // The LaserJet without "!" sends rows as they are; /L with N keeps the last form.
    StringOutput plain;
    QVERIFY(WriteDevice(picture, Parse("/FL/LN"), plain).empty());
    QVERIFY(!QByteArray::fromStdString(plain.bytes).contains("\x1b*b2M"));
    QVERIFY(!QByteArray::fromStdString(plain.bytes).contains("\f"));
}

void OutputTest::hpglOutputReadsBack_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("HP-GL/2 printers") << "/F0-";
    QTest::newRow("HP-GL/2 at 300") << "/F0+";
    QTest::newRow("HP-GL") << "/F8";
    QTest::newRow("HP-GL at 600") << "/F8600";
}

// Normalised output: our own reader finds the same picture in it, at the same size.
void OutputTest::hpglOutputReadsBack()
{
    QFETCH(QString, part);
    const std::string file = std::string(LShape) + "PA2000,2000;CI300;PA3000,0;RA3500,500;";
    const Picture original = Read(file);
    StringOutput out;
    QVERIFY(WriteDevice(original, Parse(part.toStdString()), out).empty());
    const ReadResult again = ReadPlotBytes(out.bytes);
    QVERIFY2(again.error.empty(), again.error.c_str());
    QCOMPARE(again.stats.unknown + again.stats.malformed, 0u);
    const Bounds& a = original.pages[0].bounds;
    const Bounds& b = again.picture.pages[0].bounds;
    const double grid = part.startsWith("/F8") ? UnitsPerInch / (part == "/F8" ? 1016 : 600) : UnitsPerInch / 600;
    QVERIFY2(std::fabs(a.Width() - b.Width()) <= 2 * grid + 1, qPrintable(QString("%1 %2").arg(a.Width()).arg(b.Width())));
    QVERIFY(std::fabs(a.Height() - b.Height()) <= 2 * grid + 1);
    QVERIFY(again.picture.pages[0].primitives.size() >= original.pages[0].primitives.size());
}

// Rows: an HP-GL device and the line types it sets for Dashes and three strokes more. Read back,
// its output has the pixels of the file: dashes it cannot start part of the way into their
// pattern, or whose type it lacks, it draws as pieces.
void OutputTest::hpglOutputKeepsDashes_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QStringList>("lineTypes");
    QTest::newRow("HP-GL/2, lengths in mm") << "/F0+" << QStringList{"LT5,8,1;", "LT7,10,1;", "LT5,8,1;", "LT;"};
    QTest::newRow("HP-GL, lengths in parts of P1-P2")
        << "/F8" << QStringList{"IP0,0,10000,7500;LT5,2.56;", "LT;", "LT5,2.56;", "LT;"};
}

void OutputTest::hpglOutputKeepsDashes()
{
    QFETCH(QString, part);
    QFETCH(QStringList, lineTypes);
    const Picture original =
        Read(std::string(Dashes) + "PU;LT7,10,1;PA0,1000;PD2000,1000;PU;LT5,8,1;PA0,1200;PD2000,1200;PU;LT;PA0,1400;"
                                   "PD2000,1400;");
    StringOutput out;
    QVERIFY(WriteDevice(original, Parse(part.toStdString()), out).empty());
    static const QRegularExpression lineType("(?:IP[^;]*;)?LT[^;]*;");
    QStringList written;
    for (auto m = lineType.globalMatch(QString::fromStdString(out.bytes)); m.hasNext();)
        written << m.next().captured(0);
    QCOMPARE(written, lineTypes);
    const ReadResult again = ReadPlotBytes(out.bytes);
    QVERIFY2(again.error.empty(), again.error.c_str());
    const QImage ours = Png(original, "/FV%", 200), back = Png(again.picture, "/FV%", 200);
    QVERIFY(std::abs(back.width() - ours.width()) <= 1 && std::abs(back.height() - ours.height()) <= 1); // the grid
    const double a = Unmatched(ours, back, 1), b = Unmatched(back, ours, 1);
    qInfo("%s read back vs the file: %.2f%% / %.2f%% of ink unmatched within 1 pixel", qPrintable(part), a * 100,
          b * 100);
    QVERIFY(a < 0.02 && b < 0.02);
}

void OutputTest::postScriptPagesAndCodes()
{
    const Picture picture = Read(LShape);
    auto ps = [&](const char* part) {
        StringOutput out;
        const std::string e = WriteDevice(picture, Parse(part), out);
        if (!e.empty())
            qFatal("%s", e.c_str());
        return QByteArray::fromStdString(out.bytes);
    };
    QByteArray b = ps("/FS/J27,69/K12");
    QVERIFY(b.startsWith("\x1b" "E%!PS-Adobe-3.0"));
    QVERIFY(b.endsWith("%%EOF\n\f"));
    QVERIFY(ps("/FS/Q2").contains("%%Pages: 2"));
    QVERIFY(ps("/FS/QH2").contains("/#copies 2 def"));
    QVERIFY(ps("/FS/B2,2,0").contains("%%Pages: 4"));
    b = ps("/FY");
    QVERIFY(b.startsWith("%!PS-Adobe-3.0 EPSF-3.0"));
    QVERIFY(b.contains("%%BeginPreview: 80 80 1 80")); // 1.1 inch at 72 dpi, one line per row
}

void OutputTest::postScriptMatchesOurPngThroughGhostscript_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::newRow("lines, a circle and a label")
        << QByteArray(LShape) + "PA500,500;CI300;SP2;PA100,800;SI0.4,0.6;LBRastrex\x03";
    // Dashes wider than a pixel are the toolkit's; thinner ones, on a slant, are cut by us.
    QTest::newRow("dashes, clipped and whole") << QByteArray(Dashes) + "PW0.5;LT4,10,1;PA0,1000;PD2000,1500;";
    QTest::newRow("thin dashes on a slant") << QByteArray("IN;SP1;PW0.2;LT2,4,1;PA0,0;PD4000,1000;PU;PA0,200;PD1000,4200;");
}

void OutputTest::postScriptMatchesOurPngThroughGhostscript()
{
    if (QStandardPaths::findExecutable("gs").isEmpty())
        QSKIP("Ghostscript (gs) is not installed");
    QFETCH(QByteArray, hpgl);
    QTemporaryDir dir;
    const Picture picture = Read(hpgl.toStdString());
    const RenderOptions s = Parse("/FS");
    StringOutput ps;
    QVERIFY(WriteDevice(picture, s, ps).empty());
    const QImage theirs = GhostscriptPicture(QByteArray::fromStdString(ps.bytes), QDir(dir.path()));
    QVERIFY(!theirs.isNull());
    // Our PNG of the same page.
    const auto sheets = Sheets(picture, s, PageMode::Paper, 1);
    StringOutput png;
    QVERIFY(WritePng(sheets[0], ResolveStyle(picture, s.pens, false, 100), 100, png).empty());
    const QImage ours = QImage::fromData(QByteArray::fromStdString(png.bytes), "PNG");
    QCOMPARE(ours.size(), theirs.size());
    const double a = Unmatched(ours, theirs, 1), b = Unmatched(theirs, ours, 1);
    qInfo("PostScript through Ghostscript vs our PNG: %.2f%% / %.2f%% of ink unmatched within 1 pixel", a * 100,
          b * 100);
    QVERIFY(a < 0.02 && b < 0.02);
    QVERIFY(InkBox(ours).isValid());
}

void OutputTest::comparedWithHp2xx()
{
    if (QStandardPaths::findExecutable("hp2xx").isEmpty())
        QSKIP("hp2xx is not installed");
    QTemporaryDir dir;
    // A file both understand: lines, circles and a rectangle, in plotter units.
    const std::string file = "IN;SP1;PA0,0;PD4000,0,4000,3000,0,3000,0,0;PU;PA2000,1500;CI1000;"
                             "PA500,500;PD3500,2500;PU;PA500,2500;PD3500,500;PU;PA2600,200;EA3800,800;";
    QFile f(dir.filePath("a.hpgl"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file.c_str());
    f.close();
    QProcess hp2xx;
    hp2xx.start("hp2xx", {"-q", "-m", "png", "-d", "100", "-f", dir.filePath("h.png"), f.fileName()});
    QVERIFY(hp2xx.waitForFinished(60000));
    QCOMPARE(hp2xx.exitCode(), 0);
    const QImage theirs = QImage(dir.filePath("h.png")).convertToFormat(QImage::Format_RGB32);
    const QImage ours = Png(Read(file), "/FV%", 100);
    // Ours scaled to the box round hp2xx's ink; its thin lines stay as they are.
    const QImage b = theirs.copy(InkBox(theirs));
    const QImage a = Normalised(ours, b.size());
    const double oursUnmatched = Unmatched(a, b, 2), theirsUnmatched = Unmatched(b, a, 2);
    qInfo("our PNG vs hp2xx's (%dx%d vs %dx%d): %.2f%% of our ink and %.2f%% of theirs unmatched within 2 pixels",
          ours.width(), ours.height(), theirs.width(), theirs.height(), oursUnmatched * 100, theirsUnmatched * 100);
    QVERIFY(oursUnmatched < 0.08 && theirsUnmatched < 0.08);
}

// Plot files written by real programs: a corpus made now, and the checked-in fixtures.
void OutputTest::realPlotFiles()
{
    QTemporaryDir dir;
    QStringList files;
    for (const QString& f : QDir(CONVERTER_FIXTURES).entryList({"*.hpgl"}))
        files << QDir(CONVERTER_FIXTURES).filePath(f);
    const int fixtures = int(files.size());
    QVERIFY(fixtures >= 3);
    auto make = [&](const QString& program, const QStringList& args, const QByteArray& input, const QString& name) {
        QProcess p;
        p.setStandardOutputFile(dir.filePath(name));
        p.start(program, args);
        p.write(input);
        p.closeWriteChannel();
        if (p.waitForFinished(30000) && p.exitCode() == 0)
            files << dir.filePath(name);
    };
    bool generated = false;
    if (!QStandardPaths::findExecutable("gnuplot").isEmpty()) {
        generated = true;
        make("gnuplot", {}, "set terminal hpgl\nset key box\nset title 'Histogram'\nset style fill solid\n"
                            "plot [0:10] x**2 with boxes, 50*sin(x)+50 with lines lw 3\n", "gp-boxes.hpgl");
        make("gnuplot", {}, "set terminal hpgl 8 eject\nset multiplot layout 1,2\nplot sin(x)\nplot cos(x)\nunset multiplot\n",
             "gp-multiplot.hpgl");
    }
    if (!QStandardPaths::findExecutable("graph").isEmpty()) {
        generated = true;
        make("graph", {"-T", "hpgl", "-S", "3", "-L", "Spiral"}, "0 0\n1 3\n2 1\n3 4\n4 2\n", "graph-symbols.hpgl");
        make("graph", {"-T", "hpgl", "--rotation", "90", "-C", "-m", "3"}, "0 0\n5 5\n10 0\n", "graph-rotated.hpgl");
    }
    for (const QString& path : files) {
        const ReadResult r = ReadPlotFile(path.toStdString());
        QVERIFY2(r.error.empty(), qPrintable(path + ": " + QString::fromStdString(r.error)));
        QVERIFY2(r.stats.unknown == 0, qPrintable(path + ": " + QString::fromStdString(r.stats.Summary())));
        QVERIFY(r.picture.pages[0].primitives.size() > 10);
        StringOutput png;
        const auto sheets = Sheets(r.picture, Parse("/FV%"), PageMode::Extent, 1);
        QVERIFY(WritePng(sheets[0], ResolveStyle(r.picture, Parse("/FV%").pens, false, 50), 50, png).empty());
        QVERIFY(!QImage::fromData(QByteArray::fromStdString(png.bytes), "PNG").isNull());
    }
    qInfo("%d fixtures and %d generated plot files read", fixtures, int(files.size()) - fixtures);
    if (!generated)
        QSKIP("neither gnuplot nor plotutils is installed: only the fixtures were read");
}

void OutputTest::programExitStatuses()
{
    QTemporaryDir dir;
    const QString plot = dir.filePath("a.plt");
    QFile f(plot);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(LShape) + "ZZ1;");
    f.close();
    Run r = Converter({"/p" + plot, "/FO"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QString("rastrexw: device /FO is not supported\n"));
    r = Converter({"/p" + plot, "/FO*!"});
    QCOMPARE(r.err, QString("rastrexw: device /FO*! is not supported\n"));
    r = Converter({"/p" + dir.filePath("missing.plt"), "/FS/D" + dir.filePath("o.ps")});
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.startsWith("rastrexw: cannot open the plot file"));
    r = Converter({"/p" + plot, "/FS/D" + dir.filePath("o.ps")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString("rastrexw: skipped 1 unknown and 0 malformed commands (ZZ x1)\n"));
    r = Converter({"/p" + plot, "/FS/Q0"});
    QCOMPARE(r.status, 2);
}

void OutputTest::destinations()
{
    QTemporaryDir dir;
    const QString plot = dir.filePath("a.plt");
    QFile f(plot);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(LShape);
    f.close();
    // A directory named Q3 in the way of the copies switch.
    QVERIFY(QDir(dir.path()).mkdir("Q3"));
    const QString out = dir.filePath("Q3/out.ps");
    QCOMPARE(Converter({"/p" + plot, "/FS/D" + out + "/Q3"}).status, 0);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().count("%%Page: "), 3);
    // Appended twice; separate files numbered on.
    const QString appended = dir.filePath("all.ps");
    QCOMPARE(Converter({"/p" + plot, "/FS/D+" + appended}).status, 0);
    QCOMPARE(Converter({"/p" + plot, "/FS/D+" + appended}).status, 0);
    QFile both(appended);
    QVERIFY(both.open(QIODevice::ReadOnly));
    QCOMPARE(both.readAll().count("%%EOF"), 2);
    QCOMPARE(Converter({"/p" + plot, "/FZ/D" + dir.filePath("OUT.000")}).status, 0);
    QCOMPARE(Converter({"/p" + plot, "/FZ/D" + dir.filePath("OUT.000")}).status, 0);
    QVERIFY(QFile::exists(dir.filePath("OUT.000")) && QFile::exists(dir.filePath("OUT.001")));
    // Tiles of a one-picture device go to files of their own.
    QCOMPARE(Converter({"/p" + plot, "/FZ/D" + dir.filePath("t.pcx") + "/B2,1,0"}).status, 0);
    QVERIFY(QFile::exists(dir.filePath("t.pcx")) && QFile::exists(dir.filePath("t-2.pcx")));
    // A file that cannot be written, and a port with no print service to take the job.
    Run r = Converter({"/p" + plot, "/FS/D" + dir.filePath("none/x.ps")});
    QVERIFY(r.status != 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", dir.filePath("no-such-socket"));
    r = Converter({"/p" + plot, "/FS/DLPT1"}, env);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith("rastrexw: cannot open port LPT1: the print service cannot be reached (scheduler is not "
                              "running, CUPS_SERVER is " + dir.filePath("no-such-socket") + ")"),
             qPrintable(r.err));
    r = Converter({"/p" + plot, "/FS/DW"}, env);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith("rastrexw: the print service cannot be reached (scheduler is not running"),
             qPrintable(r.err));
}

void OutputTest::conventionalInterface()
{
    QTemporaryDir dir;
    const QString plot = dir.filePath("a.hpgl");
    QFile f(plot);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(LShape);
    f.close();
    QCOMPARE(Converter({"--output", dir.filePath("a.png"), "--dpi", "50", plot}).status, 0);
    QCOMPARE(QImage(dir.filePath("a.png")).size(), QSize(55, 55));
    QCOMPARE(Converter({"--output=" + dir.filePath("a.svg"), "--switches", "/COR", plot}).status, 0);
    QFile svg(dir.filePath("a.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("stroke=\"#ff0000\""));
    QCOMPARE(Converter({"--output", dir.filePath("a.pdf"), plot}).status, 0);
    QFile pdf(dir.filePath("a.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    QCOMPARE(Converter({"--output", dir.filePath("a.ps"), plot}).status, 0);
    QCOMPARE(Converter({"--output", dir.filePath("a.gif"), plot}).status, 2);
    QCOMPARE(Converter({"--help"}).status, 0);
    QCOMPARE(Converter({"--version"}).status, 0);
    QCOMPARE(Converter({"--frobnicate", plot}).status, 2);
    // Without a display the window cannot open: said so, and not 0.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    const Run r = Converter({plot}, env);
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("no display"));
}

QTEST_GUILESS_MAIN(OutputTest)
#include "tst_output.moc"
