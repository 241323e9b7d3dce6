// Magnification, control codes and confirmations: one setting group each.
#include "dialogs/ConfirmDialog.h"
#include "dialogs/ControlCodesDialog.h"
#include "dialogs/MagnifyDialog.h"
#include "resources/TemplateConfirm.h"
#include "resources/TemplateControlCodes.h"
#include "resources/TemplateMagnify.h"
#include "support/DialogCases.h"

#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

DialogStep EditShows(int id, const char* text)
{
    return Inspect([=](TDialog& d) { QCOMPARE(d.Control<TEdit>(id)->GetText(), std::string(text)); });
}

// With the box off the switch is "/M" instead of "/MF", and the bounds widen from 0.010 - 100 to
// 0.001 - 1000. The box is on by default.
void Unfitted(TSettings& s)
{
    s.FitMagnifyB = false;
}

// The text is the default 0.9 anyway; what counts is MagnifyB with its switch text, the state that
// Cancel has to turn off.
void Magnified(TSettings& s)
{
    s.Magnification = "0.9";
    s.ParamMagnify = "/MF0.9";
    s.MagnifyB = true;
}

void BothCodes(TSettings& s)
{
    s.PrefixCodes = "P";
    s.SuffixCodes = "S";
    s.ParamPrefixCodes = "/JP";
    s.ParamSuffixCodes = "/KS";
    s.PrintPrefixB = true;
    s.PrintSuffixB = true;
}

} // namespace

class SmallDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void magnification();
    void controlCodes();
    void confirmations();
};

void SmallDialogsTest::magnification()
{
    using namespace magnify;
    const ShownBox Fitted = EntryError("Entry must be a number from 0.010 to 100");
    // A case with an empty check at its end judges just the steps, the boxes and the result.
    // Fitted arrows wrap between 0.01 and 100.00, and from "abc" Up gives 0.01 and Down 100.00.
    // Unfitted, 0.990 goes up by 0.010 to 1.00, and 1000.00 wraps to 0.001. Checking the box
    // clamps the text: 500 becomes 100 and 0.005 becomes 0.01.
    const std::vector<DialogCase> cases{
        {"defaults", NoChange, {EditShows(Factor, "0.9"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QCOMPARE(s.ParamMagnify.str(), std::string("/MF0.9"));
             QVERIFY(s.MagnifyB && s.FitMagnifyB && s.ConfigChanged);
         }},
        {"not fitted, 0.005", Unfitted, {Type(Factor, "0.005"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QCOMPARE(s.ParamMagnify.str(), std::string("/M0.005"));
             QCOMPARE(s.Magnification.str(), std::string("0.005"));
         }},
        {"fitted, 150", NoChange, {Type(Factor, "150"), Press(IDOK)}, {}, 0, {Fitted},
         [](const TSettings& s) { QVERIFY(!s.MagnifyB && !s.ConfigChanged); }},
        {"not fitted, 2000", Unfitted, {Type(Factor, "2000"), Press(IDOK)}, {}, 0,
         {EntryError("Entry must be a number from 0.001 to 1000")}, {}},
        {"fitted arrows wrap", NoChange,
         {Type(Factor, "100.00"), Up(Arrows), EditShows(Factor, "0.01"), Down(Arrows), EditShows(Factor, "100.00"),
          Type(Factor, "abc"), Up(Arrows), EditShows(Factor, "0.01"), Type(Factor, "abc"), Down(Arrows),
          EditShows(Factor, "100.00"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, {}},
        {"unfitted arrows take three decimals below 1", Unfitted,
         {Type(Factor, "0.990"), Up(Arrows), EditShows(Factor, "1.00"), Down(Arrows), EditShows(Factor, "0.990"),
          Type(Factor, "1000.00"), Up(Arrows), EditShows(Factor, "0.001"), Type(Factor, "abc"), Up(Arrows),
          EditShows(Factor, "0.010"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, {}},
        {"checking the box brings the text into its bounds", Unfitted,
         {Type(Factor, "500"), Press(Fit), EditShows(Factor, "100"), Press(Fit), Type(Factor, "0.005"), Press(Fit),
          EditShows(Factor, "0.01"), Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) { QCOMPARE(s.ParamMagnify.str(), std::string("/MF0.01")); }},
        {"the box acts at once, Cancel switches magnification off", Magnified,
         {Press(Fit), Press(IDCANCEL)}, {}, IDCANCEL, {},
         [](const TSettings& s) {
             QVERIFY(!s.FitMagnifyB);
             QVERIFY(!s.MagnifyB);
             // Cancel clears the flag and leaves the switch text, so a leftover "/MF0.9" does not
             // mean that magnification is on.
             QCOMPARE(s.ParamMagnify.str(), std::string("/MF0.9"));
             QVERIFY(s.ConfigChanged); // what was passed is not any more: the change is saved
         }},
        {"Cancel with magnification already off changes nothing", NoChange, {Press(IDCANCEL)}, {}, IDCANCEL, {},
         [](const TSettings& s) { QVERIFY(!s.ConfigChanged); }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TMagnifyDialog>(nullptr, s); });
}

void SmallDialogsTest::controlCodes()
{
    using namespace codes;
    // The literal is split after \x1b because a hex escape takes all the hex digits that follow:
    // joined, the E would be read as part of the number.
    const std::vector<DialogCase> cases{
        {"a prefix, no suffix", NoChange, {Type(Prefix, "\x1b" "E /DW"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // Sent exactly as typed.
             QCOMPARE(s.ParamPrefixCodes.str(), std::string("/J\x1b" "E /DW"));
             QVERIFY(s.PrintPrefixB && !s.PrintSuffixB && s.ConfigChanged);
         }},
        {"an emptied code keeps its switch text but is off", BothCodes,
         {EditShows(Prefix, "P"), EditShows(Suffix, "S"), Type(Suffix, ""), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // An emptied code clears its flag, while "/KS" from before remains, so the flag and
             // not the switch text tells whether a suffix is on.
             QVERIFY(s.PrintPrefixB && !s.PrintSuffixB);
             QCOMPARE(s.ParamSuffixCodes.str(), std::string("/KS"));
             QVERIFY(s.SuffixCodes.empty());
         }},
        {"Cancel clears both", BothCodes, {Type(Prefix, "other"), Press(IDCANCEL)}, {}, IDCANCEL, {},
         [](const TSettings& s) {
             // Cancel acts on the two flags: the typed "other" is dropped and the old texts stay,
             // yet turning the flags off is a change to be saved.
             QVERIFY(!s.PrintPrefixB && !s.PrintSuffixB);
             QCOMPARE(s.PrefixCodes.str(), std::string("P"));
             QCOMPARE(s.ParamPrefixCodes.str(), std::string("/JP"));
             QVERIFY(s.ConfigChanged);
         }},
        {"the edits take what a configuration keeps", NoChange,
         {Type(Prefix, std::string(300, 'x')), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The 300 typed characters are cut to CodeRoom. The switch text has to hold two more
             // for "/J", so its room must be at least CodeRoom + 2.
             QCOMPARE(s.PrefixCodes.size(), std::size_t(CodeRoom));
             QCOMPARE(s.ParamPrefixCodes.str(), "/J" + std::string(CodeRoom, 'x'));
         }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TControlCodesDialog>(nullptr, s); });
}

void SmallDialogsTest::confirmations()
{
    using namespace confirm;
    // All seven flags are on by default, so one press on each box turns every flag off. Without a
    // press OK keeps them on.
    const std::vector<DialogCase> cases{
        {"OK without a change still marks the configuration changed", NoChange, {Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QVERIFY(s.ConfigChanged);
             QVERIFY(s.ReadyB && s.SaveConfigB && s.QuitB && s.RXTWB && s.DeselectB && s.OverWriteConfigB &&
                     s.UseCompressionB);
         }},
        {"every box to its setting", NoChange,
         {Press(Ready), Press(SaveConfig), Press(Quit), Press(CommandLine), Press(Deselect), Press(Overwrite),
          Press(Compression), Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) {
             QVERIFY(!s.ReadyB && !s.SaveConfigB && !s.QuitB && !s.RXTWB && !s.DeselectB && !s.OverWriteConfigB &&
                     !s.UseCompressionB);
         }},
        {"the boxes show the settings; Cancel keeps them",
         [](TSettings& s) {
             s.ReadyB = false;
             s.OverWriteConfigB = false;
         },
         {Inspect([](TDialog& d) {
              // The two switched off beforehand must be shown unchecked and Quit, left on,
              // checked, so a box with a fixed state would fail.
              QVERIFY(!d.Control<TCheckBox>(Ready)->isChecked());
              QVERIFY(!d.Control<TCheckBox>(Overwrite)->isChecked());
              QVERIFY(d.Control<TCheckBox>(Quit)->isChecked());
          }),
          Press(Quit), Press(IDCANCEL)},
         {}, IDCANCEL, {},
         [](const TSettings& s) {
             // Quit was pressed but Cancel followed, so it is still on: the boxes reach the
             // settings with OK, not with the press.
             QVERIFY(s.QuitB && !s.ReadyB && !s.ConfigChanged);
         }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TConfirmDialog>(nullptr, s); });
}

// QTEST_MAIN supplies the main that runs the slots in the order they are declared; they share no
// state, so a slot can also be run alone.
QTEST_MAIN(SmallDialogsTest)
#include "tst_small_dialogs.moc"
