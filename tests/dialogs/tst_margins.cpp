/*
 * Drives TMarginsDialog through a table of scripted sessions and checks what each leaves in
 * TSettings. A case prepares the settings, plays steps such as typing, arrows and button presses,
 * supplies answers for questions, and names the expected result, the message boxes and a final
 * check. An expected result of 0 means the last press left the dialog open, as after a refused
 * entry. The cases share the table but not their settings, so state carries over only between the
 * steps of one case.
 */
#include "dialogs/Margins.h"
#include "resources/Margins.h"
#include "support/DialogCases.h"

#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

// Cancel asks this only after the contents of a set have changed, for example through an arrow.
// Choosing another set and cancelling brings no question.
const ShownBox DiscardQuestion{"Changes have been made.\r\n\r\nDiscard them?", "Discard Changes?",
                               MB_YESNO | MB_ICONQUESTION};
// The arrows name no field in their message, while the messages of OK begin with the field, such
// as "Left Margin".
const char* const ArrowMessage = "Entry must be a number from -32 to 999";

// Selects a set before the dialog opens: 0 is the default set, 1 to 4 are the sets with
// measurements. The cast is needed because the setting is a 16-bit number.
void Set(TSettings& s, int set)
{
    s.MarginIndex = static_cast<std::int16_t>(set);
}

// Builds a step that compares the set's name, two of its edits and the enabled state of the whole
// entry group. The lambda runs later and copies the pointers, not the characters, so pass string
// literals or other text that outlives the script.
DialogStep Shows(const char* name, const char* width, const char* height, bool enabled)
{
    return Inspect([=](TDialog& d) {
        QCOMPARE(d.Control<TStatic>(margins::SetName)->GetText(), std::string(name));
        QCOMPARE(d.Control<TEdit>(margins::Width)->GetText(), std::string(width));
        QCOMPARE(d.Control<TEdit>(margins::Height)->GetText(), std::string(height));
        // This relies on the resource numbers from Width to TopArrows being consecutive and each
        // belonging to a control of the dialog. A number inserted between them joins the check.
        for (int id = margins::Width; id <= margins::TopArrows; ++id)
            QCOMPARE(d.ControlWidget(id)->isEnabled(), enabled);
    });
}

} // namespace

class MarginsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cases();
};

void MarginsDialogTest::cases()
{
    // An untouched copy, against which the discard case compares the whole array of sets.
    const TSettings defaults;
    const std::vector<DialogCase> cases{
        {"default set as it starts passes nothing", NoChange,
         {Shows("Default", "", "", false), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The default set with no box ticked needs no switch, so the text stays empty and its
             // flag off. OK still marks the configuration as changed.
             QVERIFY(!s.ParamMarginsB);
             QVERIFY(s.ParamMargins.empty());
             QVERIFY(s.ConfigChanged);
         }},
        {"default set: box, no form feed", NoChange,
         {Press(margins::BoxWindow), Press(margins::FormFeed), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The letters follow /L in a fixed order: B for the box, N for no form feed, R for
             // reverse. The default set adds no measurements after them. N appears when FormFeed
             // is 0, so one press on that box takes the flag from 1 to 0.
             QCOMPARE(s.ParamMargins.str(), std::string("/LBN"));
             QVERIFY(s.ParamMarginsB);
             QCOMPARE(s.MarginArray[0].BoxWindow, std::int16_t(1));
             QCOMPARE(s.MarginArray[0].FormFeed, std::int16_t(0));
         }},
        {"default set: reverse", NoChange, {Press(margins::Reverse), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { QCOMPARE(s.ParamMargins.str(), std::string("/LR")); }},
        {"set 1 as it is", NoChange,
         {Press(margins::Set1), Shows("Selection #1", "7.9", "0", true), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The numbers are width, height, left margin and top margin, in that order, written
             // as the set holds them.
             QCOMPARE(s.ParamMargins.str(), std::string("/L7.9,0,0,0"));
             QCOMPARE(s.MarginIndex, std::int16_t(1));
         }},
        {"set 2 boxed, no form feed, reversed", [](TSettings& s) { Set(s, 2); },
         {Press(margins::BoxWindow), Press(margins::FormFeed), Press(margins::Reverse), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { QCOMPARE(s.ParamMargins.str(), std::string("/LBNR7.9,13,0,0")); }},
        {"an arrow stores at once", [](TSettings& s) { Set(s, 1); },
         {Up(margins::WidthArrows), Inspect([](TDialog& d) {
              // One step is 0.1, so 7.9 becomes 8.0, and the arrow writes the decimal even when it
              // is zero.
              QCOMPARE(d.Control<TEdit>(margins::Width)->GetText(), std::string("8.0"));
          }),
          Press(IDCANCEL)},
         {IDNO}, 0, {DiscardQuestion},
         [](const TSettings& s) { QCOMPARE(s.MarginArray[1].Width.str(), std::string("8.0")); }},
        {"arrows wrap", [](TSettings& s) {
             // Both values start on a bound. Width 999.0 stepped up becomes -32.0 and height -32.0
             // stepped down becomes 999.0, which gives /L-32.0,999.0,0,0.
             Set(s, 4);
             s.MarginArray[4].Width = "999.0";
             s.MarginArray[4].Height = "-32.0";
         },
         {Up(margins::WidthArrows), Down(margins::HeightArrows), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { QCOMPARE(s.ParamMargins.str(), std::string("/L-32.0,999.0,0,0")); }},
        {"an arrow on a bad text", [](TSettings& s) { Set(s, 1); },
         {Type(margins::TopMargin, "abc"), Up(margins::TopArrows), Press(IDCANCEL)}, {IDYES}, IDCANCEL,
         {EntryError(ArrowMessage), DiscardQuestion},
         [](const TSettings& s) { QCOMPARE(s.MarginArray[1].TopMargin.str(), std::string("0")); }},
        {"typed values are stored by OK, as typed", [](TSettings& s) { Set(s, 3); },
         {Type(margins::Width, " -31.9"), Type(margins::LeftMargin, "1e2"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The leading blank is dropped, but the number is not rewritten: 1e2 reaches the
             // switch as 1e2, not as 100. Five characters such as -31.9 still fit the set, while
             // the six of 12.5e1 and -31.95 are refused below although their values are in range.
             QCOMPARE(s.MarginArray[3].Width.str(), std::string("-31.9"));
             QCOMPARE(s.ParamMargins.str(), std::string("/L-31.9,16,1e2,0"));
         }},
        {"an empty height", [](TSettings& s) { Set(s, 1); }, {Type(margins::Height, ""), Press(IDOK)}, {}, 0,
         {EntryError("Height must be a number from -32 to 999")},
         [](const TSettings& s) {
             // A refused OK leaves both the switch and the stored height as they were, so the
             // empty text never reaches the set.
             QVERIFY(!s.ParamMarginsB);
             QCOMPARE(s.MarginArray[1].Height.str(), std::string("0"));
         }},
        {"a width of 1000", [](TSettings& s) { Set(s, 1); }, {Type(margins::Width, "1000"), Press(IDOK)}, {}, 0,
         {EntryError("Width must be a number from -32 to 999")}, {}},
        {"the checks run in order", [](TSettings& s) { Set(s, 1); },
         {Type(margins::TopMargin, "x"), Type(margins::LeftMargin, "x"), Press(IDOK)}, {}, 0,
         {EntryError("Left Margin must be a number from -32 to 999")}, {}},
        // A valid entry the set cannot keep whole is refused, never cut into another number.
        {"12.5e1 does not fit", [](TSettings& s) { Set(s, 1); }, {Type(margins::Width, "12.5e1"), Press(IDOK)}, {},
         0, {EntryError("Width must be a number from -32 to 999")},
         [](const TSettings& s) { QVERIFY(s.ParamMargins.empty()); }},
        {"-31.95 does not fit", [](TSettings& s) { Set(s, 1); }, {Type(margins::TopMargin, "-31.95"), Press(IDOK)},
         {}, 0, {EntryError("Top Margin must be a number from -32 to 999")}, {}},
        {"the default set's texts are never judged", NoChange,
         {Type(margins::Width, "junk"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { QVERIFY(s.MarginArray[0].Width.empty()); }},
        {"a typed width is lost on a set button", NoChange,
         {Press(margins::Set1), Type(margins::Width, "5"), Press(margins::Set2), Press(margins::Set1),
          Shows("Selection #1", "7.9", "0", true), Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) { QCOMPARE(s.ParamMargins.str(), std::string("/L7.9,0,0,0")); }},
        {"the check boxes go with the set being left", NoChange,
         {Press(margins::Set2), Press(margins::BoxWindow), Press(margins::SetDefault), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The tick made while set 2 was selected stays with set 2. The default set chosen
             // afterwards has none of its own, so no switch is passed.
             QCOMPARE(s.MarginArray[2].BoxWindow, std::int16_t(1));
             QCOMPARE(s.MarginIndex, std::int16_t(0));
             QVERIFY(!s.ParamMarginsB);
         }},
        // Cancel puts the selected set back with the sets, so the next opening, the saved file
        // and the switch of the last OK name the same set.
        {"a set chosen and cancelled", [](TSettings& s) {
             // The settings are those a previous OK would have left: set 1 selected and its switch
             // built. Cancel must not leave set 3 selected beside a switch that describes set 1.
             Set(s, 1);
             s.ParamMargins = "/L7.9,0,0,0";
             s.ParamMarginsB = true;
         },
         {Press(margins::Set3), Press(IDCANCEL)}, {}, IDCANCEL, {},
         [](const TSettings& s) {
             QCOMPARE(s.MarginIndex, std::int16_t(1));
             QCOMPARE(s.ParamMargins.str(), std::string("/L7.9,0,0,0"));
             QVERIFY(!s.ConfigChanged);
         }},
        {"changes discarded: every set and the selection come back", [](TSettings& s) { Set(s, 1); },
         {Up(margins::WidthArrows), Press(margins::Set2), Down(margins::HeightArrows), Press(margins::Reverse),
          Press(IDCANCEL)},
         {IDYES}, IDCANCEL, {DiscardQuestion},
         [defaults](const TSettings& s) {
             // The arrows and Reverse altered sets 1 and 2 while the dialog was open, so comparing
             // only the selected set would miss one of them.
             QVERIFY(s.MarginArray == defaults.MarginArray);
             QCOMPARE(s.MarginIndex, std::int16_t(1));
             QVERIFY(!s.ConfigChanged);
         }},
    };
    // The dialog is built on the settings passed in, which the checks read afterwards. The null
    // parent makes it a top-level window, owned by the unique_ptr.
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TMarginsDialog>(nullptr, s); });
}

// Supplies main and the application object. The class carries Q_OBJECT in a source file, so the
// moc output has to be included after it.
QTEST_MAIN(MarginsDialogTest)
#include "tst_margins.moc"
