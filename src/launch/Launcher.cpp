#include "launch/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <set>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace varko {

namespace {

// Texts are UTF-8 throughout Varko.
QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

bool NamesADirectory(const QString& program)
{
#ifdef Q_OS_WIN
    return program.contains(u'/') || program.contains(u'\\') || program.contains(u':');
#else
    return program.contains(u'/');
#endif
}

// Finds the file to run the way a command would: a bare name on PATH, a path as it is
// (relative paths from the current directory). Returns 0 and sets `resolved`, or a failure.
int ResolveProgram(const std::string& program, QString& resolved)
{
    const QString name = ToQString(program);
    if (name.isEmpty())
        return LaunchFileNotFound;
    resolved = NamesADirectory(name) ? name : QStandardPaths::findExecutable(name);
    if (resolved.isEmpty())
        return LaunchFileNotFound;
    const QFileInfo info(resolved);
    if (!info.exists())
        return LaunchFileNotFound;
    if (info.isDir() || !info.isExecutable())
        return LaunchAccessDenied;
    // An absolute path, so the start does not depend on how the system searches.
    resolved = info.absoluteFilePath();
    return 0;
}

// Sets up `process` for `command`; returns 0, or the failure when the program cannot be run.
int Configure(QProcess& process, const LaunchCommand& command, int showCommand)
{
    QString program;
    if (const int failure = ResolveProgram(command.program, program))
        return failure;
    QStringList arguments;
    arguments.reserve(static_cast<qsizetype>(command.arguments.size()));
    for (const std::string& argument : command.arguments)
        arguments << ToQString(argument);

    process.setProgram(program);
    process.setArguments(arguments);
    // The current directory follows the browser; the program works there.
    process.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VARKO_SHOW_COMMAND"), QString::number(showCommand));
    process.setProcessEnvironment(environment);
    // The program shares Varko's terminal: it must not depend on Varko reading a pipe, and
    // it must keep running when Varko has ended.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier(
        [showCommand](QProcess::CreateProcessArguments* arguments) {
            arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            arguments->startupInfo->wShowWindow = static_cast<WORD>(showCommand);
        });
#endif
    return 0;
}

// Process objects of programs still running after a quit ended their wait. Held from a
// pointer that is never destroyed: destroying a running QProcess would kill the program.
std::set<QProcess*>& Outliving()
{
    static auto* processes = new std::set<QProcess*>;
    return *processes;
}

void KeepUntilEnded(QProcess* process)
{
    Outliving().insert(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        Outliving().erase(process);
        process->deleteLater();
    });
}

} // namespace

int WinExec(const LaunchCommand& command, int showCommand)
{
    QProcess process;
    if (const int failure = Configure(process, command, showCommand))
        return failure;
    // Detached: the program is not Varko's child, so it leaves no zombie and nobody waits.
    return process.startDetached() ? LaunchStarted : LaunchBadFormat;
}

LaunchResult LaunchAndWaitResult(const LaunchCommand& command, int showCommand)
{
    LaunchResult result;
    auto* process = new QProcess;
    if (const int failure = Configure(*process, command, showCommand)) {
        delete process;
        result.started = failure;
        return result;
    }

    QEventLoop loop;
    bool failedToStart = false;
    bool finished = false;
    // Both are signalled from the process's own notifiers: the loop sleeps until then.
    QObject::connect(process, &QProcess::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    process->start();
    // The start may report at once; a quit() before exec() would be lost.
    if (!failedToStart && !finished)
        loop.exec();
    QObject::disconnect(process, nullptr, &loop, nullptr);

    if (failedToStart) {
        delete process;
        result.started = LaunchBadFormat;
        return result;
    }
    result.started = LaunchStarted;
    if (!finished && process->state() != QProcess::NotRunning) {
        // A quit ended the wait. The program goes on; its process object is released when it
        // ends, or stays with the ending Varko, which never kills it.
        KeepUntilEnded(process);
        return result;
    }
    result.ended = true;
    result.crashed = process->exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? 0 : process->exitCode();
    delete process;
    return result;
}

int LaunchAndWait(const LaunchCommand& command, int showCommand)
{
    return LaunchAndWaitResult(command, showCommand).started;
}

int OutlivingLaunchCount()
{
    return static_cast<int>(Outliving().size());
}

bool WaitForOutlivingLaunches(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!Outliving().empty()) {
        QProcess* process = *Outliving().begin();
        // Emits finished, which releases the process object (deferred).
        if (!process->waitForFinished(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace varko
