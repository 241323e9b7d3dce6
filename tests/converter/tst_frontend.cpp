// The command line: in Varko's form every failure is also shown in a box (unless Varko runs
// it unattended); on its own, the options users of hp2xx expect: "-" for standard input and
// output, several files, -q, --, the format by -m or by the ending, and a directory named as
// one. The program itself is run where its streams are what is tested.

#include "converter/Converter.h"
#include "converter/Standalone.h"

#include "ConverterRun.h"

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <sstream>

using namespace rastrex;

namespace {

// An L of two 1-inch strokes.
const char* const LShape = "IN;SP1;PW0.5;PA0,0;PD1016,0;PU;PA0,0;PD0,1016;";

using Run = ConverterRun;

// Runs the program as a process and hands back its exit status and both streams. The input bytes
// feed standard input, for command lines that name "-" as the plot. A directory is given where a
// bare file name has to resolve.
Run Program(const QStringList& args, const QByteArray& input = {}, const QString& directory = {})
{
    return RunRastrexw(args, QProcessEnvironment::systemEnvironment(), input, directory);
}

// Returns the full path, ready for a command line. The file is closed when f goes out of scope, so
// its bytes are on disk before the caller starts a program that reads it. A file of the same name
// is replaced.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(f.fileName()));
    f.write(bytes);
    return f.fileName();
}

// A file that cannot be opened reads as empty, so a missing output fails the caller's startsWith
// or contains check instead of needing a check of its own.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs a slot once for each row that its namesake ending in _data adds, and the others
// once. Every test works in a temporary directory of its own, so no file passes from one test or
// row to the next.
class FrontEndTest : public QObject {
    Q_OBJECT

private slots:
    void varkoFailuresAreShownInABox_data();
    void varkoFailuresAreShownInABox();
    void formatsByOptionAndByEnding_data();
    void formatsByOptionAndByEnding();
    void standardInputAndOutput();
    void severalFiles();
    void quietDashesAndDirectories();
};

void FrontEndTest::varkoFailuresAreShownInABox_data()
{
    QTest::addColumn<QString>("file");     // in the suite's directory; empty: none there
    QTest::addColumn<QString>("switches"); // {DIR} is the directory
    QTest::addColumn<bool>("unattended");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("box"); // {FILE} is the plot file; empty: no box
    QTest::newRow("a device with no driver") << "a.plt" << "/FO/D{DIR}/o.prn" << false << 1
                                             << "Cannot plot {FILE}:\ndevice /FO is not supported";
    QTest::newRow("no picture") << "empty.plt" << "/FS/D{DIR}/o.ps" << false << 1
                                << "Cannot plot {FILE}:\nthe plot file holds no picture";
    // The test makes "folder" as a directory, so opening it for writing fails with the system's
    // own text, which the box must carry after the path.
    QTest::newRow("a destination that cannot be written") << "a.plt" << "/FS/D{DIR}/folder" << false << 1
                                                           << "Cannot plot {FILE}:\ncannot write {DIR}/folder: "
                                                              "Is a directory";
    // Switches that cannot be parsed give status 2, while a job that was understood and then
    // failed gives 1. The text quotes the part that did not read, "/Q0", and not the whole
    // "/FS/Q0".
    QTest::newRow("switches that do not read") << "a.plt" << "/FS/Q0" << false << 2 << "Cannot plot {FILE}:\ncannot "
                                                                                        "read the switches at \"/Q0\"";
    // The display says "Cannot show" where the other devices say "Cannot plot". The reason comes
    // from loading the empty plot inside the display hook below.
    QTest::newRow("the display") << "empty.plt" << "/FV%" << false << 1
                                 << "Cannot show {FILE}:\nthe plot file holds no picture";
    QTest::newRow("printing") << "a.plt" << "/FW%" << false << 1 << "Cannot plot {FILE}:\nno printer here";
    // The same failure as "no picture": the status stays 1 and only the box goes.
    QTest::newRow("unattended: standard error only") << "empty.plt" << "/FS/D{DIR}/o.ps" << true << 1 << "";
    QTest::newRow("success: no box") << "a.plt" << "/FS/D{DIR}/o.ps" << false << 0 << "";
}

void FrontEndTest::varkoFailuresAreShownInABox()
{
    QFETCH(QString, file);
    QFETCH(QString, switches);
    QFETCH(bool, unattended);
    QFETCH(int, status);
    QFETCH(QString, box);
    QTemporaryDir dir;
    Write(dir, "a.plt", LShape);
    Write(dir, "empty.plt", "IN;SP1;");
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString plot = dir.filePath(file);
    switches.replace("{DIR}", dir.path());
    box.replace("{FILE}", plot).replace("{DIR}", dir.path());
    QStringList shown;
    UiHooks hooks;
    // A hook reports failure by the text it returns. This one always fails, and its words must
    // turn up in the box of the printing row.
    hooks.print = [](const Picture&, const Switches&, const std::string&) { return std::string("no printer here"); };
    // Stands in for the window: it only loads the picture, with a progress callback that always
    // answers true, and passes on the load's result. That way a plot that cannot be loaded fails
    // through the display path without a screen.
    hooks.display = [](PlotLoad load, const Switches&, const std::string&) {
        Picture picture;
        return load(picture, [](std::uint64_t, std::uint64_t) { return true; });
    };
    // Records each box as file and text joined by "|", so that one comparison of the list checks
    // the file named, the wording and the number of boxes.
    hooks.failure = [&](const std::string& f, const std::string& text) {
        shown << QString::fromStdString(f) + "|" + QString::fromStdString(text);
    };
    // The converter runs inside this process, so the variable is set here and removed straight
    // after the call. A failing QCOMPARE returns from the function at once; were the removal below
    // it, the variable would stay set for later rows.
    if (unattended)
        qputenv("VARKO_UNATTENDED", "1");
    std::ostringstream err;
    const int result = RunConverter({"/p" + plot.toStdString(), switches.toStdString()}, hooks, err);
    qunsetenv("VARKO_UNATTENDED");
    QCOMPARE(result, status);
    QCOMPARE(shown, box.isEmpty() ? QStringList() : QStringList{plot + "|" + box});
    // The reason is on standard error all the same.
    if (status != 0)
        QVERIFY2(QString::fromStdString(err.str()).startsWith("rastrexw: "), err.str().c_str());
    // On its own the program keeps its errors to standard error.
    shown.clear();
    // The ending .gif names no format, so this run fails too. The variable is already unset and
    // the list was just cleared, so an empty list shows that the form of the command line alone
    // keeps the box away.
    RunConverter({"--output", dir.filePath("o.gif").toStdString(), plot.toStdString()}, hooks, err);
    QVERIFY(shown.isEmpty());
}

void FrontEndTest::formatsByOptionAndByEnding_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("PNG") << "png" << "png" << QByteArray("\x89PNG");
    // The ending in capitals checks that endings match whatever their case; the HP-GL row does the
    // same for the name given to -m.
    QTest::newRow("PDF") << "pdf" << "PDF" << QByteArray("%PDF");
    QTest::newRow("SVG") << "svg" << "svg" << QByteArray("<?xml");
    // The line break after 3.0 is part of the match: an EPS header goes on with " EPSF-3.0" there,
    // so EPS output cannot pass for plain PostScript.
    QTest::newRow("PostScript") << "ps" << "ps" << QByteArray("%!PS-Adobe-3.0\n");
    QTest::newRow("EPS") << "eps" << "eps" << QByteArray("%!PS-Adobe-3.0 EPSF-3.0");
    // The literal is split after \x1b because E is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    QTest::newRow("PCL") << "pcl" << "pcl" << QByteArray("\x1b" "E\x1b&l26A");
    QTest::newRow("PCX") << "pcx" << "pcx" << QByteArray("\x0a\x05\x01\x08", 4);
    QTest::newRow("HP-GL/2") << "hpgl2" << "hp2" << QByteArray("IN;SC0,");
    QTest::newRow("HP-GL") << "HPGL" << "hgl" << QByteArray("IN;SP1;PU"); // no scaling: plotter units
}

void FrontEndTest::formatsByOptionAndByEnding()
{
    QFETCH(QString, format);
    QFETCH(QString, ending);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString plot = Write(dir, "a.plt", LShape);
    const Run byOption = Program({"-m", format, "-o", "-", plot});
    QVERIFY2(byOption.status == 0, qPrintable(byOption.err));
    QVERIFY2(byOption.out.startsWith(start), byOption.out.left(16).toHex(' ').constData());
    const QString out = dir.filePath("a." + ending);
    const Run byEnding = Program({"-o", out, plot});
    QVERIFY2(byEnding.status == 0, qPrintable(byEnding.err));
    QVERIFY(Read(out).startsWith(start));
    // -m without -o writes beside the plot file, named after it.
    QFile::remove(out);
    // With "png" this writes a.png, the very name the run by ending used, which is why that file
    // was removed first: an old one would pass the check below.
    const Run beside = Program({"-m", format, plot});
    QVERIFY2(beside.status == 0, qPrintable(beside.err));
    const OutputFormat* f = FormatNamed(format.toStdString());
    QVERIFY(f);
    // The endings are one text separated by spaces, read by length and not up to a terminating
    // zero. The first is the one -m uses, its dot included: for PDF it is ".pdf", which makes
    // "a.pdf".
    const QString first = QString::fromLatin1(f->endings.data(), int(f->endings.size())).section(' ', 0, 0);
    QVERIFY2(Read(dir.filePath("a" + first)).startsWith(start), qPrintable(first));
}

void FrontEndTest::standardInputAndOutput()
{
    QTemporaryDir dir;
    const Run svg = Program({"-m", "svg", "-o", "-", "-"}, LShape);
    QVERIFY2(svg.status == 0, qPrintable(svg.err));
    QVERIFY(svg.out.startsWith("<?xml") && svg.out.contains("<polyline"));
    // -m alone with standard input: standard output.
    const Run ps = Program({"-m", "ps", "-"}, LShape);
    QVERIFY(ps.out.startsWith("%!PS-Adobe-3.0"));
    // Standard output takes one picture; it needs a format.
    const Run pages = Program({"-m", "png", "-o", "-", "-"}, QByteArray(LShape) + "PG;" + LShape);
    // PG starts a second page, so the input holds two pictures and PNG would need two files. The
    // command line itself is sound, hence 1; the next one lacks a format and gets 2.
    QCOMPARE(pages.status, 1);
    QVERIFY2(pages.err.contains("png holds one picture and standard output takes one file"), qPrintable(pages.err));
    const Run none = Program({"-o", "-", "-"}, LShape);
    QCOMPARE(none.status, 2);
    QCOMPARE(none.err, QString("rastrexw: standard output needs a format: give one with -m\n"));
    // The help names the short forms.
    const Run help = Program({"--help"});
    QVERIFY(help.out.contains("-o, --output FILE") && help.out.contains("-m, --format FORMAT") &&
            help.out.contains("-q, --quiet") && help.out.contains("hpgl2"));
}

void FrontEndTest::severalFiles()
{
    QTemporaryDir dir;
    // a.plt has one page and b.plt two, split by PG, so together they make pages 1 to 3.
    const QString a = Write(dir, "a.plt", LShape), b = Write(dir, "b.plt", QByteArray(LShape) + "PG;" + LShape);
    // One output: their pages in turn.
    const Run both = Program({"-o", dir.filePath("all.ps"), a, b});
    QVERIFY2(both.status == 0, qPrintable(both.err));
    QVERIFY(Read(dir.filePath("all.ps")).contains("%%Pages: 3"));
    const Run pngs = Program({"-o", dir.filePath("all.png"), a, b});
    QVERIFY(pngs.status == 0);
    // PNG holds one picture, so the pages go to numbered files: the first keeps the given name and
    // the third, the last page of b.plt, gets "-3".
    QVERIFY(QFile::exists(dir.filePath("all.png")) && QFile::exists(dir.filePath("all-3.png")));
    // -m alone: each file its own.
    const Run each = Program({"-m", "pdf", a, b});
    QVERIFY2(each.status == 0, qPrintable(each.err));
    QVERIFY(Read(dir.filePath("a.pdf")).startsWith("%PDF") && Read(dir.filePath("b.pdf")).startsWith("%PDF"));
    // One that cannot be read is named; the others are still written.
    QFile::remove(dir.filePath("b.pdf"));
    const Run missing = Program({"-m", "pdf", dir.filePath("none.plt"), b});
    // One failed file makes the whole run end with 1, even though b.pdf is written.
    QCOMPARE(missing.status, 1);
    QVERIFY(missing.err.startsWith("rastrexw: cannot open the plot file " + dir.filePath("none.plt")));
    QVERIFY(QFile::exists(dir.filePath("b.pdf")));
    const QString empty = Write(dir, "empty.plt", "IN;");
    const Run named = Program({"-m", "pdf", empty, b});
    QCOMPARE(named.err, "rastrexw: " + empty + ": the plot file holds no picture\n");
    // Pens the files colour differently keep each file's colours.
    const QString red = Write(dir, "red.plt", QByteArray("IN;NP4;PC1,255,0,0;") + LShape);
    const QString blue = Write(dir, "blue.plt", QByteArray("IN;NP4;PC1,0,0,255;") + LShape);
    // Both files use pen 1, once red and once blue. A pen table shared by the whole run would draw
    // both in one colour; each page has to keep its own file's.
    const Run pens = Program({"-o", dir.filePath("pens.svg"), red, blue});
    QCOMPARE(pens.status, 0);
    QCOMPARE(pens.err, QString());
    QVERIFY(Read(dir.filePath("pens.svg")).contains("#ff0000"));
    QVERIFY(Read(dir.filePath("pens-2.svg")).contains("#0000ff"));
}

void FrontEndTest::quietDashesAndDirectories()
{
    QTemporaryDir dir;
    const QString odd = Write(dir, "-odd.plt", QByteArray(LShape) + "ZZ1;");
    // The program runs in the directory so that the name can be given bare and starts with a dash.
    // A full path would start with the directory and never look like an option.
    const Run loud = Program({"-o", "o.svg", "--", "-odd.plt"}, {}, dir.path());
    QCOMPARE(loud.status, 0);
    QCOMPARE(loud.err, QString("rastrexw: skipped 1 unknown and 0 malformed commands (ZZ x1)\n"));
    const Run quiet = Program({"-q", "-o", "o.svg", "--", "-odd.plt"}, {}, dir.path());
    QCOMPARE(quiet.status, 0);
    QCOMPARE(quiet.err, QString());
    QVERIFY(Read(dir.filePath("o.svg")).startsWith("<?xml"));
    // Without "--" the name is taken for an option.
    QCOMPARE(Program({"-o", "o.svg", "-odd.plt"}, {}, dir.path()).status, 2);
    // A directory says so, in either form.
    QVERIFY(QDir(dir.path()).mkdir("plots.plt"));
    // The directory's name ends in .plt, so it cannot be told from a plot file by its name.
    const QString folder = dir.filePath("plots.plt");
    const Run standalone = Program({"-o", dir.filePath("d.svg"), folder});
    QCOMPARE(standalone.status, 1);
    QCOMPARE(standalone.err, "rastrexw: " + folder + " is a directory, not a plot file\n");
    const Run varko = Program({"/p" + folder, "/FS/D" + dir.filePath("d.ps")});
    QCOMPARE(varko.err, "rastrexw: " + folder + " is a directory, not a plot file\n");
    // An output whose ending names nothing.
    const Run unknown = Program({"-o", dir.filePath("x.plt"), odd});
    // The input is given by its full path and needs no "--", so the status 2 comes from the
    // output's ending alone.
    QCOMPARE(unknown.status, 2);
    QVERIFY(unknown.err.contains("names no format; give one with -m"));
}

// Sets up a core application without a GUI, so the tests run where there is no display.
QTEST_GUILESS_MAIN(FrontEndTest)
#include "tst_frontend.moc"
