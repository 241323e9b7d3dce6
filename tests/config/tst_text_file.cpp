/*
 * Checks the text file layer on real files in a temporary directory: how a line is split into
 * fields, how lines are written and read, and what each failure reports. Most tests drive
 * one-letter operations through a helper that returns their status, while a recording user
 * interface keeps the message boxes for comparison. An operation code works on the file name bound
 * earlier with 'S', so each sequence starts there. The last test, on Linux, bypasses the letters
 * and calls the file object directly, with a second writer in a forked process, to try out every
 * interleaving of two saves.
 */
#include "config/TextFile.h"

#include "ConfigTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <filesystem>

using namespace varko;
using namespace std::string_literals;
using varko::test::ReadWhole;
using varko::test::TRecordingUi;
using varko::test::WriteWhole;

namespace {

// Runs one operation and returns its status. Callers that don't care about the resulting text omit
// the last argument, and the text goes to a local string that is dropped.
int Op(TRecordingUi& ui, char code, const std::string& text, TTextFile& file,
       std::string* result = nullptr)
{
    std::string scratch = "not emptied";
    // Neither success (0) nor an errno value, so an operation that left its status unset would
    // fail the caller's comparison.
    int status = -1;
    TextFileOp(ui, code, text, file, result ? *result : scratch, status);
    return status;
}

#ifdef __linux__
// A writer of a replacement in a process of its own, moved one step at a time by its parent:
// 'c' creates the replacement, 'w' writes its lines, 'm' commits; each answers its status.
class TStepWriter {
public:
    // Forks the writer. The child shares no memory with the test afterwards, so commands and
    // statuses travel over two pipes, and settings made in the parent must be in place before this
    // point.
    TStepWriter(const std::string& path, const std::string& content)
    {
        int commands[2], answers[2];
        if (::pipe(commands) != 0 || ::pipe(answers) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(commands[1]);
            ::close(answers[0]);
            TTextFile file;
            file.Bind(path);
            // One byte per step, answered by one byte. The loop ends when the parent closes its
            // end of the command pipe, and the child then leaves by _exit, which skips destructors
            // and the exit handlers inherited from the test program.
            for (char step = 0; ::read(commands[0], &step, 1) == 1;) {
                const int status = step == 'c'   ? file.CreateReplacement("Configuration File|")
                                   : step == 'w' ? file.Write(content, false)
                                                 : file.Commit();
                const char answer = char(status);
                if (::write(answers[1], &answer, 1) != 1)
                    break;
            }
            ::_exit(0);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        commands_ = commands[1];
        answers_ = answers[0];
    }
    ~TStepWriter()
    {
        ::close(commands_);
        ::close(answers_);
        // The test is needed after Kill(), which leaves -1 here: kill() with -1 would signal every
        // process the user may signal.
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    // Returns the status of the step, or -1 when a pipe fails. The read blocks until the child has
    // answered, so a step is finished before the caller starts the next one; the interleaving
    // depends on this.
    int Step(char step)
    {
        char answer = -1;
        if (::write(commands_, &step, 1) != 1 || ::read(answers_, &answer, 1) != 1)
            return -1;
        return answer;
    }
    // SIGKILL can't be caught, so the child gets no chance to tidy up and leaves its files as they
    // were after its last step. Waiting for it makes sure it is gone before the other writer goes
    // on.
    void Kill()
    {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int commands_ = -1;
    int answers_ = -1;
};
#endif

} // namespace

class TextFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The directory belongs to the test object, so files made by one test are still there for the
    // next. Tests therefore use different names, and nothing may create "missing.txt".
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

private slots:
    // Qt Test pairs a test with its rows by name: the slot ending in _data fills the table, then
    // the test runs once per row. Rename both together.
    void getField_data();
    void getField();
    void writesLinesWithCrLfAndReadsCrLfAndLfAlike();
    void lineOperationsOnLongAndOddLines();
    void appendDeleteRenameAndUnknownLetters();
    void failuresReportTheirErrorAndOneBox_data();
    void failuresReportTheirErrorAndOneBox();
    void writeKeyLineCutsAndClosesOnFailure();
    void twoWritersOfOneFileNeverMeet();
};

void TextFileTest::getField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");

    QTest::newRow("empty line") << "" << 2 << "";
    QTest::newRow("one character, n 1") << "x" << 1 << "x";
    QTest::newRow("one character, n 5") << "x" << 5 << "x";
    // A line of one character comes back whole, even when that character is the separator;
    // splitting it would give an empty second field.
    QTest::newRow("one bar is one character") << "|" << 2 << "|";
    QTest::newRow("key") << "Key|value|more" << 1 << "Key";
    QTest::newRow("value") << "Key|value|more" << 2 << "value";
    QTest::newRow("third") << "Key|value|more" << 3 << "more";
    QTest::newRow("fewer fields gives the last") << "Key|value" << 4 << "value";
    QTest::newRow("no bar gives the line, n 1") << "Varko v1.54c" << 1 << "Varko v1.54c";
    QTest::newRow("no bar gives the line, n 2") << "Varko v1.54c" << 2 << "Varko v1.54c";
    // Numbers below 1 act like numbers past the end: both give the last field.
    QTest::newRow("n 0 gives the last") << "a|b|c" << 0 << "c";
    QTest::newRow("n negative gives the last") << "a|b|c" << -3 << "c";
    QTest::newRow("empty value") << "Key|" << 2 << "";
    QTest::newRow("empty middle fields") << "MArginArray [0]|||||1|0|0" << 3 << "";
    // Fields count from 1 and empty ones count too: the name is field 1, the five bars in a row
    // make fields 2 to 5 empty, and "1" is field 6.
    QTest::newRow("margin field 6") << "MArginArray [0]|||||1|0|0" << 6 << "1";
    // The closing bar opens a third, empty field, so the last field is "" and not "b".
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
    // 'I' adds no line end, so the 'W' after it completes the same line: "sec" and "ond" become
    // "second".
    QCOMPARE(Op(ui, 'I', "sec", file), 0);
    QCOMPARE(Op(ui, 'W', "ond", file), 0);
    QCOMPARE(Op(ui, 'F', "", file), 0);
    QCOMPARE(Op(ui, 'C', "", file), 0);
    QCOMPARE(ReadWhole(path), std::string("first\r\nsecond\r\n"));

    // The third form has no line end after its last line, which must still be read in full.
    for (const std::string& bytes : {std::string("first\r\nsecond\r\n"), std::string("first\nsecond\n"),
                                    std::string("first\r\nsecond")}) {
        WriteWhole(path, bytes);
        std::string line;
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
    // and a lone CR, which is no line end but ends the value, as the writer ends it there.
    const std::string longLine(100000, 'a');
    // The two-byte letter takes bytes 255 and 256. A plain cut at 255 would keep only its first
    // byte, so the value has to stop at 254.
    const std::string utf8Line = std::string(254, 'b') + "\xC3\xA9" + "tail";
    // The s suffix keeps the literal's full length; as a plain C string it would end at the NUL
    // after "ab".
    WriteWhole(path, longLine + "\r\n" + utf8Line + "\r\nab\0cd\r\nx\ry\r\nLLL\r\nnext\r\n"s);

    std::string line;
    Op(ui, 'S', path, file);
    QCOMPARE(Op(ui, 'E', "", file), 0);
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string(255, 'a'));
    // That this gives the second line shows that 'D' skipped the 99,745 characters it had cut from
    // the first.
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string(254, 'b')); // never half a character
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string("ab"));     // the text ends at the NUL
    QCOMPARE(Op(ui, 'D', "", file, &line), 0);
    QCOMPARE(line, std::string("x"));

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
    // 99,745 characters of the line are left, so 'D' again returns 255 of them and moves to the
    // next line.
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
    // Letters are case-sensitive. The file is closed here, so 'W' would report EBADF; status 0
    // shows that 'w' was not taken for it.
    QCOMPARE(Op(ui, 'w', "ignored", file), 0);
    QCOMPARE(result, std::string());

    QCOMPARE(Op(ui, 'M', moved, file), 0);
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
    QCOMPARE(ReadWhole(moved), std::string("one\r\ntwo\r\n"));
    // A rename also rebinds the object to the new name, which is why 'T' below deletes the moved
    // file.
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
    // Linux itself lets a directory be opened for reading and fails only at the read, yet the
    // error is expected from 'E' already.
    QTest::newRow("read a directory") << "adir" << 'E' << EISDIR;
    QTest::newRow("create over a directory") << "adir" << 'R' << EISDIR;
    QTest::newRow("create through a regular file") << "regular/sub.vkc" << 'R' << ENOTDIR;
    QTest::newRow("delete a directory") << "adir" << 'T' << EISDIR;
    QTest::newRow("delete a missing file") << "missing.txt" << 'T' << ENOENT;
    QTest::newRow("rename a missing file") << "missing.txt" << 'M' << ENOENT;
    // The file exists, but 'S' only binds a name and opens nothing, so the three rows from here on
    // meet a closed file.
    QTest::newRow("write to a closed file") << "regular" << 'W' << EBADF;
    QTest::newRow("read a closed file") << "regular" << 'D' << EBADF;
    QTest::newRow("close a closed file") << "regular" << 'C' << EBADF;
}

void TextFileTest::failuresReportTheirErrorAndOneBox()
{
    QFETCH(QString, name);
    QFETCH(char, code);
    QFETCH(int, error);
    QDir(dir_.path()).mkpath("adir");
    WriteWhole(Path("regular"), "x");

    TRecordingUi ui;
    TTextFile file;
    Op(ui, 'S', dir_.filePath(name).toStdString(), file);
    std::string result = "stale";
    // The text is the new name for 'M'; the other letters are simply handed the same text.
    QCOMPARE(Op(ui, code, Path("renamed.txt"), file, &result), error);
    QCOMPARE(result, std::string());
    QCOMPARE(ui.shown.size(), std::size_t(1));
    QCOMPARE(ui.shown[0].text, std::string("I/O Failure, cannot continue operation."));
    QCOMPARE(ui.shown[0].caption, std::string("Error!"));
    QCOMPARE(ui.shown[0].flags, MB_OK | MB_ICONHAND);
    // The directory is empty, and a call such as std::remove would delete it, so the error code
    // alone would not prove that it was left in place.
    QVERIFY(QDir(dir_.filePath("adir")).exists());
}

void TextFileTest::writeKeyLineCutsAndClosesOnFailure()
{
    TRecordingUi ui;
    TTextFile file;
    const std::string path = Path("keys.txt");
    Op(ui, 'S', path, file);
    Op(ui, 'R', "", file);
    bool ok = false;
    WriteKeyLine(ui, "PrefixCodes|", std::string(300, 'p'), ok, file);
    QVERIFY(ok);
    WriteKeyLine(ui, "Key|", "value", ok, file);
    QVERIFY(ok);
    Op(ui, 'C', "", file);
    // The limit of 255 covers key and value together: "PrefixCodes|" takes 12 characters, which
    // leaves 243 of the 300. The cut doesn't count as a failure, as ok stayed true.
    QCOMPARE(ReadWhole(path), "PrefixCodes|" + std::string(243, 'p') + "\r\nKey|value\r\n");
    QVERIFY(ui.shown.empty());

#ifdef __linux__
    // /dev/full takes the open but no data, for root too: the failing line closes the file.
    Op(ui, 'S', "/dev/full", file);
    QCOMPARE(Op(ui, 'R', "", file), 0);
    ok = true;
    // Buffered output may report the full device only some lines later, so up to 100 lines of 106
    // bytes are tried. The loop stops at the first failure, hence exactly one box below.
    for (int i = 0; i < 100 && ok; ++i)
        WriteKeyLine(ui, "Key|", std::string(100, 'v'), ok, file);
    QVERIFY(!ok);
    QCOMPARE(ui.CountOf(IoFailureText), 1);
    QCOMPARE(file.OpenMode(), TTextFile::Mode::Closed);
#endif
}

// Two writers replace one file, their steps interleaved in every order, with and without
// anonymous files; in a second round the first writer is killed after each of its steps. Each
// writer's commit puts its own lines in place, the file is always one writer's whole content,
// and what a killed writer left is gone after the next save.
void TextFileTest::twoWritersOfOneFileNeverMeet()
{
#ifdef __linux__
    const std::filesystem::path directory = Path("writers");
    std::filesystem::create_directory(directory);
    const std::string path = (directory / "c.vkc").string();
    // Longer than a line's 255-character limit and different for each writer, so a mixed or
    // shortened file can't equal either text. Written with false, the text gets no line end, and
    // the file must match it exactly.
    const std::string a = "Configuration File|A"s + std::string(3000, 'a');
    const std::string b = "Configuration File|B"s + std::string(3000, 'b');
    const std::vector<std::string> onlyTheFile{"c.vkc"};
    // Every order of the three steps of each writer: a mask of the positions A takes.
    std::vector<std::string> orders;
    // Six steps, three of them A's, give 20 orders. Mask 21 has bits 0, 2 and 4 set and becomes
    // "ABABAB"; mask 7 becomes "AAABBB".
    for (int mask = 0; mask < 64; ++mask)
        if (__builtin_popcount(mask) == 3) {
            std::string order;
            for (int at = 0; at < 6; ++at)
                order += (mask >> at & 1) ? 'A' : 'B';
            orders.push_back(order);
        }
    QCOMPARE(orders.size(), std::size_t(20));
    const char steps[] = {'c', 'w', 'm'};

    for (bool anonymous : {false, true}) {
        // Must be set before the writer is forked below, since the child works with its own copy
        // of the setting.
        TTextFile::AnonymousFilesAllowed() = anonymous;
        for (const std::string& order : orders)
            for (int killAfter = -1; killAfter < 2; ++killAfter) { // -1: nobody is killed
                const QByteArray name = QByteArray(anonymous ? "anonymous " : "named ") + order.c_str() +
                                        (killAfter < 0 ? ", nobody killed" : ", A killed after step " + QByteArray::number(killAfter + 1));
                WriteWhole(path, "Configuration File|old\r\n");
                TStepWriter writerA(path, a);
                TTextFile writerB;
                writerB.Bind(path);
                int nextA = 0, nextB = 0;
                bool killed = false;
                char lastCommit = 0;
                for (char who : order) {
                    if (who == 'A') {
                        // A dead writer's remaining turns are dropped: "ABABAB" with A killed
                        // after its first step runs as A, B, B, B.
                        if (killed)
                            continue;
                        const int status = writerA.Step(steps[nextA]);
                        QVERIFY2(status == 0, name + ": A's step " + QByteArray::number(nextA));
                        if (steps[nextA] == 'm')
                            lastCommit = 'A';
                        // Compares the index of the step just done and then moves on, so the kill
                        // comes after that step has been answered.
                        if (nextA++ == killAfter) {
                            writerA.Kill();
                            killed = true;
                        }
                    } else {
                        const char step = steps[nextB++];
                        const int status = step == 'c'   ? writerB.CreateReplacement("Configuration File|")
                                           : step == 'w' ? writerB.Write(b, false)
                                                         : writerB.Commit();
                        QVERIFY2(status == 0, name + ": B's step " + QByteArray::number(nextB - 1));
                        if (step == 'm')
                            lastCommit = 'B';
                    }
                    const std::string now = ReadWhole(path);
                    // Checked after every single step, so a reader coming at any of these points
                    // finds the old content or one writer's complete text.
                    QVERIFY2(now == "Configuration File|old\r\n" || now == a || now == b, name + ": a torn file");
                }
                // B takes all its steps in every run, so when A is killed before its commit, B's
                // text must be the one in place.
                QVERIFY2(ReadWhole(path) == (lastCommit == 'A' ? a : b), name + ": not the last writer's lines");
                // A killed writer may leave its replacement behind, so in that case the directory
                // is checked only after the save that follows.
                if (!killed)
                    QVERIFY2(test::NamesIn(directory) == onlyTheFile, name + ": files left beside it");
                // A third writer saves once more; its save has to clear away whatever the killed
                // one left, without touching the file itself otherwise.
                TTextFile next;
                next.Bind(path);
                QCOMPARE(next.CreateReplacement("Configuration File|"), 0);
                QCOMPARE(next.Write(a, false), 0);
                QCOMPARE(next.Commit(), 0);
                QVERIFY2(test::NamesIn(directory) == onlyTheFile, name + ": a leftover stays after the next save");
            }
    }
    TTextFile::AnonymousFilesAllowed() = true;
#endif
}

// Runs without a graphical application. The .moc include that follows is needed because the
// Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TextFileTest)
#include "tst_text_file.moc"
