/*
 * Drives the copies dialog through a table of input scripts and compares the result, the message
 * box and five settings with each row. RunDialog plays the steps and hands back the result and the
 * boxes shown; the settings are read afterwards from the same TSettings the dialog was given. A
 * second test checks the opposite direction, from settings to controls.
 */
#include "core/Settings.h"
#include "dialogs/Copies.h"
#include "resources/Copies.h"
#include "support/DialogScript.h"

#include <QTest>

using namespace varko;
using namespace varko::test;

namespace {

// One row: before prepares fresh settings, steps play in the open dialog, and the rest is what
// must hold afterwards.
struct Case {
    const char* name;
    std::function<void(TSettings&)> before;
    std::vector<DialogStep> steps;
    // 0 in the rows whose script ends without closing the dialog, as after a refused entry.
    int result;
    std::string box; // the one message shown, "" for none
    std::string copies;
    std::string paramCopies;
    // False for a single plain copy, which gets no switch; true for "/Q3" and also for one
    // hardware copy, "/QH".
    bool copiesB;
    bool hardware;
    bool changed;
};

const char* const Message = "Entry must be an integer number > 0.";

std::vector<Case> Cases()
{
    auto none = [](TSettings&) {};
    auto oneHardware = [](TSettings& s) { s.HardwareCheckB = true; };
    // The switch comes from the number and the hardware box: 3 gives "/Q3", with hardware "/QH3",
    // and 1 with hardware just "/QH". In the text, "$10" counts as hex 16 and a tenth digit is
    // dropped. The arrows write Copies at once, so 41 stepped up and then cancelled leaves "42",
    // but no switch.
    return {
        {"defaults", none, {Press(IDOK)}, IDOK, "", "1", "", false, false, true},
        {"three", none, {Type(copies::Number, "3"), Press(IDOK)}, IDOK, "", "3", "/Q3", true, false, true},
        {"leading space is skipped", none, {Type(copies::Number, " 3"), Press(IDOK)}, IDOK, "", "3", "/Q3", true,
         false, true},
        {"hex in plain decimal", none, {Type(copies::Number, "$10"), Press(IDOK)}, IDOK, "", "16", "/Q16", true,
         false, true},
        {"hardware copies", none, {Type(copies::Number, "3"), Press(copies::Hardware), Press(IDOK)}, IDOK, "", "3",
         "/QH3", true, true, true},
        {"one hardware copy", none, {Press(copies::Hardware), Press(IDOK)}, IDOK, "", "1", "/QH", true, true, true},
        {"hardware unticked again", oneHardware, {Press(copies::Hardware), Press(IDOK)}, IDOK, "", "1", "", false,
         false, true},
        {"nine digits are read", none, {Type(copies::Number, "1234567890"), Press(IDOK)}, IDOK, "", "123456789",
         "/Q123456789", true, false, true},
        {"zero refused", none, {Type(copies::Number, "0"), Press(IDOK)}, 0, Message, "1", "", false, false, false},
        {"empty refused", none, {Type(copies::Number, ""), Press(IDOK)}, 0, Message, "1", "", false, false, false},
        {"arrow on a bad text", none, {Type(copies::Number, "-5"), Up(copies::Arrows)}, 0, Message, "1", "", false,
         false, false},
        {"lower arrow stops at one", none, {Down(copies::Arrows), Press(IDOK)}, IDOK, "", "1", "", false, false,
         true},
        // The arrows changed a saved setting: the configuration counts as changed.
        {"arrows store at once, Cancel keeps it", none,
         {Type(copies::Number, "41"), Up(copies::Arrows), Press(IDCANCEL)}, IDCANCEL, "", "42", "", false, false,
         true},
        {"shaft click changes nothing", none, {Scroll(copies::Arrows, SB_PAGEUP), Press(IDOK)}, IDOK, "", "1", "",
         false, false, true},
        {"escape is cancel", none,
         {Type(copies::Number, "5"), [](TDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }}, IDCANCEL, "", "1",
         "", false, false, false},
    };
}

} // namespace

class CopiesDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cases();
    void opensWithWhatTheSettingsHold();
};

void CopiesDialogTest::cases()
{
    for (const Case& c : Cases()) {
        // Each row needs fresh settings because the dialog writes into them. A failed check leaves
        // the function, so the rows after it do not run.
        TSettings s;
        c.before(s);
        TCopiesDialog dialog(nullptr, s);
        const DialogRun run = RunDialog(dialog, c.steps);
        const QByteArray name(c.name);
        QVERIFY2(run.result == c.result, name);
        QVERIFY2(run.boxes.size() == (c.box.empty() ? 0u : 1u), name);
        // The count was checked above, so boxes[0] exists here.
        if (!c.box.empty()) {
            QVERIFY2(run.boxes[0].text == c.box, name);
            QVERIFY2(run.boxes[0].caption == "Entry Error.", name);
            QVERIFY2(run.boxes[0].flags == (MB_OK | MB_ICONHAND), name);
        }
        // QVERIFY2 prints just the message it is given, so the actual text is added to the row
        // name.
        QVERIFY2(s.Copies.str() == c.copies, name + " copies " + s.Copies.str().c_str());
        QVERIFY2(s.ParamCopies.str() == c.paramCopies, name + " switch " + s.ParamCopies.str().c_str());
        QVERIFY2(s.CopiesB == c.copiesB, name);
        QVERIFY2(s.HardwareCheckB == c.hardware, name);
        QVERIFY2(s.ConfigChanged == c.changed, name);
    }
}

void CopiesDialogTest::opensWithWhatTheSettingsHold()
{
    // Both values differ from the defaults, "1" and unticked, so a dialog that ignored the
    // settings would fail.
    TSettings s;
    s.Copies = "7";
    s.HardwareCheckB = true;
    TCopiesDialog dialog(nullptr, s);
    QCOMPARE(dialog.windowTitle(), QString("Number of Copies "));
    const DialogRun run = RunDialog(dialog, {Inspect([](TDialog& d) {
                                                 QCOMPARE(d.Control<TEdit>(copies::Number)->GetText(), std::string("7"));
                                                 QVERIFY(d.Control<TCheckBox>(copies::Hardware)->isChecked());
                                             }),
                                             Press(IDCANCEL)});
    QCOMPARE(run.result, IDCANCEL);
}

QTEST_MAIN(CopiesDialogTest)
#include "tst_copies.moc"
