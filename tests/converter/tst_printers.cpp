// The printers of the device menu: every family's output in its own language, read by its
// first bytes, its graphics codes and one page-start per page (Ghostscript's drivers write
// them); the devices left unsupported; a clear message without Ghostscript. And the page
// devices' paper: a landscape picture lands whole on portrait paper (Ghostscript measures
// the ink), on A4 or Letter as the locale says.

#include "converter/Devices.h"
#include "converter/HpglReader.h"
#include "converter/PrinterDrivers.h"
#include "converter/QtPainting.h"
#include "converter/Switches.h"

#include "ConverterRun.h"

#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace rastrex;

namespace {

// Two pages: a frame and a diagonal in two pens, then a diagonal.
const char* const TwoPages = "IN;SP1;PA0,0;PD4000,0,4000,3000;PU;SP2;PA500,500;PD3500,2500;PG;SP3;PA0,0;PD3000,3000;";

QByteArray Written(const std::string& switches, std::string* error = nullptr)
{
    const ReadResult read = ReadPlotBytes(TwoPages);
    SwitchParse parsed = ParseSwitches(switches, [](const std::string&) { return true; });
    if (!parsed.ok)
        qFatal("%s", parsed.error.c_str());
    StringOutput out;
    const std::string e = WriteDevice(read.picture, RenderOptionsFrom(parsed.switches), out);
    if (error)
        *error = e;
    else if (!e.empty())
        qFatal("%s: %s", switches.c_str(), e.c_str());
    return QByteArray::fromStdString(out.bytes);
}

using Run = ConverterRun;

Run Converter(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    return RunRastrexw(args, env);
}

// The two pages as a plot file in `dir`.
QString TwoPageFile(const QTemporaryDir& dir)
{
    QFile f(dir.filePath("a.plt"));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(f.fileName()));
    f.write(TwoPages);
    return f.fileName();
}

struct InkBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // points
};

// The box round a PostScript file's ink, as Ghostscript's bbox device measures it.
bool MeasureInk(const QString& file, InkBox& box)
{
    QProcess gs;
    gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", file});
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
        return false;
    const QString said = QString::fromUtf8(gs.readAllStandardError() + gs.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression("%%HiResBoundingBox: ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)").match(said);
    if (!m.hasMatch())
        return false;
    box = {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
    return true;
}

// The page size a PostScript file asks for, in points.
QSizeF PageSize(const QByteArray& ps)
{
    const QRegularExpressionMatch m =
        QRegularExpression("/PageSize \\[([0-9.]+) ([0-9.]+)\\]").match(QString::fromLatin1(ps));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace

class PrintersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFamilyInItsLanguage_data();
    void everyFamilyInItsLanguage();
    void everyDeviceOfTheMenuIsWrittenOrRefused();
    void withoutGhostscriptItIsSaid();
    void landscapeIsWholeOnPortraitPaper_data();
    void landscapeIsWholeOnPortraitPaper();
    void paperFollowsTheLocale_data();
    void paperFollowsTheLocale();
};

void PrintersTest::initTestCase()
{
    UseQtPainting();
    if (QStandardPaths::findExecutable("gs").isEmpty())
        QSKIP("Ghostscript (gs) is not installed (Debian: ghostscript)");
}

void PrintersTest::everyFamilyInItsLanguage_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QByteArray>("start");    // the printer's reset or first settings
    QTest::addColumn<QByteArray>("graphics"); // a graphics code of the language
    QTest::addColumn<QByteArray>("page");     // written once at the start of each page
    const QByteArray epson("\x1b@\x1bP\x1bl", 6), escp2("\x1b@\x1b(G\x01\x00\x01", 8), ibm("\x11\x1b" "30", 4),
        proprinter("\x1b[K\x02\x00\x00$", 7);
    QTest::newRow("Epson 9-pin") << "/FN" << epson << QByteArray("\x1bL") << epson;
    QTest::newRow("Epson 9-pin, 6 passes") << "/FA*" << epson << QByteArray("\x1b*\x03") << epson;
    QTest::newRow("Epson 24-pin 180") << "/FT!" << epson << QByteArray("\x1b*\x27") << epson;
    QTest::newRow("Epson 24-pin 360x360") << "/FT*" << epson << QByteArray("\x1b*\x28") << epson;
    QTest::newRow("Epson ESC/P 2 720") << "/F$+" << escp2 << QByteArray("\x1b.") << escp2;
    QTest::newRow("Fujitsu 24-pin") << "/FF+" << epson << QByteArray("\x1b*\x28") << epson;
    const QByteArray nec("\x1b@\x1bP\x1bl\x00\r\x1c" "3\x01", 11);
    QTest::newRow("NEC 24-pin") << "/F9*" << nec << QByteArray("\x1b*\x28") << nec;
    QTest::newRow("IBM 9-pin") << "/F1" << ibm << QByteArray("\x1bL") << ibm;
    QTest::newRow("IBM 24-pin") << "/F5+!" << ibm << QByteArray("\x1b*\x28") << ibm;
    QTest::newRow("IBM Proprinter X24") << "/F6" << proprinter << QByteArray("\x1b[g") << proprinter;
    QTest::newRow("Canon BJ, IBM mode") << "/F7" << proprinter << QByteArray("\x1b[g") << proprinter;
    QTest::newRow("Canon BJC native") << "/F&" << QByteArray("\x1b[K\x02\x00\x00\x0f", 7) << QByteArray("\x1b(A")
                                      << QByteArray("\x1b[K\x02\x00\x00\x0f", 7);
    QTest::newRow("Canon BJ, Epson mode") << "/FB+" << epson << QByteArray("\x1b*\x28") << epson;
    QTest::newRow("Canon LBP, CaPSL") << "/FD!" << QByteArray("\x1b;\x1b" "c\x1b;") << QByteArray(";300;.r")
                                      << QByteArray("\x1b;\x1b" "c\x1b;");
    // The DeskJet takes colour: its three planes ("-3u").
    QTest::newRow("HP DeskJet 500C") << "/FA" << QByteArray("\x1b*rbC\x1b*t300R") << QByteArray("s-3u0A")
                                     << QByteArray("\x1b*t300R");
    QTest::newRow("HP PaintJet") << "/FP" << QByteArray("\x1b*rB\x1b*t180R") << QByteArray("\x1b*b")
                                 << QByteArray("\x1b*t180R");
    QTest::newRow("HP QuietJet") << "/FQ" << QByteArray("\x1b" "E\x1b&l") << QByteArray("\x1b*t192R")
                                 << QByteArray("\x1b*t192R");
    QTest::newRow("Star SJ-144") << "/F:" << QByteArray("\x1b@\x00\x00", 4) << QByteArray("\x1b*\x48")
                                 << QByteArray("\x1b@\x00\x00", 4);
}

void PrintersTest::everyFamilyInItsLanguage()
{
    QFETCH(QString, device);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, graphics);
    QFETCH(QByteArray, page);
    // With a prefix code before and a suffix after, as Varko may send them.
    const QByteArray bytes = Written(device.toStdString() + "/J27,64/K12");
    QVERIFY2(bytes.startsWith(QByteArray("\x1b@") + start), bytes.left(24).toHex(' ').constData());
    QVERIFY(bytes.endsWith("\f"));
    QVERIFY2(bytes.contains(graphics), bytes.left(200).toHex(' ').constData());
    QCOMPARE(bytes.count(page), 2);
}

void PrintersTest::everyDeviceOfTheMenuIsWrittenOrRefused()
{
    // The printers no Ghostscript driver speaks to: BJ-130 mode, IBM's PPDS lasers and
    // QuietWriters, the Toshiba 24-pin printers, the Diconix and the ColorQuick.
    QStringList refused{"/FJ", "/F4-", "/F4-!", "/F4", "/F4!", "/F4+", "/F4+!", "/F2", "/F3", "/FO!",
                              "/FO", "/FO+!", "/FO+", "/FO*!", "/FO*", "/FK", "/FR"};
    QStringList unsupported;
    for (std::string_view device : KnownDevices()) {
        const SwitchParse p = ParseSwitches(device, [](const std::string&) { return true; });
        QVERIFY2(p.ok, std::string(device).c_str());
        if (p.switches.device.family == DeviceFamily::Unsupported)
            unsupported << QString::fromLatin1(device.data(), int(device.size()));
    }
    unsupported.sort();
    refused.sort();
    QCOMPARE(unsupported, refused);
    std::string error;
    Written("/FO*", &error);
    QCOMPARE(QString::fromStdString(error), QString("device /FO* is not supported"));
    // Every driver of the table is one this Ghostscript has.
    QProcess gs;
    gs.start("gs", {"-h"});
    QVERIFY(gs.waitForFinished(30000));
    const QString devices = QString::fromUtf8(gs.readAllStandardOutput()).simplified();
    for (const PrinterDriver& row : PrinterDrivers())
        QVERIFY2(devices.contains(" " + QString::fromLatin1(row.driver.data(), int(row.driver.size())) + " "),
                 row.driver.data());
}

void PrintersTest::withoutGhostscriptItIsSaid()
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", dir.path()); // no gs there
    const Run r = Converter({"/p" + TwoPageFile(dir), "/FT/D" + dir.filePath("out.prn")}, env);
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QString("rastrexw: the Epson 24-pin (/FT) needs Ghostscript (gs), which is not installed "
                            "(Debian: ghostscript)\n"));
    QVERIFY(!QFile::exists(dir.filePath("out.prn")));
}

void PrintersTest::landscapeIsWholeOnPortraitPaper_data()
{
    QTest::addColumn<QStringList>("args"); // {OUT} stands for the output file
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("turned");
    QTest::newRow("PostScript on its own") << QStringList{"--output", "{OUT}"} << "sine.ps" << true;
    QTest::newRow("/FS through Varko's form") << QStringList{"/FS/D{OUT}"} << "sine.ps" << true;
    QTest::newRow("EPS: its own bounding box") << QStringList{"/FY/D{OUT}"} << "sine.eps" << false;
}

void PrintersTest::landscapeIsWholeOnPortraitPaper()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    QFETCH(bool, turned);
    QTemporaryDir dir;
    const QString plot = QString(CONVERTER_FIXTURES) + "/gnuplot-sine.hpgl", out = dir.filePath(output);
    for (QString& a : args)
        a.replace("{OUT}", out);
    args = args.first().startsWith("/F") ? QStringList{"/p" + plot} + args : args + QStringList{plot};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "de_DE.UTF-8"); // A4
    const Run r = Converter(args, env);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray ps = f.readAll();
    QSizeF page(595.44, 841.68);
    if (!turned) {
        const QRegularExpressionMatch m = QRegularExpression("%%BoundingBox: 0 0 (\\d+) (\\d+)").match(QString::fromLatin1(ps));
        QVERIFY(m.hasMatch());
        page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    } else {
        QCOMPARE(PageSize(ps), page);
    }
    InkBox ink;
    QVERIFY(MeasureInk(out, ink));
    qInfo("ink %.0f,%.0f to %.0f,%.0f on a page of %.0f x %.0f points", ink.x0, ink.y0, ink.x1, ink.y1, page.width(),
          page.height());
    // gnuplot's page is 10 by 7 inches less its margins: whole, it is more than 9 inches
    // across its long side, and nothing of it touches the edge of the paper.
    QVERIFY(ink.x0 > 1 && ink.y0 > 1 && ink.x1 < page.width() - 1 && ink.y1 < page.height() - 1);
    const double across = ink.x1 - ink.x0, up = ink.y1 - ink.y0;
    QVERIFY2(std::max(across, up) > 9 * 72, "the picture is cut");
    QCOMPARE(up > across, turned);
}

void PrintersTest::paperFollowsTheLocale_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QSizeF>("page");
    QTest::newRow("US") << QStringList{"LANG=en_US.UTF-8"} << QSizeF(612, 792);
    QTest::newRow("Canada, paper only") << QStringList{"LANG=de_DE.UTF-8", "LC_PAPER=fr_CA.UTF-8"} << QSizeF(612, 792);
    QTest::newRow("LC_ALL above LC_PAPER") << QStringList{"LC_PAPER=en_US.UTF-8", "LC_ALL=en_GB.UTF-8"}
                                           << QSizeF(595.44, 841.68);
    QTest::newRow("no locale") << QStringList{} << QSizeF(595.44, 841.68);
}

void PrintersTest::paperFollowsTheLocale()
{
    QFETCH(QStringList, environment);
    QFETCH(QSizeF, page);
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_PAPER"})
        env.remove(name);
    for (const QString& e : environment)
        env.insert(e.section('=', 0, 0), e.section('=', 1));
    const QString out = dir.filePath("a.ps");
    const Run r = Converter({"/p" + TwoPageFile(dir), "/FS/D" + out}, env);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QFile ps(out);
    QVERIFY(ps.open(QIODevice::ReadOnly));
    QCOMPARE(PageSize(ps.readAll()), page);
}

QTEST_GUILESS_MAIN(PrintersTest)
#include "tst_printers.moc"
