// The switch part as Varko writes it: every switch, read back into what the converter does,
// and the file names and codes that hold "/".

#include "converter/Switches.h"

#include <QtTest>

#include <functional>
#include <set>

using namespace rastrex;

using Check = std::function<void(const Switches&)>;
// QTest hands each cell of a row over as a meta-type value, so Check is registered here, outside
// any namespace and ahead of the addColumn and QFETCH that name it.
Q_DECLARE_METATYPE(Check)

namespace {

// Directories that "exist" for the file-name candidates of a row.
DirectoryExists Dirs(std::set<std::string> dirs)
{
    // The set is captured by value because the parameter is gone by the time the parser calls the
    // predicate. The match is on the exact string: "/tmp/x/" would not find "/tmp/x", and "."
    // counts only where a row lists it.
    return [dirs](const std::string& d) { return dirs.count(d) > 0; };
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data: that one fills the table,
// then the slot runs once per row. QFETCH finds a cell by column name and type, so a column
// renamed or retyped must change in both slots. The parser learns about directories only through
// the predicate from Dirs, so no row depends on the disk of the machine.
class SwitchesTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void fileNamesWithSlashes_data();
    void fileNamesWithSlashes();
    void refused_data();
    void refused();
    void controlCodes_data();
    void controlCodes();
};

void SwitchesTest::parse_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<Check>("check");

    // The parameter type turns each lambda into a Check before it is streamed; a bare lambda has a
    // type of its own and would not match the column.
    auto row = [](const char* name, const char* part, Check c) { QTest::newRow(name) << QString(part) << c; };
    row("empty part is the default printer", "", [](const Switches& s) {
        QCOMPARE(s.device.family, DeviceFamily::DefaultPrinter);
    });
    row("default printer, compressed", "/FW%!", [](const Switches& s) {
        QCOMPARE(s.device.base, std::string("/FW%!"));
        QVERIFY(s.device.compressed);
    });
    row("display types", "/FV+$6A/N3", [](const Switches& s) {
        QCOMPARE(s.device.family, DeviceFamily::Display);
        QCOMPARE(s.device.svgaMode, std::string("$6A"));
        QCOMPARE(s.page, 3);
    });
    // Nothing separates the resolution from the first multiplier: "6001.50,0.75" has to come apart
    // as 600, then 1.50 and 0.75.
    row("HP-GL resolution runs into the multipliers", "/F86001.50,0.75", [](const Switches& s) {
        QCOMPARE(s.device.family, DeviceFamily::Hpgl);
        QCOMPARE(s.device.dpiX, 600);
        QVERIFY(s.multipliers);
        QCOMPARE(s.hMult, 1.5);
        QCOMPARE(s.vMult, 0.75);
    });
    // With no decimal point to help, "6002,2" still splits into 600 and the pair 2,2, not into a
    // resolution of 6002.
    row("multipliers without points", "/F86002,2", [](const Switches& s) {
        QCOMPARE(s.device.dpiX, 600);
        QCOMPARE(s.hMult, 2.0);
    });
    // Three numbers are packed between two commas here: "300,4001.00,1.50" gives 300 by 400 dpi,
    // then the multipliers 1.00 and 1.50.
    row("PostScript i,j then multipliers", "/FS300,4001.00,1.50", [](const Switches& s) {
        QCOMPARE(s.device.family, DeviceFamily::PostScript);
        QCOMPARE(s.device.dpiX, 300);
        QCOMPARE(s.device.dpiY, 400);
        QCOMPARE(s.vMult, 1.5);
    });
    // A single number serves both axes, and resolutionGiven records that it came from the switch
    // and not from the device's default.
    row("PostScript dpi alone", "/FS300", [](const Switches& s) {
        QCOMPARE(s.device.dpiY, 300);
        QVERIFY(s.device.resolutionGiven);
    });
    row("PCX with its own resolution", "/FZ75,75", [](const Switches& s) {
        QCOMPARE(s.device.family, DeviceFamily::Pcx);
        QCOMPARE(s.device.dpiX, 75);
    });
    row("device without resolution keeps its own", "/FI+", [](const Switches& s) {
        QCOMPARE(s.device.family, DeviceFamily::PclLaser3);
        QCOMPARE(s.device.dpiX, 600);
    });
    row("colour marks", "/FW%~", [](const Switches& s) { QCOMPARE(s.colourMark, '~'); });
    row("four planes and multipliers", "/FL!`1.00,1.00", [](const Switches& s) {
        QCOMPARE(s.colourMark, '`');
        QCOMPARE(s.device.family, DeviceFamily::PclLaser);
        QVERIFY(s.device.compressed);
        QVERIFY(s.multipliers);
    });
    row("port destinations", "/FW%/DLPT1", [](const Switches& s) {
        QCOMPARE(s.destination.kind, DestinationKind::Port);
        QCOMPARE(s.destination.port, std::string("LPT1"));
    });
    row("serial port", "/FW%/DH2*", [](const Switches& s) { QCOMPARE(s.destination.port, std::string("COM2")); });
    // The ".005" after the port number must be consumed without ending up in the port name, or
    // "/Q2" could not be read after it.
    row("parallel port with delay", "/FW%/DP1.005/Q2", [](const Switches& s) {
        QCOMPARE(s.destination.port, std::string("LPT1"));
        QCOMPARE(s.copies, 2);
    });
    row("BIOS printer", "/FW%/D*3", [](const Switches& s) { QCOMPARE(s.destination.port, std::string("LPT3")); });
    row("print manager", "/FW%/DW", [](const Switches& s) {
        QCOMPARE(s.destination.kind, DestinationKind::PrintManager);
    });
    // Only the first Y names the switch; the second is already part of the options, which are kept
    // as text.
    row("switch positions", "/FW%/YYEA2NB", [](const Switches& s) { QCOMPARE(s.readOptions, std::string("YEA2NB")); });
    row("hardware copies", "/FW%/QH3", [](const Switches& s) {
        QVERIFY(s.hardwareCopies);
        QCOMPARE(s.copies, 3);
    });
    row("one hardware copy", "/FW%/QH", [](const Switches& s) {
        QVERIFY(s.hardwareCopies);
        QCOMPARE(s.copies, 1);
    });
    row("position at the centre", "/FV%/A1.5,-2", [](const Switches& s) {
        QCOMPARE(s.position, Position::CentreAt);
        QCOMPARE(s.posX, 1.5);
        QCOMPARE(s.posY, -2.0);
    });
    row("position at the origin, 0,0", "/FV%/AO", [](const Switches& s) { QCOMPARE(s.position, Position::OriginAt); });
    row("tiles", "/FS/B2,3,0.1", [](const Switches& s) {
        QCOMPARE(s.tilesX, 2);
        QCOMPARE(s.tilesY, 3);
        QCOMPARE(s.tileOverlap, 0.1);
    });
    // O and T set the opacity for the pens after them and use up no pen themselves. So in "ORTBG"
    // R is pen 1, opaque, while B and G are pens 2 and 3, translucent; pen 4 gets no colour. The
    // array is indexed by pen number.
    row("pens: colours with opacity runs", "/FV%/CORTBG", [](const Switches& s) {
        QCOMPARE((*s.pens[1].colour)[0], (unsigned char)255);
        QVERIFY(!s.pens[1].translucent);
        QVERIFY(s.pens[2].translucent && s.pens[3].translucent);
        QCOMPARE((*s.pens[2].colour)[2], (unsigned char)255);
        QVERIFY(!s.pens[4].colour);
    });
    // Each code goes to the next pen. In "0C2" pen 2 takes C, 0.016, and pen 3 takes 2, 0.5. In
    // "A5.12" the letter gives pen 1 a width in millimetres, the digit gives pen 2 five dots, and
    // the point introduces a two-digit width, twelve dots for pen 3.
    row("pens: shades and widths", "/FV%/S0C2/WA5.12", [](const Switches& s) {
        QCOMPARE(*s.pens[2].shade, 0.016);
        QCOMPARE(*s.pens[3].shade, 0.5);
        QCOMPARE(*s.pens[1].widthMm, 0.2);
        QCOMPARE(*s.pens[2].widthDots, 5);
        QCOMPARE(*s.pens[3].widthDots, 12);
    });
    // These switches are accepted in this order, so a new one belongs at its place in the chain.
    // Prefix and suffix stay as typed, "27,69" and "12": the parser does not turn them into bytes,
    // which is the work of ControlCodeBytes.
    row("the whole tail in order", "/FV%/N2/A1,2/B2,2,0.5/COKR/S00/WAA/J27,69/K12/MF0.9/O2L/IRN/LBNR7.9,13,0,0/Z12,5,180/R300",
        [](const Switches& s) {
            QCOMPARE(s.page, 2);
            QCOMPARE(s.prefix, std::string("27,69"));
            QCOMPARE(s.suffix, std::string("12"));
            QVERIFY(s.fitThenMagnify);
            QCOMPARE(s.magnification, 0.9);
            QCOMPARE(s.originCorner, 2);
            QVERIFY(s.originMirrored);
            QCOMPARE(s.scale, ScaleFit::RatioNoMargin);
            QVERIFY(s.boxWindow && s.noFormFeed && s.reverseImage && s.window);
            QCOMPARE(s.windowH, 13.0);
            QCOMPARE(s.chordDefault, 12.0);
            QCOMPARE(s.internalDpi, 300.0);
        });
    // With letters and no numbers the chord keeps its default of 10.
    row("chord letters only", "/FV%/ZCE", [](const Switches& s) {
        QVERIFY(s.colourToShade && s.enhancedFont);
        QCOMPARE(s.chordDefault, 10.0);
    });
    row("margins of the default set", "/FV%/LR", [](const Switches& s) {
        QVERIFY(s.reverseImage && !s.window);
    });
    // A code is free text, so a slash alone does not end it: "/cd" stays in the prefix, and the
    // text stops at "/K1", from where the rest reads as switches.
    row("a prefix code that holds a slash", "/FS/Jab/cd/K1", [](const Switches& s) {
        QCOMPARE(s.prefix, std::string("ab/cd"));
        QCOMPARE(s.suffix, std::string("1"));
    });
    row("a suffix code that holds a slash", "/FS/K/x/M2", [](const Switches& s) {
        QCOMPARE(s.suffix, std::string("/x"));
        QCOMPARE(s.magnification, 2.0);
    });
    // Parsing succeeds although the device is unsupported; the base is kept so that a caller can
    // name it.
    row("an unsupported device is read, to be refused by name", "/FO+!", [](const Switches& s) {
        QCOMPARE(s.device.family, DeviceFamily::Unsupported);
        QCOMPARE(s.device.base, std::string("/FO+!"));
    });
    row("a printer of Ghostscript's drivers, at its resolution", "/FT+!/DW", [](const Switches& s) {
        QCOMPARE(s.device.family, DeviceFamily::PrinterDriver);
        QCOMPARE(s.device.base, std::string("/FT+!"));
        QCOMPARE(s.device.dpiX, 360);
        QCOMPARE(s.device.dpiY, 180);
    });
}

// No directory exists for these rows, so a destination that is a file path does not belong in this
// table. The check comes last because a failing QCOMPARE returns from the lambda only, not from
// this slot.
void SwitchesTest::parse()
{
    QFETCH(QString, part);
    QFETCH(Check, check);
    const SwitchParse p = ParseSwitches(part.toStdString(), Dirs({}));
    QVERIFY2(p.ok, p.error.c_str());
    check(p.switches);
}

// The destination and the temporary file are free texts: the longest name whose directory
// exists and after which the rest still reads as switches.
void SwitchesTest::fileNamesWithSlashes_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("temp");

    QTest::newRow("plain") << "/FW%/D/home/u/out.bin/Q3" << QStringList{"/home/u"} << "/home/u/out.bin" << 3 << "";
    // The longest candidate, ending in the last "/Q3", fails since "/tmp/x/Q3/a.bin" is no
    // directory. The next one, "/tmp/x/Q3/a.bin", has a listed directory and leaves "/Q3", read as
    // three copies.
    QTest::newRow("a directory named Q3") << "/FW%/D/tmp/x/Q3/a.bin/Q3" << QStringList{"/tmp/x", "/tmp/x/Q3"}
                                          << "/tmp/x/Q3/a.bin" << 3 << "";
    // The whole text is a possible name and nothing is left over, so "/Q3" belongs to the file and
    // the copies stay at 1.
    QTest::newRow("a file named Q3") << "/FW%/D/tmp/x/Q3" << QStringList{"/tmp/x"} << "/tmp/x/Q3" << 1 << "";
    // Zero copies marks a row that must be refused; its file and temp cells are not looked at.
    QTest::newRow("Q3 that is not a directory") << "/FW%/D/tmp/x/Q3/a.bin" << QStringList{"/tmp/x"} << "" << 0 << "";
    QTest::newRow("appended") << "/FS/D+/var/p.ps/N2" << QStringList{"/var"} << "/var/p.ps" << 1 << "";
    QTest::newRow("destination and temporary file")
        << "/FS/D/o/p.ps/T+/t/TEMP.TMP/R300" << QStringList{"/o", "/t"} << "/o/p.ps" << 1 << "/t/TEMP.TMP";
    // The second "/T" is a directory here and not another switch. Without a "/D" the destination's
    // file stays empty.
    QTest::newRow("temporary file in a directory named T") << "/FS/T/a/T/b.tmp" << QStringList{"/a", "/a/T"} << ""
                                                           << 1 << "/a/T/b.tmp";
    // A name without a slash is looked up under ".", which therefore has to be in the row's list.
    QTest::newRow("a name in the current directory") << "/FS/DOUT.BIN/Q2" << QStringList{"."} << "OUT.BIN" << 2 << "";
}

void SwitchesTest::fileNamesWithSlashes()
{
    QFETCH(QString, part);
    QFETCH(QStringList, dirs);
    QFETCH(QString, file);
    QFETCH(int, copies);
    QFETCH(QString, temp);
    std::set<std::string> set;
    for (const QString& d : dirs)
        set.insert(d.toStdString());
    const SwitchParse p = ParseSwitches(part.toStdString(), Dirs(set));
    if (copies == 0) {
        QVERIFY(!p.ok); // "/tmp/x/Q3" is no directory, and "/a.bin" is no switch
        return;
    }
    QVERIFY2(p.ok, p.error.c_str());
    QCOMPARE(QString::fromStdString(p.switches.destination.file), file);
    QCOMPARE(p.switches.copies, copies);
    QCOMPARE(QString::fromStdString(p.switches.tempFile), temp);
}

void SwitchesTest::refused_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("error");
    QTest::newRow("no device") << "/Q3" << "the switch part must begin with a device switch (/F...)";
    // "/N3" is read first, and "/Q2" may not follow it. The message quotes the text from the point
    // where reading stopped.
    QTest::newRow("out of order") << "/FW%/N3/Q2" << "cannot read the switches at \"/Q2\"";
    QTest::newRow("bad copies") << "/FW%/Q0" << "cannot read the switches at \"/Q0\"";
    QTest::newRow("bad pen code") << "/FV%/CZ" << "cannot read the switches at \"/CZ\"";
    // The part is 9,006 characters long, six of switches and 9,000 of prefix text, and so over the
    // limit of 8192.
    QTest::newRow("too long") << QString(9000, 'x').prepend("/FV%/J") << "the switch part is longer than 8192 characters";
}

void SwitchesTest::refused()
{
    QFETCH(QString, part);
    QFETCH(QString, error);
    const SwitchParse p = ParseSwitches(part.toStdString(), Dirs({}));
    QVERIFY(!p.ok);
    // The message is compared word for word, so rewording an error in the parser means changing
    // the table too.
    QCOMPARE(QString::fromStdString(p.error), error);
}

void SwitchesTest::controlCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The literal is split because a hex escape takes every hex digit after it, and E is one:
    // "\x1bE" would be a single escape.
    QTest::newRow("decimal codes") << "27,69" << QByteArray("\x1b" "E");
    // A caret and a character give the control code 64 below it: "[" is 91, so "^[" is 27. A
    // doubled caret stands for the caret itself.
    QTest::newRow("caret notation") << "^[E^^" << QByteArray("\x1b" "E^");
    QTest::newRow("plain text") << "IN;SP1;" << QByteArray("IN;SP1;");
    // 300 does not fit in a byte, and one such number makes the whole text literal: the 27 before
    // it is not converted either.
    QTest::newRow("a number out of range is text") << "27,300" << QByteArray("27,300");
}

void SwitchesTest::controlCodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(ControlCodeBytes(text.toStdString())), bytes);
}

// No application object is created, as the tests only call functions on strings; a test that needs
// an event loop would need another main macro.
QTEST_APPLESS_MAIN(SwitchesTest)
#include "tst_switches.moc"
