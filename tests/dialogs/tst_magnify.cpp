// "Set Plot Magnification" (702).
#include "dialogs/Magnify.h"
#include "resources/Magnify.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

// Fresh settings have the fit box on; this opens the dialog with the wider range, 0.001 to 1000.
void Unfitted(TSettings& s)
{
    s.FitMagnifyB = false;
}

// Magnification in use, in the state that OK with the fit box ticked leaves behind.
void Magnified(TSettings& s)
{
    s.Magnification = "0.9";
    s.ParamMagnify = "/MF0.9";
    s.MagnifyB = true;
}

} // namespace

class MagnifyTest : public QObject {
    Q_OBJECT
private slots:
    void magnification();
};

void MagnifyTest::magnification()
{
    using namespace magnify;
    // The bounds depend on the fit box: 0.010 to 100 while it is ticked, 0.001 to 1000 otherwise.
    // So 150 is refused when fitted, while 2000 is too much even without the fit.
    const ShownBox Fitted = EntryError("Entry must be a number from 0.010 to 100");
    // The arrows step by 0.01 near 1: 0.990 goes up to 1.00 and back down to 0.990. Past the upper
    // bound they start again at the lower one, 100.00 to 0.01 when fitted and 1000.00 to 0.001
    // when not. Text that is no number also gives a definite value: "abc" and Up makes 0.01 when
    // fitted and 0.010 when not.
    const std::vector<DialogCase> cases{
        {"defaults", NoChange, {ExpectText(Factor, "0.9"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QCOMPARE(s.ParamMagnify.str(), std::string("/MF0.9"));
             QVERIFY(s.MagnifyB && s.FitMagnifyB && s.ConfigChanged);
         }},
        {"not fitted, 0.005", Unfitted, {Type(Factor, "0.005"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // Without the fit the switch is "/M" and not "/MF", and 0.005, which lies below the
             // fitted bound, is accepted.
             QCOMPARE(s.ParamMagnify.str(), std::string("/M0.005"));
             QCOMPARE(s.Magnification.str(), std::string("0.005"));
         }},
        {"fitted, 150", NoChange, {Type(Factor, "150"), Press(IDOK)}, {}, 0, {Fitted},
         [](const TSettings& s) { QVERIFY(!s.MagnifyB && !s.ConfigChanged); }},
        {"not fitted, 2000", Unfitted, {Type(Factor, "2000"), Press(IDOK)}, {}, 0,
         {EntryError("Entry must be a number from 0.001 to 1000")}, {}},
        {"fitted arrows wrap", NoChange,
         {Type(Factor, "100.00"), Up(Arrows), ExpectText(Factor, "0.01"), Down(Arrows), ExpectText(Factor, "100.00"),
          Type(Factor, "abc"), Up(Arrows), ExpectText(Factor, "0.01"), Type(Factor, "abc"), Down(Arrows),
          ExpectText(Factor, "100.00"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, {}},
        {"unfitted arrows take three decimals below 1", Unfitted,
         {Type(Factor, "0.990"), Up(Arrows), ExpectText(Factor, "1.00"), Down(Arrows), ExpectText(Factor, "0.990"),
          Type(Factor, "1000.00"), Up(Arrows), ExpectText(Factor, "0.001"), Type(Factor, "abc"), Up(Arrows),
          ExpectText(Factor, "0.010"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, {}},
        {"checking the box brings the text into its bounds", Unfitted,
         {Type(Factor, "500"), Press(Fit), ExpectText(Factor, "100"), Press(Fit), Type(Factor, "0.005"), Press(Fit),
          ExpectText(Factor, "0.01"), Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) { QCOMPARE(s.ParamMagnify.str(), std::string("/MF0.01")); }},
        {"the box acts at once, Cancel switches magnification off", Magnified,
         {Press(Fit), Press(IDCANCEL)}, {}, IDCANCEL, {},
         [](const TSettings& s) {
             // Pressing Fit cleared FitMagnifyB at once and Cancel kept that. Cancel also cleared
             // MagnifyB but left the switch text, so "/MF0.9" alone does not mean that
             // magnification is in use.
             QVERIFY(!s.FitMagnifyB);
             QVERIFY(!s.MagnifyB);
             QCOMPARE(s.ParamMagnify.str(), std::string("/MF0.9"));
             QVERIFY(s.ConfigChanged); // what was passed is not any more: the change is saved
         }},
        {"Cancel with magnification already off changes nothing", NoChange, {Press(IDCANCEL)}, {}, IDCANCEL, {},
         [](const TSettings& s) { QVERIFY(!s.ConfigChanged); }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TMagnifyDialog>(nullptr, s); });
}

QTEST_MAIN(MagnifyTest)
#include "tst_magnify.moc"
