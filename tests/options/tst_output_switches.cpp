/*
 * Checks three conversions from dialog entries or settings to what is passed on: the resolution
 * suffix, the page choice with its switch, and the port delay. Each has a table slot and a slot
 * that runs once per row. The suffix is read from a TSettings filled in by the test, while the
 * other two take the typed text and return an optional that is empty when the entry is refused.
 */
#include "core/Settings.h"
#include "options/DeviceSwitch.h"
#include "options/Page.h"
#include "options/PortDelay.h"

#include <QTest>

using namespace varko;

class OutputSwitchesTest : public QObject {
    Q_OBJECT
private slots:
    void resolutionSuffix_data();
    void resolutionSuffix();
    void pageChoice_data();
    void pageChoice();
    void portDelay_data();
    void portDelay();
};

void OutputSwitchesTest::resolutionSuffix_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("dpi");
    QTest::addColumn<bool>("withJ");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("i");
    QTest::addColumn<QString>("j");
    QTest::addColumn<QString>("suffix");
    // The arguments are streamed in the order of the columns above; a new column needs its place
    // in both.
    auto row = [](const char* name, bool on, bool dpi, bool withJ, int low, int high, const char* i, const char* j,
                  const char* suffix) {
        QTest::newRow(name) << on << dpi << withJ << low << high << QString(i) << QString(j) << QString(suffix);
    };
    row("off appends nothing", false, false, true, 75, 600, "300", "400", "");
    row("i alone", true, false, false, 75, 1016, "600", "400", "600");
    row("i and j", true, false, true, 75, 600, "300", "400", "300,400");
    // In dpi mode j is left out although the caller asks for it, and so its bounds are not checked
    // either.
    row("dpi takes i alone", true, true, true, 75, 600, "300", "400", "300");
    row("a sign is not passed on", true, false, false, 75, 1200, "+600", "", "600");
    // $12C is 256 + 32 + 12 = 300 and $190 is 256 + 144 = 400; the suffix carries decimal digits.
    row("hexadecimal in plain decimal", true, false, true, 10, 1016, "$12C", "$190", "300,400");
    // One value out of bounds drops the whole suffix; the valid j is not sent alone.
    row("i of another device's bounds", true, false, true, 75, 600, "1200", "300", "");
    row("j of another device's bounds", true, false, true, 75, 600, "300", "1200", "");
    row("j does not matter in dpi", true, true, true, 75, 600, "300", "1200", "300");
    row("a damaged value", true, false, false, 75, 1200, "abc", "", "");
    // Both bounds are inclusive.
    row("the bounds themselves", true, false, true, 10, 1016, "10", "1016", "10,1016");
}

void OutputSwitchesTest::resolutionSuffix()
{
    QFETCH(bool, on);
    QFETCH(bool, dpi);
    QFETCH(bool, withJ);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, i);
    QFETCH(QString, j);
    QFETCH(QString, suffix);
    TSettings s;
    s.OptResB = on;
    s.DpiOptResB = dpi;
    // The bounds are 16-bit in the settings, while the columns hold plain ints.
    s.MinRes = static_cast<std::int16_t>(low);
    s.MaxRes = static_cast<std::int16_t>(high);
    s.OptResI = i.toStdString();
    s.OptResJ = j.toStdString();
    QCOMPARE(QString::fromStdString(ResolutionSuffix(s, withJ)), suffix);
}

void OutputSwitchesTest::pageChoice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("pageSwitch"); // "" for none
    auto row = [](const char* name, const char* typed, bool accepted, const char* page, const char* sw) {
        QTest::newRow(name) << QString(typed) << accepted << QString(page) << QString(sw);
    };
    // The word is accepted as a choice but needs no switch.
    row("all", "all", true, "all", "");
    row("a page", "3", true, "3", "/N3");
    row("leading spaces skipped", "  3", true, "3", "/N3");
    row("plus sign dropped", "+3", true, "3", "/N3");
    row("hexadecimal", "$a", true, "10", "/N10");
    row("empty", "", false, "", "");
    row("not whole", "2.5", false, "", "");
    // Spaces are skipped before a number but not before the word, which must match exactly.
    row("all with a blank", " all", false, "", "");
    row("another word", "any", false, "", "");
}

void OutputSwitchesTest::pageChoice()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, page);
    QFETCH(QString, pageSwitch);
    const auto choice = PageChoice(typed.toStdString());
    QCOMPARE(choice.has_value(), accepted);
    // A refused entry has nothing more to compare, and the optional must not be dereferenced.
    if (!choice)
        return;
    QCOMPARE(QString::fromStdString(choice->page), page);
    QCOMPARE(choice->pageSwitch.enabled, !pageSwitch.isEmpty());
    // Compared for a disabled switch too, so its text has to be empty.
    QCOMPARE(QString::fromStdString(choice->pageSwitch.text), pageSwitch);
}

void OutputSwitchesTest::portDelay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("delay"); // "" when refused
    auto row = [](const char* name, const char* typed, const char* delay) {
        QTest::newRow(name) << QString(typed) << QString(delay);
    };
    row("one digit stays", "5", "5");
    // Plain digits are kept as typed, zeros included; a plus sign or hexadecimal is rewritten in
    // decimal.
    row("zeros stay", "007", "007");
    row("largest", "999", "999");
    row("leading space skipped", " 42", "42");
    row("plus sign dropped", "+5", "5");
    row("hexadecimal in plain decimal", "$A", "10");
    // Cutting to three digits would turn 1000 into a delay of 100.
    row("four digits are refused whole", "1000", "");
    row("zero", "0", "");
    row("empty", "", "");
    row("not a number", "abc", "");
    // The value would be 5, but four characters are one more than the longest accepted entries
    // here.
    row("too long for its setting", "0005", "");
}

void OutputSwitchesTest::portDelay()
{
    QFETCH(QString, typed);
    QFETCH(QString, delay);
    const auto accepted = AcceptedPortDelay(typed.toStdString());
    // An empty expectation stands for a refusal, so no row can expect an accepted empty text.
    QCOMPARE(accepted.has_value(), !delay.isEmpty());
    if (accepted)
        QCOMPARE(QString::fromStdString(*accepted), delay);
}

QTEST_APPLESS_MAIN(OutputSwitchesTest)
#include "tst_output_switches.moc"
