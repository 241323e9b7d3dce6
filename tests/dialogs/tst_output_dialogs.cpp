// The dialogs of the output options: multipliers (700), page (105), port delay (631), colour
// processing (762), optional resolution (764) and SVGA mode (769). Each is a table of cases
// whose settings after are written as one line of text.
#include "core/Settings.h"
#include "dialogs/ColorProcDialog.h"
#include "dialogs/MultiplierDialog.h"
#include "dialogs/OptResDialog.h"
#include "dialogs/PageDialog.h"
#include "dialogs/PortDelayDialog.h"
#include "dialogs/SvgaModeDialog.h"
#include "resources/TemplateColorProcessing.h"
#include "resources/TemplateMultipliers.h"
#include "resources/TemplateOptionalResolution.h"
#include "resources/TemplatePage.h"
#include "resources/TemplatePortDelay.h"
#include "resources/TemplateSvgaMode.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

using State = std::function<std::string(const TSettings&)>;

// A case's look at the settings after: the suite writes them as one line of text.
std::function<void(const TSettings&)> Gives(const State& state, std::string expected)
{
    // Both values are captured by copy, because the check runs later, from the table. One compare
    // covers several settings, so a case also fails when a setting it did not aim at moves.
    return [state, expected](const TSettings& s) { QCOMPARE(state(s), expected); };
}

// What a user sees in a control while the dialog is open.
DialogStep ExpectText(int editId, std::string text)
{
    // The text is compared exactly, so "0.5" would not pass for "0.50". The step runs at its place
    // in the list and sees what the steps before it left in the edit.
    return Inspect([editId, text](TDialog& d) { QCOMPARE(d.Control<TEdit>(editId)->GetText(), text); });
}

// Checks the gray state of several controls at once: the ids in the first list must be enabled,
// those in the second disabled. Either list may be empty, and an id in neither is not looked at,
// so a case names both sides where both matter.
DialogStep ExpectEnabled(std::vector<int> on, std::vector<int> off)
{
    return Inspect([on, off](TDialog& d) {
        for (int id : on)
            QVERIFY2(d.ControlWidget(id)->isEnabled(), std::to_string(id).c_str());
        for (int id : off)
            QVERIFY2(!d.ControlWidget(id)->isEnabled(), std::to_string(id).c_str());
    });
}

// Gives the last word of a state line. The blank belongs to it, so an unchanged configuration adds
// nothing, and an expected line without the word also asserts that ConfigChanged is false.
std::string Changed(const TSettings& s)
{
    return s.ConfigChanged ? " changed" : "";
}

// Runs a table against one dialog class. The runner gets a factory instead of a dialog, so each
// dialog is built on the settings the runner hands over. Dialog must be constructible from a null
// parent and a TSettings reference.
template <class Dialog>
void Run(const std::vector<DialogCase>& cases)
{
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<Dialog>(nullptr, s); });
}

} // namespace

class OutputDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void multipliers();
    void page();
    void portDelay();
    void colorProcessing();
    void optionalResolution();
    void svgaMode();
    void eachOpensWithItsCaption();
};

void OutputDialogsTest::multipliers()
{
    using namespace multipliers;
    // Writes both multipliers as stored, then the switch. The expected "1.5" for a typed " 1.5"
    // shows that the text loses its blank but is not padded to two decimals.
    const State state = [](const TSettings& s) {
        return s.HorizMult.str() + " " + s.VertMult.str() + (s.MultipltierB ? " on" : " off") + Changed(s);
    };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    const ShownBox ok = EntryError("Both entries must be a number from 0.50 - 2.00");
    const ShownBox arrow = EntryError("Entry must be a number from 0.50 - 2.00");
    const auto on = [](TSettings& s) { s.MultipltierB = true; };
    // A case lists its name, the setup of the settings, the steps, the answers given to message
    // boxes, the expected result of the dialog, the expected boxes and the check of the settings.
    // Result 0 stands for a dialog that is still open after the last step, as when OK was refused
    // and no Cancel follows.
    Run<TMultiplierDialog>({
        {"defaults", NoChange, {Press(IDOK)}, {}, IDOK, {}, gives("1.00 1.00 on changed")},
        {"typed", NoChange, {Type(Horizontal, "1.50"), Type(Vertical, "0.75"), Press(IDOK)}, {}, IDOK, {},
         gives("1.50 0.75 on changed")},
        {"leading blank skipped", NoChange, {Type(Horizontal, " 1.5"), Press(IDOK)}, {}, IDOK, {},
         gives("1.5 1.00 on changed")},
        {"above 2", NoChange, {Type(Horizontal, "2.01"), Press(IDOK)}, {}, 0, {ok}, gives("1.00 1.00 off")},
        {"below 0.5", NoChange, {Type(Vertical, "0.49"), Press(IDOK)}, {}, 0, {ok}, gives("1.00 1.00 off")},
        {"no number", NoChange, {Type(Horizontal, "x"), Press(IDOK)}, {}, 0, {ok}, gives("1.00 1.00 off")},
        // Six characters are kept: 1.23456 would be kept as another number.
        {"longer than its setting", NoChange, {Type(Horizontal, "1.23456"), Press(IDOK)}, {}, 0, {ok},
         gives("1.00 1.00 off")},
        {"arrows step the edits only", NoChange,
         {Type(Horizontal, "1.95"), Up(HorizontalArrows), ExpectText(Horizontal, "0.50"), Down(VerticalArrows),
          ExpectText(Vertical, "0.99"), Type(Vertical, "0.54"), Down(VerticalArrows), ExpectText(Vertical, "2.00"),
          Press(IDCANCEL)},
         {}, IDCANCEL, {}, gives("1.00 1.00 off")},
        {"an arrow refuses a bad text", NoChange,
         {Type(Horizontal, "2.01"), Up(HorizontalArrows), ExpectText(Horizontal, "2.01"), Press(IDCANCEL)}, {},
         IDCANCEL, {arrow}, gives("1.00 1.00 off")},
        // Cancel switches the multipliers off: a change the quit question must know of.
        {"cancel switches them off", on, {Type(Horizontal, "1.5"), Press(IDCANCEL)}, {}, IDCANCEL, {},
         gives("1.00 1.00 off changed")},
    });
}

void OutputDialogsTest::page()
{
    // The brackets keep an empty switch text visible: "all [] off" has none, "3 [/N3] on" has one.
    // A refused empty entry gives a line that starts with a blank.
    const State state = [](const TSettings& s) {
        return s.PlotPagePChar.str() + " [" + s.ParamPlotPage.str() + "]" + (s.PlotPageB ? " on" : " off") +
               Changed(s);
    };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    const ShownBox ok = EntryError("Entry must be a number or the word \"all\"");
    const ShownBox arrow = EntryError("Entry must be a number or the word \"all\"", MB_ICONASTERISK);
    // A configuration already set to page 3, with text, switch text and flag in agreement.
    // Starting here shows what a step leaves behind: "ALL" clears the flag but keeps "/N3", and
    // the refused "2.5" replaces the text while "/N3" and the flag stay.
    const auto third = [](TSettings& s) {
        s.PlotPagePChar = "3";
        s.ParamPlotPage = "/N3";
        s.PlotPageB = true;
    };
    using page::Arrows;
    using page::Entry;
    // A number is stored in plain decimal, so " +3" becomes "3" and "/N3". The arrows treat "all"
    // as the place below page 1 and do not wrap: Up from "all" or "0" gives 1, Down from 1 gives
    // "all", Down again stays there, and Up stays at 9999.
    Run<TPageDialog>({
        {"all", NoChange, {Press(IDOK)}, {}, IDOK, {}, gives("all [] off changed")},
        {"a page", NoChange, {Type(Entry, "3"), Press(IDOK)}, {}, IDOK, {}, gives("3 [/N3] on changed")},
        {"plain decimal", NoChange, {Type(Entry, " +3"), Press(IDOK)}, {}, IDOK, {}, gives("3 [/N3] on changed")},
        {"typed in capitals", third, {Type(Entry, "ALL"), ExpectText(Entry, "all"), Press(IDOK)}, {}, IDOK, {},
         gives("all [/N3] off changed")},
        // The rejected text stays in the setting, to be shown at the next opening.
        {"empty", NoChange, {Type(Entry, ""), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {ok},
         gives(" [] off changed")},
        {"not whole", third, {Type(Entry, "2.5"), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {ok},
         gives("2.5 [/N3] on changed")},
        {"arrows", NoChange,
         {Up(Arrows), ExpectText(Entry, "1"), Down(Arrows), ExpectText(Entry, "all"), Down(Arrows),
          ExpectText(Entry, "all"), Type(Entry, "0"), Up(Arrows), ExpectText(Entry, "1"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, gives("all [] off")},
        {"an arrow refuses a bad text", NoChange, {Type(Entry, "x"), Up(Arrows), ExpectText(Entry, "x"), Press(IDCANCEL)},
         {}, IDCANCEL, {arrow}, gives("all [] off")},
        // The edit holds four characters, the arrows read four: the largest page stays.
        {"the largest page", NoChange,
         {Type(Entry, "12345"), ExpectText(Entry, "1234"), Type(Entry, "9999"), Up(Arrows), ExpectText(Entry, "9999"),
          Inspect([](TDialog& d) { QVERIFY(d.Control<TEdit>(page::Entry)->Fits("9999")); }), Press(IDOK)},
         {}, IDOK, {}, gives("9999 [/N9999] on changed")},
    });
}

void OutputDialogsTest::portDelay()
{
    using namespace portdelay;
    const State state = [](const TSettings& s) { return s.PortDelayPChar.str() + Changed(s); };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    const ShownBox ok = EntryError("Entry must be a number from 001 - 999");
    // "1000" is refused as a whole, and the setting keeps its first three characters, "100". The
    // refused "0" is stored too, but its case ends before Cancel and has no change mark yet, while
    // the cases that go on to Cancel have one. OK stores "5" as typed; the arrows pad to three
    // digits, so 41 goes up to "042", and they wrap between 999 and 001.
    Run<TPortDelayDialog>({
        {"default", NoChange, {Press(IDOK)}, {}, IDOK, {}, gives("001 changed")},
        {"one digit stays as typed", NoChange, {Type(Delay, "5"), Press(IDOK)}, {}, IDOK, {}, gives("5 changed")},
        // The whole text is judged: 1000 is not a delay of 100. A rejected text stays in the
        // setting (as much as it holds) to be shown at the next opening.
        {"four digits", NoChange, {Type(Delay, "1000"), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {ok},
         gives("100 changed")},
        {"zero", NoChange, {Type(Delay, "0"), Press(IDOK)}, {}, 0, {ok}, gives("0")},
        {"empty", NoChange, {Type(Delay, ""), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {ok}, gives(" changed")},
        {"arrows wrap and pad", NoChange,
         {Type(Delay, "999"), Up(Arrows), ExpectText(Delay, "001"), Down(Arrows), ExpectText(Delay, "999"),
          Type(Delay, "abc"), Up(Arrows), ExpectText(Delay, "001"), Type(Delay, "41"), Up(Arrows),
          ExpectText(Delay, "042"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, gives("001")},
    });
}

void OutputDialogsTest::colorProcessing()
{
    using namespace colorproc;
    // The first word is colour processing, the second the four planes. The std::string around the
    // first choice is needed, because two plain character pointers cannot be joined with +.
    const State state = [](const TSettings& s) {
        return std::string(s.ColorProcB ? "on" : "off") + (s.FourPlaneB ? " on" : " off") + Changed(s);
    };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    const auto fourPlane = [](TSettings& s) { s.FourPlaneB = true; };
    const auto off = [](TSettings& s) { s.ColorProcB = false; };
    // An OK that changes nothing adds no mark here, unlike the multipliers, where a plain OK does.
    // The four planes box follows Enable at once, before OK, and Enable followed by Cancel leaves
    // the setting off and unmarked.
    Run<TColorProcDialog>({
        // Only a change marks the configuration changed.
        {"unchanged", NoChange, {ExpectEnabled({FourPlane}, {}), Press(IDOK)}, {}, IDOK, {}, gives("on off")},
        {"switched off", NoChange, {Press(Enable), Press(IDOK)}, {}, IDOK, {}, gives("off off changed")},
        {"four planes", NoChange, {Press(FourPlane), Press(IDOK)}, {}, IDOK, {}, gives("on on changed")},
        // Four planes are grayed without colour processing, keep their mark and are read.
        {"grayed four planes keep their mark", fourPlane,
         {Press(Enable), ExpectEnabled({}, {FourPlane}),
          Inspect([](TDialog& d) { QVERIFY(d.Control<TCheckBox>(FourPlane)->isChecked()); }), Press(IDOK)},
         {}, IDOK, {}, gives("off on changed")},
        {"opened off", off,
         {ExpectEnabled({}, {FourPlane}), Press(Enable), ExpectEnabled({FourPlane}, {}), Press(IDCANCEL)}, {},
         IDCANCEL, {}, gives("off off")},
    });
}

void OutputDialogsTest::optionalResolution()
{
    using namespace optres;
    // i and j are written even when the resolution is off, which shows that switching it off keeps
    // their 300 and 300.
    const State state = [](const TSettings& s) {
        return std::string(s.OptResB ? "on " : "off ") + s.OptResI.str() + " " + s.OptResJ.str() +
               (s.DpiOptResB ? " dpi" : "") + Changed(s);
    };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    const ShownBox iBounds = EntryError("i must be an integer from 75 to 1200", MB_ICONASTERISK);
    const ShownBox jBounds = EntryError("j must be an integer from 75 to 1200", MB_ICONASTERISK);
    // The bounds of a plotter, 75 to 1200.
    const auto off = [](TSettings& s) { s.MinRes = 75; };
    // MinRes is set in each of the three setups, because the cases and the messages they expect
    // count on a lower bound of 75.
    const auto on = [](TSettings& s) {
        s.MinRes = 75;
        s.OptResB = true;
    };
    const auto dpi = [](TSettings& s) {
        s.MinRes = 75;
        s.OptResB = true;
        s.DpiOptResB = true;
    };
    const std::vector<int> entries{I, IArrows, J, JArrows, Dpi};
    // " $190" is read as hexadecimal: 1 * 256 + 9 * 16 = 400. "66000" has to be judged at full
    // width, because cut to 16 bits it would be 66000 - 65536 = 464, which lies within the bounds.
    // "600abc" is refused rather than taken as 600. In dpi mode j is not judged, so "x" passes and
    // 300 stays. An arrow on "abc" shows the box of j and still steps, to 1.
    Run<TOptResDialog>({
        {"off stays off", off, {ExpectEnabled({}, entries), Press(IDOK)}, {}, IDOK, {}, gives("off 300 300")},
        {"switched off", on, {Press(Enable), ExpectEnabled({}, entries), Press(IDOK)}, {}, IDOK, {},
         gives("off 300 300 changed")},
        {"i and j", off, {Press(Enable), Type(I, "600"), Type(J, "400"), Press(IDOK)}, {}, IDOK, {},
         gives("on 600 400 changed")},
        {"plain decimal", on, {Type(I, "+600"), Type(J, " $190"), Press(IDOK)}, {}, IDOK, {},
         gives("on 600 400 changed")},
        {"the bounds", on, {Type(I, "75"), Type(J, "1200"), Press(IDOK)}, {}, IDOK, {}, gives("on 75 1200 changed")},
        // A refused entry stores nothing: the box stays as it was, also after Cancel.
        {"i too small", off, {Press(Enable), Type(I, "50"), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {iBounds},
         gives("off 300 300")},
        {"j too large", on, {Type(J, "1300"), Press(IDOK)}, {}, 0, {jBounds}, gives("on 300 300")},
        {"five digits", on, {Type(I, "66000"), Press(IDOK)}, {}, 0, {iBounds}, gives("on 300 300")},
        {"five characters are read", on, {Type(I, "600abc"), Press(IDOK)}, {}, 0, {iBounds}, gives("on 300 300")},
        {"dpi leaves j alone", on,
         {Press(Dpi), ExpectEnabled({I, IArrows, Dpi}, {J, JArrows}), Type(J, "x"), Press(IDOK)}, {}, IDOK, {},
         gives("on 300 300 dpi changed")},
        {"opened in dpi", dpi,
         {ExpectEnabled({I, IArrows, Dpi}, {J, JArrows}), Press(Dpi), ExpectEnabled(entries, {}), Press(IDOK)}, {},
         IDOK, {}, gives("on 300 300 changed")},
        // The dpi box acts at once; Cancel keeps it, and the change is one to save.
        {"dpi and cancel", on, {Press(Dpi), Press(IDCANCEL)}, {}, IDCANCEL, {}, gives("on 300 300 dpi changed")},
        {"arrows wrap, and warn then step", on,
         {Type(I, "1200"), Up(IArrows), ExpectText(I, "75"), Down(IArrows), ExpectText(I, "1200"), Type(J, "abc"),
          Up(JArrows), ExpectText(J, "1"), Press(IDCANCEL)},
         {}, IDCANCEL, {jBounds}, gives("on 300 300")},
    });
}

void OutputDialogsTest::svgaMode()
{
    const State state = [](const TSettings& s) { return s.SVGAMode.str() + Changed(s); };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    using svga::Mode;
    // OK marks the configuration changed even when the default "$" was left alone, while Cancel
    // drops the typed "$6A" without a mark.
    Run<TSvgaModeDialog>({
        {"default", NoChange, {ExpectText(Mode, "$"), Press(IDOK)}, {}, IDOK, {}, gives("$ changed")},
        {"a mode", NoChange, {Type(Mode, "$6A"), Press(IDOK)}, {}, IDOK, {}, gives("$6A changed")},
        // The edit takes the nine characters that the setting keeps.
        {"nine characters", NoChange, {Type(Mode, "1234567890"), ExpectText(Mode, "123456789"), Press(IDOK)}, {},
         IDOK, {}, gives("123456789 changed")},
        {"cancel", NoChange, {Type(Mode, "$6A"), Press(IDCANCEL)}, {}, IDCANCEL, {}, gives("$")},
    });
}

void OutputDialogsTest::eachOpensWithItsCaption()
{
    // One settings object serves all six in turn. Each dialog is a temporary that ends with its
    // own statement, so no two of them hold it at the same time. None is run, so the caption has
    // to be there once the constructor is done.
    TSettings s;
    QCOMPARE(TMultiplierDialog(nullptr, s).windowTitle(), QString("Plot Multipliers"));
    QCOMPARE(TPageDialog(nullptr, s).windowTitle(), QString("Select Page Number"));
    QCOMPARE(TPortDelayDialog(nullptr, s).windowTitle(), QString("Printer Port Delay"));
    QCOMPARE(TColorProcDialog(nullptr, s).windowTitle(), QString("Color Processing"));
    QCOMPARE(TOptResDialog(nullptr, s).windowTitle(), QString("Optional Output Resolution"));
    QCOMPARE(TSvgaModeDialog(nullptr, s).windowTitle(), QString("SVGA Display Mode"));
}

QTEST_MAIN(OutputDialogsTest)
#include "tst_output_dialogs.moc"
