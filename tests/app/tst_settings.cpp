/*
 * Checks how settings hold text of limited length and which values a new TSettings starts with.
 * Each row of the capacity table writes one value into a field chosen by name and reads back what
 * was kept; a cut is silent and falls between characters. Appending obeys the same limit. The
 * defaults are read from an untouched object, so the cases share no state and may run in any
 * order.
 */
#include "core/FixedText.h"
#include "core/Settings.h"

#include <QTest>

using namespace varko;

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void capacitiesCutOnWrite_data();
    void capacitiesCutOnWrite();
    void appendStopsAtCapacity();
    void defaultsOfTables();
};

void SettingsTest::capacitiesCutOnWrite_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("kept");
    // "\xc3\xa9" is one two-byte character; a cut never splits it.
    QTest::newRow("margin field keeps 6 of 7") << "margin" << QByteArray("1234567") << QByteArray("123456");
    QTest::newRow("port delay keeps 3 of 4") << "delay" << QByteArray("0055") << QByteArray("005");
    QTest::newRow("fits exactly") << "delay" << QByteArray("999") << QByteArray("999");
    QTest::newRow("empty") << "delay" << QByteArray("") << QByteArray("");
    // Four bytes meet a limit of three. Cutting at three would leave the first half of the
    // two-byte character, so the cut moves back and two bytes remain.
    QTest::newRow("UTF-8 at the boundary") << "delay" << QByteArray("ab\xc3\xa9") << QByteArray("ab");
    QTest::newRow("UTF-8 inside") << "margin" << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9z") << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9");
    QTest::newRow("path of 300 keeps 254") << "path" << QByteArray(300, 'p') << QByteArray(254, 'p');
    // The number in TFixedText<17> is one more than the bytes it keeps: of 19 bytes, the first 16
    // stay.
    QTest::newRow("device switch keeps 16") << "device" << QByteArray("/F12345678901234567") << QByteArray("/F12345678901234");
}

void SettingsTest::capacitiesCutOnWrite()
{
    QFETCH(QString, which);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, kept);
    TSettings s;
    // No settings field is used for this row; a local text of the wanted size stands for it.
    TFixedText<17> device;
    std::string stored;
    const std::string value = input.toStdString();
    if (which == "margin") {
        s.MarginArray[2].Width = value;
        stored = s.MarginArray[2].Width.str();
    } else if (which == "delay") {
        s.PortDelayPChar = value;
        stored = s.PortDelayPChar.str();
    } else if (which == "path") {
        s.PlotFilePath = value;
        stored = s.PlotFilePath.str();
    } else {
        device = value;
        stored = device.str();
    }
    QCOMPARE(QByteArray::fromStdString(stored), kept);
}

void SettingsTest::appendStopsAtCapacity()
{
    TFixedText<8> text("/DP1");
    // A size of 8 keeps seven bytes. Four are taken, so three of ".005" still fit. The next append
    // finds no room and changes nothing.
    text.append(".005");
    QCOMPARE(text.str(), std::string("/DP1.00"));
    text.append("more");
    QCOMPARE(text.str(), std::string("/DP1.00"));
}

void SettingsTest::defaultsOfTables()
{
    const TSettings s;
    QCOMPARE(s.PenArray[1].WidthIndex, std::int16_t(2));
    // Pens are counted from 1 up to and including PenCount. The first has a width of its own and
    // is checked apart.
    for (int pen = 2; pen <= PenCount; ++pen) {
        QCOMPARE(s.PenArray[pen].WidthIndex, std::int16_t(29));
        QCOMPARE(s.PenArray[pen].ShadeIndex, std::int16_t(11));
        QCOMPARE(s.PenArray[pen].ColorIndex, std::int16_t(4));
        QVERIFY(s.PenArray[pen].Opaque);
    }
    // Set 0 has empty measures, while the later sets checked here have numbers. The three switches
    // below are alike in all sets.
    QCOMPARE(s.MarginArray[0].Width.str(), std::string());
    QCOMPARE(s.MarginArray[0].LeftMargin.str(), std::string());
    QCOMPARE(s.MarginArray[3].Width.str(), std::string("10.5"));
    QCOMPARE(s.MarginArray[4].Height.str(), std::string("21"));
    QCOMPARE(s.MarginArray[1].TopMargin.str(), std::string("0"));
    for (const TMarginRecord& set : s.MarginArray) {
        QCOMPARE(set.FormFeed, std::int16_t(1));
        QCOMPARE(set.BoxWindow, std::int16_t(0));
        QCOMPARE(set.ReverseImage, std::int16_t(0));
    }
    QCOMPARE(s.PlotFilePath.str(), std::string("\\*.*"));
    QCOMPARE(s.Magnification.str(), std::string("0.9"));
    QCOMPARE(s.ReadHPGL, std::int16_t(3));
    QVERIFY(s.FitMagnifyB && s.ColorProcB && s.DYSwitchB && s.SESwitchB);
    QVERIFY(!s.RastrexLocated && !s.ConfigChanged);
    QCOMPARE(RunModeForCommand(715), 1);
    QCOMPARE(RunModeForCommand(105), 2);
    QCOMPARE(RunModeForCommand(106), 3);
}

// Nothing here needs an event loop or a widget, so no application object is made.
QTEST_APPLESS_MAIN(SettingsTest)
#include "tst_settings.moc"
