// The plot-file reader: what each command puts into the picture, in plotter units, and how
// it copes with files that are broken, huge or endless.

#include "converter/Converter.h"
#include "converter/HpglReader.h"
#include "converter/Render.h"

#include <QtTest>

#include <random>

#include <chrono>
#include <functional>

using namespace rastrex;

namespace {

// PE's base-64 encoding of one number: sign in the lowest bit, low digits first.
std::string PeNumber(long v)
{
    unsigned long u = v >= 0 ? 2ul * v : 2ul * -v + 1;
    std::string out;
    while (true) {
        const unsigned d = u & 63;
        u >>= 6;
        if (u) {
            out.push_back(char(63 + d));
        } else {
            out.push_back(char(191 + d));
            return out;
        }
    }
}

std::vector<PointF> PointsOf(const Page& page, std::size_t primitive)
{
    std::vector<PointF> points;
    const std::span<const PointF> held = page.PointsOf(page.primitives.at(primitive), points);
    return {held.begin(), held.end()};
}

// Every point of the page, primitive after primitive.
std::vector<PointF> AllPoints(const Page& page)
{
    std::vector<PointF> all;
    for (std::size_t i = 0; i < page.primitives.size(); ++i)
        for (const PointF& p : PointsOf(page, i))
            all.push_back(p);
    return all;
}

QString Pts(const std::vector<PointF>& pts)
{
    QStringList list;
    for (const PointF& p : pts)
        list << QString("%1,%2").arg(double(p.x)).arg(double(p.y));
    return list.join(' ');
}

// Every primitive of a page: a stroke's points (and where its dashes start, in mm, and when
// asked "@" its pattern's length), a fill's or a further ring's box.
QString Describe(const Page& page, bool showPatterns = false)
{
    QStringList list;
    for (std::size_t i = 0; i < page.primitives.size(); ++i) {
        const Primitive& p = page.primitives[i];
        const std::vector<PointF> pts = PointsOf(page, i);
        if (p.kind == PrimKind::Stroke) {
            const PrimParams dash = page.ParamsOf(std::uint32_t(i));
            list << Pts(pts) + (p.LineType() ? QString(" ~%1").arg(double(dash.param2)) : "") +
                        (p.LineType() && showPatterns ? QString(" @%1").arg(double(dash.param1)) : "");
            continue;
        }
        Bounds b;
        for (const PointF& q : pts)
            b.Add(q);
        list << QString("%1 %2,%3 %4,%5")
                    .arg(p.kind == PrimKind::Fill ? "fill" : "ring")
                    .arg(double(b.minX))
                    .arg(double(b.minY))
                    .arg(double(b.maxX))
                    .arg(double(b.maxY));
    }
    return list.join(" | ");
}

} // namespace

class ReaderTest : public QObject {
    Q_OBJECT

private slots:
    void pointsComeBackAsGiven();
    void primitivesComeBackAsGiven();
    void coordinatesOfEveryLengthInAnyPieces();
    void commandsAmongRunsOfPairs_data();
    void commandsAmongRunsOfPairs();
    void drawing_data();
    void drawing();
    void fillsAndCircles();
    void palette();
    void lineTypeKeepsItsPattern_data();
    void lineTypeKeepsItsPattern();
    void whatLineTypesDraw_data();
    void whatLineTypesDraw();
    void userLineTypes();
    void labelUsesTheStrokeFont();
    void labelsDrawnAlike_data();
    void labelsDrawnAlike();
    void softClipWindow_data();
    void softClipWindow();
    void symbolMode_data();
    void symbolMode();
    void wrapperEscapesAreSkipped();
    void textThatIsNoCommands_data();
    void textThatIsNoCommands();
    void skippedCommandsAreCounted();
    void pages();
    void noPicture();
    void hostileInput_data();
    void hostileInput();
    void gigabyteOfOneCommand();
    void pictureLimit();
    void switchesReachTheReader();
};

// Each row: HP-GL, and the first stroke's points in plotter units.
// Whole numbers of one to nine digits, signed or not, as pairs of PA and PD, read in pieces
// of every size: each point is the number it was written as (pairs of whole numbers are read
// eight bytes at a time, apart from the rest).
// The page's points come back as the very floats they were, those held as steps from the one
// before, as offsets from the first, in four bytes and those that are not whole or beyond 16
// bits, also when such a point comes in the middle of a primitive whose points were held in
// less until then; primitives begun before keep theirs, and each primitive's number of points
// is known.
void ReaderTest::pointsComeBackAsGiven()
{
    const std::vector<std::vector<PointF>> primitives = {
        {{0, 0}, {32767, -32768}, {-1, 12}},
        {{5, 5}, {6, 7}, {0.5f, 3}, {8, 9}},      // a half, after two packed points
        {{100, 200}, {32768, 0}},                 // beyond 16 bits
        {{1e9f, -3.25f}, {4, 4}},                 // not packed from the start
        {{-0.0f, 1}, {2, 3}},                     // a negative zero keeps its sign
        {{7, 7}},
        {{9, 9}, {10, 10}, {std::nanf(""), 1}},   // not a number
        // Offsets from the first point: at their bounds, one beyond, and beyond 16 bits after.
        {{0, 0}, {2047, -2048}, {-2048, 2047}, {-5, 5}, {5, -5}},
        {{100, -100}, {-1948, 1947}, {2148, -100}, {3, 3}},
        {{32767, -32768}, {32000, -30000}, {32767, -32768}, {0.25f, 0}},
        {{-5, 7}, {5, -7}, {-0.0f, 0}},           // a negative zero among steps
        // Steps from the point before: at their bounds and none, an even and an odd number of
        // them, at the ends of 16 bits, and one beyond: offsets, four bytes or floats from there.
        {{1000, 1000}, {1511, 488}, {999, 999}, {999, 999}, {1000, 1000}},
        {{-32768, 32767}, {-32765, 32763}, {-32766, 32767}, {-32761, 32762}},
        {{0, 0}, {512, 0}},
        {{0, 0}, {100, 100}, {200, 200}, {800, 800}},
        {{0, 0}, {500, 500}, {1000, 1000}, {1500, 1500}, {2000, 2000}, {2500, 2500}},
        {{0, 0}, {500, 0}, {1000, 0}, {1500, 0}, {2000, 0}, {2500, 0}, {2600, 0}, {3200, 0}},
        {{1, 1}, {2, 2}, {3, 3}, {0.5f, 0}},
        // Whole numbers in reach once cut to an integer, and numbers no integer holds.
        {{0, 0}, {511.5f, 0}, {1, 1}},
        {{0, 0}, {600, 0}, {2047.5f, 0}},
        {{-7, -7}, {-32768.5f, 0}},
        {{10, 10}, {3e9f, 1}},
        {{1, 2}, {-INFINITY, 0}},
        {{32000, -32000}, {32500, -32005}, {33000, -32005}}, // in reach of the one before, beyond 16 bits
    };
    PointStore store;
    std::vector<std::uint32_t> firsts;
    for (const std::vector<PointF>& points : primitives) {
        std::uint32_t first = store.Begin(points[0]);
        for (std::size_t k = 1; k < points.size(); ++k)
            first = store.Add(points[k]);
        QCOMPARE(store.Last().x, points.back().x);
        firsts.push_back(first);
    }
    std::size_t count = 0;
    std::vector<PointF> scratch;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const std::vector<PointF>& given = primitives[i];
        QVERIFY(store.Holds(firsts[i], std::uint32_t(given.size())));
        // A primitive's points end where the next one's begin.
        QCOMPARE(store.CountBetween(firsts[i], i + 1 < firsts.size() ? firsts[i + 1] : store.End()),
                 std::uint32_t(given.size()));
        const std::span<const PointF> held = store.Points(firsts[i], std::uint32_t(given.size()), scratch);
        for (std::size_t k = 0; k < given.size(); ++k) {
            QVERIFY2(std::memcmp(&held[k], &given[k], sizeof(PointF)) == 0, qPrintable(QString("%1 %2").arg(i).arg(k)));
            const PointF one = store.At(firsts[i], std::uint32_t(k));
            QVERIFY(std::memcmp(&one, &given[k], sizeof(PointF)) == 0);
        }
        count += given.size();
    }
    QCOMPARE(store.Count(), count);
    // Steps take four bytes for the first point and five for each two further ones (three for
    // a last odd one), offsets four for the first and three for each further one, whole points
    // four, the others eight.
    QCOMPARE(store.Bytes(), std::size_t(4 + (4 + 2 * 5) + (4 + 5 + 3) + (4 + 2 * 5 + 3) + (4 + 3 * 4) + (4 + 3) +
                                        (4 + 3 * 3) + 4 * (3 + 4 + 8) + 8 * (4 + 2 + 2 + 2 + 3 + 4 + 3 + 4 + 3 + 3 + 2 + 2 + 2 + 3)));
}

// Each primitive comes back as it was added, by its index, in order and through a cursor that
// goes back now and then: where its points start (also after the last one's form changed,
// and in groups whose points take 16 KB or more, from the first of them or from the middle),
// its kind, pen, fill, mode and width, with runs of alike primitives and changes of one thing.
void ReaderTest::primitivesComeBackAsGiven()
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coin(0, 9), bytes(1, 400);
    PrimitiveList list;
    std::vector<Primitive> given;
    std::uint32_t at = 0;
    for (int i = 0; i < 5000; ++i) {
        Primitive p;
        const Primitive before = given.empty() ? Primitive{} : given.back();
        p = before;
        switch (coin(random)) {
        case 0: p.pen = std::uint8_t(random()); break;
        case 1: p.width = float(coin(random)) / 4 - 0.5f; break;
        case 2: p.kind = PrimKind(random() % 3); p.fill = FillType(random() % 4); break;
        case 3: p.mode = std::uint8_t(random()); break;
        default: break; // alike
        }
        // Mostly short primitives; now and then one of 20 KB, which makes its group wide.
        at += i % 700 == 350 ? 20000 : std::uint32_t(bytes(random));
        p.first = at << 2 | std::uint32_t(random() % 4);
        p.index = std::uint32_t(i);
        list.push_back(p);
        if (coin(random) == 0) { // the form of its points changes while it is the last
            p.first = at << 2 | std::uint32_t(random() % 4);
            list.SetLastFirst(p.first);
        }
        given.push_back(p);
    }
    auto same = [](const Primitive& a, const Primitive& b) {
        return a.kind == b.kind && a.pen == b.pen && a.fill == b.fill && a.mode == b.mode &&
               std::memcmp(&a.width, &b.width, sizeof a.width) == 0 && a.first == b.first && a.index == b.index;
    };
    QCOMPARE(list.size(), given.size());
    std::size_t i = 0;
    for (const Primitive& p : list)
        QVERIFY2(same(p, given[i++]), qPrintable(QString::number(i - 1)));
    PrimitiveList::Cursor cursor(list);
    for (std::size_t k = 0; k < given.size(); ++k) {
        const std::size_t j = coin(random) == 0 ? std::size_t(random()) % given.size() : k;
        QVERIFY2(same(list[j], given[j]) && same(cursor[j], given[j]) && list.FirstOf(j) == given[j].first,
                 qPrintable(QString::number(j)));
    }
    // About two bytes a primitive where its group's points take less than 16 KB.
    QVERIFY2(list.Bytes() < given.size() * 3 + list.RunCount() * 12, qPrintable(QString::number(list.Bytes())));
}

void ReaderTest::coordinatesOfEveryLengthInAnyPieces()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> digits(1, 9), digit(0, 9), coin(0, 3);
    auto number = [&] {
        std::string text = coin(random) == 0 ? "-" : "";
        const int n = digits(random);
        for (int i = 0; i < n; ++i)
            text += char('0' + digit(random));
        return text;
    };
    std::string hpgl = "IN;SP1;PA0,0;PD";
    std::vector<double> written;
    for (int i = 0; i < 3000; ++i) {
        const std::string x = number(), y = number();
        written.push_back(std::stod(x));
        written.push_back(std::stod(y));
        hpgl += x + "," + y + (i % 97 == 96 ? ";PD" : i % 13 == 12 ? " ," : ",");
    }
    hpgl += "0,0;";
    for (const std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(7), std::size_t(8), std::size_t(4096)}) {
        HpglReader reader;
        for (std::size_t at = 0; at < hpgl.size(); at += piece)
            reader.Feed(hpgl.data() + at, std::min(piece, hpgl.size() - at));
        const ReadResult r = reader.Finish();
        QVERIFY2(r.error.empty(), r.error.c_str());
        // The points drawn: from 0,0 through each pair, a pair where the pen already is adding none.
        std::vector<PointF> expected = {{0, 0}};
        for (std::size_t i = 0; i + 1 < written.size(); i += 2)
            if (float(written[i]) != expected.back().x || float(written[i + 1]) != expected.back().y)
                expected.push_back({float(written[i]), float(written[i + 1])});
        if (expected.back().x != 0 || expected.back().y != 0)
            expected.push_back({0, 0});
        const std::vector<PointF> points = AllPoints(r.picture.pages.at(0));
        QCOMPARE(points.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            QVERIFY2(points[i].x == expected[i].x && points[i].y == expected[i].y,
                     qPrintable(QString("point %1 in pieces of %2").arg(i).arg(piece)));
    }
}

// Everything a reading made, exactly: each page's primitives with their pens, modes, widths,
// numbers and points as their bits, its bounds, and the pens of the picture.
std::string Exactly(const ReadResult& r)
{
    std::string text = r.error + "|" + r.stats.Summary() + "\n";
    auto bits = [&](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        text += ' ' + std::to_string(u);
    };
    for (const Page& page : r.picture.pages) {
        text += "page";
        for (float f : {page.bounds.minX, page.bounds.minY, page.bounds.maxX, page.bounds.maxY})
            bits(f);
        text += '\n';
        for (std::size_t i = 0; i < page.primitives.size(); ++i) {
            const Primitive& p = page.primitives[i];
            const PrimParams q = page.ParamsOf(std::uint32_t(i));
            text += std::to_string(int(p.kind)) + ' ' + std::to_string(p.pen) + ' ' + std::to_string(int(p.fill)) + ' ' +
                    std::to_string(p.mode) + ' ' + std::to_string(q.pattern) + ' ' + std::to_string(q.miter);
            for (float f : {page.WidthOf(p), q.param1, q.param2})
                bits(f);
            text += ':';
            for (const PointF& point : PointsOf(page, i)) {
                bits(point.x);
                bits(point.y);
            }
            text += '\n';
        }
    }
    const FilePens& pens = r.picture.pens;
    for (std::size_t pen = 0; pen < PenCount; ++pen) {
        const Rgb c = pens.colour[pen];
        text += std::to_string(pens.colourSet[pen]) + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' +
                std::to_string(c.b) + ',' + std::to_string(pens.filePen[pen]) + ' ';
    }
    return text;
}

// Polylines as most large files hold them, long runs of whole-number pairs (which the reader
// takes on a way of their own) before and after a command that changes how they are drawn, or
// whether: read whole, and byte by byte, where no run is long enough for that way, they give
// the same picture.
void ReaderTest::commandsAmongRunsOfPairs_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("dpi"); // of the grid the points lie on
    for (const char* command :
         {"", "LT2;", "LT-3,2;", "LT0;", "SC0,1000,0,1000;", "IP0,0,1000,1000;SC-500,500,0,1000;",
          "IP0,0,1000,1000;SC0,500,0,1000;", "IP0,0,1000,1000;SC0,1000,-500,500;", "IP0,0,1000,1000;SC0,1000,0,500;",
          "IP0,0,4000,4000;WU1;PW2;", "IW2000,2000,9000,7000;", "RO90;", "RO180;", "SP0;", "SP2;", "PC1,255,0,0;",
          "NP2;SP5;", "PW0.7;", "LA2,1;", "LA3,1;", "PM0;", "PM0;PU10,10;PD2000,10,2000,2000;PM2;FP;", "SM*;", "PR;",
          "PR100,-50;", "CI400;", "LBtext\x03", "PG;", "PE<=?@A;", "DF;", "IN;SP3;", "\x1b%0B",
          "PD1.5,2,-0,-0,123456789,5;", "PU-0,-0;"}) {
        QTest::newRow(command) << QByteArray(command) << 0 << UnitsPerInch;
        // The first page is not kept, nor are its points counted towards the picture's limit.
        if (std::string_view(command) == "PG;")
            QTest::newRow("PG; page 2") << QByteArray(command) << 2 << UnitsPerInch;
    }
    QTest::newRow("a coarser grid") << QByteArray() << 0 << 300.0;
}

void ReaderTest::commandsAmongRunsOfPairs()
{
    QFETCH(QByteArray, command);
    QFETCH(int, page);
    QFETCH(double, dpi);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> coordinate(-3000, 12000), step(-3000, 3000);
    auto polylines = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            int x = coordinate(random), y = coordinate(random);
            text += "PU" + std::to_string(x) + "," + std::to_string(y) + ";PD";
            for (int k = 0; k < 6; ++k) {
                x += step(random);
                y += step(random);
                text += std::to_string(x) + "," + std::to_string(y) + (k < 5 ? "," : ";\n");
            }
        }
        return text;
    };
    std::string hpgl = "IN;SP1;PW0.3;" + polylines(3) + "PA" + polylines(2) + command.toStdString() + polylines(3) +
                       "PD" + polylines(2) + "LT;SC;RO;IW;SP1;PM2;SM;PA;" + polylines(2);
    ReaderOptions options;
    options.page = page;
    options.internalDpi = dpi;
    options.maxPoints = page ? 60 : options.maxPoints; // the second page has 49
    const ReadResult read = ReadPlotBytes(hpgl, options);
    QVERIFY2(read.error.empty(), read.error.c_str());
    const std::string whole = Exactly(read);
    HpglReader reader(options);
    for (const char& c : hpgl)
        reader.Feed(&c, 1);
    const std::string bytes = Exactly(reader.Finish());
    QCOMPARE(QString::fromStdString(whole), QString::fromStdString(bytes));
}

void ReaderTest::drawing_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::addColumn<QString>("points");

    QTest::newRow("absolute") << QByteArray("IN;SP1;PU0,0;PD100,0,100,100;") << "0,0 100,0 100,100";
    QTest::newRow("relative") << QByteArray("IN;SP1;PA100,100;PD;PR50,0,0,50;") << "100,100 150,100 150,150";
    QTest::newRow("blanks for commas, no terminators") << QByteArray("IN SP1 PA 10 20 PD 30 40") << "10,20 30,40";
    QTest::newRow("lower-case mnemonics") << QByteArray("in;sp1;pa5,5;pd15,5;") << "5,5 15,5";
    QTest::newRow("user units") << QByteArray("IN;SP1;IP0,0,1000,1000;SC0,10,0,10;PA0,0;PD10,10,10,0;")
                                << "0,0 1000,1000 1000,0";
    QTest::newRow("isotropic scaling centres") << QByteArray("IN;SP1;IP0,0,2000,1000;SC0,10,0,10,1;PA0,0;PD10,10;")
                                               << "500,0 1500,1000";
    QTest::newRow("IR with P1 alone moves P2 with it")
        << QByteArray("IN;SP1;IR50,50;SC0,10,0,10;PA0,0;PD10,10;") << "5000,3750 15000,11250";
    QTest::newRow("rotation 90") << QByteArray("IN;SP1;RO90;PA0,0;PD100,0;") << "0,0 0,100";
    QTest::newRow("decimals and signs") << QByteArray("IN;SP1;PA-10.5,+20;PD.5,-1;") << "-10.5,20 0.5,-1";
    QTest::newRow("encoded polyline")
        << QByteArray(("IN;SP1;PE<=" + PeNumber(100) + PeNumber(200) + PeNumber(50) + PeNumber(0) + PeNumber(0) +
                       PeNumber(-25) + ";")
                          .c_str())
        << "100,200 150,200 150,175";
    // In 7-bit mode '_' is a last digit of 0 and 'a' one of 2, that is +1.
    QTest::newRow("encoded, 7-bit") << QByteArray("IN;SP1;PE7<=__a_;") << "0,0 1,0";
    QTest::newRow("internal dots are plotter units") << QByteArray("IN;SP1;PA0,0;PD1016,508;") << "0,0 1016,508";
}

void ReaderTest::drawing()
{
    QFETCH(QByteArray, hpgl);
    QFETCH(QString, points);
    const ReadResult r = ReadPlotBytes(hpgl.toStdString());
    QVERIFY2(r.error.empty(), r.error.c_str());
    QCOMPARE(r.stats.unknown + r.stats.malformed, 0u);
    QCOMPARE(Pts(PointsOf(r.picture.pages.at(0), 0)), points);
}

// Rows: two ways to the same dashed line; the type and the pattern's length in mm must agree.
void ReaderTest::lineTypeKeepsItsPattern_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("a type alone keeps a length in mm") << QByteArray("LT7,10,1;LT3;") << QByteArray("LT3,10,1;");
    QTest::newRow("a type alone keeps a relative length") << QByteArray("LT7,10;LT3;") << QByteArray("LT3,10;");
    QTest::newRow("a length without a mode is relative") << QByteArray("LT7,10,1;LT3,10;") << QByteArray("LT3,10,0;");

    QTest::newRow("LT99 brings back what LT; put aside") << QByteArray("LT2,5,1;LT;LT99;") << QByteArray("LT2,5,1;");
    QTest::newRow("but not once the pen has moved") << QByteArray("LT2,5,1;LT;PA500,500;LT99;") << QByteArray("LT;");
}

// Rows: HP-GL after "IN;SP1;" under a line type, and every primitive it leaves (see Describe;
// a dot is a stroke of no length, as PD to the pen's own place draws it).
void ReaderTest::whatLineTypesDraw_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::addColumn<QString>("primitives");
    QTest::newRow("a dot where the pen goes down and at each point")
        << QByteArray("LT0;PA0,0;PD100,0,100,100;") << "0,0 0,0 | 100,0 100,0 | 100,100 100,100";
    QTest::newRow("LT; draws lines again") << QByteArray("LT0;PA0,0;PD100,0;LT;PD200,0;") << "0,0 0,0 | 100,0 100,0 | 100,0 200,0";
    QTest::newRow("only the dots inside the window")
        << QByteArray("IW50,-10,150,10;LT0;PA0,0;PD100,0,200,0;") << "100,0 100,0";
    // Lines of 25 and 30 mm: patterns of 12.5 mm (two) and 10 mm (three) come nearest to 11.
    QTest::newRow("an adaptive type fits whole patterns to each line")
        << QByteArray("LT-2,11,1;PA0,0;PD1000,0,1000,1200;") << "0,0 1000,0 ~0 @12.5 | 1000,0 1000,1200 ~0 @10";
    QTest::newRow("and to the part of a line the window lets through")
        << QByteArray("IW0,0,500,100;LT-2,11,1;PA0,0;PD1000,0;") << "0,0 500,0 ~0 @12.5";
    // 100 plotter units are 2.5 mm: the second line starts that far into its 4 mm pattern.
    QTest::newRow("the pattern goes on after the pen is lifted")
        << QByteArray("LT2,4,1;PA0,0;PD100,0;PU;PA0,100;PD100,100;") << "0,0 100,0 ~0 @4 | 0,100 100,100 ~2.5 @4";
    QTest::newRow("another pen starts it afresh")
        << QByteArray("LT2,4,1;PA0,0;PD100,0;SP2;PU;PA0,100;PD100,100;") << "0,0 100,0 ~0 @4 | 0,100 100,100 ~0 @4";
    QTest::newRow("a rectangle between has its own and leaves the line's")
        << QByteArray("LT2,4,1;PA0,0;PD100,0;PU;PA500,500;EA600,600;PU;PA0,100;PD100,100;")
        << "0,0 100,0 ~0 @4 | 500,500 600,500 600,600 500,600 500,500 ~0 @4 | 0,100 100,100 ~2.5 @4";
    QTest::newRow("LT99 brings back where the pattern had got to")
        << QByteArray("LT2,4,1;PA0,0;PD100,0;LT;LT99;PU;PA0,100;PD100,100;") << "0,0 100,0 ~0 @4 | 0,100 100,100 ~2.5 @4";
    QTest::newRow("labels are drawn solid under a dashed type")
        << QByteArray("LT2,1,1;IW0,0,1000,150;PA100,100;SI0.5,0.5;LBA\x03") << "100,100 125,150 | 275,150 300,100";
    QTest::newRow("labels are drawn in lines")
        << QByteArray("LT0;IW0,0,1000,150;PA100,100;SI0.5,0.5;LBA\x03") << "100,100 125,150 | 275,150 300,100";
}

void ReaderTest::whatLineTypesDraw()
{
    QFETCH(QByteArray, hpgl);
    QFETCH(QString, primitives);
    const ReadResult r = ReadPlotBytes("IN;SP1;" + hpgl.toStdString());
    QVERIFY2(r.error.empty(), r.error.c_str());
    QCOMPARE(Describe(r.picture.pages.at(0), true), primitives);
}

// UL: a line type's own pattern, in parts of the whole, for the strokes drawn after it.
void ReaderTest::userLineTypes()
{
    ReadResult r = ReadPlotBytes("IN;SP1;UL2,20,30,10,40;LT2,10,1;PA0,0;PD1000,0;UL2,1,1,2;PU;PD2000,0;UL2;PU;PD3000,0;"
                                 "UL9,1,1;UL2,1,-1;");
    QVERIFY2(r.error.empty(), r.error.c_str());
    QCOMPARE(r.stats.malformed, 2u); // type 9, and a negative length
    const Page& page = r.picture.pages[0];
    QCOMPARE(page.primitives.size(), std::size_t(3));
    auto lengths = [&](std::uint32_t i) {
        QStringList mm;
        for (double l : DashLengthsMm(DashPartsOf(page, page.primitives[i], page.ParamsOf(i)), page.ParamsOf(i).param1, 0.1))
            mm << QString::number(l, 'f', 2);
        return mm.join(' ');
    };
    QCOMPARE(lengths(0), QString("2.00 3.00 1.00 4.00"));
    QCOMPARE(lengths(1), QString("2.50 2.50 5.00 0.00")); // an odd number: the last dash runs into the first
    QCOMPARE(lengths(2), QString("5.00 5.00"));           // type 2's own again
    QCOMPARE(page.patterns.size(), std::size_t(2));
}

void ReaderTest::lineTypeKeepsItsPattern()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    auto dash = [](const QByteArray& lt) {
        const ReadResult r = ReadPlotBytes("IN;SP1;" + lt.toStdString() + "PA0,0;PD1000,0;");
        const Page& page = r.picture.pages.at(0);
        return QString("type %1, %2 mm").arg(page.primitives.at(0).LineType()).arg(double(page.ParamsOf(0).param1));
    };
    QCOMPARE(dash(a), dash(b));
}

void ReaderTest::fillsAndCircles()
{
    // A circle of radius 100 at the default chord angle (10 degrees): 36 chords, closed.
    ReadResult r = ReadPlotBytes("IN;SP1;PA500,500;CI100;");
    QVERIFY(r.error.empty());
    const Page& circle = r.picture.pages[0];
    QCOMPARE(circle.primitives.size(), std::size_t(1));
    QCOMPARE(circle.CountOf(circle.primitives[0]), 37u); // 36 chords, back to the start
    QCOMPARE(double(circle.bounds.minX), 400.0);
    QCOMPARE(double(circle.bounds.maxY), 600.0);

    // The chord switch's default and bounds: 2 degrees asked, 5 is the least allowed.
    ReaderOptions fine;
    fine.chordMin = 5;
    r = ReadPlotBytes("IN;SP1;PA0,0;CI100,2;", fine);
    QCOMPARE(r.picture.pages[0].CountOf(r.picture.pages[0].primitives[0]), 73u);

    // CT1: the chord given as its distance from the arc, 13.4 units from one of 1000: 18.8 degrees.
    r = ReadPlotBytes("IN;SP1;CT1;PA0,0;CI1000,13.4;");
    QCOMPARE(r.picture.pages[0].CountOf(r.picture.pages[0].primitives[0]), 21u);

    // Rectangles and polygons fill; the rings of one polygon stay together.
    r = ReadPlotBytes("IN;SP2;PA0,0;RA100,50;PA0,0;PM0;PD300,0,300,300,0,300;PM1;PU100,100;PD200,100,200,200;PM2;FP;EP;");
    QVERIFY(r.error.empty());
    const Page& page = r.picture.pages[0];
    QCOMPARE(page.primitives[0].kind, PrimKind::Fill);
    QCOMPARE(page.CountOf(page.primitives[0]), 4u);
    QCOMPARE(page.primitives[0].pen, std::uint8_t(2));
    QCOMPARE(page.primitives[1].kind, PrimKind::Fill);
    QCOMPARE(page.primitives[2].kind, PrimKind::FillRing);
    QCOMPARE(page.primitives[3].kind, PrimKind::Stroke); // EP draws the outline
    QCOMPARE(r.stats.malformed, 0u);

    // Pen widths and colours as the file sets them.
    r = ReadPlotBytes("IN;PC3,10,20,30;PW0.7,3;SP3;PA0,0;PD5,5;");
    QCOMPARE(r.picture.pages[0].WidthOf(0), 0.7f);
    QVERIFY(r.picture.pens.colourSet[3]);
    QCOMPARE(r.picture.pens.colour[3], (Rgb{10, 20, 30}));
}

void ReaderTest::palette()
{
    // NP4: pens 0 to 3; pen 5 draws in the colour of pen 2, pen 9 in the default colour of pen 3.
    ReadResult r = ReadPlotBytes("IN;NP4;PC2,10,20,30;SP5;PA0,0;PD10,0;SP9;PD20,0;");
    QVERIFY2(r.error.empty(), r.error.c_str());
    const Page& page = r.picture.pages[0];
    QCOMPARE(r.picture.pens.colour[page.primitives[0].pen], (Rgb{10, 20, 30}));
    QCOMPARE(r.picture.pens.colour[page.primitives[1].pen], (Rgb{0, 255, 0}));

    // A pen that PC gives another colour after it drew goes on as another pen of the picture;
    // both stand for pen 2 of the file, and the pen switches of pen 2 colour both.
    r = ReadPlotBytes("IN;PC2,255,0,0;SP2;PA0,0;PD10,0;PC2,0,0,255;PU;PD20,0;PC2,255,0,0;PU;PD30,0;");
    const PrimitiveList& three = r.picture.pages[0].primitives;
    QCOMPARE(three.size(), std::size_t(3));
    const int red = three[0].pen, blue = three[1].pen;
    QCOMPARE(red, 2);
    QVERIFY(blue != red);
    QCOMPARE(int(three[2].pen), red); // the colour it had before, its pen again
    QCOMPARE(r.picture.pens.colour[blue], (Rgb{0, 0, 255}));
    QCOMPARE(int(r.picture.pens.filePen[blue]), 2);
    const Style style = ResolveStyle(r.picture, RenderOptionsFrom(ParseSwitches("/FV%/COKG").switches).pens, false, 300);
    QCOMPARE(style.pens[blue].colour, style.pens[red].colour);
    QCOMPARE(style.pens[red].colour, (Rgb{0, 176, 0}));

    // A stroke that goes on after PC gave its pen another colour (or NP another pen's) is drawn
    // in the new colour from there; a colour that its pen keeps leaves it whole.
    const struct {
        const char* hpgl;
        std::vector<Rgb> colours; // of its primitives
    } recoloured[] = {
        {"IN;SP1;PA0,0;PD10,0;PC1,0,255,0;PD10,10;", {{0, 0, 0}, {0, 255, 0}}},
        {"IN;PC1,0,255,0;SP1;PA0,0;PD10,0;PC;PD10,10;", {{0, 255, 0}, {0, 0, 0}}},
        {"IN;SP5;PA0,0;PD10,0;NP4;PD10,10;", {{0, 0, 255}, {255, 0, 0}}}, // pen 5 in pen 2's colour
        {"IN;SP1;PA0,0;PD10,0;PC2,0,255,0;NP16;PD10,10;", {{0, 0, 0}}},
    };
    for (const auto& [hpgl, colours] : recoloured) {
        r = ReadPlotBytes(hpgl);
        const PrimitiveList& strokes = r.picture.pages.at(0).primitives;
        QCOMPARE(strokes.size(), colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i)
            QCOMPARE(r.picture.pens.colour[strokes[i].pen], colours[i]);
    }

    // CR: PC's numbers in parts of a range.
    r = ReadPlotBytes("IN;CR0,100,0,100,0,100;PC1,100,50,0;SP1;PA0,0;PD10,0;");
    QCOMPARE(r.picture.pens.colour[r.picture.pages[0].primitives[0].pen], (Rgb{255, 127, 0}));

    // More colours than the picture has pens: the last ones take the nearest colour drawn.
    std::string many = "IN;SP1;";
    for (int i = 0; i < 300; ++i)
        many += "PC1," + std::to_string(i % 150) + "," + std::to_string(i / 150 * 2) + ",0;PA" +
                std::to_string(10 * i) + ",0;RR5,5;";
    r = ReadPlotBytes(many);
    QVERIFY2(r.error.empty(), r.error.c_str());
    const Primitive& last = r.picture.pages[0].primitives.back();
    const Rgb c = r.picture.pens.colour[last.pen];
    QVERIFY2(std::abs(c.r - 149) + std::abs(c.g - 2) <= 2, qPrintable(QString("%1,%2").arg(c.r).arg(c.g)));
}

void ReaderTest::labelUsesTheStrokeFont()
{
    // "A" is a caret and a bar: two strokes. 0.5 cm is 200 plotter units: the glyph is 200
    // wide, the cap height 200, and the next character starts 1.5 widths on.
    ReadResult r = ReadPlotBytes("IN;SP1;PA1000,1000;SI0.5,0.5;LBA\x03PD;PR10,0;");
    QVERIFY2(r.error.empty(), r.error.c_str());
    const Page& page = r.picture.pages[0];
    QCOMPARE(page.primitives.size(), std::size_t(3));
    QCOMPARE(Pts(PointsOf(page, 0)), QString("1000,1000 1100,1200 1200,1000"));
    QCOMPARE(Pts(PointsOf(page, 2)), QString("1300,1000 1310,1000"));

    // An accented letter is its letter and the accent above it; a set the font does not hold
    // draws as Roman-8 and is counted.
    const ReadResult e = ReadPlotBytes("IN;SP1;PA0,0;LBe\x03"), eAcute = ReadPlotBytes("IN;SP1;PA0,0;LB\xc5\x03");
    QCOMPARE(eAcute.picture.pages[0].primitives.size(), e.picture.pages[0].primitives.size() + 1);
    QVERIFY(Describe(eAcute.picture.pages[0]).startsWith(Describe(e.picture.pages[0]) + " | "));
    QVERIFY(eAcute.picture.pages[0].bounds.maxY > e.picture.pages[0].bounds.maxY);
    r = ReadPlotBytes("IN;SP1;CS33;PA0,0;LBA\x03");
    QCOMPARE(r.stats.notDrawn, 1u);
    QVERIFY2(QString::fromStdString(r.stats.Summary()).contains("1 command not drawn as asked (CS x1)"),
             r.stats.Summary().c_str());

    // A terminator of the file's choice, a direction, and a label origin that centres.
    r = ReadPlotBytes("IN;SP1;DT#;DI0,1;SI0.5,0.5;PA0,0;LO5;LBIII#");
    QVERIFY2(r.error.empty(), r.error.c_str());
    // "III" written upwards: longer along y than across, centred on the start point.
    const Bounds& b = r.picture.pages[0].bounds;
    QVERIFY(b.Height() > b.Width());
    QVERIFY(std::fabs((b.minY + b.maxY) / 2) < 60);
}

// Rows: two files that draw the same labels, after "IN;SP1;SI0.5,0.5;PA1000,1000;".
void ReaderTest::labelsDrawnAlike_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("DT's mode 1 does not print the terminator") << QByteArray("DT#,1;LBno hash#") << QByteArray("LBno hash\x03");
    QTest::newRow("nor does DT without a mode") << QByteArray("DT#;LBno hash#") << QByteArray("LBno hash\x03");
    QTest::newRow("mode 0 prints it") << QByteArray("DT#,0;LBhash#") << QByteArray("LBhash#\x03");
    QTest::newRow("and carries out a control code") << QByteArray("DT\n,0;LBa\nLBb\n") << QByteArray("LBa\nb\n\x03");
    QTest::newRow("BL keeps a label for PB") << QByteArray("BLPD5000,5000\x03PB;") << QByteArray("LBPD5000,5000\x03");
    // A label origin that centres or right-aligns places each line by its own length.
    for (const char* lo : {"LO5;", "LO9;", "LO16;", "LO3;"})
        QTest::newRow(qPrintable(QString("each line of a label by itself, ") + lo))
            << QByteArray(lo) + "LBfirst line\r\nshort\r\nlongest of the three\x03"
            << QByteArray(lo) + "LBfirst line\x03PA1000,600;LBshort\x03PA1000,200;LBlongest of the three\x03";
    // DV: the path of the characters, a quarter turn at a time clockwise, and of the lines.
    QTest::newRow("DV1 writes downwards") << QByteArray("DV1;LBAB\x03") << QByteArray("LBA\x03PA1000,600;LBB\x03");
    QTest::newRow("DV2 writes back") << QByteArray("DV2;LBAB\x03") << QByteArray("LBA\x03PA700,1000;LBB\x03");
    QTest::newRow("DV3 writes upwards") << QByteArray("DV3;LBAB\x03") << QByteArray("LBA\x03PA1000,1400;LBB\x03");
    QTest::newRow("downwards, the next line is to the left")
        << QByteArray("DV1;LBA\r\nB\x03") << QByteArray("LBA\x03PA700,1000;LBB\x03");
    QTest::newRow("DV0,1 puts the next line above")
        << QByteArray("DV0,1;LBA\r\nB\x03") << QByteArray("LBA\x03PA1000,1400;LBB\x03");
    // Character sets: Roman-8 unless SD, AD, CS or CA say otherwise; SO and SI in a label, SA
    // and SS between labels switch to the alternate set and back.
    QTest::newRow("Roman-8 at the start") << QByteArray("LB\xc5\x03") << QByteArray("SD1,14;LB\xe9\x03");
    QTest::newRow("CS7 reads 7-bit codes as Roman-8's upper half") << QByteArray("CS7;LBE\x03") << QByteArray("LB\xc5\x03");
    QTest::newRow("SO and SI") << QByteArray("CA7;LB\x0e" "E\x0f" "E\x03") << QByteArray("LB\xc5" "E\x03");
    QTest::newRow("SA and SS") << QByteArray("AD1,14;SA;LB\xe9\x03SS;LB\xe9\x03") << QByteArray("LB\xc5\x03LB\xe9\x03");
    QTest::newRow("DF goes back to Roman-8") << QByteArray("SD1,14;DF;SI0.5,0.5;LB\xc5\x03") << QByteArray("LB\xc5\x03");
    QTest::newRow("under the terminator of DT")
        << QByteArray("DT*;BLkept*PA0,0;PB;") << QByteArray("PA0,0;LBkept\x03");
}

void ReaderTest::labelsDrawnAlike()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    const ReadResult ra = ReadPlotBytes("IN;SP1;SI0.5,0.5;PA1000,1000;" + a.toStdString());
    const ReadResult rb = ReadPlotBytes("IN;SP1;SI0.5,0.5;PA1000,1000;" + b.toStdString());
    QVERIFY2(ra.error.empty() && rb.error.empty(), (ra.error + rb.error).c_str());
    QCOMPARE(ra.stats.unknown + ra.stats.malformed, 0u);
    QCOMPARE(Describe(ra.picture.pages.at(0)), Describe(rb.picture.pages.at(0)));
}

// Rows: HP-GL after "IN;SP1;", and every primitive it leaves (see Describe).
void ReaderTest::softClipWindow_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::addColumn<QString>("primitives");

    const QByteArray w = "IW100,100,200,200;";
    QTest::newRow("a line across the window") << w + "PA0,150;PD300,150;" << "100,150 200,150";
    QTest::newRow("out and back in: two strokes")
        << w + "PA150,150;PD300,150,300,180,150,180;" << "150,150 200,150 | 200,180 150,180";
    QTest::newRow("corners in either order, a line outside")
        << QByteArray("IW200,200,100,100;PA0,50;PD300,50;PU;PA0,150;PD300,150;") << "100,150 200,150";
    QTest::newRow("IW; ends it") << w + "IW;PA0,150;PD300,150;" << "0,150 300,150";
    QTest::newRow("IN ends it") << w + "IN;SP1;PA0,150;PD300,150;" << "0,150 300,150";
    // PS sets the hard-clip limits: they cut every drawing, and IW; sets the window to them.
    QTest::newRow("the hard-clip limits of PS")
        << QByteArray("PS2000,1000;PA0,500;PD3000,500;PU;PA500,1500;PD500,0;") << "0,500 2000,500 | 500,1000 500,0";
    QTest::newRow("IW; after PS sets the window to them")
        << "PS2000,1000;" + w + "IW;PA0,500;PD3000,500;" << "0,500 2000,500";
    QTest::newRow("a window reaches no further than they do")
        << QByteArray("PS2000,1000;IW1000,0,3000,1000;PA0,500;PD3000,500;") << "1000,500 2000,500";
    QTest::newRow("IN and DF keep them") << QByteArray("PS2000,1000;IN;SP1;DF;PA0,500;PD3000,500;") << "0,500 2000,500";
    QTest::newRow("DF ends it") << w + "DF;PA0,150;PD300,150;" << "0,150 300,150";
    // User units 2..4 are plotter units 200..400 when the window is set; then 30 is 300.
    QTest::newRow("set in user units, kept by a later SC")
        << QByteArray("IP0,0,1000,1000;SC0,10,0,10;IW2,2,4,4;SC0,100,0,100;PA0,30;PD100,30;") << "200,300 400,300";
    QTest::newRow("kept by a later IP")
        << QByteArray("IP0,0,1000,1000;SC0,10,0,10;IW2,2,4,4;IP0,0,2000,2000;PA0,1.5;PD10,1.5;") << "200,300 400,300";
    // The window is cut where the pen's coordinates are, before RO turns them.
    QTest::newRow("under rotation") << "RO90;" + w + "PA0,150;PD300,150;" << "-150,100 -150,200";
    QTest::newRow("turned by a later RO") << w + "RO90;PA0,150;PD300,150;" << "-150,100 -150,200";
    QTest::newRow("a filled rectangle") << w + "PA0,0;RA150,300;" << "fill 100,100 150,200";
    QTest::newRow("a ring outside is dropped, the next one is the fill")
        << w + "PA0,0;PM0;PD1000,0,1000,50,0,50;PM1;PU120,120;PD180,120,180,180,120,180;"
                "PM1;PU0,0;PD300,0,300,300,0,300;PM2;FP;"
        << "fill 120,120 180,180 | ring 100,100 200,200";
    QTest::newRow("an outline") << w + "PA150,150;EA250,250;" << "150,150 200,150 | 150,200 150,150";
    // "A" of 0.5 cm at 100,100: its caret reaches y 300, its bar lies at 166.
    QTest::newRow("a label") << QByteArray("IW0,0,1000,150;PA100,100;SI0.5,0.5;LBA\x03")
                             << "100,100 125,150 | 275,150 300,100";
    // 1000 plotter units are 25 mm: 1 mm into a pattern of 4 mm; 4100 units 2.5 mm.
    QTest::newRow("dashes go on where the pen got to")
        << QByteArray("LT2,4,1;IW1000,0,2000,1000;PA0,500;PD3000,500,3000,600,1500,600;")
        << "1000,500 2000,500 ~1 | 2000,600 1500,600 ~2.5";
}

void ReaderTest::softClipWindow()
{
    QFETCH(QByteArray, hpgl);
    QFETCH(QString, primitives);
    const ReadResult r = ReadPlotBytes("IN;SP1;" + hpgl.toStdString());
    QVERIFY2(r.error.empty(), r.error.c_str());
    QCOMPARE(r.stats.unknown + r.stats.malformed, 0u);
    QCOMPARE(Describe(r.picture.pages.at(0)), primitives);
}

// Rows: HP-GL in symbol mode, and the same picture drawn with centred labels (LO5). Both
// follow "IN;SP1;SI0.5,0.5;".
void ReaderTest::symbolMode_data()
{
    QTest::addColumn<QByteArray>("symbols");
    QTest::addColumn<QByteArray>("labels");

    QTest::newRow("each vertex of a polyline, whatever LO says")
        << QByteArray("LO7;SM*;PA1000,1000;PD2000,1000,2000,2000;")
        << QByteArray("LO5;PA1000,1000;LB*\x03PU;PA1000,1000;PD2000,1000;LB*\x03PU;PA2000,1000;PD2000,2000;LB*\x03");
    QTest::newRow("pen-up points, absolute and relative")
        << QByteArray("SMo;PU100,100;PR500,0,0,500;")
        << QByteArray("LO5;PA100,100;LBo\x03PU;PA600,100;LBo\x03PU;PA600,600;LBo\x03");
    QTest::newRow("the size, direction and slant of labels")
        << QByteArray("SI0.3,0.6;DI0,1;SL0.5;SMA;PA500,500;PD800,500;")
        << QByteArray("SI0.3,0.6;DI0,1;SL0.5;LO5;PA500,500;LBA\x03PU;PA500,500;PD800,500;LBA\x03");
    QTest::newRow("encoded polylines")
        << QByteArray(("SM+;PE<=" + PeNumber(100) + PeNumber(200) + PeNumber(50) + PeNumber(0) + ";").c_str())
        << QByteArray("LO5;PA100,200;LB+\x03PU;PA100,200;PD150,200;LB+\x03");
    QTest::newRow("SM; ends it") << QByteArray("SM*;PA0,0;SM;PD100,0;") << QByteArray("LO5;PA0,0;LB*\x03PU;PA0,0;PD100,0;");
    QTest::newRow("DF ends it") << QByteArray("SM*;DF;PA0,0;PD100,0;") << QByteArray("PA0,0;PD100,0;");
    QTest::newRow("IN ends it") << QByteArray("SM*;IN;SP1;PA0,0;PD100,0;") << QByteArray("PA0,0;PD100,0;");
    QTest::newRow("not inside a polygon")
        << QByteArray("SM*;PA0,0;PM0;PD100,0,100,100;PM2;FP;")
        << QByteArray("LO5;PA0,0;LB*\x03PU;PA0,0;PM0;PD100,0,100,100;PM2;FP;");
    QTest::newRow("cut by the window as labels are")
        << QByteArray("IW0,0,1000,1000;SMX;PA1000,500;PA500,500;")
        << QByteArray("IW0,0,1000,1000;LO5;PA1000,500;LBX\x03PA500,500;LBX\x03");
}

void ReaderTest::symbolMode()
{
    QFETCH(QByteArray, symbols);
    QFETCH(QByteArray, labels);
    const ReadResult a = ReadPlotBytes("IN;SP1;SI0.5,0.5;" + symbols.toStdString());
    const ReadResult b = ReadPlotBytes("IN;SP1;SI0.5,0.5;" + labels.toStdString());
    QVERIFY2(a.error.empty() && b.error.empty(), (a.error + b.error).c_str());
    QCOMPARE(a.stats.unknown + a.stats.malformed, 0u);
    QCOMPARE(Describe(a.picture.pages.at(0)), Describe(b.picture.pages.at(0)));
}

void ReaderTest::wrapperEscapesAreSkipped()
{
    // A PCL job around HP-GL/2 with a raster row whose bytes look like commands, and the
    // plotter instructions gnuplot writes in front of its HP-GL.
    const std::string pcl = std::string("\x1b" "E\x1b%-12345X\x1b&l1O\x1b%0B") + "IN;SP1;PA0,0;PD10,10;" +
                            "\x1b%0A\x1b*b6WPD9,9;" + "\x1b%0BPU;PA20,20;PD30,30;\x1b%0A\x1b" "E";
    ReadResult r = ReadPlotBytes(pcl);
    QVERIFY2(r.error.empty(), r.error.c_str());
    QCOMPARE(r.picture.pages[0].primitives.size(), std::size_t(2));
    QCOMPARE(r.stats.unknown + r.stats.malformed, 0u);

    r = ReadPlotBytes("\x1b.Y\n\x1b.I81;;17:\x1b.N;19:\x1b.M500:\nIN;SP1;PA0,0;PD5,5;\x1b.Z");
    QVERIFY(r.error.empty());
    QCOMPARE(r.stats.unknown + r.stats.malformed, 0u);
}

// Rows: what comes between two lines, and is neither drawn nor counted as skipped.
void ReaderTest::textThatIsNoCommands_data()
{
    QTest::addColumn<QByteArray>("between");
    QTest::newRow("a comment without quotes, up to its terminator") << QByteArray("CO drawn PD5000,5000;");
    QTest::newRow("a quoted comment, terminators and all") << QByteArray("CO \"not PD5000,5000; drawn\";");
    QTest::newRow("PCL text after ESC%0A, up to ESC%0B") << QByteArray("\x1b%0APD5000,5000;\x1b%0B");
    QTest::newRow("with PCL commands and data, up to ESC%1B")
        << QByteArray("\x1b%0AText PD9,9\x1b&l1O\x1b*b3WPD;\x1b" "EPD5000,5000;\x1b%1B");
    // ESC&p#X announces data; ESC&l#X is the number of copies, and no data follows.
    QTest::newRow("the number of copies of PCL") << QByteArray("\x1b&l1X\x1b&l1O\x1b&p2XPD");
}

void ReaderTest::textThatIsNoCommands()
{
    QFETCH(QByteArray, between);
    const ReadResult r =
        ReadPlotBytes("IN;SP1;PA0,0;PD10,10;PU;" + between.toStdString() + "PU;PA100,100;PD110,110;");
    QVERIFY2(r.error.empty(), r.error.c_str());
    QCOMPARE(r.stats.unknown + r.stats.malformed, 0u);
    QCOMPARE(Describe(r.picture.pages.at(0)), QString("0,0 10,10 | 100,100 110,110"));
}

void ReaderTest::skippedCommandsAreCounted()
{
    const ReadResult r = ReadPlotBytes("IN;SP1;ZZ1,2;QQ;PA0,0;PD10;CI;PD10,10;SC5,5,0,1;PD20,20;");
    QVERIFY(r.error.empty());
    QCOMPARE(r.stats.unknown, 2u);
    QCOMPARE(r.stats.malformed, 3u); // the odd PD, CI without a radius, SC without extent
    QCOMPARE(r.stats.unknownNames.at("ZZ"), 1u);
    QVERIFY(QString::fromStdString(r.stats.Summary()).contains("2 unknown and 3 malformed"));
    // Drawing goes on after them.
    QCOMPARE(Pts(PointsOf(r.picture.pages[0], 0)), QString("0,0 10,10 20,20"));

    // What is understood but not drawn as asked is counted apart; the defaults are not.
    const ReadResult n = ReadPlotBytes("IN;SP1;UC1,2;TD1;TD0;TD;FT11;FT1;MC0;PA0,0;PD1,1;");
    QCOMPARE(n.stats.unknown + n.stats.malformed, 0u);
    QCOMPARE(n.stats.notDrawn, 3u);
    QCOMPARE(QString::fromStdString(n.stats.Summary()), QString("rastrexw: 3 commands not drawn as asked (FT x1, TD x1, UC x1)"));
}

void ReaderTest::pages()
{
    const std::string file = "IN;SP1;PA0,0;PD1,1;PG;PG;PA5,5;PD6,6;PG;";
    ReadResult all = ReadPlotBytes(file);
    QCOMPARE(all.picture.pages.size(), std::size_t(2)); // an empty page between is no page
    ReaderOptions second;
    second.page = 2;
    ReadResult r = ReadPlotBytes(file, second);
    QCOMPARE(r.picture.pages.size(), std::size_t(1));
    QCOMPARE(double(r.picture.pages[0].bounds.minX), 5.0);
    second.page = 3;
    r = ReadPlotBytes(file, second);
    QCOMPARE(QString::fromStdString(r.error), QString("page 3 is not in the plot file (it has 2 pages)"));
    // A page whose drawing the soft-clip window hides is a blank page, last or not.
    second.page = 2;
    for (const char* hidden : {"IW0,0,10,10;PA100,100;PD200,200;", "IW0,0,10,10;PA100,100;PD200,200;PG;"}) {
        r = ReadPlotBytes(std::string("IN;SP1;PA0,0;PD1,1;PG;") + hidden, second);
        QVERIFY2(r.error.empty(), r.error.c_str());
        QVERIFY(r.picture.pages.at(0).Empty());
    }
}

void ReaderTest::noPicture()
{
    for (const char* file : {"", "IN;SP1;PU;PA100,100;", "\x1b" "E\x1b" "E", "SP0;PD1,1,2,2;", "garbage without commands 123",
                             "IN;SP1;FP;", "IN;SP1;PM0;PD100,0;PM2;FP;", // fills without an area
                             "IN;SP1;PA1000,1000;BLPD5000,5000\x03;PU;"}) { // a buffered label, never printed
        const ReadResult r = ReadPlotBytes(file);
        QCOMPARE(QString::fromStdString(r.error), QString("the plot file holds no picture"));
    }
}

using Check = std::function<void(const ReadResult&)>;
Q_DECLARE_METATYPE(Check)

void ReaderTest::hostileInput_data()
{
    QTest::addColumn<QByteArray>("hpgl");
    QTest::addColumn<Check>("check");

    QTest::newRow("huge coordinates are clamped")
        << QByteArray("IN;SP1;PA99999999999999999999999,5;PD-99999999999999999999,-5;")
        << Check([](const ReadResult& r) {
               QVERIFY(r.error.empty());
               QVERIFY(std::isfinite(r.picture.pages[0].bounds.maxX));
               QCOMPARE(double(r.picture.pages[0].bounds.maxX), 1073741824.0);
           });
    QTest::newRow("zero scaling is refused, drawing goes on unscaled")
        << QByteArray("IN;SP1;SC0,0,0,0;PA10,10;PD20,20;")
        << Check([](const ReadResult& r) {
               QCOMPARE(r.stats.malformed, 1u);
               QCOMPARE(double(r.picture.pages[0].bounds.maxX), 20.0);
           });
    QTest::newRow("input window and point factor of zero")
        << QByteArray("IN;SP1;SC0,0,0,0,2;IP5,5,5,5;PA1,1;PD2,2;")
        << Check([](const ReadResult& r) { QVERIFY(r.error.empty()); });
    QTest::newRow("a soft-clip window of three numbers clips nothing")
        << QByteArray("IN;SP1;IW0,0,10;PA0,0;PD50,50;")
        << Check([](const ReadResult& r) {
               QCOMPARE(r.stats.malformed, 1u);
               QCOMPARE(double(r.picture.pages[0].bounds.maxX), 50.0);
           });
    QTest::newRow("endless PE")
        << (QByteArray("IN;SP1;PE<=") + QByteArray(2'000'000, 'A'))
        << Check([](const ReadResult& r) {
               QVERIFY(r.stats.malformed >= 1);
               QVERIFY(!r.error.empty()); // nothing was ever terminated, so nothing was drawn
           });
    QTest::newRow("endless label")
        << (QByteArray("IN;SP1;PA0,0;LB") + QByteArray(300'000, 'x'))
        << Check([](const ReadResult& r) {
               QVERIFY(r.error.empty());
               QVERIFY(r.stats.malformed >= 1); // cut at 65536 characters
           });
    QTest::newRow("raster data announced beyond the end")
        << QByteArray("IN;SP1;PA0,0;PD1,1;\x1b*b999999999W")
        << Check([](const ReadResult& r) {
               QVERIFY(r.error.empty());
               QCOMPARE(r.stats.malformed, 1u);
               QVERIFY2(QString::fromStdString(r.stats.Summary()).contains("PCL data ran past the end of the file"),
                        r.stats.Summary().c_str());
           });
    QTest::newRow("a lone letter and binary noise")
        << QByteArray("IN;SP1;P\x01\xff\xfe;PA0,0;PD3,3;X")
        << Check([](const ReadResult& r) {
               QVERIFY(r.error.empty());
               QCOMPARE(r.stats.malformed, 2u);
           });
}

void ReaderTest::hostileInput()
{
    QFETCH(QByteArray, hpgl);
    QFETCH(Check, check);
    check(ReadPlotBytes(std::string(hpgl.constData(), std::size_t(hpgl.size()))));
}

// One command a gigabyte long, fed as a file is read: pen-up pairs never grow the picture,
// so it takes bounded memory and ends with a clear answer.
void ReaderTest::gigabyteOfOneCommand()
{
    const std::string chunk = [] {
        std::string c;
        while (c.size() < (1 << 20))
            c += "1234,5678,";
        return c;
    }();
    HpglReader reader;
    reader.Feed("IN;SP1;PA0,0;PD1,1;PU", 22);
    const auto start = std::chrono::steady_clock::now();
    std::size_t fed = 0;
    while (fed < (std::size_t(1) << 30)) {
        reader.Feed(chunk.data(), chunk.size());
        fed += chunk.size();
    }
    const ReadResult r = reader.Finish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QVERIFY2(r.error.empty(), r.error.c_str());
    QCOMPARE(r.picture.pages[0].points.Count(), std::size_t(2));
    qInfo("1 GiB of one command read in %.1f s", seconds);
}

void ReaderTest::pictureLimit()
{
    ReaderOptions small;
    small.maxPoints = 1000;
    std::string file = "IN;SP1;PA0,0;PD";
    for (int i = 0; i < 2000; ++i)
        file += std::to_string(i % 2) + "," + std::to_string(i) + ",";
    const ReadResult r = ReadPlotBytes(file, small);
    QCOMPARE(QString::fromStdString(r.error), QString("picture too large: more than 1000 points"));
}

// What the switch part asks of the reader: page, chord angles, grid, enhanced font, pens.
void ReaderTest::switchesReachTheReader()
{
    const std::string file = "IN;PC1,255,0,0;PW0.5;SP1;PA0,0;CI1000,1;PD;PA333,333;PU;LBA\x03PG;PA0,0;PD5,5;";
    auto read = [&](const char* part) {
        const SwitchParse p = ParseSwitches(part);
        if (!p.ok)
            qFatal("%s", p.error.c_str());
        return ReadPlotBytes(file, ReaderOptionsFor(p.switches));
    };
    ReadResult r = read("/FV%");
    QCOMPARE(r.picture.pages.size(), std::size_t(2));
    QCOMPARE(r.picture.pages[0].CountOf(r.picture.pages[0].primitives[0]), 73u); // 1 degree asked, 5 at least: 72 chords
    QCOMPARE(r.picture.pages[0].WidthOf(1), 0.5f);
    QVERIFY(r.picture.pens.colourSet[1]);
    r = read("/FV%/N2");
    QCOMPARE(r.picture.pages.size(), std::size_t(1));
    QCOMPARE(double(r.picture.pages[0].bounds.maxX), 5.0);
    r = read("/FV%/Z30,20,40");
    QCOMPARE(r.picture.pages[0].CountOf(r.picture.pages[0].primitives[0]), 19u); // kept at 20 degrees
    r = read("/FV%/R100"); // a grid of 1/100 inch: 333 plotter units become 335.28
    QCOMPARE(double(r.picture.pages[0].points.At(r.picture.pages[0].primitives[1].first, 1).x), double(float(33 * 10.16)));
    r = read("/FV%/ZE");
    QCOMPARE(r.picture.pages[0].WidthOf(r.picture.pages[0].primitives.back()), 0.875f); // the label, 1.75 times 0.5 mm
    QCOMPARE(r.picture.pages[0].WidthOf(1), 0.5f);
    r = read("/FV%/Y1");
    QVERIFY(!r.picture.pens.colourSet[1]);
    QCOMPARE(r.picture.pages[0].WidthOf(1), -1.0f);
}

QTEST_APPLESS_MAIN(ReaderTest)
#include "tst_reader.moc"
