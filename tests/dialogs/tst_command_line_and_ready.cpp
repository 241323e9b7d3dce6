/*
 * Runs the command line dialog and the ready dialog against fresh settings and checks what they
 * show, what they return and what their boxes write. Tests that run a dialog modally queue a
 * script in ScriptedDialogs before ExecDialog, and the script presses the closing button. The test
 * of the ready results does without ExecDialog: it runs the setup itself, shows the dialog and
 * sends it a press or a key.
 */
#include "core/Settings.h"
#include "dialogs/CommandLine.h"
#include "dialogs/Ready.h"
#include "platform/Controls.h"
#include "resources/Ready.h"
#include "platform/ModalDialog.h"
#include "support/Seams.h"

#include <QTest>

using namespace varko;
using test::ScriptedDialogs;

class ConfirmDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineShowsTheLine();
    void dontShowActsAtOnce_data();
    void dontShowActsAtOnce();
    void readyResults_data();
    void readyResults();
};

void ConfirmDialogsTest::commandLineShowsTheLine()
{
    TSettings s;
    // The line holds spaces, a percent sign and a tail of 1200 characters, so an edit that cut or
    // altered it would fail the comparison in the script.
    const std::string line = "/opt/rx/rastrexw /p/plots/a b.plt /FW%" + std::string(1200, 'x');
    TCommandLineDialog dialog(nullptr, s, line);
    QCOMPARE(dialog.windowTitle(), QString("RastrexW Command Line"));
    ScriptedDialogs dialogs({[&](TDialog& d) {
        QCOMPARE(d.Control<TEdit>(103)->GetText(), line);
        QVERIFY(d.Control<TEdit>(103)->isReadOnly());
        d.Press(IDOK);
    }});
    QCOMPARE(ExecDialog(dialog), IDOK);
}

void ConfirmDialogsTest::dontShowActsAtOnce_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("untickAgain");
    QTest::newRow("command line, then Cancel") << 104 << int(IDCANCEL) << false;
    QTest::newRow("command line, untick, OK") << 104 << int(IDOK) << true;
    QTest::newRow("ready, then Cancel") << 102 << int(IDCANCEL) << false;
    QTest::newRow("ready, untick, Yes") << 102 << int(IDYES) << true;
}

void ConfirmDialogsTest::dontShowActsAtOnce()
{
    QFETCH(int, box);
    QFETCH(int, button);
    QFETCH(bool, untickAgain);
    TSettings s;
    std::unique_ptr<TDialog> dialog;
    // Box 104 belongs to the command line dialog and 102 to the ready dialog; the number alone
    // picks the dialog and the setting to look at.
    if (box == 104)
        dialog = std::make_unique<TCommandLineDialog>(nullptr, s, "line");
    else
        dialog = std::make_unique<TReadyDialog>(nullptr, ReadyTemplate(), "A.PLT", s.ReadyB, s.ConfigChanged);
    ScriptedDialogs dialogs({[&](TDialog& d) {
        d.Press(box);
        // Checked while the dialog is still open: the tick must already have cleared the setting
        // and marked the configuration changed, before Cancel, OK or Yes.
        QCOMPARE(box == 104 ? s.RXTWB : s.ReadyB, false);
        QVERIFY(s.ConfigChanged);
        if (untickAgain)
            d.Press(box);
        d.Press(button);
    }});
    QCOMPARE(ExecDialog(*dialog), button);
    QCOMPARE(box == 104 ? s.RXTWB : s.ReadyB, false); // unticking does not turn it back on
    // The setting behind the other dialog must stay on.
    QCOMPARE(box == 104 ? s.ReadyB : s.RXTWB, true);
}

void ConfirmDialogsTest::readyResults_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("yes") << "yes" << int(IDYES);
    QTest::newRow("cancel") << "cancel" << int(IDCANCEL);
    QTest::newRow("escape") << "escape" << int(IDCANCEL);
    QTest::newRow("enter presses yes") << "enter" << int(IDYES);
}

void ConfirmDialogsTest::readyResults()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    TSettings s;
    s.CurrentPlotName = "A LONG NAME.plt";
    TReadyDialog dialog(nullptr, ReadyTemplate(), s.CurrentPlotName, s.ReadyB, s.ConfigChanged);
    QCOMPARE(dialog.windowTitle(), QString("Ready to go"));
    // Without ExecDialog the setup has to be run by hand before control 101 is read.
    dialog.RunSetup();
    QCOMPARE(dialog.Control<TStatic>(101)->GetText(), std::string("A LONG NAME.plt"));
    dialog.show();
    if (action == "yes")
        dialog.Press(IDYES);
    else if (action == "cancel")
        dialog.Press(IDCANCEL);
    else if (action == "escape")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        QTest::keyClick(&dialog, Qt::Key_Return);
    // An input that does not close the dialog fails here, before its result is compared.
    QVERIFY(dialog.Ended());
    QCOMPARE(dialog.Result(), result);
}

QTEST_MAIN(ConfirmDialogsTest)
#include "tst_command_line_and_ready.moc"
