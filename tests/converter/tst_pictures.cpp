// What the reader's pictures look like: small plot files rendered to PNG at 50 dpi, as
// `rastrexw --output x.png --dpi 50` renders them, with ink and paper looked for at known
// places given in plotter units.

#include "converter/Devices.h"
#include "converter/HpglReader.h"
#include "converter/QtPainting.h"
#include "converter/Switches.h"

#include <QtTest>

#include <QImage>

using namespace rastrex;

namespace {

constexpr double Dpi = 50;

// A frame round the page of the cases, so that their places do not move with what they draw.
const QByteArray Frame = "IN;SP1;PU0,0;PD10000,0,10000,10000,0,10000,0,0;PU;";

struct Rendered {
    QImage image;
    Transform toPixels; // plotter units to pixels
};

Rendered Render(const QByteArray& hpgl)
{
    const ReadResult r = ReadPlotBytes(hpgl.toStdString());
    if (!r.error.empty())
        qFatal("%s", r.error.c_str());
    const RenderOptions s = RenderOptionsFrom(ParseSwitches("/FV%").switches);
    const auto sheets = Sheets(r.picture, s, PageMode::Extent, 1);
    StringOutput png;
    const std::string error = WritePng(sheets.at(0), ResolveStyle(r.picture, s.pens, false, Dpi), Dpi, png);
    if (!error.empty())
        qFatal("%s", error.c_str());
    return {QImage::fromData(QByteArray::fromStdString(png.bytes), "PNG"),
            sheets[0].place.toPage * Transform::Scale(Dpi, Dpi)};
}

// Whether a pixel within one of the place is inked: darker than light grey, or, when a colour
// is asked, near that colour.
bool InkNear(const Rendered& r, QPointF place, QColor colour = {})
{
    const Point p = r.toPixels.Map({place.x(), place.y()});
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = int(p.x) + dx, y = int(p.y) + dy;
            if (x < 0 || y < 0 || x >= r.image.width() || y >= r.image.height())
                continue;
            const QRgb px = r.image.pixel(x, y);
            if (colour.isValid() ? std::abs(qRed(px) - colour.red()) < 60 && std::abs(qGreen(px) - colour.green()) < 60 &&
                                       std::abs(qBlue(px) - colour.blue()) < 60
                                 : qGray(px) < 200)
                return true;
        }
    return false;
}

QString At(QPointF p)
{
    return QString("%1,%2").arg(p.x()).arg(p.y());
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseQtPainting(); }
    void inkAndPaper_data();
    void inkAndPaper();
    void hardClipLimits();
};

// Rows: HP-GL after the frame, where it leaves ink and where paper, in plotter units, and the
// colours of the first places of ink (any dark ink for the rest).
void PicturesTest::inkAndPaper_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::addColumn<QList<QPointF>>("ink");
    QTest::addColumn<QList<QPointF>>("paper");
    QTest::addColumn<QList<QColor>>("colours");
    using Points = QList<QPointF>;
    using Colours = QList<QColor>;

    // The polygon buffer: EP draws only what the pen drew, and closes a ring only where the pen
    // was down when PM1 or PM2 closed it, or where the pen drew it closed.
    QTest::newRow("an open path edged is an L, not a triangle")
        << QByteArray("SP1;PA2000,2000;PM0;PD;PA6000,2000,6000,6000;PU;PM2;EP;")
        << Points{{4000, 2000}, {6000, 4000}} << Points{{4000, 4000}, {3000, 3000}} << Colours{};
    QTest::newRow("a path the pen drew closed is edged closed")
        << QByteArray("SP1;PA2000,2000;PM0;PD;PA6000,2000,6000,6000,2000,2000;PU;PM2;EP;")
        << Points{{4000, 4000}} << Points{} << Colours{};
    QTest::newRow("PM1 with the pen down closes the ring")
        << QByteArray("SP1;PA2000,2000;PM0;PD6000,2000,6000,6000;PM1;PM2;EP;")
        << Points{{4000, 4000}} << Points{} << Colours{};
    QTest::newRow("FP still fills the open path closed")
        << QByteArray("SP1;PA2000,2000;PM0;PD;PA6000,2000,6000,6000;PU;PM2;FP;")
        << Points{{5000, 3000}} << Points{{3000, 5000}} << Colours{};

    // Pens past the palette of eight take the colours 1 to 7 again, as ((pen - 1) mod 7) + 1.
    QTest::newRow("pen 8 draws as pen 1, black")
        << QByteArray("SP8;PU1000,5000;PD9000,5000;") << Points{{5000, 5000}} << Points{} << Colours{Qt::black};
    QTest::newRow("pen 10 draws as pen 3, green")
        << QByteArray("SP10;PU1000,5000;PD9000,5000;") << Points{{5000, 5000}} << Points{} << Colours{Qt::green};

    // A negative radius turns a wedge half a turn.
    QTest::newRow("a wedge of negative radius lies the other way")
        << QByteArray("SP1;PA5000,5000;WG-2000,0,90;") << Points{{4200, 4200}} << Points{{5800, 5800}} << Colours{};
    QTest::newRow("and its edge")
        << QByteArray("SP1;PA5000,5000;EW-2000,0,90;") << Points{{3000, 5000}, {5000, 3000}}
        << Points{{7000, 5000}, {5000, 7000}} << Colours{};

    // UL gives a line type a pattern of its own: type 1, dots by default, as dashes of half
    // its 20 mm (787 plotter units).
    QTest::newRow("a line type of UL")
        << QByteArray("UL1,50,50;LT1,20,1;PW0.3;PU0,5000;PD10000,5000;") << Points{{200, 5000}, {1000, 5000}}
        << Points{{600, 5000}} << Colours{};

    // LA: the ends and corners of a line 10 mm wide (197 plotter units either side), by
    // default round as a pen draws them; a corner at 8000,2000.
    const QByteArray line = "PW10;PU2000,5000;PD8000,5000;", corner = "PW10;PU2000,2000;PD8000,2000,8000,8000;";
    QTest::newRow("round ends") << line << Points{{8150, 5000}} << Points{{8180, 5180}} << Colours{};
    QTest::newRow("LA1,1: butt ends") << "LA1,1;" + line << Points{{7900, 5000}} << Points{{8150, 5000}} << Colours{};
    QTest::newRow("LA1,2: square ends") << "LA1,2;" + line << Points{{8150, 5000}, {8180, 5180}} << Points{} << Colours{};
    QTest::newRow("round corners") << corner << Points{{8120, 1880}} << Points{{8180, 1820}} << Colours{};
    QTest::newRow("LA2,1: mitered corners") << "LA2,1;" + corner << Points{{8180, 1820}} << Points{} << Colours{};
    QTest::newRow("LA2,5: beveled corners") << "LA2,5;" + corner << Points{} << Points{{8140, 1860}} << Colours{};
    QTest::newRow("beveled beyond the miter limit")
        << "LA2,1,3,1.2;" + corner << Points{} << Points{{8140, 1860}} << Colours{};
    QTest::newRow("LA; goes back to round")
        << "LA2,1,1,1;LA;" + corner << Points{{8120, 1880}} << Points{{8180, 1820}} << Colours{};

    // Pen 0 is white and draws nothing, unless PC gives it a colour.
    QTest::newRow("pen 0 with a colour of PC fills")
        << QByteArray("PC0,255,0,0;SP0;PA2000,2000;PM0;PD6000,2000,6000,6000;PM2;FP;")
        << Points{{5000, 3000}} << Points{} << Colours{Qt::red};
    QTest::newRow("a pen given a new colour keeps the old one for what it drew")
        << QByteArray("PC2,255,0,0;SP2;PA2000,2000;RA4000,4000;PC2,0,0,255;PA6000,6000;RA8000,8000;")
        << Points{{3000, 3000}, {7000, 7000}} << Points{} << Colours{Qt::red, Qt::blue};
}

void PicturesTest::inkAndPaper()
{
    QFETCH(QByteArray, hpgl);
    QFETCH(QList<QPointF>, ink);
    QFETCH(QList<QPointF>, paper);
    QFETCH(QList<QColor>, colours);
    const Rendered r = Render(Frame + hpgl);
    QVERIFY(!r.image.isNull());
    for (qsizetype i = 0; i < ink.size(); ++i)
        QVERIFY2(InkNear(r, ink[i], colours.value(i)), qPrintable("no ink at " + At(ink[i])));
    for (const QPointF& p : paper)
        QVERIFY2(!InkNear(r, p), qPrintable("ink at " + At(p)));
}

// Marks 20,000 plotter units away, beyond the page PS gives, neither draw nor make the picture
// larger: the picture is the first line, 1000 units (49 pixels) and the border.
void PicturesTest::hardClipLimits()
{
    const Rendered r = Render("IN;PS11840,8100;IW;SP1;PU0,0;PD1000,0;PU19800,19800;PD20200,20200;");
    QVERIFY2(r.image.width() < 60 && r.image.height() < 10, qPrintable(QString("%1 x %2").arg(r.image.width()).arg(r.image.height())));
    QVERIFY(InkNear(r, {500, 0}));
}

QTEST_APPLESS_MAIN(PicturesTest)
#include "tst_pictures.moc"
