#include "platform/Controls.h"
#include "platform/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace varko;

namespace {

// Two radio groups side by side, a narrow numeric edit without scrolling, one with a limit,
// and an edit that scrolls.
const TDialogTemplate& GroupsTemplate()
{
    using K = ControlKind;
    static const TDialogTemplate t{
        901, "Groups", 10, 10, 200, 90,
        {
            {103, K::RadioButton, StyleGroup | StyleTabStop, "set to &D", 8, 8, 60, 10},
            {104, K::RadioButton, StyleNone, "set to &Y", 8, 20, 60, 10},
            {106, K::RadioButton, StyleGroup | StyleTabStop, "set to &S", 80, 8, 60, 10},
            {107, K::RadioButton, StyleNone, "set to &E", 80, 20, 60, 10},
            {108, K::RadioButton, StyleDisabled, "&none", 80, 32, 60, 10},
            {120, K::Edit, StyleGroup | StyleBorder | StyleTabStop, "", 8, 48, 20, 12},
            {121, K::Edit, StyleBorder | StyleAutoHScroll | StyleTabStop, "", 40, 48, 60, 12, 0, 4},
            {122, K::Edit, StyleBorder | StyleAutoHScroll | StyleTabStop, "", 110, 48, 20, 12},
            {1, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 68, 44, 16},
        },
    };
    return t;
}

class TGroupsDialog : public TDialog {
public:
    TGroupsDialog() : TDialog(nullptr, GroupsTemplate()) {}
    TRadioButton* Radio(int id) { return Control<TRadioButton>(id); }
};

} // namespace

class DialogLayerTest : public QObject {
    Q_OBJECT
private slots:
    void radioGroupsFollowTheGroupBits();
    void arrowKeysWalkOneGroup();
    void editsWithoutScrollingTakeWhatFits();
    void anEditTakingTheFocusSelectsItsText();
    void anEditNeverHoldsALineBreak();
};

void DialogLayerTest::radioGroupsFollowTheGroupBits()
{
    TGroupsDialog d;
    d.Radio(103)->SetCheck(BF_CHECKED);
    d.Radio(106)->SetCheck(BF_CHECKED);
    d.Press(107); // a click in the second group leaves the first alone
    QVERIFY(d.Radio(103)->isChecked());
    QVERIFY(!d.Radio(106)->isChecked());
    QVERIFY(d.Radio(107)->isChecked());
    d.Press(107); // a click on the checked button keeps it checked
    QVERIFY(d.Radio(107)->isChecked());
    d.Press(104);
    QVERIFY(!d.Radio(103)->isChecked());
    QVERIFY(d.Radio(104)->isChecked());
    QVERIFY(d.Radio(107)->isChecked());
    // Setting a check by program touches that button only, and a group may have none checked.
    d.Radio(103)->SetCheck(BF_CHECKED);
    QVERIFY(d.Radio(104)->isChecked());
    d.Radio(103)->SetCheck(BF_UNCHECKED);
    d.Radio(104)->SetCheck(BF_UNCHECKED);
    QVERIFY(!d.Radio(103)->isChecked() && !d.Radio(104)->isChecked());
}

void DialogLayerTest::arrowKeysWalkOneGroup()
{
    TGroupsDialog d;
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.Radio(106)->setFocus();
    QTest::keyClick(d.Radio(106), Qt::Key_Down);
    QVERIFY(d.Radio(107)->hasFocus() && d.Radio(107)->isChecked());
    // The disabled button is passed over and the walk goes round to the group's start.
    QTest::keyClick(d.Radio(107), Qt::Key_Down);
    QVERIFY(d.Radio(106)->hasFocus() && d.Radio(106)->isChecked() && !d.Radio(107)->isChecked());
    QTest::keyClick(d.Radio(106), Qt::Key_Up);
    QVERIFY(d.Radio(107)->isChecked());
    QVERIFY(!d.Radio(103)->isChecked() && !d.Radio(104)->isChecked());
}

void DialogLayerTest::editsWithoutScrollingTakeWhatFits()
{
    TGroupsDialog d;
    d.show();
    auto* narrow = d.Control<TEdit>(120);
    QTest::keyClicks(narrow, "123456789012345678901234567890");
    const QString typed = narrow->text();
    QVERIFY(!typed.isEmpty());
    QVERIFY(typed.size() < 30);
    QVERIFY(narrow->Fits(typed));
    QVERIFY(!narrow->Fits(typed + "0"));
    // The program's own text is kept whole.
    narrow->SetText("123456789012345678901234567890");
    QCOMPARE(narrow->text().size(), 30);

    auto* limited = d.Control<TEdit>(121);
    QTest::keyClicks(limited, "123456");
    QCOMPARE(limited->text(), QString("1234"));

    auto* scrolling = d.Control<TEdit>(122);
    QTest::keyClicks(scrolling, "123456789012345678901234567890");
    QCOMPARE(scrolling->text().size(), 30);
}

void DialogLayerTest::anEditTakingTheFocusSelectsItsText()
{
    TGroupsDialog d;
    auto* edit = d.Control<TEdit>(121);
    edit->SetText("12");
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    edit->setFocus(Qt::OtherFocusReason); // as a dialog opening gives it
    QCOMPARE(edit->selectedText(), QString("12"));
    QTest::keyClicks(edit, "7");
    QCOMPARE(edit->text(), QString("7"));
    d.Control<TEdit>(122)->setFocus(Qt::MouseFocusReason); // a click places the caret instead
    QVERIFY(d.Control<TEdit>(122)->selectedText().isEmpty());
}

// A paste keeps what it inserts up to its first line break, wherever the caret is, and text put
// in by the program keeps its first line; an edit that does not scroll still takes only what fits.
void DialogLayerTest::anEditNeverHoldsALineBreak()
{
    TGroupsDialog d;
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto* edit = d.Control<TEdit>(122);
    const struct {
        const char* before;
        int caret;
        int selected; // characters selected after the caret
        const char* pasted;
        const char* after;
    } pastes[] = {
        {"", 0, 0, "a1\nb", "a1"},
        {"xz", 1, 0, "a1\r\nb", "xa1z"},
        {"xyz", 1, 1, "\nb", "xz"},
        {"x", 1, 0, "a\rb\nc", "xa"},
        {"x", 1, 0, "ab", "xab"},
    };
    for (const auto& paste : pastes) {
        edit->SetText(paste.before);
        edit->setFocus(Qt::MouseFocusReason);
        edit->setSelection(paste.caret, paste.selected);
        if (paste.selected == 0)
            edit->setCursorPosition(paste.caret);
        QGuiApplication::clipboard()->setText(paste.pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->GetText(), std::string(paste.after));
    }
    edit->SetText("one\r\ntwo");
    QCOMPARE(edit->GetText(), std::string("one"));

    auto* narrow = d.Control<TEdit>(120);
    narrow->SetText("");
    narrow->setFocus(Qt::MouseFocusReason);
    QGuiApplication::clipboard()->setText("1\n2345678901234567890123456789");
    QTest::keySequence(narrow, QKeySequence::Paste);
    QCOMPARE(narrow->GetText(), std::string("1"));
}

QTEST_MAIN(DialogLayerTest)
#include "tst_dialog_layer.moc"
