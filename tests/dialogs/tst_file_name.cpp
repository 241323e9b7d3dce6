/*
 * Checks the file name dialog on a small real directory tree: its captions, how a typed or clicked
 * name becomes a full path, and what Cancel leaves behind. The tree is built once, and init goes
 * back to out/ before each test because the dialog changes the current directory of the process.
 * The name buffer is both input and output: it carries a mask or name in and, after OK, the chosen
 * path out. Tests either run the setup and press controls directly or script a modal run.
 */
#include "dialogs/FileName.h"
#include "platform/Controls.h"
#include "platform/ModalDialog.h"
#include "support/Seams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace varko;
using test::ScriptedDialogs;

namespace {

// Separators as the platform writes them, the form in which the dialog returns paths and shows its
// directory.
std::string Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

// Keeps the order of the list, so a comparison with the rows also checks the sorting.
QStringList Rows(TListBox* list)
{
    QStringList rows;
    for (int i = 0; i < list->GetCount(); ++i)
        rows << QString::fromStdString(list->GetString(i));
    return rows;
}

} // namespace

class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void captions();
    void defaultExtension_data();
    void defaultExtension();
    void resolution_data();
    void resolution();
    void listsFollowTheMask();
    void listClicksFillTheName();
    void emptyNameDisablesOk();
    void cancelKeepsTheBufferButNotTheDirectory();
    void aPathTooLongForTheBufferIsRefused();
    void namesThatAreNotTextAreChosenAsTheyAre();

private:
    QTemporaryDir root_;
    // Canonical path of out/, set in initTestCase; expected paths are built from it.
    QString out_;
};

void FileDialogTest::initTestCase()
{
    QVERIFY(root_.isValid());
    QDir dir(root_.path());
    QVERIFY(dir.mkpath("out/sub"));
    // Resolved here because a temporary directory may lie behind a symbolic link; its unresolved
    // spelling would then not match the canonical current directory.
    out_ = QDir(root_.path() + "/out").canonicalPath();
    // The extensions differ in case, which lets the tests see that masks match without regard to
    // it: "*.PLT" must find both a.plt and B.PLT.
    for (const char* name : {"a.plt", "B.PLT", "notes.txt", ".hidden", "myconf.vkc"}) {
        QFile file(out_ + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void FileDialogTest::init()
{
    QVERIFY(QDir::setCurrent(out_));
}

void FileDialogTest::captions()
{
    // In order of purpose, which counts from 1, hence the index purpose - 1.
    const QStringList expected = {"Single Binary Output File", "Append Binary Output File",
                                  "Create New Output File(s)", "Select Temporary Filename",
                                  "Forced Temporary Filename", "Save All Settings As", "Load Settings",
                                  "Select Rastrex Location", "Select Text Editor"};
    for (int purpose = 1; purpose <= 9; ++purpose) {
        TFixedText<255> buffer("OUTPUT.BIN");
        TFileNameDialog dialog(nullptr, TFileNameDialog::Variant::Save, buffer, purpose);
        dialog.RunSetup();
        QCOMPARE(dialog.windowTitle(), expected[purpose - 1]);
    }
    // Purpose 1, which gives "Single Binary Output File" when saving, must give "File Open" in the
    // open variant.
    TFixedText<255> buffer("*.VKC");
    TFileNameDialog open(nullptr, TFileNameDialog::Variant::Open, buffer, 1);
    open.RunSetup();
    QCOMPARE(open.windowTitle(), QString("File Open"));
}

void FileDialogTest::defaultExtension_data()
{
    // An extension with a wildcard in it gives no default, nor does a dot before the last
    // separator: "/opt/v1.5/name" has no extension.
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("extension");
    QTest::newRow("binary file") << "OUTPUT.BIN" << ".BIN";
    QTest::newRow("editor mask") << "*.EXE" << ".EXE";
    QTest::newRow("wildcard extension") << "/opt/rx/RASTREXW.*" << "";
    QTest::newRow("question mark") << "OUTPUT.0?0" << "";
    QTest::newRow("no extension") << "TEMP" << "";
    QTest::newRow("dot in the directory only") << "/opt/v1.5/name" << "";
}

void FileDialogTest::defaultExtension()
{
    QFETCH(QString, initial);
    QFETCH(QString, extension);
    QCOMPARE(QString::fromStdString(TFileNameDialog::DefaultExtensionOf(initial.toStdString())), extension);
}

void FileDialogTest::resolution_data()
{
    QTest::addColumn<int>("variant"); // 0 open, 1 save
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("result");     // relative to out/ when closed
    QTest::addColumn<QString>("directory");  // current directory afterwards, relative to out/

    QTest::newRow("a name gets the default extension") << 1 << "OUTPUT.BIN" << "plot" << true << "plot.BIN" << ".";
    QTest::newRow("a name with an extension keeps it") << 1 << "OUTPUT.BIN" << "plot.dat" << true << "plot.dat" << ".";
    QTest::newRow("no default extension from a wildcard") << 0 << "RASTREXW.*" << "rastrexw" << true << "rastrexw" << ".";
    QTest::newRow("a wildcard lists and stays") << 0 << "*.*" << "*.txt" << false << "" << ".";
    // "sub" names a directory, so OK enters it instead of choosing it: the dialog stays open and
    // the current directory moves.
    QTest::newRow("a directory is entered") << 0 << "*.plt" << "sub" << false << "" << "sub";
    QTest::newRow("a trailing separator lists") << 1 << "OUTPUT.BIN" << "sub/" << false << "" << "sub";
    QTest::newRow("the parent") << 0 << "*.plt" << ".." << false << "" << "..";
    QTest::newRow("a missing directory beeps and stays") << 0 << "*.plt" << "/no/such/dir/" << false << "" << ".";
    QTest::newRow("a file in a missing directory beeps and stays") << 1 << "OUTPUT.BIN" << "/no/such/dir/x" << false << "" << ".";
    // Choosing a file below sub returns its path without making sub the current directory.
    QTest::newRow("a file in another directory") << 0 << "*.plt" << "sub/new.plt" << true << "sub/new.plt" << ".";
    // The lists match without regard to case: a file listed for the mask is the one meant.
    QTest::newRow("the default extension as the file has it") << 0 << "*.VKC" << "myconf" << true << "myconf.vkc" << ".";
    // The typed name differs in case from myconf.vkc, so the spelling of that file is not taken
    // over: "MyConf" plus ".VKC".
    QTest::newRow("the typed name keeps its case") << 0 << "*.VKC" << "MyConf" << true << "MyConf.VKC" << ".";
    QTest::newRow("a new name gets the extension as given") << 1 << "DEFAULT.VKC" << "fresh" << true << "fresh.VKC" << ".";
}

void FileDialogTest::resolution()
{
    QFETCH(int, variant);
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(bool, closes);
    QFETCH(QString, result);
    QFETCH(QString, directory);

    TFixedText<255> buffer(initial.toStdString());
    TFileNameDialog dialog(nullptr, variant == 0 ? TFileNameDialog::Variant::Open : TFileNameDialog::Variant::Save,
                           buffer, 1);
    ScriptedDialogs dialogs({[&](TDialog& d) {
        d.Control<TEdit>(100)->SetText(typed.toStdString());
        d.Press(IDOK);
        // A row that must not close is ended with Cancel, or ExecDialog would go on running.
        if (!closes) {
            QVERIFY(!d.Ended());
            d.Press(IDCANCEL);
        }
    }});
    const int answer = ExecDialog(dialog);
    QCOMPARE(answer, closes ? IDOK : IDCANCEL);
    QCOMPARE(dialogs.leftOpen, 0);
    // After Cancel the buffer must still hold what went in, even when OK had listed another mask
    // or directory before.
    if (closes)
        QCOMPARE(buffer.str(), Native(QDir(out_).absoluteFilePath(result)));
    else
        QCOMPARE(buffer.str(), initial.toStdString());
    // Both sides are resolved, so "." and ".." in the directory column compare as real
    // directories.
    QCOMPARE(QDir::current().canonicalPath(), QDir(QDir(out_).absoluteFilePath(directory)).canonicalPath());
}

void FileDialogTest::listsFollowTheMask()
{
    TFixedText<255> buffer("*.PLT");
    TFileNameDialog dialog(nullptr, TFileNameDialog::Variant::Open, buffer, 1);
    dialog.RunSetup();
    QCOMPARE(Rows(dialog.Control<TListBox>(102)), QStringList({"a.plt", "B.PLT"}));
    QVERIFY(Rows(dialog.Control<TListBox>(103)).contains("[sub]"));
    QCOMPARE(dialog.Control<TEdit>(100)->text(), QString("*.PLT"));
    QCOMPARE(dialog.Control<TStatic>(101)->GetText(), Native(out_));

    // A mask that is typed and confirmed replaces the filter and refills the files list without
    // ending the dialog.
    dialog.Control<TEdit>(100)->SetText("*.txt");
    dialog.Press(IDOK);
    QVERIFY(!dialog.Ended());
    QCOMPARE(Rows(dialog.Control<TListBox>(102)), QStringList({"notes.txt"}));
    QCOMPARE(dialog.FileSpec(), std::string("*.txt"));

    // The save variant has no files list.
    TFixedText<255> save("OUTPUT.BIN");
    TFileNameDialog saveDialog(nullptr, TFileNameDialog::Variant::Save, save, 1);
    saveDialog.RunSetup();
    QVERIFY(!saveDialog.ControlWidget(102));
    QCOMPARE(saveDialog.Control<TEdit>(100)->text(), QString("OUTPUT.BIN"));
}

void FileDialogTest::listClicksFillTheName()
{
    TFixedText<255> buffer("*.plt");
    TFileNameDialog dialog(nullptr, TFileNameDialog::Variant::Open, buffer, 1);
    ScriptedDialogs dialogs({[&](TDialog& d) {
        auto* directories = d.Control<TListBox>(103);
        const int sub = Rows(directories).indexOf("[sub]");
        QVERIFY(sub >= 0);
        directories->setCurrentIndex(directories->model()->index(sub, 0)); // a selection change
        QCOMPARE(d.Control<TEdit>(100)->text(), QString("sub/*.plt"));
        auto* files = d.Control<TListBox>(102);
        files->setCurrentIndex(files->model()->index(0, 0));
        QCOMPARE(d.Control<TEdit>(100)->text(), QString("a.plt"));
        emit files->doubleClicked(files->model()->index(0, 0)); // a double-click is OK
    }});
    QCOMPARE(ExecDialog(dialog), IDOK);
    QCOMPARE(buffer.str(), Native(out_ + "/a.plt"));
}

void FileDialogTest::emptyNameDisablesOk()
{
    TFixedText<255> buffer("*.plt");
    TFileNameDialog dialog(nullptr, TFileNameDialog::Variant::Open, buffer, 1);
    dialog.RunSetup();
    QVERIFY(dialog.ControlWidget(IDOK)->isEnabled());
    dialog.Control<TEdit>(100)->SetText("");
    QVERIFY(!dialog.ControlWidget(IDOK)->isEnabled());
    // The button is disabled, so this press must have no effect.
    dialog.Press(IDOK);
    QVERIFY(!dialog.Ended());
}

void FileDialogTest::cancelKeepsTheBufferButNotTheDirectory()
{
    TFixedText<255> buffer("*.plt");
    TFileNameDialog dialog(nullptr, TFileNameDialog::Variant::Open, buffer, 1);
    ScriptedDialogs dialogs({[&](TDialog& d) {
        d.Control<TEdit>(100)->SetText("sub");
        // OK enters sub, which changes the current directory of the process at once; the Cancel
        // that follows does not undo it.
        d.Press(IDOK);
        d.Press(IDCANCEL);
    }});
    QCOMPARE(ExecDialog(dialog), IDCANCEL);
    QCOMPARE(buffer.str(), std::string("*.plt"));
    QCOMPARE(QDir::current().canonicalPath(), out_ + "/sub");
}

void FileDialogTest::aPathTooLongForTheBufferIsRefused()
{
    TFixedText<255> buffer("*.plt");
    TFileNameDialog dialog(nullptr, TFileNameDialog::Variant::Open, buffer, 1);
    dialog.RunSetup();
    // 250 plus 4 characters make 254, which alone would fit the buffer; the directory and
    // separator in front make the full path too long.
    dialog.Control<TEdit>(100)->SetText(std::string(250, 'n') + ".plt");
    dialog.Press(IDOK);
    QVERIFY(!dialog.Ended());
    QCOMPARE(buffer.str(), std::string("*.plt"));
}

void FileDialogTest::namesThatAreNotTextAreChosenAsTheyAre()
{
#ifndef Q_OS_WIN
    // Legal names that are not UTF-8: the dialog shows them as best it can and returns them as
    // they are.
    const std::filesystem::path directory = out_.toStdString() + "/d\xFF";
    QVERIFY(std::filesystem::create_directory(directory));
    // The byte E9 before a dot is no valid UTF-8, so the edit has to show U+FFFD in its place.
    const std::string file = directory.string() + "/n\xE9.plt";
    std::ofstream(file) << "IN;";
    TFixedText<255> buffer(directory.string() + "/*.plt");
    TFileNameDialog dialog(nullptr, TFileNameDialog::Variant::Open, buffer, 1);
    ScriptedDialogs dialogs({[&](TDialog& d) {
        QCOMPARE(d.Control<TStatic>(101)->GetText(), directory.string());
        auto* files = d.Control<TListBox>(102);
        QCOMPARE(files->GetCount(), 1);
        files->setCurrentIndex(files->model()->index(0, 0));
        QCOMPARE(d.Control<TEdit>(100)->text(), QString::fromUtf8("n\uFFFD.plt"));
        d.Press(IDOK);
    }});
    QCOMPARE(ExecDialog(dialog), IDOK);
    // The byte E9 must come back although the edit showed a replacement character, so the
    // displayed text is not enough to build the path from.
    QCOMPARE(buffer.str(), file);
    // Takes the extra directory out of out/ again, since the tests share that tree.
    std::filesystem::remove_all(directory);
#endif
}

QTEST_MAIN(FileDialogTest)
#include "tst_file_name.moc"
