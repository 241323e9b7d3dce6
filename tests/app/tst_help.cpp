// Help: every dialog's Help button opens its own topic, the contents link every topic, a help set
// that is missing or damaged is reported in the help window, and the help window stays usable
// while a dialog is modal.
#include "app/ShellWindow.h"
#include "core/Commands.h"
#include "core/WinTypes.h"
#include "dialogs/Copies.h"
#include "dialogs/Ready.h"
#include "help/HelpWindow.h"
#include "platform/Controls.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "resources/Ready.h"
#include "resources/Resources.h"
#include "support/AllTemplates.h"
#include "support/Seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <set>

using namespace varko;

namespace {

// The pages as the build puts them beside varko.
const QString BuiltHelp = QStringLiteral(VARKO_BUILD_HELP);

QString ShownFile(const THelpWindow& help)
{
    return help.Browser()->source().toLocalFile();
}

QString ShownText(const THelpWindow& help)
{
    return help.Browser()->toPlainText();
}

QString FileOfContext(int context)
{
    const THelpSet set(BuiltHelp);
    const auto topic = set.TopicFor(context);
    return topic ? topic->toLocalFile() : QString();
}

// While a dialog or a box waits: the user types into the help window's search field, then
// into the main window's mask edit.
struct TypedBeside {
    QString inHelp;
    bool mainWindowBlocked = false;
};
TypedBeside TypeBesideAModal(THelpWindow& help, TShellWindow& w)
{
    TypedBeside typed;
    const QString maskBefore = w.MaskEdit->text();
    help.activateWindow();
    help.SearchField()->setFocus();
    for (char c : std::string("pens"))
        QTest::keyClick(help.windowHandle(), c);
    typed.inHelp = help.SearchField()->text();
    w.MaskEdit->setFocus();
    QTest::keyClick(w.windowHandle(), 'q');
    typed.mainWindowBlocked = w.MaskEdit->text() == maskBefore;
    return typed;
}

void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyContextHasItsOwnTopic();
    void helpButtonOfEveryDialogOpensItsTopic();
    void contentsLinkEveryTopicAndNoLinkIsBroken();
    void menuCommandsAndF1UseOneWindow();
    void helpSetIsFoundBesideTheProgramOrInstalled();
    void readyToGoFromAnyCurrentDirectory();
    void aMissingOrDamagedHelpSetIsReported_data();
    void aMissingOrDamagedHelpSetIsReported();
    void searchListsTheTopicsThatHoldTheWords();
    void helpWindowWorksWhileADialogIsModal();
    void helpWindowWorksWhileAMessageBoxWaits();

private:
    QTemporaryDir config_;
};

void HelpTest::initTestCase()
{
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY2(QFileInfo(BuiltHelp + "/index.html").isFile(), qPrintable(BuiltHelp));
}

void HelpTest::init()
{
    test::UnexpectedModals() = 0;
}

void HelpTest::everyContextHasItsOwnTopic()
{
    const THelpSet set(BuiltHelp);
    QVERIFY(set.Problem().isEmpty());
    // Every template that has a help context.
    std::map<int, int> contexts; // context -> template
    for (const TDialogTemplate* t : test::AllDialogTemplates())
        if (const int context = t->helpContext)
            QVERIFY2(contexts.emplace(context, t->id).second, qPrintable(QString("context %1 twice").arg(context)));
    QCOMPARE(contexts.size(), std::size_t(20));
    contexts.emplace(MainWindowHelpContext, 0);
    std::set<QString> files;
    for (const auto& [context, id] : contexts) {
        const auto topic = set.TopicFor(context);
        QVERIFY2(topic, qPrintable(QString("no topic for context %1").arg(context)));
        QVERIFY2(files.insert(topic->toLocalFile()).second, qPrintable(topic->toLocalFile()));
    }
    // No page claims a context that nothing asks for.
    for (const THelpSet::Page& page : set.Pages())
        QVERIFY2(page.context == 0 || contexts.count(page.context), qPrintable(page.file));
}

void HelpTest::helpButtonOfEveryDialogOpensItsTopic()
{
    THelpViewer viewer;
    TShellWindow w;
    w.Settings().HelpFilePath = BuiltHelp.toStdString();
    int withHelp = 0;
    for (const TDialogTemplate* t : test::AllDialogTemplates()) {
        if (t->helpContext == 0)
            continue;
        ++withHelp;
        TDialog dialog(&w, *t);
        dialog.RunSetup();
        dialog.Press(IDHELP);
        const QString caption = QString::fromUtf8(t->caption).trimmed();
        QVERIFY2(viewer.Window(), qPrintable(caption));
        QCOMPARE(ShownFile(*viewer.Window()), FileOfContext(t->helpContext));
        // The topic is the dialog's own: it carries the dialog's caption as its title.
        QCOMPARE(viewer.Window()->Browser()->documentTitle(), caption);
        QVERIFY(viewer.Window()->isVisible());
        QVERIFY2(!dialog.Ended(), qPrintable(caption)); // help leaves the dialog open
    }
    QVERIFY(withHelp >= 6);
}

void HelpTest::contentsLinkEveryTopicAndNoLinkIsBroken()
{
    const QDir dir(BuiltHelp);
    const QStringList pages = dir.entryList({"*.html"}, QDir::Files);
    QVERIFY(pages.size() > 30);
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    std::set<QString> fromContents;
    for (const QString& name : pages) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            QVERIFY2(dir.exists(target), qPrintable(name + " links " + target));
            if (name == "index.html")
                fromContents.insert(target);
        }
        QVERIFY2(html.contains("href=\"index.html\""), qPrintable(name + " has no way back to the contents"));
    }
    for (const QString& name : pages)
        if (name != "index.html")
            QVERIFY2(fromContents.count(name), qPrintable("the contents do not link " + name));
}

void HelpTest::menuCommandsAndF1UseOneWindow()
{
    THelpViewer viewer;
    TShellWindow w;
    w.Settings().HelpFilePath = BuiltHelp.toStdString();
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    w.RouteCommand(CM_HELP_INDEX);
    THelpWindow* help = viewer.Window();
    QVERIFY(help);
    QCOMPARE(ShownFile(*help), BuiltHelp + "/index.html");
    QCOMPARE(help->windowTitle(), QString("Varko Help - Varko Help"));
    // It fits the screen, whatever the font and scale ask of it.
    const QRect room = help->screen()->availableGeometry();
    QVERIFY2(room.contains(help->geometry()), qPrintable(QString("%1x%2 at %3,%4 on %5x%6")
                                                             .arg(help->width()).arg(help->height())
                                                             .arg(help->x()).arg(help->y())
                                                             .arg(room.width()).arg(room.height())));
    w.RouteCommand(CM_HELP_ON_HELP);
    QCOMPARE(viewer.Window(), help);
    QCOMPARE(ShownFile(*help), BuiltHelp + "/using-help.html");
    QVERIFY(help->BackButton()->isEnabled());
    help->BackButton()->click();
    QCOMPARE(ShownFile(*help), BuiltHelp + "/index.html");

    // F1 in the main window: its own topic.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.MaskEdit, Qt::Key_F1);
    QCOMPARE(ShownFile(*help), FileOfContext(MainWindowHelpContext));

    // F1 in a dialog: the dialog's topic, in the same window, and the dialog stays.
    TCopiesDialog copies(&w, w.Settings());
    copies.RunSetup();
    copies.show();
    QApplication::setActiveWindow(&copies);
    QVERIFY(QTest::qWaitForWindowActive(&copies));
    QTest::keyClick(copies.ControlWidget(101), Qt::Key_F1);
    QCOMPARE(viewer.Window(), help);
    QCOMPARE(ShownFile(*help), FileOfContext(10));
    QVERIFY(copies.isVisible() && !copies.Ended());

    // The about box (750) is a dialog like the others: OK and Help.
    test::ScriptedDialogs dialogs({[&](TDialog& about) {
        QCOMPARE(about.Control<TStatic>(201)->text(), QString("Varko v1.54c"));
        about.Press(IDHELP);
        QVERIFY(!about.Ended());
        about.Press(IDOK);
    }});
    w.RouteCommand(CM_ABOUT);
    QCOMPARE(dialogs.captions, std::vector<std::string>({"About Varko"}));
    QCOMPARE(dialogs.leftOpen + dialogs.unexpected, 0);
    QCOMPARE(ShownFile(*help), FileOfContext(18));
    QVERIFY(help->isVisible()); // Varko never closes it
}

void HelpTest::helpSetIsFoundBesideTheProgramOrInstalled()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString bin = prefix.path() + "/bin/";
    QVERIFY(QDir().mkpath(bin));
    // Neither: the first place looked at, so the help window can name it.
    QCOMPARE(QString::fromStdString(HelpSetFor(bin.toStdString())), QDir::toNativeSeparators(bin + "help"));
    // The installed tree.
    QVERIFY(QDir().mkpath(prefix.path() + "/share/varko/help"));
    WriteFile(prefix.path() + "/share/varko/help/index.html", "<html></html>");
    QCOMPARE(QString::fromStdString(HelpSetFor(bin.toStdString())),
             QDir::toNativeSeparators(prefix.path() + "/share/varko/help"));
    // The build tree: the pages beside the program come first.
    QVERIFY(QDir().mkpath(bin + "help"));
    WriteFile(bin + "help/index.html", "<html></html>");
    QCOMPARE(QString::fromStdString(HelpSetFor(bin.toStdString())), QDir::toNativeSeparators(bin + "help"));
}

void HelpTest::readyToGoFromAnyCurrentDirectory()
{
    THelpViewer viewer;
    TShellWindow w;
    // Setup finds the pages from the program's own directory, as an absolute path.
    w.Settings().HelpFilePath = HelpSetFor(QFileInfo(BuiltHelp).absolutePath().toStdString() + "/");
    QCOMPARE(QString::fromStdString(w.Settings().HelpFilePath.str()), QDir::toNativeSeparators(BuiltHelp));
    const QString home = QDir::currentPath();
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    bool ask = true;
    bool changed = false;
    TReadyDialog ready(&w, ReadyTemplate(), "a.plt", ask, changed);
    ready.RunSetup();
    ready.Press(IDHELP);
    QDir::setCurrent(home);
    QVERIFY(viewer.Window());
    QCOMPARE(ShownFile(*viewer.Window()), FileOfContext(31));
    QCOMPARE(viewer.Window()->Browser()->documentTitle(), QString("Ready to go"));
}

void HelpTest::aMissingOrDamagedHelpSetIsReported_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no folder") << "none" << "that folder does not exist.";
    QTest::newRow("no contents page") << "empty" << "its contents page index.html is not there.";
    QTest::newRow("contents page unreadable") << "unreadable" << "its contents page index.html cannot be read.";
    QTest::newRow("a file, not a folder") << "file" << "that folder cannot be read.";
}

void HelpTest::aMissingOrDamagedHelpSetIsReported()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.path() + "/help";
    if (damage == "empty" || damage == "unreadable")
        QVERIFY(QDir().mkpath(folder));
    if (damage == "file")
        WriteFile(folder, "not a folder");
    if (damage == "unreadable") {
        WriteFile(folder + "/index.html", "<html></html>");
        QFile::setPermissions(folder + "/index.html", QFileDevice::WriteOwner);
        if (QFile contents(folder + "/index.html"); contents.open(QIODevice::ReadOnly))
            QSKIP("this user reads every file");
    }

    THelpViewer viewer;
    TShellWindow w;
    w.Settings().HelpFilePath = folder.toStdString();
    for (int command : {CM_HELP_INDEX, CM_HELP_ON_HELP}) {
        w.RouteCommand(command);
        THelpWindow* help = viewer.Window();
        QVERIFY(help && help->isVisible());
        const QString text = ShownText(*help);
        QVERIFY2(text.contains("Help is not available"), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder)), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
    }
    // A dialog's help says the same, and the dialog stays open.
    TCopiesDialog copies(&w, w.Settings());
    copies.RunSetup();
    copies.Press(IDHELP);
    QVERIFY(ShownText(*viewer.Window()).contains(reason));
    QVERIFY(!copies.Ended());
}

void HelpTest::searchListsTheTopicsThatHoldTheWords()
{
    THelpViewer viewer;
    WinHelp(nullptr, BuiltHelp.toStdString(), HELP_INDEX, 0);
    THelpWindow* help = viewer.Window();
    QVERIFY(help);
    help->SearchField()->setText("hardware   COPIES");
    QTest::keyClick(help->SearchField(), Qt::Key_Return);
    const QString found = ShownText(*help);
    QVERIFY2(found.contains("Number of Copies"), qPrintable(found));
    QVERIFY2(!found.contains("Tiling"), qPrintable(found));
    // The results are a page like the others: Back leads back from them, a link leads on.
    QVERIFY(help->BackButton()->isEnabled());
    help->Search("xyzzy plotter");
    QVERIFY(ShownText(*help).contains("No topic holds all of the words"));
    help->BackButton()->click();
    QVERIFY(ShownText(*help).contains("Number of Copies"));
    const THelpSet set(BuiltHelp);
    const auto hits = set.Search("copies");
    QVERIFY(!hits.empty());
    QCOMPARE(hits.front()->title, QString("Number of Copies")); // the title's words come first
}

void HelpTest::helpWindowWorksWhileADialogIsModal()
{
    THelpViewer viewer;
    TShellWindow w;
    w.Settings().HelpFilePath = BuiltHelp.toStdString();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // A real modal run of a dialog: inside its loop the user asks for help, types into the help
    // window's search field and into the main window, then closes the dialog.
    TCopiesDialog copies(&w, w.Settings());
    TypedBeside typed;
    bool helpShown = false;
    QTimer::singleShot(0, &copies, [&] {
        copies.Press(IDHELP);
        THelpWindow* help = viewer.Window();
        helpShown = help && help->isVisible() && ShownFile(*help) == FileOfContext(10);
        if (help)
            typed = TypeBesideAModal(*help, w);
        copies.Press(IDCANCEL);
    });
    QCOMPARE(ExecDialog(copies), int(IDCANCEL));
    QVERIFY(helpShown);
    QCOMPARE(typed.inHelp, QString("pens"));
    QVERIFY(typed.mainWindowBlocked); // the dialog still holds its own window
    QVERIFY(viewer.Window()->isVisible());
}

void HelpTest::helpWindowWorksWhileAMessageBoxWaits()
{
    THelpViewer viewer;
    TShellWindow w;
    w.Settings().HelpFilePath = BuiltHelp.toStdString();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    WinHelp(&w, w.Settings().HelpFilePath.str(), HELP_CONTEXT, 10);
    THelpWindow* help = viewer.Window();
    QVERIFY(help && help->isVisible());

    // A real box of the main window: while it waits, the user types into the help window's
    // search field and into the main window, then answers the box.
    TypedBeside typed;
    bool boxOfTheMainWindow = false;
    QTimer::singleShot(0, &w, [&] {
        QMessageBox* box = w.findChild<QMessageBox*>();
        boxOfTheMainWindow = box != nullptr;
        if (box) {
            typed = TypeBesideAModal(*help, w);
            box->button(QMessageBox::Ok)->click();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    QCOMPARE(MessageBox(&w, "Ooops, can't do that one!", "Error reading drives/directories", MB_ICONHAND), int(IDOK));
    QVERIFY(boxOfTheMainWindow);
    QCOMPARE(typed.inHelp, QString("pens"));
    QVERIFY(typed.mainWindowBlocked); // the box still holds its own window
}

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
