// The switch texts of the pens, the margins, the plotter settings, tiling, position,
// magnification and control codes, as pure functions of what the dialogs store.
#include "options/ControlCodes.h"
#include "options/Magnify.h"
#include "options/Margins.h"
#include "options/MiscPlotter.h"
#include "options/Pens.h"
#include "options/Origin.h"
#include "options/Placement.h"
#include "options/Tiling.h"

#include <QTest>

#include <functional>

using namespace varko;

namespace {

// Takes the pen table of freshly built settings, by value, so a check can change its copy without
// touching another's.
TPenTable DefaultPens()
{
    return TSettings().PenArray;
}

// Overwrites one pen's record. Pens count from 1, and width, shade and color are indexes into the
// lists that penLists checks. The casts are needed because braces refuse to narrow an int.
void Pen(TPenTable& pens, int pen, int width, int shade, int color, bool opaque)
{
    pens[pen] = TPenRecord{static_cast<std::int16_t>(width), static_cast<std::int16_t>(shade),
                           static_cast<std::int16_t>(color), opaque};
}

} // namespace

// Expected results are mostly TSwitch pairs of a text and an enabled flag. The two are compared
// together because a disabled switch may still carry text, as a tiling of 1,1,0.0000 does.
class OptionSwitchesTest : public QObject {
    Q_OBJECT
private slots:
    void penLists();
    void penSteps();
    void penSwitches();
    void marginsSwitch();
    void chordSwitch();
    void switchPositions();
    void resolution();
    void tiling();
    void position();
    void itemTables();
    void magnification();
    void controlCodes();
};

void OptionSwitchesTest::penLists()
{
    // The lists count from 1. A valid entry may have a text and yet an empty code, as width 11
    // does, so an empty code alone does not mean a bad index.
    QCOMPARE(WidthText(1), std::string_view("0.1mm"));
    QCOMPARE(WidthText(11), std::string_view("0 dots"));
    QCOMPARE(WidthText(29), std::string_view("off"));
    QCOMPARE(WidthCode(21), std::string_view(".10"));
    QCOMPARE(WidthCode(11), std::string_view(""));
    QCOMPARE(ShadeText(1), std::string_view("1.6%"));
    QCOMPARE(ShadeCode(11), std::string_view("0"));
    QCOMPARE(ColorName(20), std::string_view("dark yellow"));
    QCOMPARE(ColorCode(13), std::string_view("s"));
    // Indexes a damaged file may hold show nothing and add no code.
    for (int bad : {0, -1, 30, 32767})
        QVERIFY(WidthText(bad).empty() && WidthCode(bad).empty());
    // One below and one above each list: shades end at 11, colors at 20.
    for (int bad : {0, 12})
        QVERIFY(ShadeText(bad).empty() && ShadeCode(bad).empty());
    for (int bad : {0, 21})
        QVERIFY(ColorName(bad).empty() && ColorCode(bad).empty());
}

void OptionSwitchesTest::penSteps()
{
    // Steps wrap at both ends. From outside the list the direction alone decides: up lands on 1
    // and down on the last entry, so 99 of 29 gives 1 or 29.
    const struct {
        int index, count;
        bool up;
        int result;
    } steps[] = {
        {40, 40, true, 1},  {1, 40, false, 40}, {29, 29, true, 1}, {1, 29, false, 29}, {5, 11, true, 6},
        {5, 11, false, 4},  // outside the list, one step brings it back
        {0, 20, true, 1},   {0, 20, false, 20}, {99, 29, true, 1}, {99, 29, false, 29}, {-7, 11, true, 1},
    };
    for (const auto& s : steps)
        QVERIFY2(StepIndex(s.index, s.count, s.up) == s.result,
                 qPrintable(QString("%1 of %2 %3").arg(s.index).arg(s.count).arg(s.up ? "up" : "down")));
    // A pen number outside 1 to 40 falls back to pen 1.
    QCOMPARE(ShownPen(40), std::int16_t(40));
    QCOMPARE(ShownPen(0), std::int16_t(1));
    QCOMPARE(ShownPen(41), std::int16_t(1));
}

void OptionSwitchesTest::penSwitches()
{
    // The described count is the run of pens from pen 1 up to the first one that is off; only
    // these add codes. Pens that repeat the default values of pen 1 lengthen the texts but leave
    // the switches disabled. A null color skips the text comparison.
    const struct {
        const char* name;
        std::function<void(TPenTable&)> change;
        int described;
        const char *color, *shade, *width;
        bool colorB, shadeB, widthB;
    } cases[] = {
        {"defaults", [](TPenTable&) {}, 1, "/COK", "/S0", "/WA", false, false, false},
        {"pen 2 as pen 1", [](TPenTable& p) { Pen(p, 2, 2, 11, 4, true); }, 2, "/COKK", "/S00", "/WAA", false, false,
         false},
        {"opacity marks only where it changes",
         [](TPenTable& p) {
             // O and T mark opaque and not opaque, written when the state differs from the pen
             // before: O R for pen 1, T B for pen 2, then a bare G because pen 3 is still T.
             Pen(p, 1, 2, 11, 6, true);
             Pen(p, 2, 2, 11, 1, false);
             Pen(p, 3, 2, 11, 3, false);
         },
         3, "/CORTBG", "/S000", "/WAAA", true, false, false},
        {"alternating opacity",
         [](TPenTable& p) {
             // The state flips at each pen, so each K gets its mark. The color index stays at its
             // default, and the opacity alone enables the color switch.
             Pen(p, 1, 2, 11, 4, false);
             Pen(p, 2, 2, 11, 4, true);
             Pen(p, 3, 2, 11, 4, false);
         },
         3, "/CTKOKTK", "/S000", "/WAAA", true, false, false},
        {"a pen after an off pen is not described",
         [](TPenTable& p) { Pen(p, 5, 3, 1, 6, true); }, 1, "/COK", "/S0", "/WA", false, false, false},
        {"widths, 0 dots adds nothing",
         [](TPenTable& p) {
             // The width codes are .10, nothing and 1, joined to .101. Pen 2 still counts as
             // described, which is why the shade text has three digits.
             Pen(p, 1, 21, 5, 4, true);
             Pen(p, 2, 11, 11, 4, true);
             Pen(p, 3, 12, 11, 4, true);
         },
         3, "/COKKK", "/S300", "/W.101", false, true, true},
        {"all forty",
         [](TPenTable& p) {
             for (int pen = 1; pen <= PenCount; ++pen)
                 Pen(p, pen, 2, 11, 4, true);
         },
         40, nullptr, nullptr, nullptr, false, false, false},
        {"damaged indexes add no code but count as changed",
         [](TPenTable& p) { Pen(p, 1, 99, 0, 21, true); }, 1, "/CO", "/S", "/W", true, true, true},
    };
    for (const auto& c : cases) {
        // A new table for each case keeps one case's pens out of the next.
        TPenTable pens = DefaultPens();
        c.change(pens);
        const TPenSwitches s = PenSwitches(pens);
        QVERIFY2(DescribedPens(pens) == c.described, c.name);
        if (c.color) {
            QVERIFY2(s.color.text == c.color, qPrintable(QString(c.name) + " " + s.color.text.c_str()));
            QVERIFY2(s.shade.text == c.shade, qPrintable(QString(c.name) + " " + s.shade.text.c_str()));
            QVERIFY2(s.width.text == c.width, qPrintable(QString(c.name) + " " + s.width.text.c_str()));
        }
        // The flags are compared for the cases without expected texts too.
        QVERIFY2(s.color.enabled == c.colorB && s.shade.enabled == c.shadeB && s.width.enabled == c.widthB, c.name);
    }
    TPenTable all = DefaultPens();
    for (int pen = 1; pen <= PenCount; ++pen)
        Pen(all, pen, 2, 11, 4, true);
    // The color text of a full table, built here instead of being spelled out in the table above.
    QCOMPARE(PenSwitches(all).color.text, "/CO" + std::string(40, 'K'));
}

void OptionSwitchesTest::marginsSwitch()
{
    // Builds a margin record in the order of the switch text: width, height, left, top. The three
    // numbers after them control the letters.
    auto record = [](const char* w, const char* h, const char* l, const char* t, int feed, int box, int reverse) {
        TMarginRecord r;
        r.Width = w;
        r.Height = h;
        r.LeftMargin = l;
        r.TopMargin = t;
        r.FormFeed = static_cast<std::int16_t>(feed);
        r.BoxWindow = static_cast<std::int16_t>(box);
        r.ReverseImage = static_cast<std::int16_t>(reverse);
        return r;
    };
    // Set 0 writes no sizes, just letters. Form feed 0 with box 1 gives BN, reverse image 1 adds
    // R, and the values used here add none, so no switch results.
    QCOMPARE(MarginsSwitch(0, record("", "", "", "", 1, 0, 0)), (TSwitch{"", false}));
    QCOMPARE(MarginsSwitch(0, record("", "", "", "", 0, 1, 0)), (TSwitch{"/LBN", true}));
    QCOMPARE(MarginsSwitch(0, record("", "", "", "", 1, 0, 1)), (TSwitch{"/LR", true}));
    // From set 1 on the four sizes follow the letters, even when they are zero.
    QCOMPARE(MarginsSwitch(1, record("7.9", "0", "0", "0", 1, 0, 0)), (TSwitch{"/L7.9,0,0,0", true}));
    QCOMPARE(MarginsSwitch(2, record("7.9", "13", "0", "0", 0, 1, 1)), (TSwitch{"/LBNR7.9,13,0,0", true}));
    // The longest: letters and four values of 5 characters fill the 29 characters.
    QCOMPARE(MarginsSwitch(4, record("-31.9", "999.0", "-32.0", "123.4", 0, 1, 1)).text.size(), std::size_t(28));
    QCOMPARE(MarginSetName(0), std::string("Default"));
    QCOMPARE(MarginSetName(3), std::string("Selection #3"));
    // The set number runs from 0 to 4; anything outside shows set 0.
    QCOMPARE(ShownMarginSet(4), 4);
    QCOMPARE(ShownMarginSet(5), 0);
    QCOMPARE(ShownMarginSet(-1), 0);
}

void OptionSwitchesTest::chordSwitch()
{
    // 10, 5 and 180 need no switch, and 10.0 counts as the same value as 10.
    QCOMPARE(ChordSwitch("10", "5", "180", false, false), (TSwitch{"", false}));
    QCOMPARE(ChordSwitch("10.0", "5.0", "180.0", false, false), (TSwitch{"", false}));
    QCOMPARE(ChordSwitch("10", "5", "180", false, true), (TSwitch{"/ZE", true}));
    // One differing value is enough to write all three, after the letters. With the three at their
    // defaults, a flag gives its letter alone, as in /ZE.
    QCOMPARE(ChordSwitch("12", "5", "180", true, true), (TSwitch{"/ZCE12,5,180", true}));
    QCOMPARE(ChordSwitch("12.34", "5", "180", false, false), (TSwitch{"/Z12.34,5,180", true}));
    QCOMPARE(ChordSwitch("10", "5", "179.9", true, false), (TSwitch{"/ZC10,5,179.9", true}));
}

void OptionSwitchesTest::switchPositions()
{
    QCOMPARE(SwitchPositionSwitch({}), (TSwitch{"", false}));
    // Six fields are set and six characters follow /Y, in a fixed order.
    TSwitchPositions all;
    all.setToD = false;
    all.setToS = false;
    all.readAdi = true;
    all.readHpgl = 2;
    all.startOnY = true;
    all.largePolygon = true;
    QCOMPARE(SwitchPositionSwitch(all), (TSwitch{"/YYEA2NB", true}));
    TSwitchPositions exceptPens;
    exceptPens.readHpgl = 1;
    QCOMPARE(SwitchPositionSwitch(exceptPens), (TSwitch{"/Y1", true}));
    // A value outside the known choices gives no switch, rather than passing the 7 on.
    TSwitchPositions damaged;
    damaged.readHpgl = 7;
    QCOMPARE(SwitchPositionSwitch(damaged), (TSwitch{"", false}));
}

void OptionSwitchesTest::resolution()
{
    QCOMPARE(ResolutionSwitch("1016"), (TSwitch{"", false}));
    QCOMPARE(ResolutionSwitch("300"), (TSwitch{"/R300", true}));
}

void OptionSwitchesTest::tiling()
{
    // A third value of zero with up to four decimals leaves one-by-one tiling disabled. The
    // comparison goes by spelling: five decimals, as below, enable the switch.
    for (const char* x : {"0.0000", "0.000", "0.00", "0.0", "0"})
        QVERIFY2(!TileSwitch("1", "1", x).enabled, x);
    QCOMPARE(TileSwitch("1", "1", "0.0000").text, std::string("/B1,1,0.0000"));
    QCOMPARE(TileSwitch("1", "1", "0.00000"), (TSwitch{"/B1,1,0.00000", true}));
    QCOMPARE(TileSwitch("2", "3", "0.1"), (TSwitch{"/B2,3,0.1", true}));
    QCOMPARE(TileSwitch("2.5", "2.5", "0.12345"), (TSwitch{"/B2.5,2.5,0.12345", true}));
    // The setting holds the longest tiling switch whole.
    TSettings s;
    // These are 17 characters; a shorter setting would cut the last digits and fail the
    // comparison.
    s.ParamTile = TileSwitch("2.5", "2.5", "0.12345").text;
    QCOMPARE(s.ParamTile.str(), std::string("/B2.5,2.5,0.12345"));
}

void OptionSwitchesTest::position()
{
    // Only these short spellings collapse to 0; with three decimals a zero stays as typed.
    for (const char* zero : {"", "0.0", "0.00", "0."})
        QCOMPARE(PositionText(zero), std::string("0"));
    QCOMPARE(PositionText("0.000"), std::string("0.000"));
    QCOMPARE(PositionText("-1.5"), std::string("-1.5"));
    // With the flag set the switch is enabled even at 0,0, where the pair is left out. Without it
    // 0,0 comes back bare and disabled.
    QCOMPARE(PositionSwitch("0,0", true), (TSwitch{"/AO", true}));
    QCOMPARE(PositionSwitch("1.5,-2", true), (TSwitch{"/AO1.5,-2", true}));
    QCOMPARE(PositionSwitch("0,0", false), (TSwitch{"0,0", false}));
    QCOMPARE(PositionSwitch("1.5,-2", false), (TSwitch{"/A1.5,-2", true}));
}

void OptionSwitchesTest::itemTables()
{
    QCOMPARE(OriginItems().size(), std::size_t(7));
    // Pins the command number to its text by place, so a row inserted before it shows up here.
    QCOMPARE(OriginItems()[3].command, 268);
    QCOMPARE(std::string(OriginItems()[3].text), std::string("/O3"));
    QCOMPARE(std::string(OriginItems()[6].text), std::string("/O2L"));
    QCOMPARE(ScalingItems().size(), std::size_t(5));
    QCOMPARE(ScalingItems()[2].command, 282);
    QCOMPARE(std::string(ScalingItems()[2].text), std::string("/IWN"));
}

void OptionSwitchesTest::magnification()
{
    QCOMPARE(MagnifyMessage(true), std::string("Entry must be a number from 0.010 to 100"));
    QCOMPARE(MagnifyMessage(false), std::string("Entry must be a number from 0.001 to 1000"));
    QCOMPARE(MagnifySwitch("0.9", true), (TSwitch{"/MF0.9", true}));
    QCOMPARE(MagnifySwitch("0.005", false), (TSwitch{"/M0.005", true}));
    // Values are brought into the range from 0.01 to 100, and a text that is no number ends at the
    // lower bound.
    QCOMPARE(FitMagnifyText("500", 7), std::string("100"));
    QCOMPARE(FitMagnifyText("0.005", 7), std::string("0.01"));
    QCOMPARE(FitMagnifyText("abc", 7), std::string("0.01"));
    QCOMPARE(FitMagnifyText("2.5", 7), std::string("2.5"));
}

void OptionSwitchesTest::controlCodes()
{
    // The literal is split after the escape because a hex escape takes in all hex digits that
    // follow, and E is one.
    QCOMPARE(CodesSwitch("/J", "\x1b" "E /DW", "/Jold"), (TSwitch{"/J\x1b" "E /DW", true}));
    // With no codes entered, the third argument is returned unchanged and the switch is disabled.
    QCOMPARE(CodesSwitch("/K", "", "/Kold"), (TSwitch{"/Kold", false}));
}

QTEST_APPLESS_MAIN(OptionSwitchesTest)
#include "tst_option_switches.moc"
