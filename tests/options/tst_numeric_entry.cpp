/*
 * Checks how numeric dialog entries are read, normalized, written back and stepped by arrow
 * clicks, and which switch a copies entry gives. Edit text goes through EntryText, which skips
 * leading spaces and applies the read length, and then to ParseEntry for a value or PlainEntry for
 * a tidied text. FormatEntry goes the other way, from value to text, and SpinClick leads from text
 * to text under a TSpinRule. The table-driven checks fetch their inputs by column name, so names
 * and types must agree on both sides.
 */
#include "options/Copies.h"
#include "options/MiscPlotter.h"
#include "options/Multipliers.h"
#include "options/OptionalResolution.h"
#include "options/Page.h"
#include "options/PortDelay.h"
#include "options/Tiling.h"
#include "options/NumericEntry.h"

#include <QTest>

#include <cmath>

using namespace varko;

// Qt Test calls a slot ending in _data first and then the slot of the same name once per row, so
// the two names of a pair must change together.
class NumericEntryTest : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void plainForm_data();
    void plainForm();
    void writing_data();
    void writing();
    void arrows_data();
    void arrows();
    void otherScrollCodesChangeNothing();
    void copiesSwitch();
};

// Reading: the edit's text, the read length, the kind, and what it reads as (nothing for no
// number).
void NumericEntryTest::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("readLength");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    // The double parameter turns whole numbers such as 12 into the column's type; an int streamed
    // into a double column would fail Qt Test's type check.
    auto row = [](const char* name, const char* text, int length, bool integer, bool valid, double value) {
        QTest::newRow(name) << QString(text) << length << integer << valid << value;
    };
    row("leading space", " 12", 0, true, true, 12);
    row("trailing space", "12 ", 0, true, false, 0);
    row("empty", "", 0, true, false, 0);
    row("only spaces", "   ", 0, true, false, 0);
    row("lone sign", "-", 0, true, false, 0);
    // A dollar sign marks hexadecimal in either letter case, with the sign in front of it: $1F is
    // 16 + 15 = 31.
    row("hex", "$1F", 0, true, true, 31);
    row("hex lower case, signed", "-$ff", 0, true, true, -255);
    row("lone dollar", "$", 0, true, false, 0);
    row("plus", "+7", 0, true, true, 7);
    // The upper limit is that of a signed 32-bit integer; one more reads as no number instead of
    // wrapping to a negative value.
    row("largest", "2147483647", 0, true, true, 2147483647.0);
    row("too large", "2147483648", 0, true, false, 0);
    row("decimal in an integer", "2.5", 0, true, false, 0);
    row("read length cuts digits", "1234567890", 9, true, true, 123456789);
    // The length counts from the first character that is not a space. Cutting first would leave a
    // single space here, and no number.
    row("spaces skipped before the cut", "   3", 1, true, true, 3);
    row("point five", ".5", 0, false, true, 0.5);
    row("five point", "5.", 0, false, true, 5);
    row("exponent", "1e2", 0, false, true, 100);
    row("signed exponent", "-2.5E-1", 0, false, true, -0.25);
    row("lone point", ".", 0, false, false, 0);
    row("comma", "1,5", 0, false, false, 0);
    row("two points", "1.2.3", 0, false, false, 0);
    row("exponent without digits", "1e", 0, false, false, 0);
    // The exponent is beyond the range of a double, and the entry counts as no number rather than
    // as infinity.
    row("too large for a real", "1e999", 0, false, false, 0);
    row("hex is no real", "$10", 0, false, false, 0);
    // The cut drops characters and does not round: the first five of 12.345 are 12.34.
    row("real cut to five", "12.345", 5, false, true, 12.34);
    row("letters", "abc", 0, false, false, 0);
}

void NumericEntryTest::reading()
{
    QFETCH(QString, text);
    QFETCH(int, readLength);
    QFETCH(bool, integer);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::string entry = EntryText(text.toStdString(), static_cast<std::size_t>(readLength));
    const auto read = ParseEntry(entry, integer ? EntryKind::Integer : EntryKind::Real);
    // A failed QCOMPARE leaves the slot, so the optional is dereferenced below only when it holds
    // a value.
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, value);
}

void NumericEntryTest::plainForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("plain");
    // Whole numbers are rewritten from their value, which drops signs, zeros and the hexadecimal
    // form; reals lose just the leading space and keep their decimals and exponent.
    QTest::newRow("leading space") << " 3" << true << "3";
    QTest::newRow("hex") << "$10" << true << "16";
    QTest::newRow("plus") << "+7" << true << "7";
    QTest::newRow("leading zeros") << "007" << true << "7";
    QTest::newRow("real keeps its text") << " 10.0" << false << "10.0";
    QTest::newRow("real exponent kept") << "1e2" << false << "1e2";
}

void NumericEntryTest::plainForm()
{
    QFETCH(QString, text);
    QFETCH(bool, integer);
    QFETCH(QString, plain);
    const EntryKind kind = integer ? EntryKind::Integer : EntryKind::Real;
    QCOMPARE(QString::fromStdString(PlainEntry(EntryText(text.toStdString()), kind)), plain);
}

void NumericEntryTest::writing_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("zeroPad");
    // Number of decimals for values under 1; -1 leaves the decimals column in force there too.
    QTest::addColumn<int>("belowOne");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 42.0 << 0 << 0 << -1 << "42";
    QTest::newRow("whole rounds") << 7.6 << 0 << 0 << -1 << "8";
    QTest::newRow("negative") << -3.0 << 0 << 0 << -1 << "-3";
    QTest::newRow("zero padded") << 7.0 << 0 << 3 << -1 << "007";
    QTest::newRow("one decimal") << 8.0 << 1 << 0 << -1 << "8.0";
    QTest::newRow("zero before the point") << 0.5 << 2 << 0 << -1 << "0.50";
    QTest::newRow("negative two decimals") << -0.01 << 2 << 0 << -1 << "-0.01";
    // Rounding to two decimals gives zero, and the minus sign must go with it.
    QTest::newRow("no negative zero") << -0.001 << 2 << 0 << -1 << "0.00";
    QTest::newRow("four decimals") << 1.0 << 4 << 0 << -1 << "1.0000";
    QTest::newRow("three below one") << 0.99 << 2 << 0 << 3 << "0.990";
    QTest::newRow("two from one on") << 1.0 << 2 << 0 << 3 << "1.00";
}

void NumericEntryTest::writing()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, zeroPad);
    QFETCH(int, belowOne);
    QFETCH(QString, text);
    // The braces fill the format by position, and all three are ints, so a swapped pair would
    // still compile.
    QCOMPARE(QString::fromStdString(FormatEntry(value, TEntryFormat{decimals, zeroPad, belowOne})), text);
}

namespace {

// The rules of the dialogs' own pairs, by what they do at their bounds.
const TSpinRule WrappingChord = ChordArrows;
const TSpinRule ClampingCopies = CopiesArrows;
const TSpinRule Multiplier = MultiplierArrows;
const TSpinRule Page = PageArrows;
const TSpinRule Resolution = ResolutionArrows(75, 1200);
const TSpinRule Delay = PortDelayArrows;
const TSpinRule Tiles = TileCountArrows;

} // namespace

// Lets a rule travel as a column value. The macro has to stand outside any namespace and ahead of
// the first addColumn with this type.
Q_DECLARE_METATYPE(TSpinRule)

void NumericEntryTest::arrows_data()
{
    QTest::addColumn<TSpinRule>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("shown"); // "" when nothing changes
    auto row = [](const char* name, TSpinRule rule, const char* text, bool up, bool error, const char* shown) {
        QTest::newRow(name) << rule << QString(text) << up << error << QString(shown);
    };
    row("up raises", WrappingChord, "7.9", true, false, "8.0");
    row("wrap at the top", WrappingChord, "180.0", true, false, "0.1");
    row("wrap at the bottom", WrappingChord, "0.1", false, false, "180.0");
    row("checked pair refuses a bad text", WrappingChord, "200", true, true, "");
    // A step held at the bound still reports a change, with the same text; an empty expectation
    // would mean that no change was reported.
    row("clamp at the bottom", ClampingCopies, "1", false, false, "1");
    row("clamp counts up freely", ClampingCopies, "41", true, false, "42");
    row("refused non-positive", ClampingCopies, "0", true, true, "");
    row("the arrow stops where OK would cut", ClampingCopies, "999999999", true, false, "999999999");
    row("multiplier grows", Multiplier, "1.94", true, false, "1.95");
    // Going up, 1.95 is the last value before the jump to 0.50, although typed entries are refused
    // only further up, as with 2.01.
    row("multiplier from 1.95 starts over", Multiplier, "1.95", true, false, "0.50");
    row("multiplier shrinks", Multiplier, "0.55", false, false, "0.54");
    row("multiplier below 0.55 starts over", Multiplier, "0.54", false, false, "2.00");
    row("multiplier refused above 2", Multiplier, "2.01", true, true, "");
    // The word sits just below page 1: up from it gives 1, and down from 1 gives it back.
    row("all up gives one", Page, "all", true, false, "1");
    row("all down stays", Page, "all", false, false, "");
    row("one down gives all", Page, "1", false, false, "all");
    row("page stops at four digits", Page, "9999", true, false, "9999");
    // The one row with both an error and a new text: the entry counts as 0 and is stepped to 1,
    // below the lower bound of 75.
    row("warned text is stepped anyway", Resolution, "abc", true, true, "1");
    row("resolution wraps at the top", Resolution, "1200", true, false, "75");
    row("resolution wraps at the bottom", Resolution, "75", false, false, "1200");
    row("delay wraps past 999", Delay, "999", true, false, "001");
    // One up from -4 would be -3, which the padded form does not take, so the text is left alone.
    row("a padded step that cannot be written stays", Delay, "-4", true, false, "");
    row("unchecked text counts as 0", Tiles, "x", true, false, "1");
    row("typed far out walks back", Tiles, "9", false, false, "8");
}

void NumericEntryTest::arrows()
{
    QFETCH(TSpinRule, rule);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(bool, error);
    QFETCH(QString, shown);
    const TSpinOutcome outcome = SpinClick(rule, text.toStdString(), up ? SpinLineUp : SpinLineDown);
    QCOMPARE(outcome.showError, error);
    QCOMPARE(outcome.changed, !shown.isEmpty());
    if (outcome.changed)
        QCOMPARE(QString::fromStdString(outcome.text), shown);
}

void NumericEntryTest::otherScrollCodesChangeNothing()
{
    // Page up and down, the thumb, top, bottom and the end of a scroll: shaft clicks and drags.
    for (int code : {2, 3, 4, 5, 6, 7, 8}) {
        // The text is one that this rule reports as an error on an up click, so the codes must be
        // turned away before the entry is checked.
        const TSpinOutcome outcome = SpinClick(WrappingChord, "200", code);
        QVERIFY(!outcome.changed);
        QVERIFY(!outcome.showError);
    }
}

void NumericEntryTest::copiesSwitch()
{
    // A single copy needs no count: it gives no switch at all, or the bare H form when the flag is
    // set.
    QCOMPARE(CopiesSwitch("1", false), (TSwitch{"", false}));
    QCOMPARE(CopiesSwitch("1", true), (TSwitch{"/QH", true}));
    QCOMPARE(CopiesSwitch("3", false), (TSwitch{"/Q3", true}));
    QCOMPARE(CopiesSwitch("3", true), (TSwitch{"/QH3", true}));
}

QTEST_APPLESS_MAIN(NumericEntryTest)
#include "tst_numeric_entry.moc"
