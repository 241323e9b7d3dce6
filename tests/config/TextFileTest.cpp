/*
 * Checks the splitting of "|" separated lines and the text file operations, which are chosen by a
 * single letter. A TTextFile is first given its name with S, then opened with R, E or A, used, and
 * closed with C; the name outlasts the closing, so the file can be opened again. Each operation
 * hands back a status, 0 or an errno value, and shows its failures through a TConfigUi. The tests
 * pass in a recording one, so they can count the boxes and no window appears.
 */
#include "config/TextFile.h"

#include "ConfigTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace varko;
using namespace std::string_literals;
using varko::test::ReadWhole;
using varko::test::TRecordingUi;
using varko::test::WriteWhole;

namespace {

// Runs one operation and returns its status. The status starts at -1, which is neither success nor
// an errno value, so an operation that forgets to set it is noticed. Callers that do not care
// about the text leave out the result, and it goes to the scratch string.
int Op(TRecordingUi& ui, char code, const std::string& text, TTextFile& file,
       std::string* result = nullptr)
{
    std::string scratch = "not emptied";
    int status = -1;
    TextFileOp(ui, code, text, file, result ? *result : scratch, status);
    return status;
}

} // namespace

class TextFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The directory is shared by all tests of the class, so the tests keep to file names of their
    // own.
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

private slots:
    void getField_data();
    void getField();
    void writesLinesWithCrLfAndReadsCrLfAndLfAlike();
    void lineOperationsOnLongAndOddLines();
    void appendDeleteRenameAndUnknownLetters();
    void failuresReportTheirErrorAndOneBox_data();
    void failuresReportTheirErrorAndOneBox();
    void writeKeyLineCutsAndClosesOnFailure();
};

void TextFileTest::getField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");

    QTest::newRow("empty line") << "" << 2 << "";
    QTest::newRow("one character, n 1") << "x" << 1 << "x";
    QTest::newRow("one character, n 5") << "x" << 5 << "x";
    // A line of a single character is returned whole, even if that character is the separator.
    QTest::newRow("one bar is one character") << "|" << 2 << "|";
    QTest::newRow("key") << "Key|value|more" << 1 << "Key";
    QTest::newRow("value") << "Key|value|more" << 2 << "value";
    QTest::newRow("third") << "Key|value|more" << 3 << "more";
    // Asking beyond the last field gives the last one, not an empty text. An n of 0 or less does
    // the same.
    QTest::newRow("fewer fields gives the last") << "Key|value" << 4 << "value";
    QTest::newRow("no bar gives the line, n 1") << "Varko v1.54c" << 1 << "Varko v1.54c";
    QTest::newRow("no bar gives the line, n 2") << "Varko v1.54c" << 2 << "Varko v1.54c";
    QTest::newRow("n 0 gives the last") << "a|b|c" << 0 << "c";
    QTest::newRow("n negative gives the last") << "a|b|c" << -3 << "c";
    QTest::newRow("empty value") << "Key|" << 2 << "";
    QTest::newRow("empty middle fields") << "MArginArray [0]|||||1|0|0" << 3 << "";
    // Five bars follow the name, so fields 2 to 5 are empty and the "1" is field 6.
    QTest::newRow("margin field 6") << "MArginArray [0]|||||1|0|0" << 6 << "1";
    // The closing bar opens a third, empty field, and that is the last one.
    QTest::newRow("last field empty, more asked") << "a|b|" << 7 << "";
    QTest::newRow("leading bar, n 1") << "|value" << 1 << "";
    QTest::newRow("leading bar, n 2") << "|value" << 2 << "value";
}

void TextFileTest::getField()
{
    QFETCH(QString, line);
    QFETCH(int, n);
    QFETCH(QString, field);
    QCOMPARE(QString::fromStdString(GetField(line.toStdString(), n)), field);
}

void TextFileTest::writesLinesWithCrLfAndReadsCrLfAndLfAlike()
{
    TRecordingUi ui;
    TTextFile file;
    const std::string path = Path("lines.txt");
    QCOMPARE(Op(ui, 'S', path, file), 0);
    QCOMPARE(Op(ui, 'R', "", file), 0);
    QCOMPARE(Op(ui, 'W', "first", file), 0);
    QCOMPARE(Op(ui, 'I', "sec", file), 0);
    QCOMPARE(Op(ui, 'W', "ond", file), 0);
    QCOMPARE(Op(ui, 'F', "", file), 0);
    QCOMPARE(Op(ui, 'C', "", file), 0);
    QCOMPARE(ReadWhole(path), std::string("first\r\nsecond\r\n"));

    // The last variant has no line end after "second", which still has to be read as a full line.
    for (const std::string& bytes : {std::string("first\r\nsecond\r\n"), std::string("first\nsecond\n"),
                                    std::string("first\r\nsecond")}) {
        WriteWhole(path, bytes);
        std::string line;
        // No new S is needed, because the file kept its name when it was closed.
        QCOMPARE(Op(ui, 'E', "", file), 0);
        QCOMPARE(Op(ui, 'D', "", file, &line), 0);
        QCOMPARE(line, std::string("first"));
        QCOMPARE(Op(ui, 'D', "", file, &line), 0);
        QCOMPARE(line, std::string("second"));
        // Reading past the end is no error: the missing lines are empty.
        line = "stale";
        QCOMPARE(Op(ui, 'D', "", file, &line), 0);
        QCOMPARE(line, std::string());
        QCOMPARE(Op(ui, 'C', "", file), 0);
    }
    QVERIFY(ui.shown.empty());
}

void TextFileTest::lineOperationsOnLongAndOddLines()
{
    TRecordingUi ui;
    TTextFile file;
    const std::string path = Path("odd.txt");
    // A 100,000-character line, a UTF-8 letter across the 255-character cut, a NUL byte,
    // and a lone CR that is text, not a line end.
    const std::string longLine(100000, 'a');
    // The 254 letters put the two bytes of the accented letter at places 255 and 256, so a cut
    // after 255 bytes would split it.
    const std::string utf8Line = std::string(254, 'b') + "\xC3\xA9" + "tail";
    // The s suffix makes the last literal a std::string of its full length; as a plain literal it
    // would end at the NUL.
    WriteWhole(path, longLine + "\r\n" + utf8Line + "\r\nab\0cd\r\nx\ry\r\nLLL\r\nnext\r\n"s);

    std::string line;
    Op(ui, 'S', path, file);
    QCOMPARE(Op(ui, 'E', "", file), 0);
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    // Only 255 characters are handed over, but D uses up the whole line: the next D is already on
    // the second one.
    QCOMPARE(line, std::string(255, 'a'));
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string(254, 'b')); // never half a character
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string("ab"));     // the text ends at the NUL
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string("x\ry"));

    // "L" stays on its line: a second "L" finds the line end, "D" then moves on.
    QCOMPARE(Op(ui, 'L', "", file, &line), 0);
    QCOMPARE(line, std::string("LLL"));
    QCOMPARE(Op(ui, 'L', "", file, &line), 0);
    QCOMPARE(line, std::string());
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string());
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string("next"));
    Op(ui, 'C', "", file);

    // "L" on a long line takes 255 characters and leaves the rest for the next read.
    Op(ui, 'E', "", file);
    QCOMPARE(Op(ui, 'L', "", file, &line), 0);
    QCOMPARE(line, std::string(255, 'a'));
    // After L, 99745 characters of the line are left. D takes 255 of them and drops the rest, so
    // the D after it gives the second line.
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string(255, 'a'));
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string(254, 'b'));
    Op(ui, 'C', "", file);
    QVERIFY(ui.shown.empty());
}

void TextFileTest::appendDeleteRenameAndUnknownLetters()
{
    TRecordingUi ui;
    TTextFile file;
    const std::string path = Path("append.txt");
    const std::string moved = Path("moved.txt");
    WriteWhole(path, "one\r\n");
    Op(ui, 'S', path, file);
    QCOMPARE(Op(ui, 'A', "", file), 0);
    QCOMPARE(Op(ui, 'W', "two", file), 0);
    QCOMPARE(Op(ui, 'C', "", file), 0);
    QCOMPARE(ReadWhole(path), std::string("one\r\ntwo\r\n"));

    // Letters without an operation do nothing and succeed; the result is still emptied.
    std::string result = "stale";
    QCOMPARE(Op(ui, 'Q', "ignored", file, &result), 0);
    // The letters are case-sensitive: W writes a line, w is unknown.
    QCOMPARE(Op(ui, 'w', "ignored", file), 0);
    QCOMPARE(result, std::string());

    // M takes the new name as its text, and the object goes on under that name. The T below
    // therefore deletes the moved file without another S.
    QCOMPARE(Op(ui, 'M', moved, file), 0);
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
    QCOMPARE(ReadWhole(moved), std::string("one\r\ntwo\r\n"));
    QCOMPARE(file.Name(), moved);
    QCOMPARE(Op(ui, 'T', "", file), 0);
    QVERIFY(!QFile::exists(QString::fromStdString(moved)));
    QVERIFY(ui.shown.empty());
}

void TextFileTest::failuresReportTheirErrorAndOneBox_data()
{
    QTest::addColumn<QString>("name"); // relative to the temporary directory
    QTest::addColumn<char>("code");
    QTest::addColumn<int>("error");

    // All of these fail for root as well.
    QTest::newRow("read a missing file") << "missing.txt" << 'E' << ENOENT;
    QTest::newRow("append to a missing file") << "missing.txt" << 'A' << ENOENT;
    // Linux allows a directory to be opened for reading and refuses only the read itself, yet E
    // has to report the error already.
    QTest::newRow("read a directory") << "adir" << 'E' << EISDIR;
    QTest::newRow("create over a directory") << "adir" << 'R' << EISDIR;
    QTest::newRow("create through a regular file") << "regular/sub.vkc" << 'R' << ENOTDIR;
    QTest::newRow("delete a directory") << "adir" << 'T' << EISDIR;
    QTest::newRow("delete a missing file") << "missing.txt" << 'T' << ENOENT;
    QTest::newRow("rename a missing file") << "missing.txt" << 'M' << ENOENT;
    // S gives the object a name but opens nothing, so reading, writing and closing all meet a
    // closed file.
    QTest::newRow("write to a closed file") << "regular" << 'W' << EBADF;
    QTest::newRow("read a closed file") << "regular" << 'D' << EBADF;
    QTest::newRow("close a closed file") << "regular" << 'C' << EBADF;
}

void TextFileTest::failuresReportTheirErrorAndOneBox()
{
    QFETCH(QString, name);
    QFETCH(char, code);
    QFETCH(int, error);
    // Runs again for every row in the same directory; mkpath also succeeds when the directory is
    // already there.
    QDir(dir_.path()).mkpath("adir");
    WriteWhole(Path("regular"), "x");

    TRecordingUi ui;
    TTextFile file;
    Op(ui, 'S', dir_.filePath(name).toStdString(), file);
    std::string result = "stale";
    // The text serves M as the new name and W as the line to write.
    QCOMPARE(Op(ui, code, Path("renamed.txt"), file, &result), error);
    QCOMPARE(result, std::string());
    QCOMPARE(ui.shown.size(), std::size_t(1));
    QCOMPARE(ui.shown[0].text, std::string("I/O Failure, cannot continue operation."));
    QCOMPARE(ui.shown[0].caption, std::string("Error!"));
    QCOMPARE(ui.shown[0].flags, MB_OK | MB_ICONHAND);
    // Neither creating over the directory nor deleting it may have removed it.
    QVERIFY(QDir(dir_.filePath("adir")).exists());
}

void TextFileTest::writeKeyLineCutsAndClosesOnFailure()
{
    TRecordingUi ui;
    TTextFile file;
    const std::string path = Path("keys.txt");
    Op(ui, 'S', path, file);
    Op(ui, 'R', "", file);
    // Starts as false, so the check below proves that WriteKeyLine sets it on success.
    bool ok = false;
    WriteKeyLine(ui, "PrefixCodes|", std::string(300, 'p'), ok, file);
    QVERIFY(ok);
    WriteKeyLine(ui, "Key|", "value", ok, file);
    QVERIFY(ok);
    Op(ui, 'C', "", file);
    // Key and value share the limit of 255 characters: "PrefixCodes|" takes 12, which leaves 243
    // of the 300.
    QCOMPARE(ReadWhole(path), "PrefixCodes|" + std::string(243, 'p') + "\r\nKey|value\r\n");
    QVERIFY(ui.shown.empty());

#ifdef __linux__
    // /dev/full takes the open but no data, for root too: the failing line closes the file.
    Op(ui, 'S', "/dev/full", file);
    QCOMPARE(Op(ui, 'R', "", file), 0);
    ok = true;
    // Written data may sit in a buffer at first, so the failure need not come with the first line.
    // The loop offers up to 100 lines of 106 bytes each and stops at the first one that fails.
    for (int i = 0; i < 100 && ok; ++i)
        WriteKeyLine(ui, "Key|", std::string(100, 'v'), ok, file);
    QVERIFY(!ok);
    // One failing line shows one box, although the file is closed on the way out as well.
    QCOMPARE(ui.CountOf(IoFailureText), 1);
    QCOMPARE(file.OpenMode(), TTextFile::Mode::Closed);
#endif
}

// Creates an application object without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TextFileTest)
#include "TextFileTest.moc"
