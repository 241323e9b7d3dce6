/*
 * Runs the window layer's message boxes, dialogs, controls, menus, timers, style and path
 * shortening against a live QApplication, which QTEST_MAIN creates before the first slot runs. A
 * modal call blocks its caller, so a test that opens a real box first queues a zero-delay QTimer;
 * it fires inside the modal loop, inspects the box and closes it. The dialog tests share one
 * sample template and class, whose results come out through references to the test's own locals.
 * Help and timer periods go through replaceable hooks, and a test that installs one keeps the
 * previous hook and puts it back at its end.
 */
#include "platform/Controls.h"
#include "platform/Help.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Style.h"
#include "platform/Window.h"
#include "support/Seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>
#include <QTest>

#include <algorithm>

using namespace varko;

namespace {

// A dialog as later dialogs are built: a template table plus a small class.
const TDialogTemplate& SampleTemplate()
{
    using K = ControlKind;
    // Static because the function returns a reference to it. The tests look controls up by these
    // ids: 102 is the text field, 101 the arrows, and 1, 2 and 998 are pressed as OK, Cancel and
    // Help. The 10 after the control list is the help context that pressing 998 must send.
    static const TDialogTemplate sample{
        900, "Sample", 10, 10, 160, 70,
        {
            {-1, K::Static, StyleNone, "&Copies", 8, 10, 40, 8},
            {102, K::Edit, StyleBorder | StyleAutoHScroll | StyleTabStop, "", 50, 8, 40, 12},
            {101, K::ScrollBar, StyleNone, "", 91, 8, 8, 12},
            {104, K::CheckBox, StyleTabStop, "&hardware", 8, 28, 80, 10},
            {1, K::PushButton, StyleDefault | StyleTabStop, "&O", 8, 48, 44, 16},
            {2, K::PushButton, StyleTabStop, "&C", 58, 48, 44, 16},
            {998, K::PushButton, StyleTabStop, "&H", 108, 48, 44, 16},
        },
        10,
    };
    return sample;
}

// The window a dialog belongs to tells it the help file.
class THostWindow : public QWidget, public TWindowBase {
public:
    // QWidget is the first base, so it is already constructed when its pointer goes to
    // TWindowBase.
    THostWindow() : TWindowBase(this) {}
    // A dialog is given only its parent, so finding this path in a help request shows that the
    // dialog asked its host for it.
    std::string HelpFile() const override { return "/opt/varko/VARKO.HLP"; }
};

// Copies a string into the field on setup and back out on OK. Both constructor references are
// kept, so the string and the vector must outlive the dialog.
class TSampleDialog : public TDialog {
public:
    TSampleDialog(std::string& copies, std::vector<int>& arrows, QWidget* parent = nullptr)
        : TDialog(parent, SampleTemplate()), copies_(copies), arrows_(arrows)
    {
        // Codes are appended in order of arrival, which lets a test check their sequence as well
        // as their kinds.
        OnNotify(101, [this](int code) { arrows_.push_back(code); });
    }
    // Without this call the field still holds the template's empty text. The counter lets a test
    // prove that running the dialog sets it up exactly once.
    void SetupWindow() override { Control<TEdit>(102)->SetText(copies_); ++setups; }
    void CmOk() override
    {
        // Reads the field before ending the dialog, so the caller has the new text once the dialog
        // returns. Cancel does not come through here and leaves the string alone.
        copies_ = Control<TEdit>(102)->GetText();
        EndDialog(IDOK);
    }
    int setups = 0;

private:
    std::string& copies_;
    std::vector<int>& arrows_;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name.
class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void messageBoxText_data();
    void messageBoxText();
    void realMessageBoxButtonsAndEscape_data();
    void realMessageBoxButtonsAndEscape();
    void realMessageBoxIsAsWideAsItsCaption();
    void dialogFromTemplateThroughTheSeam();
    void dialogButtonsAndEscape();
    void scrollBarReportsArrowCodes();
    void sortedListBox();
    void listBoxSelection();
    void listBoxKeysSelectWhereTheCaretLands_data();
    void listBoxKeysSelectWhereTheCaretLands();
    void menuByCommandAndPosition();
    void timersUseThePeriodSeam();
    void layerStyleGivesTheBaseStylesIcons();
    void framesOfDialogsBoxesAndTheMainWindow();
    void checkedMenuItemsShowABareCheckMark();
    void longPathsKeepTheirFileNameInSight();
};

void PlatformTest::messageBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // LF, CR, LF is two breaks whether it is read as LF CR then LF or as LF then CR LF. Turning
    // each character into a break would give three.
    QTest::newRow("LF CR pair") << "a\n\r\nb" << "a\n\nb";
    // The space after the second pair has to survive, because only the line ends are rewritten.
    QTest::newRow("CR LF pairs") << "Ready\r\n\r\n Proceed?" << "Ready\n\n Proceed?";
    QTest::newRow("single CR") << "x\ry" << "x\ny";
    QTest::newRow("plain") << "plain" << "plain";
}

void PlatformTest::messageBoxText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(MessageBoxDisplayText(text.toStdString())), shown);
}

// Escape answers Cancel where there is such a button and OK where that is the only one. A Yes/No
// box offers no neutral answer, so Escape must leave it open.
void PlatformTest::realMessageBoxButtonsAndEscape_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("onEscape"); // 0: Escape does nothing, then Yes is clicked
    QTest::newRow("ok") << (MB_OK | MB_ICONHAND) << QStringList{"OK"} << int(IDOK);
    QTest::newRow("yes no") << (MB_YESNO | MB_ICONQUESTION) << QStringList{"Yes", "No"} << 0;
    QTest::newRow("yes no cancel") << (MB_YESNOCANCEL | MB_ICONHAND) << QStringList{"Yes", "No", "Cancel"}
                                   << int(IDCANCEL);
}

void PlatformTest::realMessageBoxButtonsAndEscape()
{
    QFETCH(unsigned, flags);
    QFETCH(QStringList, buttons);
    QFETCH(int, onEscape);
    QStringList shown;
    QString text;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            shown << button->text().remove('&');
        // The key is handled before keyClick returns, so visibility on the next line already tells
        // whether Escape closed the box. If it did not, Yes is clicked, since otherwise MessageBox
        // would never return.
        QTest::keyClick(box, Qt::Key_Escape);
        stillOpen = box->isVisible();
        if (stillOpen)
            box->button(QMessageBox::Yes)->click();
    });
    // The text has an LF CR LF run, so the comparison below also shows that the real box applies
    // the line end conversion.
    const int result = MessageBox(nullptr, "one\n\r\ntwo", "Caption", flags);
    QCOMPARE(text, QString("one\n\ntwo"));
    // The order of a message box's buttons depends on the platform's style, so both lists are
    // sorted and only the set of buttons is compared.
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
    QCOMPARE(stillOpen, onEscape == 0);
    // For the Yes/No row onEscape is 0, so the box must have stayed open and the result is the
    // IDYES from the click. For the row with Cancel the box is closed and the result is IDCANCEL.
    QCOMPARE(result, onEscape == 0 ? int(IDYES) : onEscape);
}

void PlatformTest::realMessageBoxIsAsWideAsItsCaption()
{
    // The title bar holds the caption, in the bold face most window managers use, beside the
    // window's icon and its buttons (each about a line high): the window manager must never
    // have to shorten it.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // In the last pair the text is a single letter, so it cannot be the text that makes the box
    // wide enough for the caption.
    for (const auto& [text, caption] : {std::pair{"Ooops, can't do that one!", "Error reading drives/directories"},
                                        std::pair{"Error setting plot file path", "Drive/Directory no longer exists"},
                                        std::pair{"x", "No Files Selected"}}) {
        int width = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Read while the box is still open, before the click ends it.
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        MessageBox(nullptr, text, caption, MB_ICONHAND);
        // With a caption 200 pixels wide and a line height of 15, the box must be at least 200 + 4
        // * 15 = 260 pixels wide.
        const int needed = metrics.horizontalAdvance(QString::fromUtf8(caption)) + 4 * metrics.height();
        QVERIFY2(width >= needed, qPrintable(QString("%1: %2 < %3").arg(caption).arg(width).arg(needed)));
    }
}

void PlatformTest::dialogFromTemplateThroughTheSeam()
{
    std::string copies = "3";
    std::vector<int> arrows;
    TSampleDialog dialog(copies, arrows);
    // The controls exist as soon as the constructor has run the template, before any setup. Each
    // is looked up by its id and its expected class.
    QVERIFY(dialog.Control<TEdit>(102));
    QVERIFY(dialog.Control<TScrollBar>(101));
    QVERIFY(dialog.Control<TCheckBox>(104));
    QCOMPARE(dialog.windowTitle(), QString("Sample"));

    // The script takes the user's place: it runs during ExecDialog, after setup, and pressing 1
    // leads to CmOk, which stores "12" in copies and ends the dialog.
    test::ScriptedDialogs dialogs({[](TDialog& d) {
        QCOMPARE(d.Control<TEdit>(102)->GetText(), std::string("3")); // set up before the script
        d.Control<TEdit>(102)->SetText("12");
        d.Press(1);
    }});
    QCOMPARE(ExecDialog(dialog), IDOK);
    // ExecDialog does the setup itself; a second run would put the old text back over whatever had
    // been typed.
    QCOMPARE(dialog.setups, 1);
    QCOMPARE(copies, std::string("12"));
    QCOMPARE(dialogs.unexpected + dialogs.leftOpen, 0);
}

void PlatformTest::dialogButtonsAndEscape()
{
    std::vector<THelpRequest> help;
    // The recorder replaces the viewer, so pressing Help only adds an entry to the vector.
    HelpViewer previous = SetHelpViewer([&](const THelpRequest& r) { help.push_back(r); });
    THostWindow host;
    std::string copies = "1";
    std::vector<int> arrows;
    {
        // The host is passed as parent because the help file name has to come from it.
        TSampleDialog dialog(copies, arrows, &host);
        dialog.Press(998); // Help leaves the dialog open
        QVERIFY(!dialog.Ended());
        QCOMPARE(help.size(), std::size_t(1));
        QCOMPARE(help[0].command, HELP_CONTEXT);
        QCOMPARE(help[0].data, 10);
        QCOMPARE(help[0].helpFile, std::string("/opt/varko/VARKO.HLP"));
        // The request names the dialog as its owner, not the host that supplied the file name.
        QCOMPARE(help[0].owner, static_cast<QWidget*>(&dialog));
        // Press works on a dialog that was never shown or run modally; Ended and Result carry the
        // outcome.
        dialog.Press(2);
        QVERIFY(dialog.Ended());
        QCOMPARE(dialog.Result(), IDCANCEL);
    }
    {
        TSampleDialog dialog(copies, arrows);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape); // Escape is Cancel
        QCOMPARE(dialog.Result(), IDCANCEL);
    }
    {
        TSampleDialog dialog(copies, arrows);
        // This dialog does not go through ExecDialog, so setup is called by hand. It must come
        // before the text is set, or it would overwrite "7" with "1".
        dialog.RunSetup();
        dialog.show();
        dialog.Control<TEdit>(102)->setFocus();
        dialog.Control<TEdit>(102)->SetText("7");
        // The key goes to the text field, not the dialog, so this also checks that the field lets
        // Return through to the default button.
        QTest::keyClick(dialog.Control<TEdit>(102), Qt::Key_Return); // Enter presses the default OK
        QCOMPARE(dialog.Result(), IDOK);
        // The changed string shows that CmOk really ran; the result code alone would not.
        QCOMPARE(copies, std::string("7"));
    }
    // The recorder refers to the local vector, so it must not stay installed after this function
    // returns.
    SetHelpViewer(std::move(previous));
}

void PlatformTest::scrollBarReportsArrowCodes()
{
    std::string copies;
    std::vector<int> arrows;
    TSampleDialog dialog(copies, arrows);
    // The actions are triggered on the bar directly, so the dialog need not be shown.
    auto* bar = dialog.Control<TScrollBar>(101);
    // Many clicks in one direction keep reporting: the bar never reaches an end.
    for (int i = 0; i < 5; ++i)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar->triggerAction(QAbstractSlider::SliderMove);
    // Five steps up, one step down, one page down and one drag give eight codes, one for each
    // action and in the same order.
    QCOMPARE(arrows, std::vector<int>({SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEDOWN,
                                       SB_PAGEDOWN, SB_THUMBTRACK}));
}

void PlatformTest::sortedListBox()
{
    // The last argument turns sorting on. The list below passes false and keeps its entries in the
    // order they were added.
    TListBox sorted(nullptr, 110, true);
    for (const char* name : {"b.plt", "A.PLT", "c.hgl", "a.plt", "[..]"})
        sorted.AddString(name);
    QStringList rows;
    for (int i = 0; i < sorted.GetCount(); ++i)
        rows << QString::fromStdString(sorted.GetString(i));
    // Case is ignored: in plain byte order 'A' (0x41) would come before '[' (0x5B) and put A.PLT
    // first. The two spellings of a.plt compare equal that way and appear here in the order they
    // were added.
    QCOMPARE(rows, QStringList({"[..]", "A.PLT", "a.plt", "b.plt", "c.hgl"}));

    TListBox plain(nullptr, 101, false);
    plain.AddString("z");
    plain.AddString("a");
    plain.AddString("z");
    // Duplicates are kept as separate entries.
    QCOMPARE(plain.GetString(2), std::string("z"));
    // The return value is the number of entries left, here 3 - 1 = 2. An index past the end
    // removes nothing and gives LB_ERR.
    QCOMPARE(plain.DeleteString(0), 2);
    QCOMPARE(plain.DeleteString(5), LB_ERR);
    // Replaces the two entries left rather than adding to them, so the count is 2 and not 4.
    plain.SetStrings({"one", "two"});
    QCOMPARE(plain.GetCount(), 2);

    // A name that is not UTF-8 shows replacement characters but reads back as its bytes,
    // added one by one, all at once or appended.
    const std::string latin1 = "caf\xE9.plt";
    // 0xC3 opens a two-byte UTF-8 sequence, and the string ends before the second byte.
    const std::string cut = "x\xC3";
    sorted.AddString(latin1);
    plain.SetStrings({latin1, cut});
    plain.AppendStrings({latin1});
    // Inserting at 0 moves the others down: latin1, cut, latin1 becomes cut, latin1, cut, latin1,
    // which the checks below read back by index.
    plain.InsertString(cut, 0);
    // It sorts last because its second letter 'a' comes after the '.' in "c.hgl".
    QCOMPARE(sorted.GetString(sorted.GetCount() - 1), latin1);
    QCOMPARE(plain.GetString(0), cut);
    QCOMPARE(plain.GetString(1), latin1);
    QCOMPARE(plain.GetString(2), cut);
    QCOMPARE(plain.GetString(3), latin1);
    // The model's display text differs from what GetString returns: the byte 0xE9 shows as U+FFFD,
    // so code that needs the real file name must use GetString.
    QCOMPARE(plain.model()->index(1, 0).data().toString(), QString::fromUtf8("caf\uFFFD.plt"));
}

void PlatformTest::listBoxSelection()
{
    // An owner without a widget is enough to receive notifications. It listens for 101, so the
    // list must be made with the same id.
    struct Owner : TWindowBase {
        Owner() : TWindowBase(nullptr) { OnNotify(101, [this](int code) { codes.push_back(code); }); }
        std::vector<int> codes;
    } owner;
    TListBox list(&owner, 101, false);
    list.SetStrings({"a", "b", "c"});
    QCOMPARE(list.GetSelIndex(), -1);
    QCOMPARE(list.SetSelIndex(2), 2);
    QCOMPARE(list.GetSelIndex(), 2);
    QCOMPARE(list.SetSelIndex(3), LB_ERR); // past the end: refused, selection kept
    QCOMPARE(list.GetSelIndex(), 2);
    // Minus one is not an error like 3 above; it clears the selection.
    list.SetSelIndex(-1);
    QCOMPARE(list.GetSelIndex(), -1);
    QVERIFY(owner.codes.empty()); // the program's own selection changes are not notified
    // Emitting the view's own signal tests the way from Qt to the owner's handler without a real
    // mouse event. Exactly one code must arrive, with no selection change beside it.
    emit list.doubleClicked(list.model()->index(0, 0));
    QCOMPARE(owner.codes, std::vector<int>({LBN_DBLCLK}));
    list.SetHorizontalExtent(500);
    QCOMPARE(list.GetHorizontalExtent(), 500);
}

void PlatformTest::listBoxKeysSelectWhereTheCaretLands_data()
{
    QTest::addColumn<int>("before"); // the selected entry; -1 cleared by the program, -2 never set
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("after");
    // Ten entries, five of them in view. With nothing selected the caret is on the first.
    QTest::newRow("Home, focus only") << -2 << int(Qt::Key_Home) << 0;
    // The caret is already on the first entry, so the key cannot move it, yet the entry becomes
    // selected.
    QTest::newRow("Up, focus only") << -2 << int(Qt::Key_Up) << 0;
    QTest::newRow("Page Up, focus only") << -2 << int(Qt::Key_PageUp) << 0;
    // Down starts from the caret on entry 0, so it selects entry 1 and not the first.
    QTest::newRow("Down, focus only") << -2 << int(Qt::Key_Down) << 1;
    QTest::newRow("Home, selection cleared") << -1 << int(Qt::Key_Home) << 0;
    QTest::newRow("Down, selection cleared") << -1 << int(Qt::Key_Down) << 1;
    QTest::newRow("End, selection cleared") << -1 << int(Qt::Key_End) << 9;
    QTest::newRow("Home") << 4 << int(Qt::Key_Home) << 0;
    // Before and after are equal here, so the test expects no change notification.
    QTest::newRow("Home on the first") << 0 << int(Qt::Key_Home) << 0;
    QTest::newRow("End on the last") << 9 << int(Qt::Key_End) << 9;
    QTest::newRow("Up") << 4 << int(Qt::Key_Up) << 3;
    QTest::newRow("Down on the last") << 9 << int(Qt::Key_Down) << 9;
}

void PlatformTest::listBoxKeysSelectWhereTheCaretLands()
{
    QFETCH(int, before);
    QFETCH(int, key);
    QFETCH(int, after);
    struct Owner : QWidget, TWindowBase {
        Owner() : TWindowBase(this) { OnNotify(101, [this](int code) { codes.push_back(code); }); }
        std::vector<int> codes;
    } owner;
    // The owner is passed twice: first as the window to notify, then as the Qt parent that shows
    // and deletes the list.
    auto* list = new TListBox(&owner, 101, false, &owner);
    std::vector<std::string> rows;
    for (char c = 'a'; c < 'a' + 10; ++c)
        rows.push_back(std::string(1, c));
    list->SetStrings(rows);
    // Makes the viewport exactly five rows high: five row heights plus the frame at top and
    // bottom.
    list->resize(120, list->sizeHintForRow(0) * 5 + 2 * list->frameWidth());
    owner.show();
    QApplication::setActiveWindow(&owner);
    // Keyboard focus needs an active window, so the test waits for activation before giving the
    // list focus.
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    list->setFocus();
    // Minus two skips the call, so that a list whose selection was never touched is tested apart
    // from one that was cleared.
    if (before > -2)
        list->SetSelIndex(before);
    // Both special values read back as -1, since max(-2, -1) is -1.
    QCOMPARE(list->GetSelIndex(), std::max(before, -1));
    // Drops whatever came in during preparation, so that only the key's notifications are counted.
    owner.codes.clear();
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->GetSelIndex(), after);
    // A selection that changed is told to the window.
    QCOMPARE(std::count(owner.codes.begin(), owner.codes.end(), LBN_SELCHANGE), before == after ? 0 : 1);
}

void PlatformTest::menuByCommandAndPosition()
{
    // The outer entry only holds the menu bar; its children are the menus, so position 0 is Files
    // and position 1 is Run.
    static const TMenuSpec spec{MF_POPUP, 0, "", {
        {MF_POPUP, 0, "&Files", {{0, 4, "&Load", {}}, {MF_SEPARATOR, 0, nullptr, {}}, {0, 115, "&Quit", {}}}},
        {MF_POPUP, 0, "&Run", {{0, 715, "&Normal", {}}, {MF_GRAYED, 106, "M&aximized", {}}}},
    }};
    struct Window : QMainWindow, TWindowBase {
        // The handler is registered by command number before any item has it, and an item appended
        // later with 757 still reaches it.
        Window() : TWindowBase(this) { OnCommand(757, [this] { ++recent; }); }
        int recent = 0;
    } window;
    TMenu menu(&window, spec, &window);
    QCOMPARE(menu.GetMenuState(106), std::uint32_t(MF_GRAYED));
    // The return value is the earlier check state, not the new one, hence MF_UNCHECKED while the
    // mark is being set.
    QCOMPARE(menu.CheckMenuItem(106, MF_CHECKED), std::uint32_t(MF_UNCHECKED)); // a grayed item can carry the mark
    QCOMPARE(menu.GetMenuState(106), std::uint32_t(MF_GRAYED | MF_CHECKED));
    // An unknown command gives its own value, which cannot be mistaken for an item with no flags.
    QCOMPARE(menu.GetMenuState(999), MenuStateNotFound);

    QMenu* files = menu.GetSubMenu(0);
    menu.AppendMenu(files, MF_SEPARATOR, 0, "");
    menu.AppendMenu(files, 0, 757, "&1 /home/a.vkc");
    // Load, a separator and Quit make three; the new separator and the recent file bring it to
    // five, with 757 at position 4.
    QCOMPARE(menu.GetMenuItemCount(files), 5);
    QCOMPARE(menu.GetMenuItemId(files, 4), 757);
    menu.Action(757)->trigger();
    QCOMPARE(window.recent, 1);
    QVERIFY(!menu.Action(757)->isChecked()); // choosing an item does not tick it

    // The first number finds the item and the second is its new command. They are equal here, so
    // only the text changes.
    QVERIFY(menu.ModifyMenu(757, 757, "&1 /home/b.vkc"));
    QCOMPARE(menu.GetMenuString(757), std::string("&1 /home/b.vkc"));
    QVERIFY(menu.DeleteMenu(757));
    // Both separators have the command 0, so this one is removed by its position. Deleting 757
    // first left it at the end, at index 3.
    QVERIFY(menu.DeleteMenuByPosition(files, 3));
    QCOMPARE(menu.GetMenuItemCount(files), 3);
    QCOMPARE(menu.GetMenuState(757), MenuStateNotFound);
}

void PlatformTest::timersUseThePeriodSeam()
{
    std::vector<int> requested;
    // The hook notes the period asked for and returns 1 ms instead, so a five-second timer ticks
    // at once in the test.
    TimerPeriodHook previous = SetTimerPeriodHook([&](int ms) {
        requested.push_back(ms);
        return 1;
    });
    struct Window : QWidget, TWindowBase {
        Window() : TWindowBase(this) {}
        void EvTimer(int id) override { ticks.push_back(id); }
        std::vector<int> ticks;
    } window;
    window.SetTimer(0, 5000);
    QVERIFY(window.TimerRunning(0));
    // Two ticks show that the timer repeats; one could also come from a single shot.
    QTRY_VERIFY_WITH_TIMEOUT(window.ticks.size() >= 2, 2000);
    window.KillTimer(0);
    QVERIFY(!window.TimerRunning(0));
    // The hook is asked once, when the timer is set, and not again for each tick.
    QCOMPARE(requested, std::vector<int>({5000}));
    // Zero is an ordinary timer id and must reach EvTimer unchanged.
    QCOMPARE(window.ticks.front(), 0);
    // The hook writes to the local vector, so the previous one has to be back before this function
    // returns.
    SetTimerPeriodHook(std::move(previous));
}

void PlatformTest::layerStyleGivesTheBaseStylesIcons()
{
    // The overflow icons are read on first use, the rest at once; each draws as the base's.
    TLayerStyle style;
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_MessageBoxWarning}) {
        const QIcon ours = style.standardIcon(which);
        const QIcon base = style.baseStyle()->standardIcon(which);
        // If the base had no icon, the comparisons below could pass by matching empty images.
        QVERIFY(!base.isNull());
        QCOMPARE(ours.isNull(), false);
        QCOMPARE(ours.availableSizes(), base.availableSizes());
        for (const int side : {16, 32}) {
            QCOMPARE(ours.actualSize(QSize(side, side)), base.actualSize(QSize(side, side)));
            QCOMPARE(ours.pixmap(side).toImage(), base.pixmap(side).toImage());
            // Disabled pixmaps are compared separately, because an icon may draw that mode
            // differently from the normal one.
            QCOMPARE(ours.pixmap(side, QIcon::Disabled).toImage(), base.pixmap(side, QIcon::Disabled).toImage());
        }
    }
}

// A dialog or a box has a title and a close button, nothing to minimize or maximize; a window
// of fixed size can be minimized and closed, not maximized.
void PlatformTest::framesOfDialogsBoxesAndTheMainWindow()
{
    // Testing against both bits at once means that neither button may be present.
    const Qt::WindowFlags sizing = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    Qt::WindowFlags box;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        box = modal->windowFlags();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    MessageBox(nullptr, "x", "Caption", MB_OK);
    // This hint makes Qt use the listed buttons as they are, instead of adding its default ones.
    QVERIFY(box & Qt::CustomizeWindowHint);
    QVERIFY(box & Qt::WindowCloseButtonHint);
    QVERIFY(!(box & sizing));

    static const TDialogTemplate t{902, "Frame", 0, 0, 40, 20, {{1, ControlKind::PushButton, StyleDefault, "OK", 2, 2, 30, 14}}};
    TDialog dialog(nullptr, t);
    Qt::WindowFlags ofDialog;
    // Flags are read while ExecModal is running, so anything it changes on the way in is covered
    // too.
    QTimer::singleShot(0, [&] {
        ofDialog = dialog.windowFlags();
        dialog.Press(IDOK);
    });
    QCOMPARE(ExecModal(dialog), int(IDOK));
    QVERIFY(ofDialog & Qt::CustomizeWindowHint);
    QVERIFY(ofDialog & Qt::WindowCloseButtonHint);
    QVERIFY(!(ofDialog & (sizing | Qt::WindowContextHelpButtonHint)));

    // The same template can make a main window; the empty menu spec is enough, as only the frame
    // is looked at.
    TFrameWindow window(t, TMenuSpec{});
    QVERIFY(window.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void PlatformTest::checkedMenuItemsShowABareCheckMark()
{
    TLayerStyle style;
    QMenu menu;
    // Draws just the check mark on a transparent image, so any pixel that is not fully clear was
    // put there by the style.
    auto draw = [&](QStyle::State state) {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionButton option;
        // Has to come before the rectangle and state are assigned, because initFrom fills in both
        // from the widget.
        option.initFrom(&menu);
        option.rect = image.rect();
        option.state = state | QStyle::State_Enabled;
        style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &menu);
        return image;
    };
    // QRect's bottom and right are the last row and column inside it, hence <=. QRect(4, 4, 12,
    // 12) covers 4 to 15 both ways, 144 pixels.
    auto inked = [](const QImage& image, const QRect& where) {
        int count = 0;
        for (int y = where.top(); y <= where.bottom(); ++y)
            for (int x = where.left(); x <= where.right(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    };
    // An unchecked item draws nothing at all, not even an empty box.
    QCOMPARE(inked(draw(QStyle::State_Off), QRect(0, 0, 20, 20)), 0);
    const QImage checked = draw(QStyle::State_On);
    QVERIFY(inked(checked, QRect(4, 4, 12, 12)) > 10);
    // No box around it: the edges stay clear.
    QCOMPARE(inked(checked, QRect(0, 0, 20, 2)) + inked(checked, QRect(0, 18, 20, 2)), 0);
}

void PlatformTest::longPathsKeepTheirFileNameInSight()
{
    const QFontMetrics metrics(QApplication::font());
    const QString path = "/home/user/plots/customer-acme-industries/2026/drawings/mechanical/sine-plot.plt";
    // Wide enough for the leading folders and the file name but not for the whole path, so the cut
    // must fall in the middle.
    const int width = metrics.horizontalAdvance("/home/user/plots/sine-plot.plt");
    const QString shown = ElidedPath(metrics, path, width);
    QVERIFY2(shown.endsWith("/sine-plot.plt") && shown.startsWith("/h") && shown.contains(QChar(0x2026)),
             qPrintable(shown));
    QVERIFY(metrics.horizontalAdvance(shown) <= width);
    // A path that fits exactly is returned unchanged, without an ellipsis.
    QCOMPARE(ElidedPath(metrics, path, metrics.horizontalAdvance(path)), path);
    // Here the name alone is wider than the space, so the name itself must be shortened too, while
    // its extension stays.
    const QString longName = "/a/" + QString(80, 'n') + ".plt";
    const QString name = ElidedPath(metrics, longName, width);
    QVERIFY(name.endsWith(".plt") && metrics.horizontalAdvance(name) <= width);

    // The controls keep the whole text: what the program and assistive technology read.
    static const TDialogTemplate t{903, "Paths", 0, 0, 80, 60,
                                  {{101, ControlKind::ListBox, StyleBorder, "", 2, 2, 60, 30},
                                   {102, ControlKind::Static, StyleNone, "", 2, 40, 60, 8}}};
    TDialog dialog(nullptr, t);
    auto* list = dialog.Control<TListBox>(101);
    auto* label = dialog.Control<TStatic>(102);
    // Shortening is turned on before any text is set, so it has to apply to text that arrives
    // later.
    list->SetElideMiddle();
    label->SetElideMiddle();
    list->AddString(path.toStdString());
    label->SetText(path.toStdString());
    dialog.show();
    // The row width checked below depends on the final layout, so the dialog must be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(list->GetString(0), path.toStdString());
    QCOMPARE(list->model()->index(0, 0).data(Qt::ToolTipRole).toString(), path);
    QCOMPARE(label->GetText(), path.toStdString());
    QCOMPARE(label->toolTip(), path);
    // The whole path may be exposed either as an accessible name or, when that is empty, as the
    // label's text; either satisfies the check.
    QCOMPARE(label->accessibleName().isEmpty() ? label->text() : label->accessibleName(), path);
    // The row is no wider than the list, so its text is drawn shortened, not scrolled away.
    QVERIFY(list->visualRect(list->model()->index(0, 0)).width() <= list->viewport()->width());
    // This text fits, so the tooltip left from the long path has to be removed.
    label->SetText("/short");
    QVERIFY(label->toolTip().isEmpty());
}

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
