// "Varko Confirmations" (744).
#include "dialogs/Confirmations.h"
#include "resources/Confirmations.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

class ConfirmationsTest : public QObject {
    Q_OBJECT
private slots:
    void confirmations();
};

void ConfirmationsTest::confirmations()
{
    using namespace confirm;
    // The rows rely on fresh settings having all seven switches on: the first checks that OK
    // leaves them so, the second presses each box once to clear them.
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
             // Each box was pressed once from ticked, so one that does not reach its setting
             // leaves that setting true and fails here.
             QVERIFY(!s.ReadyB && !s.SaveConfigB && !s.QuitB && !s.RXTWB && !s.DeselectB && !s.OverWriteConfigB &&
                     !s.UseCompressionB);
         }},
        {"the boxes show the settings; Cancel keeps them",
         [](TSettings& s) {
             // Two settings differ from their defaults, so that the dialog has to open with
             // cleared boxes beside a ticked one.
             s.ReadyB = false;
             s.OverWriteConfigB = false;
         },
         {Inspect([](TDialog& d) {
              QVERIFY(!d.Control<TCheckBox>(Ready)->isChecked());
              QVERIFY(!d.Control<TCheckBox>(Overwrite)->isChecked());
              QVERIFY(d.Control<TCheckBox>(Quit)->isChecked());
          }),
          Press(Quit), Press(IDCANCEL)},
         {}, IDCANCEL, {},
         [](const TSettings& s) {
             // Quit was unticked before Cancel, yet QuitB is still true and nothing counts as
             // changed: a box is written with OK, not when it is pressed.
             QVERIFY(s.QuitB && !s.ReadyB && !s.ConfigChanged);
         }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TConfirmationsDialog>(nullptr, s); });
}

QTEST_MAIN(ConfirmationsTest)
#include "tst_confirmations.moc"
