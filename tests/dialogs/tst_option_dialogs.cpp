// What every dialog of the converter's options must stand. A damaged configuration file can put
// numbers outside every list and range into the settings: each dialog opens on them, steps, and
// closes both ways without using one as an index. And a numeric edit, which takes only what it
// can show, shows the longest entry its OK accepts.
#include "dialogs/ColorProcessing.h"
#include "dialogs/Confirmations.h"
#include "dialogs/ControlCodes.h"
#include "dialogs/Magnify.h"
#include "dialogs/Margins.h"
#include "dialogs/MiscPlotter.h"
#include "dialogs/Multipliers.h"
#include "dialogs/OptionalResolution.h"
#include "dialogs/Origin.h"
#include "dialogs/Page.h"
#include "dialogs/Pens.h"
#include "dialogs/PortDelay.h"
#include "dialogs/SvgaMode.h"
#include "dialogs/Tiling.h"
#include "resources/Magnify.h"
#include "resources/Margins.h"
#include "resources/MiscPlotter.h"
#include "resources/Origin.h"
#include "resources/Pens.h"
#include "resources/Tiling.h"
#include "support/DialogScript.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

// One way to spoil otherwise default settings, applied before a dialog is built on them.
struct Damage {
    // Appears in the failure message, so it should tell the rows apart.
    const char* name;
    std::function<void(TSettings&)> apply;
};

// The rows cover values just outside a range, the ends of the 16-bit range, and combinations. A
// new indexed setting needs a row here to be covered by the opening test.
const Damage Damages[] = {
    {"pen number 0", [](TSettings& s) { s.PenNum = 0; }},
    {"pen number 41", [](TSettings& s) { s.PenNum = 41; }},
    {"pen number -32768", [](TSettings& s) { s.PenNum = -32768; }},
    {"margin set -1", [](TSettings& s) { s.MarginIndex = -1; }},
    {"margin set 5", [](TSettings& s) { s.MarginIndex = 5; }},
    {"margin set 32767", [](TSettings& s) { s.MarginIndex = 32767; }},
    {"pen indexes outside their lists",
     [](TSettings& s) {
         // The three numbers are looked up in lists. Pen 1 lies just outside them, pens 2 and 3 at
         // the 16-bit extremes.
         s.PenArray[1] = TPenRecord{0, 12, 21, true};
         s.PenArray[2] = TPenRecord{-32768, 0, 0, false};
         s.PenArray[3] = TPenRecord{32767, 32767, 32767, true};
     }},
    {"HP-GL/2 value 0", [](TSettings& s) { s.ReadHPGL = 0; }},
    {"margin flags of 7", [](TSettings& s) {
         // Set 2 is selected so that the dialog opens on the very set whose flags are spoiled.
         // Elsewhere these flags are 0 or 1.
         s.MarginIndex = 2;
         s.MarginArray[2].FormFeed = 7;
         s.MarginArray[2].BoxWindow = -1;
     }},
    {"everything at once",
     [](TSettings& s) {
         s.PenNum = 99;
         s.MarginIndex = 99;
         s.ReadHPGL = -4;
         // Pens count from 1, so the loop includes PenCount and leaves element 0 alone. Pen 1
         // becomes {101, -3, 77, false} and pen 2 {102, -3, 77, true}.
         for (int pen = 1; pen <= PenCount; ++pen)
             s.PenArray[pen] = TPenRecord{static_cast<std::int16_t>(100 + pen), -3, 77, pen % 2 == 0};
     }},
};

using Make = std::function<std::unique_ptr<TDialog>(TSettings&)>;

// A dialog under test together with the steps that exercise its indexed controls.
struct Opened {
    // Also the key by which the longest-entry test finds its dialog, so a renamed row must be
    // renamed there too.
    const char* dialog;
    // Builds the dialog on the caller's settings. The dialog writes to them while it runs, so they
    // must outlive it.
    Make make;
    std::vector<DialogStep> steps; // arrows and buttons before OK or Cancel
};

// Returns a new table on each call. Dialogs with an empty step list are only opened and closed.
std::vector<Opened> Dialogs()
{
    // Gives each arrow control one step up and then one down, so both directions meet the damaged
    // value or its neighbour. Two controls a and b yield up a, down a, up b, down b.
    auto arrows = [](std::initializer_list<int> ids) {
        std::vector<DialogStep> steps;
        for (int id : ids) {
            steps.push_back(Up(id));
            steps.push_back(Down(id));
        }
        return steps;
    };
    std::vector<DialogStep> pen = arrows({pens::NumberArrows, pens::WidthArrows, pens::ShadeArrows, pens::ColorArrows});
    // Pressed after the number arrows have moved, so the flag is toggled on whichever pen they
    // left selected.
    pen.push_back(Press(pens::Translucent));
    std::vector<DialogStep> margin = arrows({margins::WidthArrows});
    // Moves from a possibly invalid selection to the last set and then back to the default one, so
    // leaving and entering a set are both exercised.
    margin.push_back(Press(margins::Set4));
    margin.push_back(Press(margins::SetDefault));
    return {
        {"pens", [](TSettings& s) { return std::make_unique<TPensDialog>(nullptr, s); }, pen},
        {"margins", [](TSettings& s) { return std::make_unique<TMarginsDialog>(nullptr, s); }, margin},
        {"plotter", [](TSettings& s) { return std::make_unique<TMiscPlotterDialog>(nullptr, s); },
         arrows({misc::DefaultArrows, misc::DpiArrows})},
        {"tiling", [](TSettings& s) { return std::make_unique<TTilingDialog>(nullptr, s); },
         arrows({tiling::IArrows, tiling::XArrows})},
        {"origin", [](TSettings& s) { return std::make_unique<TOriginDialog>(nullptr, s); }, {}},
        {"magnify", [](TSettings& s) { return std::make_unique<TMagnifyDialog>(nullptr, s); }, {}},
        {"codes", [](TSettings& s) { return std::make_unique<TControlCodesDialog>(nullptr, s); }, {}},
        {"confirm", [](TSettings& s) { return std::make_unique<TConfirmationsDialog>(nullptr, s); }, {}},
    };
}

} // namespace

// The tests are independent: each builds its own settings and dialogs.
class OptionDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void everyDialogOpensSteppingAndClosing();
    void penNumberAndMarginSetAreTakenInRange();
    void penIndexesShowNothingAndStepIntoTheirLists();
    void numericEditsShowTheirLongestEntry();
    void eachOpensWithItsCaption();
};

// Runs every combination of damage, dialog and closing button: 10 by 8 by 2, or 160 runs. An index
// used unchecked would show up as a crash or a wrong result.
void OptionDialogsTest::everyDialogOpensSteppingAndClosing()
{
    for (const Damage& damage : Damages)
        for (const Opened& opened : Dialogs())
            for (int button : {IDOK, IDCANCEL}) {
                // New settings for each run keep values stored by one dialog out of the next. They
                // are declared before the dialog, so they are destroyed after it.
                TSettings s;
                damage.apply(s);
                std::unique_ptr<TDialog> dialog = opened.make(s);
                // The table entry is const and serves both buttons, so the closing press is added
                // to a copy.
                std::vector<DialogStep> steps = opened.steps;
                steps.push_back(Press(button));
                // Questions (discard changes?) are answered Yes, so every run ends.
                const DialogRun run = RunDialog(*dialog, steps, {IDYES, IDYES});
                // The result must be the very button pressed, so a dialog that refuses to close
                // fails here. The message names the damage and the dialog.
                QVERIFY2(run.result == button, qPrintable(QString("%1, %2").arg(damage.name, opened.dialog)));
            }
}

// Checks that a selection out of range is replaced by a usable one on opening, and that OK writes
// the replacement back.
void OptionDialogsTest::penNumberAndMarginSetAreTakenInRange()
{
    // The casts give the braced list a single 16-bit type, the same as that of the setting.
    for (std::int16_t number : {std::int16_t(0), std::int16_t(41), std::int16_t(-32768)}) {
        TSettings s;
        s.PenNum = number;
        TPensDialog dialog(nullptr, s);
        const DialogRun run = RunDialog(dialog, {Inspect([](TDialog& d) {
                                                     // Pen 1 takes the place of the invalid number, and
                                                     // its default width shows that its record was really
                                                     // loaded.
                                                     QCOMPARE(d.Control<TEdit>(pens::Number)->GetText(), std::string("1"));
                                                     QCOMPARE(d.Control<TEdit>(pens::Width)->GetText(), std::string("0.2mm"));
                                                 }),
                                                 Press(IDOK)});
        QCOMPARE(run.result, IDOK);
        QCOMPARE(s.PenNum, std::int16_t(1));
    }
    // The sets run from 0 to 4, so -1 and 5 are the nearest invalid indexes.
    for (std::int16_t set : {std::int16_t(-1), std::int16_t(5), std::int16_t(32767)}) {
        TSettings s;
        s.MarginIndex = set;
        TMarginsDialog dialog(nullptr, s);
        const DialogRun run = RunDialog(dialog, {Inspect([](TDialog& d) {
                                                     QCOMPARE(d.Control<TStatic>(margins::SetName)->GetText(), std::string("Default"));
                                                     // Only the default set has its entries disabled,
                                                     // which confirms that set 0 was loaded and not just
                                                     // its name shown.
                                                     QVERIFY(!d.ControlWidget(margins::Width)->isEnabled());
                                                 }),
                                                 Press(IDOK)});
        QCOMPARE(run.result, IDOK);
        QCOMPARE(s.MarginIndex, std::int16_t(0));
        // Falling back to the default set means no margins switch is passed.
        QVERIFY(!s.ParamMarginsB);
    }
}

// An index outside its list is shown as an empty edit, not as some neighbouring entry, and a
// single arrow step brings it back into the list.
void OptionDialogsTest::penIndexesShowNothingAndStepIntoTheirLists()
{
    TSettings s;
    // All three indexes lie outside their lists, while the flag is valid and must come through
    // unchanged.
    s.PenArray[1] = TPenRecord{0, 12, 21, true};
    TPensDialog dialog(nullptr, s);
    const DialogRun run = RunDialog(
        dialog, {Inspect([](TDialog& d) {
                     QCOMPARE(d.Control<TEdit>(pens::Width)->GetText(), std::string());
                     QCOMPARE(d.Control<TEdit>(pens::Shade)->GetText(), std::string());
                     QCOMPARE(d.Control<TEdit>(pens::Color)->GetText(), std::string());
                 }),
                 Up(pens::WidthArrows), Down(pens::ShadeArrows), Up(pens::ColorArrows), Inspect([](TDialog& d) {
                     QCOMPARE(d.Control<TEdit>(pens::Width)->GetText(), std::string("0.1mm"));
                     QCOMPARE(d.Control<TEdit>(pens::Shade)->GetText(), std::string("100%"));
                     QCOMPARE(d.Control<TEdit>(pens::Color)->GetText(), std::string("blue"));
                 }),
                 Press(IDOK)});
    QCOMPARE(run.result, IDOK);
    // The record goes from {0, 12, 21} to {1, 11, 1}: each step landed on a valid entry and OK
    // kept it.
    QVERIFY(s.PenArray[1] == (TPenRecord{1, 11, 1, true}));
}

// An edit takes only text it has room to show, so one that is too narrow would block an entry that
// OK accepts.
void OptionDialogsTest::numericEditsShowTheirLongestEntry()
{
    const struct {
        const char* dialog;
        std::vector<int> edits;
        const char* longest;
    } entries[] = {
        {"margins", {margins::Width, margins::Height, margins::LeftMargin, margins::TopMargin}, "-88.8"},
        {"plotter", {misc::DefaultChord, misc::MinChord, misc::MaxChord, misc::Dpi}, "888.8"},
        {"tiling", {tiling::I, tiling::J}, "8.8"},
        {"tiling", {tiling::X}, "0.88888"},
        {"origin", {origin::X, origin::Y}, "-888.8888"},
        {"magnify", {magnify::Factor}, "888.888"},
    };
    // Rows find their dialog by comparing text, since two const char pointers would be compared by
    // address. The name must be spelled as in Dialogs().
    for (const auto& entry : entries)
        for (const Opened& opened : Dialogs())
            if (std::string(opened.dialog) == entry.dialog) {
                TSettings s;
                std::unique_ptr<TDialog> dialog = opened.make(s);
                for (int edit : entry.edits)
                    QVERIFY2(dialog->Control<TEdit>(edit)->Fits(entry.longest),
                             qPrintable(QString("%1 %2").arg(entry.dialog).arg(edit)));
            }
}

// Covers the six dialogs that Dialogs() does not list. Each is a temporary that is never run, so
// the caption must be set by the constructor, and one settings object can serve them all.
void OptionDialogsTest::eachOpensWithItsCaption()
{
    TSettings s;
    QCOMPARE(TMultipliersDialog(nullptr, s).windowTitle(), QString("Plot Multipliers"));
    QCOMPARE(TPageDialog(nullptr, s).windowTitle(), QString("Select Page Number"));
    QCOMPARE(TPortDelayDialog(nullptr, s).windowTitle(), QString("Printer Port Delay"));
    QCOMPARE(TColorProcessingDialog(nullptr, s).windowTitle(), QString("Color Processing"));
    QCOMPARE(TOptionalResolutionDialog(nullptr, s).windowTitle(), QString("Optional Output Resolution"));
    QCOMPARE(TSvgaModeDialog(nullptr, s).windowTitle(), QString("SVGA Display Mode"));
}

QTEST_MAIN(OptionDialogsTest)
#include "tst_option_dialogs.moc"
