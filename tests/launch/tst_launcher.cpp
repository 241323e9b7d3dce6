// Starting programs: every part of a command stays one argument and no shell ever sees it;
// failed starts; the detached start; the wait with its running event loop and exit status;
// the default editor. Every start runs the recording stand-in converter.

#include "launch/CommandLine.h"
#include "launch/EditorDefault.h"
#include "launch/Launcher.h"
#include "standin/StandinRecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>

using namespace varko;
using varko::test::StandinRun;

namespace {

std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Processes whose parent is this test: a started program that is still our child, or a
// zombie left behind by one.
QStringList ChildrenOfThisProcess()
{
    // Each match is given as process id and state, such as "42 Z" for a zombie, so a failed
    // comparison shows what was left behind.
    QStringList children;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        // A process may end between the listing and this open, and some directories in /proc
        // belong to no process; both are skipped.
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": comm may hold spaces, so read after its ")".
        const QByteArray line = stat.readAll();
        // For "42 (a b) S 7 ..." the cut starts two characters after the last ")", giving "S 7
        // ...": field 0 is the state and field 1 the parent. The last ")" is used because the name
        // may contain one too.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1())
            children << pid + " " + fields[0];
    }
    return children;
}

} // namespace

class LauncherTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void argumentsStayWhole_data();
    void argumentsStayWhole();
    void cannotStart_data();
    void cannotStart();
    void winExecGoesOnAtOnce();
    void waitRunsTheEventLoop();
    void exitStatus_data();
    void exitStatus();
#ifndef Q_OS_WIN
    void defaultEditor_data();
    void defaultEditor();
#endif

private:
    QString Place(const QString& path); // the stand-in under `path`, relative to the current dir
    std::vector<StandinRun> Records() const;
    bool WaitForRecords(std::size_t count) const;
    bool ShellRan() const;

    // Held by pointer so that every test gets a new directory and cleanup can delete it at a fixed
    // moment.
    std::unique_ptr<QTemporaryDir> tmp_;
    QString recordPath_;
    QString savedCurrent_;
    QByteArray savedPath_;
};

void LauncherTest::init()
{
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    // Varko's current directory follows the browser: the programs must work there.
    const QString current = tmp_->filePath("current dir ä");
    QVERIFY(QDir().mkpath(current));
    savedCurrent_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current));
    savedPath_ = qgetenv("PATH");

    // The record file is created empty up front because a file watcher can only watch a file that
    // exists.
    recordPath_ = tmp_->filePath("record");
    QFile record(recordPath_);
    QVERIFY(record.open(QIODevice::WriteOnly));
    qputenv("STANDIN_RECORD", QFile::encodeName(recordPath_));
    qunsetenv("STANDIN_SLEEP_MS");
    qunsetenv("STANDIN_EXIT");
}

void LauncherTest::cleanup()
{
    // Leave the temporary directory before it is deleted below; otherwise the process would be
    // left in a directory that no longer exists.
    QDir::setCurrent(savedCurrent_);
    qputenv("PATH", savedPath_);
    tmp_.reset();
}

// Returns the absolute path of the new link, or an empty string on failure, which callers must
// check. A relative path is resolved against the directory set by init.
QString LauncherTest::Place(const QString& path)
{
    const QString absolute = QDir::current().absoluteFilePath(path);
    if (!QDir().mkpath(QFileInfo(absolute).path()))
        return {};
    // Linking fails if the name is already taken, so a test can place a given path only once.
    if (!QFile::link(QString::fromStdString(test::StandinProgram()), absolute))
        return {};
    return absolute;
}

std::vector<StandinRun> LauncherTest::Records() const
{
    return test::ReadStandinRecords(QFile::encodeName(recordPath_).toStdString());
}

// Waits for records of programs that were not waited for; the file watcher wakes us.
bool LauncherTest::WaitForRecords(std::size_t count) const
{
    // The watcher is set up before the first count, so a record written in between is either
    // counted or reported, not missed.
    QFileSystemWatcher watcher({recordPath_});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::fileChanged);
    QDeadlineTimer deadline(5000);
    // A change of the file is only a reason to count again, since it need not mean that a complete
    // record was added. After five seconds the wait gives up with false.
    while (Records().size() < count) {
        if (deadline.hasExpired())
            return false;
        changed.wait(static_cast<int>(deadline.remainingTime()));
    }
    return true;
}

// Every hostile row tries to make a shell create a file named PWNED.
bool LauncherTest::ShellRan() const
{
    // The whole temporary tree is searched, because it holds the current directory where a shell's
    // "touch" would create its file.
    QDirIterator it(tmp_->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The pattern is anchored because the placed programs carry the word in their own names:
    // "PWNED2" counts as a hit, "conv;touch PWNED" does not.
    static const QRegularExpression created("^PWNED[0-9]*$");
    while (it.hasNext()) {
        it.next();
        if (created.match(it.fileName()).hasMatch())
            return true;
    }
    return false;
}

void LauncherTest::argumentsStayWhole_data()
{
    // The program is named relative to the current directory, and except on PATH rows it is also
    // started by that relative path.
    QTest::addColumn<QString>("program"); // created under the current directory
    QTest::addColumn<bool>("onPath");     // started by its bare name, found on PATH
    QTest::addColumn<QString>("plotFile");
    QTest::addColumn<QString>("switches");

    QTest::newRow("spaces") << "rx dir/rastrex w.exe" << false << "/my plots/a b.plt"
                            << "/FW%/T/tmp/a file.tmp";
    QTest::newRow("quotes") << "dir \"q\"/it's \"conv\"" << false << "\"a\" 'b'.plt"
                            << "/J'x'\"y\"";
    QTest::newRow("semicolon") << "a;b/conv;touch PWNED" << false << "x.plt;touch PWNED"
                               << "/FW%;touch PWNED;";
    QTest::newRow("command substitution")
        << "$(touch PWNED)/conv$(touch PWNED2)" << false << "$(touch PWNED3).plt"
        << "/FW%$(touch PWNED4)`touch PWNED5`";
    QTest::newRow("ampersand and pipes") << "a&b/conv&touch PWNED&" << false
                                         << "a&&touch PWNED|x" << "/FW%&touch PWNED >y";
    // Names that begin with a dash must not be taken for options by anything between the launcher
    // and the program.
    QTest::newRow("leading dash, relative path") << "-dir/-conv" << false << "-rf" << "--help";
    QTest::newRow("bare name on PATH") << "bin dir/-stand in;$(touch PWNED)" << true
                                       << "-p x.plt" << "-x";
    QTest::newRow("non-ASCII letters") << "Zeichnungen ä/konvertör ÿ€.exe" << false
                                       << "Pläne/ä ö ü ß €.plt" << "/TµΩ.tmp";
    QTest::newRow("newlines and tabs") << "tab\tdir/conv\tx" << false << "a\nb\tc.plt"
                                       << "/J\t\n/K\r\n";
    // "*", "$HOME" and "~" have to arrive as typed, since no shell may expand them.
    QTest::newRow("globs and variables") << "glob/conv*" << false << "*.plt" << "/FW%$HOME~";
}

void LauncherTest::argumentsStayWhole()
{
    QFETCH(QString, program);
    QFETCH(bool, onPath);
    QFETCH(QString, plotFile);
    QFETCH(QString, switches);

    const QString absolute = Place(program);
    QVERIFY(!absolute.isEmpty());
    std::string started = program.toStdString();
    if (onPath) {
        // The program's directory goes in front of the old PATH, so the bare name is looked up
        // there first.
        qputenv("PATH", QFile::encodeName(QFileInfo(absolute).path() + QDir::listSeparator())
                           + savedPath_);
        started = QFileInfo(absolute).fileName().toStdString();
    }
    const TConverterCommand converter{started, plotFile.toStdString(), switches.toStdString()};
    const TEditorCommand editor{started, plotFile.toStdString()};

    QVERIFY(LaunchSucceeded(WinExec(converter.Launch(), 1)));
    // WinExec does not wait, so the record must arrive before the next start; otherwise the order
    // of runs checked below would not be certain. The result is kept and ShellRan is checked
    // first, because a shell that swallowed the command would also explain a missing record.
    const bool recorded = WaitForRecords(1);
    QVERIFY(!ShellRan());
    QVERIFY(recorded);
    QVERIFY(LaunchSucceeded(LaunchAndWait(converter.Launch(), 1)));
    QVERIFY(LaunchSucceeded(LaunchAndWait(editor.Launch(), 1)));

    const std::vector<StandinRun> runs = Records();
    QCOMPARE(runs.size(), std::size_t(3));
    // The program sees its absolute path as argument 0, even when it was started by a relative
    // path or a bare name.
    const std::vector<std::string> converterArgs{absolute.toStdString(),
                                                 "/p" + plotFile.toStdString(),
                                                 switches.toStdString()};
    const std::vector<std::string> editorArgs{absolute.toStdString(), plotFile.toStdString()};
    QCOMPARE(runs[0].args, converterArgs); // detached start
    QCOMPARE(runs[1].args, converterArgs); // waited start
    QCOMPARE(runs[2].args, editorArgs);
    for (const StandinRun& run : runs) {
        // All three starts must inherit the current directory, which has a space and a non-ASCII
        // letter in its name.
        QCOMPARE(run.cwd, QDir::currentPath().toStdString());
        QCOMPARE(run.show, std::optional<std::string>("1"));
    }
    // The first check came before the two waited starts, so look again.
    QVERIFY(!ShellRan());
}

void LauncherTest::cannotStart_data()
{
    QTest::addColumn<QString>("program");
    // "dir" makes a directory, "file" a file without execute permission, "script" the same file
    // with it; empty makes nothing.
    QTest::addColumn<QString>("make"); // what to put at `program` first
    QTest::addColumn<int>("result");

    QTest::newRow("missing file") << "nothing here/conv" << "" << LaunchFileNotFound;
    QTest::newRow("bare name not on PATH") << "varko-no-such-program" << "" << LaunchFileNotFound;
    QTest::newRow("empty") << "" << "" << LaunchFileNotFound;
    QTest::newRow("directory") << "./a dir" << "dir" << LaunchAccessDenied;
    QTest::newRow("not executable") << "./conv.exe" << "file" << LaunchAccessDenied;
    // The system would hand such a file to a shell if asked to search like one; it must not.
    QTest::newRow("text without interpreter") << "./conv;x" << "script" << LaunchBadFormat;
}

void LauncherTest::cannotStart()
{
    QFETCH(QString, program);
    QFETCH(QString, make);
    QFETCH(int, result);

    if (make == "dir") {
        QVERIFY(QDir().mkpath(program));
    } else if (!make.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // If a shell ever ran this file, it would create PWNED in the current directory, where
        // ShellRan finds it. The text has no "#!" line, so the system cannot start it by itself.
        file.write("touch PWNED\n");
        file.close();
        if (make == "script")
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser));
    }
    const TConverterCommand converter{program.toStdString(), "a.plt", "/FW%"};

    QCOMPARE(WinExec(converter.Launch(), 1), result);
    // The detached start, the detailed wait and the plain wait must all report the same error, and
    // a program that never started must not count as ended.
    const TLaunchResult waited = LaunchAndWaitResult(converter.Launch(), 1);
    QCOMPARE(waited.started, result);
    QVERIFY(!waited.ended);
    QCOMPARE(LaunchAndWait(converter.Launch(), 1), result);
    QVERIFY(!LaunchSucceeded(result));
    QVERIFY(!ShellRan());
}

void LauncherTest::winExecGoesOnAtOnce()
{
    const QString program = Place("rx/conv w");
    QVERIFY(!program.isEmpty());
    // Keeps the program alive long enough to tell an immediate return from one that waited.
    qputenv("STANDIN_SLEEP_MS", "300");

    QVERIFY(LaunchSucceeded(WinExec({program.toStdString(), {"/pa.plt", "/FW%"}}, 2)));
    // Taken straight after the start; any work in between would eat into the 300 ms on which the
    // comparison below depends.
    const std::int64_t returned = SteadyNs();
    // Not our child, so nothing can linger as a zombie after it ends.
    QCOMPARE(ChildrenOfThisProcess(), QStringList());

    QVERIFY(WaitForRecords(1));
    const StandinRun run = Records().at(0);
    QVERIFY2(run.endSteadyNs > returned, "WinExec waited for the program");
    QCOMPARE(run.show, std::optional<std::string>("2"));
    // Checked again once the record is there: the first check covers the running program, this one
    // what might remain of it.
    QCOMPARE(ChildrenOfThisProcess(), QStringList());
}

void LauncherTest::waitRunsTheEventLoop()
{
    const QString program = Place("conv");
    QVERIFY(!program.isEmpty());
    qputenv("STANDIN_SLEEP_MS", "200");

    int ticks = 0;
    std::int64_t firstTick = 0;
    QTimer timer;
    // A tick every 10 ms against a run of 200 ms leaves room for many ticks, so a slow machine
    // should still deliver one in time.
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
        // Only the first tick's time is kept, because it is what shows that events ran while the
        // program was still alive.
        if (ticks++ == 0)
            firstTick = SteadyNs();
    });
    timer.start();
    const TLaunchResult result = LaunchAndWaitResult({program.toStdString(), {"/pa.plt"}}, 1);
    const std::int64_t returned = SteadyNs();
    timer.stop();

    QVERIFY(LaunchSucceeded(result.started));
    QVERIFY(result.ended);
    const std::vector<StandinRun> runs = Records();
    QCOMPARE(runs.size(), std::size_t(1));
    QVERIFY2(runs[0].endSteadyNs <= returned, "returned before the program ended");
    QVERIFY2(ticks > 0, "no timer event during the wait");
    // A tick count alone would also pass if the pending timer event were handled just after the
    // program ended; the time rules that out.
    QVERIFY2(firstTick < runs[0].endSteadyNs, "the timer ran only after the wait");
}

void LauncherTest::exitStatus_data()
{
    QTest::addColumn<QByteArray>("exit"); // STANDIN_EXIT
    QTest::addColumn<int>("show");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("crashed");

    QTest::newRow("success, normal") << QByteArray("0") << 1 << 0 << false;
    QTest::newRow("failure, minimized") << QByteArray("7") << 2 << 7 << false;
    // A killed program is reported through the crashed flag, and the exit code stays 0. A caller
    // that looked at the code alone would take it for success.
    QTest::newRow("killed, maximized") << QByteArray("crash") << 3 << 0 << true;
}

void LauncherTest::exitStatus()
{
    QFETCH(QByteArray, exit);
    QFETCH(int, show);
    QFETCH(int, exitCode);
    QFETCH(bool, crashed);

    const QString program = Place("conv");
    QVERIFY(!program.isEmpty());
    qputenv("STANDIN_EXIT", exit);
    const TLaunchCommand command{program.toStdString(), {"/pa.plt", "/FW%"}};

    const TLaunchResult result = LaunchAndWaitResult(command, show);
    QVERIFY(LaunchSucceeded(result.started));
    QVERIFY(result.ended);
    QCOMPARE(result.crashed, crashed);
    QCOMPARE(result.exitCode, exitCode);
    // The plain form still answers with the start result, however the program ended.
    QCOMPARE(LaunchAndWait(command, show), LaunchStarted);

    const std::vector<StandinRun> runs = Records();
    // The command ran twice, once for the detailed result and once for the plain form; the checks
    // below use the first run.
    QCOMPARE(runs.size(), std::size_t(2));
    QCOMPARE(runs[0].show, std::optional<std::string>(std::to_string(show)));
    QCOMPARE(runs[0].exit, exit.toStdString());
}

#ifndef Q_OS_WIN
void LauncherTest::defaultEditor_data()
{
    QTest::addColumn<QStringList>("programs"); // on PATH; a trailing "-" means not executable
    QTest::addColumn<QString>("editor");

    // The programs share one directory and "mousepad" is named first here, so "kate" can win only
    // through the order of the editor list.
    QTest::newRow("earlier in the list wins") << QStringList{"mousepad", "kate"} << "kate";
    QTest::newRow("not executable is no editor") << QStringList{"gedit-", "xed"} << "xed";
    // No file of that name is put on PATH, so the fallback is returned without being looked up.
    QTest::newRow("none: the desktop's opener") << QStringList{"vi-"} << "xdg-open";
}

void LauncherTest::defaultEditor()
{
    QFETCH(QStringList, programs);
    QFETCH(QString, editor);

    const QString bin = tmp_->filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    for (QString name : programs) {
        const bool executable = !name.endsWith('-');
        // Removes every dash, not just the trailing mark, so a program name with a dash inside
        // cannot be used in these rows.
        name.remove('-');
        QFile file(bin + "/" + name);
        // An empty file is enough: the editor is only chosen here, not started.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (executable)
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser));
    }
    // PATH is replaced, not extended, so editors installed on the machine cannot affect the
    // result. The old value comes back in cleanup.
    qputenv("PATH", QFile::encodeName(bin));
    QCOMPARE(QString::fromStdString(DefaultEditor()), editor);
}
#endif

// Creates a QCoreApplication, which supplies the event loop the waits and timers need without
// requiring a display.
QTEST_GUILESS_MAIN(LauncherTest)
#include "tst_launcher.moc"
