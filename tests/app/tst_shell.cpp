/*
 * Runs the main window through its start, menus, keyboard and closing, and compares what was built
 * with the tables it was built from. Most cases make a window of their own, and scripted hooks
 * answer its message boxes and dialogs, so that nothing waits for a user. Some cases put recording
 * handlers on the window's commands and messages to see what a key or a click reaches. The
 * configuration folder is temporary and cleared before each case. The case that agrees to close
 * runs last, because its quit request touches the whole process.
 */
#include "app/ShellWindow.h"
#include "browser/BrowserLists.h"
#include "config/VarkoIni.h"
#include "core/Commands.h"
#include "core/Messages.h"
#include "menus/MenuGroups.h"
#include "platform/Accelerators.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Quit.h"
#include "platform/Style.h"
#include "resources/Resources.h"
#include "resources/Tamro.h"
#include "support/Seams.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <set>

using namespace varko;
using varko::test::ScriptedMessageBoxes;
using varko::test::ScriptedPopups;

namespace {

// Compared character for character, the unusual line breaks included.
const std::string SaveText = "Whoa Big Fella!\n\r\nYour configuration has been changed. Save it before quitting?";
const std::string QuitText = "Are you sure you want to quit Varko?";

// Every command of menu 110, in menu order.
std::vector<int> MenuCommands()
{
    std::vector<int> commands;
    // A std::function, because a lambda held by auto could not call itself by name. Popups are
    // entered but give no number of their own, and separators are left out, so the result holds
    // just the items that can be chosen.
    std::function<void(const TMenuSpec&)> collect = [&](const TMenuSpec& m) {
        for (const TMenuSpec& item : m.items) {
            if (item.flags & MF_POPUP)
                collect(item);
            else if (!(item.flags & MF_SEPARATOR))
                commands.push_back(item.command);
        }
    };
    collect(MainMenu());
    return commands;
}

// Every item of a built menu against its table, recursively.
void CompareMenu(QMenu* built, const TMenuSpec& spec, const std::string& path)
{
    const QList<QAction*> actions = built->actions();
    // The counts are compared first, so that actions.at() below stays in range. A failing check
    // returns from this call alone; the case that called it goes on, already marked as failed.
    QCOMPARE(actions.size(), qsizetype(spec.items.size()));
    for (std::size_t i = 0; i < spec.items.size(); ++i) {
        const TMenuSpec& item = spec.items[i];
        QAction* action = actions.at(static_cast<qsizetype>(i));
        // Names the place in a failure message by the titles on the way and the position from
        // zero, such as "&Files #2".
        const std::string where = path + " #" + std::to_string(i);
        if (item.flags & MF_SEPARATOR) {
            QVERIFY2(action->isSeparator(), where.c_str());
        } else if (item.flags & MF_POPUP) {
            QVERIFY2(action->menu(), where.c_str());
            QCOMPARE(action->text().toStdString(), std::string(item.text));
            CompareMenu(action->menu(), item, path + "/" + item.text);
        } else {
            QCOMPARE(action->text().toStdString(), std::string(item.text));
            QCOMPARE(action->data().toInt(), item.command);
        }
    }
}

} // namespace

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stateAfterStart();
    void menuAsBuiltAgainstItsTable();
    void closeCheck_data();
    void closeCheck();
    void everyCloseRequestRunsTheSameCheck();
    void acceleratorsReachTheirCommands();
    void acceleratorsWinOverMenuMnemonics();
    void theHelpMenuIsPartOfTheBar();
    void enterIsCommandOneForTheFocusedControl();
    void tabVisitsTheTabStopsInTemplateOrder();
    void everyCommandIsBuilt();
    void everyCommandRunsAndCancels();
    void groupCommandsMoveOnlyTheirOwnMark();
    void agreedCloseEndsEveryLoop(); // last: it ends the event loops of this process

private:
    // Stands in for the user's configuration folder, so that a real VARKO.INI is neither read nor
    // changed.
    QTemporaryDir config_;
};

void ShellTest::initTestCase()
{
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    // Installed once for the whole run. init() resets its counter and cleanup() checks it, so a
    // modal window that no script expected fails the case that opened it.
    test::GuardAgainstRealModals();
}

void ShellTest::init()
{
    // Every case starts as a first start: no VARKO.INI, no recent list.
    QDir(config_.path() + "/varko").removeRecursively();
    test::UnexpectedModals() = 0;
}

void ShellTest::cleanup()
{
    QCOMPARE(test::UnexpectedModals(), 0);
}

void ShellTest::everyCommandIsBuilt()
{
    // No item of the menu reaches nobody: a command without work would be swallowed.
    ScriptedMessageBoxes boxes;
    TShellWindow w;
    // The number is the message on failure, since several menu texts would not tell which item it
    // was.
    for (int command : MenuCommands())
        QVERIFY2(w.HasCommand(command), std::to_string(command).c_str());
}

void ShellTest::everyCommandRunsAndCancels()
{
    // Every built command of the menu against a fresh main window: each dialog it opens is
    // made from its template, set up and cancelled, each question answered with its last
    // button. A control id missing from a template, or of another kind, stops the suite here.
    const std::vector<int> commands = MenuCommands();
    // A command may change the current folder; it is put back after each one, so that the next
    // starts from the same place.
    const QString home = QDir::currentPath();
    for (int command : commands) {
        if (command == CM_QUIT)
            continue; // the close check has suites of its own
        if (command == CM_CONTROL_PANEL || command == CM_PRINTER_SETUP)
            continue; // they start programs and dialogs of the system: tst_outside_tools runs them
        // A new window for each command, so that what one command changes cannot hide or cause a
        // failure in another.
        TShellWindow w;
        if (!w.HasCommand(command))
            continue;
        std::vector<std::string> dialogs;
        // Runs in place of the dialog's own modal loop. The former hook is kept and restored after
        // the command, which ends the use of the local variables that the lambda refers to.
        const ModalDialogHook previousDialogs = SetModalDialogHook([&](TDialog& d) {
            dialogs.push_back(d.windowTitle().toStdString());
            d.Press(IDCANCEL);
            // Pressing Cancel need not end a dialog. In that case the hook still gives IDCANCEL,
            // so the caller is not left waiting.
            return d.Ended() ? d.Result() : IDCANCEL;
        });
        const MessageBoxHook previousBoxes = SetMessageBoxHook([](const TMessageBoxRequest& request) {
            // The flags also carry the icon; the mask leaves the kind of buttons. The answers
            // change as little as possible: No for a yes-or-no question, Cancel where there is
            // one, otherwise OK.
            switch (request.flags & MB_TYPEMASK) {
            case MB_YESNO: return IDNO;
            case MB_YESNOCANCEL: return IDCANCEL;
            default: return IDOK;
            }
        });
        w.RouteCommand(command);
        SetMessageBoxHook(previousBoxes);
        SetModalDialogHook(previousDialogs);
        // A window is disabled while a modal dialog is open. If a command left it so, the user
        // could not go on working.
        QVERIFY2(w.isEnabled(), std::to_string(command).c_str());
        QDir::setCurrent(home);
    }
}

void ShellTest::groupCommandsMoveOnlyTheirOwnMark()
{
    ScriptedMessageBoxes boxes;
    TShellWindow w;
    TSettings& s = w.Settings();
    // A damaged file may name another group's item as the checked run mode.
    s.RastreRunModeSave = CM_DISPLAY_DEFAULT;
    w.RouteCommand(CM_RUN_MINIMIZED);
    QVERIFY(w.Menu().GetMenuState(CM_DISPLAY_DEFAULT) & MF_CHECKED);
    QVERIFY(w.Menu().GetMenuState(CM_RUN_MINIMIZED) & MF_CHECKED);
    QCOMPARE(s.RastreRunModeSave, CommandNumber(CM_RUN_MINIMIZED));
    QCOMPARE(s.RunMode, std::int16_t(2));
    QVERIFY(s.ConfigChanged);
    w.RouteCommand(CM_RUN_NORMAL);
    // Now the setting names an item of its own group, so the former mark does move: minimized
    // loses it, normal gets it.
    QVERIFY(!(w.Menu().GetMenuState(CM_RUN_MINIMIZED) & MF_CHECKED));
    QVERIFY(w.Menu().GetMenuState(CM_RUN_NORMAL) & MF_CHECKED);
    QCOMPARE(s.RunMode, std::int16_t(1));
    // Numbers do not show the group: 242 and 126 belong together, while 240, close to 242, does
    // not.
    QVERIFY(InGroup(DeviceGroup(), 242) && InGroup(DeviceGroup(), 126) && !InGroup(DeviceGroup(), 240));
    QVERIFY(InGroup(DestinationGroup(), 509) && !InGroup(DestinationGroup(), 240));

    // Each group is every item of its popup, found by the group's default item.
    const std::pair<const char*, CommandNumber TSettings::*> popups[] = {
        {"Plot &Destination", &TSettings::DestinationSave}, {"&Display", &TSettings::DisplayMenuSave},
        {"&Print / Plot Devices", &TSettings::PlotDeviceMenuSave}, {"&RastrexW Run Mode", &TSettings::RastreRunModeSave},
        {"&Origin / Rotate", &TSettings::OriginSave}, {"&Scaling Points", &TSettings::ScaleSave},
        {"&Position", &TSettings::PosSave}};
    // The list above must cover all the groups. A group added to the program without a line here
    // fails at this count.
    QCOMPARE(MenuGroups().size(), std::size(popups));
    // Searches depth first and gives the first submenu with that title, or null. The return type
    // is written out because the lambda returns pointers of different types.
    std::function<const QMenu*(const QMenu*, const QString&)> find = [&](const QMenu* menu, const QString& title) -> const QMenu* {
        for (QAction* action : menu->actions())
            if (QMenu* sub = action->menu()) {
                if (sub->title() == title)
                    return sub;
                if (const QMenu* inner = find(sub, title))
                    return inner;
            }
        return nullptr;
    };
    // Takes the items of nested popups too, so a group has to include commands that lie deeper
    // than its own popup.
    std::function<void(const QMenu*, std::set<int>&)> items = [&](const QMenu* menu, std::set<int>& into) {
        for (QAction* action : menu->actions())
            if (action->menu())
                items(action->menu(), into);
            else if (!action->isSeparator())
                into.insert(action->data().toInt());
    };
    for (const auto& [title, setting] : popups) {
        const QMenu* popup = nullptr;
        // Goes through the bar until the first match; after that the test for a null popup stops
        // further searching.
        for (QAction* top : w.Menu().Bar()->actions())
            if (top->menu() && !popup)
                popup = top->menu()->title() == title ? top->menu() : find(top->menu(), title);
        QVERIFY2(popup, title);
        std::set<int> expected;
        items(popup, expected);
        const TMenuGroup* group = nullptr;
        // The group is recognized by the settings field it writes to, not by its title or its
        // order in the table.
        for (const TMenuGroup& candidate : MenuGroups())
            if (candidate.checked == setting)
                group = &candidate;
        QVERIFY2(group, title);
        for (int command : expected)
            QVERIFY2(InGroup(*group, command), title);
        // A new TSettings gives the default item of another group, and this group must not claim
        // it. An item in two groups would let a choice in one clear the mark of the other.
        for (const auto& [otherTitle, other] : popups)
            if (other != setting)
                QVERIFY2(!InGroup(*group, TSettings().*other), title);
    }
}

void ShellTest::stateAfterStart()
{
    ScriptedMessageBoxes boxes;
    TShellWindow w;
    TSettings& s = w.Settings();
    QCOMPARE(w.windowTitle(), QString("Varko v1.54c"));
    QCOMPARE(w.ConfigName->text(), QString("DEFAULT.VKC"));
    // Making the window must not count as a change, or the first close would offer to save.
    QVERIFY(!s.ConfigChanged);
    QCOMPARE(w.ParamPrintPlotter.str(), std::string("/FW%"));
    QCOMPARE(w.ParamDisplayType.str(), std::string("/FV%"));
    QCOMPARE(s.ParamDestination.str(), std::string("/DW"));
    QCOMPARE(s.BinFileName.str(), std::string("OUTPUT.BIN"));

    // Seven marks, as many as there are menu groups. The loop below tests equality, so an extra
    // mark fails just as a missing one does.
    const std::set<int> checked = {242, 240, 624, 715, 265, 275, 280};
    const std::set<int> grayed = {106, 731, 765};
    const std::vector<int> commands = MenuCommands();
    // Keeps the loop below from passing with few or no commands, should the collecting of them
    // break.
    QVERIFY(commands.size() > 150);
    for (int command : commands) {
        const std::uint32_t state = w.Menu().GetMenuState(command);
        // An item that is not found is ruled out first, so that the special value for it is not
        // read as a set of flags.
        QVERIFY2(state != MenuStateNotFound, std::to_string(command).c_str());
        QCOMPARE(bool(state & MF_CHECKED), checked.count(command) == 1);
        QCOMPARE(bool(state & MF_GRAYED), grayed.count(command) == 1);
        // The state the menu reports and the state of the Qt action are checked separately, since
        // the user meets the second one.
        QCOMPARE(w.Menu().Action(command)->isEnabled(), grayed.count(command) == 0);
    }
    QCOMPARE(s.PlotDeviceMenuSave, CommandNumber(CM_DEVICE_DEFAULT_PRINTER));
    QCOMPARE(s.DisplayMenuSave, CommandNumber(CM_DISPLAY_DEFAULT));
    QCOMPARE(s.DestinationSave, CommandNumber(CM_DEST_PRINT_MANAGER));
    QCOMPARE(s.RastreRunModeSave, CommandNumber(CM_RUN_NORMAL));
    QCOMPARE(s.OriginSave, CommandNumber(CM_ORIGIN_DEFAULT));
    QCOMPARE(s.PosSave, CommandNumber(CM_POSITION_CENTERED));
    QCOMPARE(s.ScaleSave, CommandNumber(CM_SCALE_DEFAULT));

    // Paths that follow from where the program lives.
    const std::string dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString() +
                            QDir::separator().toLatin1();
    QCOMPARE(s.ProgramDir.str(), dir);
    // The help pages: none beside this test program, so the first place looked at is named.
    QCOMPARE(s.HelpFilePath.str(), dir + "help");
    QCOMPARE(s.RastrexMask.str(), dir + "RASTREXW.*");
    // Configurations go beside VARKO.INI (made at start), the browser starts at home.
    QCOMPARE(s.configFilePath.str(), ConfigDirectory().string());
    QVERIFY(std::filesystem::is_directory(ConfigDirectory()));
    QCOMPARE(s.PlotFilePath.str(), HomeDirectory().string());
    QCOMPARE(w.PathDisplay->GetText(), HomeDirectory().string());
    // The root folder is the exception to dropping the last separator: without it the path would
    // be empty.
    QCOMPARE(WithoutFinalSeparator("/"), std::string("/"));
    QCOMPARE(WithoutFinalSeparator("/opt/varko/"), std::string("/opt/varko"));

    // Every control of the template, with its text.
    QCOMPARE(w.SelectAllButton->text(), QString("&Select All Matching"));
    QCOMPARE(w.ClearAllButton->text(), QString("&Clear All Selected"));
    QCOMPARE(w.AutoPlotBox->text(), QString("&AutoPlot"));
    QCOMPARE(w.ConfigLabel->text(), QString("Configuration"));
    // Windows dialog templates use -1 for controls that no code addresses, such as plain labels,
    // so those cannot be looked up by number.
    for (const TControlSpec& spec : TamroTemplate().controls)
        if (spec.id != -1)
            QVERIFY2(w.ControlWidget(spec.id), std::to_string(spec.id).c_str());
    // Nothing may ask a question during the start.
    QCOMPARE(boxes.unexpected, 0);
}

void ShellTest::menuAsBuiltAgainstItsTable()
{
    TShellWindow w;
    QMenuBar* bar = w.Menu().Bar();
    // The help popup follows a separator, which puts it at the right end of the bar.
    QList<QAction*> tops;
    // The separator is left out, so that the remaining entries line up with the table of popups by
    // index.
    for (QAction* action : bar->actions())
        if (!action->isSeparator())
            tops << action;
    // One separator in all, and just before the last popup: with six titles the bar has seven
    // actions, and number 5 counted from zero is the separator.
    QVERIFY(bar->actions().size() == tops.size() + 1 && bar->actions()[tops.size() - 1]->isSeparator());
    const std::vector<TMenuSpec>& popups = MainMenu().items;
    QCOMPARE(tops.size(), qsizetype(popups.size()));
    QStringList titles;
    for (qsizetype i = 0; i < tops.size(); ++i) {
        titles << tops[i]->text();
        CompareMenu(tops[i]->menu(), popups[static_cast<std::size_t>(i)], popups[i].text);
    }
    QCOMPARE(titles, QStringList({"&Files", "&Printer/Plotter", "&Display", "Rastr&exW", "&Varko", "&Help"}));

    // Texts whose blanks and ampersands are easy to get wrong.
    QCOMPARE(w.Menu().GetMenuString(102), std::string("&Appended Binary File "));
    // The texts are compared with trailing blanks, the tab and the shortcut after it, since all of
    // these are part of the menu text.
    QCOMPARE(w.Menu().GetMenuString(621), std::string("port 2"));
    QCOMPARE(w.Menu().GetMenuString(256), std::string("&Set &Printer Codes \tCtrl+X"));
    QCOMPARE(w.Menu().GetMenuString(210), std::string("&24 pin  180 X 180"));
    QCOMPARE(w.Menu().GetMenuString(115), std::string("&Quit Varko \tAlt+X"));
    QCOMPARE(w.Menu().GetMenuString(106), std::string("M&aximized"));
    // "&Files": 112, 113, 114, 111, separator, 4, 3, separator, 115.
    QMenu* files = w.Menu().GetSubMenu(0);
    std::vector<int> ids;
    // A separator counts as an item and gives 0 for its number, which is why two zeros stand in
    // the expected list.
    for (int i = 0; i < w.Menu().GetMenuItemCount(files); ++i)
        ids.push_back(w.Menu().GetMenuItemId(files, i));
    QCOMPARE(ids, std::vector<int>({112, 113, 114, 111, 0, 4, 3, 0, 115}));
}

void ShellTest::closeCheck_data()
{
    // The first three columns are the state before closing, the answers are what the user presses,
    // and the last three are what must follow.
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("saveConfigB");
    QTest::addColumn<bool>("quitB");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("boxes"); // "save" / "quit", in order
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<bool>("saved");

    QTest::newRow("unchanged, no quit question") << false << true << false << QList<int>{} << QStringList{} << true << false;
    QTest::newRow("unchanged, quit yes") << false << true << true << QList<int>{IDYES} << QStringList{"quit"} << true << false;
    QTest::newRow("unchanged, quit no") << false << true << true << QList<int>{IDNO} << QStringList{"quit"} << false << false;
    // Cancel at the first question ends the check: the question about quitting is not asked and
    // nothing is saved.
    QTest::newRow("changed, save cancel") << true << true << true << QList<int>{IDCANCEL} << QStringList{"save"} << false << false;
    QTest::newRow("changed, save yes, quit yes") << true << true << true << QList<int>{IDYES, IDYES} << QStringList{"save", "quit"} << true << true;
    // Saving comes before the second question, so the configuration stays saved although the user
    // then decides not to quit.
    QTest::newRow("changed, save yes, quit no") << true << true << true << QList<int>{IDYES, IDNO} << QStringList{"save", "quit"} << false << true;
    QTest::newRow("changed, save no, quit yes") << true << true << true << QList<int>{IDNO, IDYES} << QStringList{"save", "quit"} << true << false;
    QTest::newRow("changed, save no, no quit question") << true << true << false << QList<int>{IDNO} << QStringList{"save"} << true << false;
    QTest::newRow("changed, save yes, no quit question") << true << true << false << QList<int>{IDYES} << QStringList{"save"} << true << true;
    // With the offer to save turned off, a change is passed over silently. The one answer
    // therefore belongs to the question about quitting.
    QTest::newRow("changed but not offered") << true << false << true << QList<int>{IDYES} << QStringList{"quit"} << true << false;
    QTest::newRow("changed, nothing asked") << true << false << false << QList<int>{} << QStringList{} << true << false;
}

void ShellTest::closeCheck()
{
    QFETCH(bool, changed);
    QFETCH(bool, saveConfigB);
    QFETCH(bool, quitB);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(bool, agreed);
    QFETCH(bool, saved);

    TShellWindow w;
    int saves = 0;
    // Counts the requests to save that reach the window as a message, so a save made twice shows
    // as well as one left out.
    w.OnMessage(PM_SAVECONFIG, [&] { ++saves; });
    w.Settings().ConfigChanged = changed;
    w.Settings().SaveConfigB = saveConfigB;
    w.Settings().QuitB = quitB;

    ScriptedMessageBoxes script(std::deque<int>(answers.begin(), answers.end()));
    // Calls the check directly, without closing the window, so the result is the bare yes or no.
    QCOMPARE(w.CanClose(), agreed);
    QCOMPARE(saves, saved ? 1 : 0);
    QCOMPARE(script.unexpected, 0);
    // An answer left over means that a question was not asked. The line before catches the
    // opposite, a question without an answer.
    QCOMPARE(script.Unanswered(), std::size_t(0));
    QCOMPARE(script.shown.size(), std::size_t(boxes.size()));
    // The order matters: saving is asked about before quitting. The buttons differ as well, since
    // only the first question can be cancelled.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const auto& box = script.shown[static_cast<std::size_t>(i)];
        if (boxes[i] == "save") {
            QCOMPARE(box.text, SaveText);
            QCOMPARE(box.caption, std::string("Save Configuration"));
            QCOMPARE(box.flags, MB_YESNOCANCEL | MB_ICONHAND);
        } else {
            QCOMPARE(box.text, QuitText);
            QCOMPARE(box.caption, std::string("Quit Varko?"));
            QCOMPARE(box.flags, MB_YESNO | MB_ICONQUESTION);
        }
    }
}

void ShellTest::everyCloseRequestRunsTheSameCheck()
{
    TShellWindow w;
    TAcceleratorFilter accelerators(&w, AcceleratorTable800());
    w.show();
    QApplication::setActiveWindow(&w);
    // Keys sent by the test go to the focused control, so the window must be active before the
    // second request.
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Menu item 115, Alt+X and the window's close button: each asks, and No keeps Varko.
    const std::vector<std::function<void()>> requests = {
        [&] { w.Menu().Action(CM_QUIT)->trigger(); },
        [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_X, Qt::AltModifier); },
        [&] { w.close(); },
    };
    for (const auto& request : requests) {
        // A new script for each request allows exactly one question and answers it with No. If a
        // request asked twice, the count below would show it.
        ScriptedMessageBoxes script({IDNO});
        request();
        QCOMPARE(script.shown.size(), std::size_t(1));
        QCOMPARE(script.shown[0].text, QuitText);
        QVERIFY(w.isVisible());
        // The window staying visible is not enough: a quit request already posted would still end
        // Varko later.
        QVERIFY(!QuitPosted());
    }
}

void ShellTest::acceleratorsReachTheirCommands()
{
    TShellWindow w;
    TAcceleratorFilter accelerators(&w, AcceleratorTable800());
    std::vector<int> reached;
    // The handlers record instead of doing the work, so no command opens a dialog here. Each
    // lambda holds its own copy of the number, because the loop variable is gone when the key
    // arrives.
    for (const TAccelSpec& entry : AcceleratorTable800())
        w.OnCommand(entry.command, [&reached, command = entry.command] { reached.push_back(command); });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QCOMPARE(AcceleratorTable800().size(), std::size_t(29));
    // Items grayed at start give no command through their keys either, until enabled.
    for (const TAccelSpec& entry : AcceleratorTable800())
        w.Menu().EnableMenuItem(entry.command, MF_ENABLED);
    // An edit field and lists have uses of their own for many keys. The accelerator must win
    // whichever of them has the focus.
    for (QWidget* focus : std::vector<QWidget*>{w.MaskEdit, w.Directories, w.Selected}) {
        focus->setFocus();
        for (const TAccelSpec& entry : AcceleratorTable800()) {
            const bool letter = entry.alt ? (entry.character >= 'a') : true;
            // An entry with Alt holds the character itself, a small letter or a digit: 'd' gives
            // Key_A + 3, which is D. An entry with Ctrl holds a control code that counts from 1
            // for A, so 24 gives Key_A + 23, which is X.
            const Qt::Key key = entry.alt ? Qt::Key(letter ? Qt::Key_A + (entry.character - 'a')
                                                           : Qt::Key_0 + (entry.character - '0'))
                                          : Qt::Key(Qt::Key_A + entry.character - 1);
            reached.clear();
            QTest::keyClick(QApplication::focusWidget(), key, entry.alt ? Qt::AltModifier : Qt::ControlModifier);
            // Exactly one command for each key: none means the control kept the key, two that it
            // was handled twice.
            QCOMPARE(reached, std::vector<int>({entry.command}));
            QVERIFY(!QApplication::activePopupWidget());
        }
    }
    // These two items answered to their keys in the loop above. Once grayed they must stay silent,
    // so the key follows the state of the menu item.
    w.Menu().EnableMenuItem(CM_AUTOPLOT_PARAMETERS, MF_GRAYED);
    w.Menu().EnableMenuItem(CM_OPTIONAL_RESOLUTION, MF_GRAYED);
    reached.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(reached.empty());
    // Alt with Shift is another character; a key outside the table reaches nothing.
    reached.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(reached.empty());
}

void ShellTest::acceleratorsWinOverMenuMnemonics()
{
    // "&Display", "&Files" and "&Printer/Plotter" share their letters with Alt+D, Alt+F and
    // Alt+P; "Rastr&exW" shares E with Alt+E. The accelerators must run, no menu may open.
    TShellWindow w;
    TAcceleratorFilter accelerators(&w, AcceleratorTable800());
    std::vector<int> reached;
    // Listed in the order in which the keys are sent below: D, F, P, E. The final comparison thus
    // checks which key gave which command, not just that four arrived.
    for (int command : {112, 713, 114, 113})
        w.OnCommand(command, [&reached, command] { reached.push_back(command); });
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Matching->setFocus();
    for (Qt::Key key : {Qt::Key_D, Qt::Key_F, Qt::Key_P, Qt::Key_E}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QVERIFY(!QApplication::activePopupWidget());
        // A menu title may be highlighted without its popup being open, and the next key would
        // then go to the menu. Hence the second check.
        QVERIFY(!w.Menu().Bar()->activeAction());
    }
    QCOMPARE(reached, std::vector<int>({112, 713, 114, 113}));
}

// Help stands at the right end of the bar and is one of its menus for the keyboard: a bare Alt
// then H opens it, and Right from the menu before it reaches it. Checked items alone are
// checkable, so no other shows an empty box.
void ShellTest::theHelpMenuIsPartOfTheBar()
{
    TLayerStyle style; // outlives the window that uses it
    TShellWindow w;
    TAcceleratorFilter accelerators(&w, AcceleratorTable800());
    QMenuBar* bar = w.Menu().Bar();
    bar->setStyle(&style);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QAction* help = bar->actions().back();
    QCOMPARE(help->text(), QString("&Help"));
    // The bar may leave some margin at its end, so Help counts as right-aligned when it ends
    // within twice its own height of the edge.
    QVERIFY(bar->actionGeometry(help).right() >= bar->width() - 2 * bar->actionGeometry(help).height());
    // The title before Help is number 4 counted from zero. A gap of more than 20 pixels shows that
    // Help was moved and does not merely follow it.
    QVERIFY(bar->actionGeometry(help).left() > bar->actionGeometry(bar->actions()[4]).right() + 20);

    w.Matching->setFocus();
    // Alt pressed and released alone is no accelerator; it hands the keyboard to the menu bar. H
    // then goes to whatever has the focus by that time, which is why the focused widget is asked
    // for anew.
    QTest::keyClick(w.Matching, Qt::Key_Alt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
    // Menus open and close through events, so visibility is waited for and not tested at once.
    QTRY_VERIFY(help->menu()->isVisible());
    QTest::keyClick(help->menu(), Qt::Key_Escape);
    QTest::keyClick(help->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!help->menu()->isVisible());

    QAction* varko = bar->actions()[4];
    bar->setActiveAction(varko);
    QTRY_VERIFY(varko->menu()->isVisible());
    // Right has to pass over the separator between the two titles, and Left has to find the way
    // back.
    QTest::keyClick(varko->menu(), Qt::Key_Right);
    QTRY_VERIFY(help->menu()->isVisible());
    QTest::keyClick(help->menu(), Qt::Key_Left);
    QTRY_VERIFY(varko->menu()->isVisible());
    QTest::keyClick(varko->menu(), Qt::Key_Escape);
    QTest::keyClick(varko->menu(), Qt::Key_Escape);

    int checkable = 0;
    // Each true adds one. Of these six items, three carry a mark at the start, so the sum is 3.
    for (int command : {115, 624, 621, 242, 715, 106})
        checkable += w.Menu().Action(command)->isCheckable();
    QCOMPARE(checkable, 3); // the print manager, the default printer and the normal run mode are checked at start
    QVERIFY(w.Menu().Action(CM_DEST_PRINT_MANAGER)->isChecked());
    w.Menu().CheckMenuItem(CM_DEST_PRINT_MANAGER, MF_UNCHECKED);
    // Taking the mark away must also make the item uncheckable, or an empty box would stay beside
    // its text.
    QVERIFY(!w.Menu().Action(CM_DEST_PRINT_MANAGER)->isCheckable());
}

void ShellTest::enterIsCommandOneForTheFocusedControl()
{
    TShellWindow w;
    TAcceleratorFilter accelerators(&w, AcceleratorTable800());
    std::vector<int> messages;
    for (int message : {PM_OPENDIRECTORY, PM_ADDMATCHING})
        w.OnMessage(message, [&messages, message] { messages.push_back(message); });
    int windowCommandOne = 0;
    // A second handler at the window shows whether command 1 was passed on or was already answered
    // by the control with the focus.
    w.OnCommand(1, [&] { ++windowCommandOne; });
    ScriptedPopups popups;
    ScriptedMessageBoxes boxes({IDOK});
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    w.Directories->setFocus();
    QTest::keyClick(w.Directories, Qt::Key_Return);
    w.Matching->setFocus();
    // The Enter key of the keypad is a different key code in Qt and must act like Return.
    QTest::keyClick(w.Matching, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(messages, std::vector<int>({PM_OPENDIRECTORY, PM_ADDMATCHING}));
    // The two lists answered by themselves, so nothing may have reached the window.
    QCOMPARE(windowCommandOne, 0);

    // The selected list answers Enter with its popup (here: "No Files Selected").
    w.Selected->setFocus();
    QTest::keyClick(w.Selected, Qt::Key_Return);
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].caption, std::string("No Files Selected"));

    // The mask edit does not answer command 1: it reaches the window, which ignores it.
    w.MaskEdit->setFocus();
    QTest::keyClick(w.MaskEdit, Qt::Key_Return);
    QCOMPARE(windowCommandOne, 1);
}

void ShellTest::tabVisitsTheTabStopsInTemplateOrder()
{
    TShellWindow w;
    TAcceleratorFilter accelerators(&w, AcceleratorTable800());
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.MaskEdit->setFocus();
    std::vector<int> visited;
    for (int i = 0; i < 5; ++i) {
        // The focus is read anew for each Tab, since the key before has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(dynamic_cast<TControl*>(QApplication::focusWidget())->Id());
    }
    // The stops follow their places in the template and not their numbers: 101 comes after 110.
    QCOMPARE(visited, std::vector<int>({107, 110, 101, 747, 600}));
}

void ShellTest::agreedCloseEndsEveryLoop()
{
    TShellWindow w;
    // Without a changed configuration and with the question about quitting turned off, the check
    // agrees without a box. The script has no answers and must stay unused.
    w.Settings().QuitB = false;
    w.show();
    ScriptedMessageBoxes script;
    w.Menu().Action(CM_QUIT)->trigger();
    QVERIFY(script.shown.empty());
    // The request to quit is posted for the process and not for this window, which is why a case
    // run after this one could not rely on its event loops.
    QVERIFY(QuitPosted());
    QVERIFY(!w.isVisible());
}

// The window, its menus and the key events need the QApplication that this macro makes.
QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
