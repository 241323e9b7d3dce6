#include "launch/Launcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <memory>
#include <set>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#endif

extern char** environ;
#endif

namespace varko {

namespace {

// Texts are UTF-8 throughout Varko.
QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

bool NamesADirectory(const std::string& program)
{
#ifdef Q_OS_WIN
    return program.find_first_of("/\\:") != std::string::npos;
#else
    return program.find('/') != std::string::npos;
#endif
}

#ifdef Q_OS_WIN

// Finds the file to run the way a command would: a bare name on PATH, a path as it is
// (relative paths from the current directory). Returns 0 and sets `resolved`, or a failure.
int ResolveProgram(const std::string& program, QString& resolved)
{
    const QString name = ToQString(program);
    if (name.isEmpty())
        return LaunchFileNotFound;
    resolved = NamesADirectory(program) ? name : QStandardPaths::findExecutable(name);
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

#else

// File names are bytes here, and need not be UTF-8: a converter, a plot file or a directory
// with such a name must reach the program as it is. Qt hands its programs text, so the
// program is started with these bytes by an exec of our own in the child.

// The same search over bytes; `resolved` is an absolute path.
int ResolveProgram(const std::string& program, std::string& resolved)
{
    if (program.empty())
        return LaunchFileNotFound;
    if (NamesADirectory(program)) {
        resolved = program;
    } else {
        const QString found = QStandardPaths::findExecutable(ToQString(program));
        if (found.isEmpty())
            return LaunchFileNotFound;
        resolved = QFile::encodeName(found).toStdString();
    }
    if (resolved.front() != '/') {
        // An absolute path, so the start does not depend on how the system searches.
        std::string current(4096, '\0');
        while (!::getcwd(current.data(), current.size())) {
            if (errno != ERANGE)
                return LaunchFileNotFound;
            current.resize(current.size() * 2);
        }
        current.resize(std::char_traits<char>::length(current.c_str()));
        resolved = current + (current.back() == '/' ? "" : "/") + resolved;
    }
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0)
        return LaunchFileNotFound;
    if (S_ISDIR(info.st_mode) || ::access(resolved.c_str(), X_OK) != 0)
        return LaunchAccessDenied;
    return 0;
}

// Program, arguments and environment as the exec takes them, made before the fork: the child
// of a process with threads may only make async-signal-safe calls.
struct TExecImage {
    std::string path;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<char*> argv;
    std::vector<char*> envp;
    bool owned = false;
    pid_t parent = 0;

    void Exec() const
    {
#ifdef __linux__
        if (owned) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) // Varko died before the request was made
                ::_exit(127);
            ::setpgid(0, 0);
        }
#endif
        ::execve(path.c_str(), argv.data(), envp.data());
    }
};

std::shared_ptr<TExecImage> ExecImageOf(const std::string& path, const TLaunchCommand& command,
                                        int showCommand)
{
    auto image = std::make_shared<TExecImage>();
    image->path = path;
    image->owned = command.ownedByVarko;
    image->parent = ::getpid();
    image->arguments.push_back(path);
    image->arguments.insert(image->arguments.end(), command.arguments.begin(), command.arguments.end());
    std::vector<std::string> added = command.environment;
    added.push_back("VARKO_SHOW_COMMAND=" + std::to_string(showCommand));
    const auto isAdded = [&added](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& variable : added)
            if (std::string_view(variable).substr(0, variable.find('=') + 1) == name)
                return true;
        return false;
    };
    for (char** entry = environ; *entry; ++entry)
        if (!isAdded(*entry))
            image->environment.emplace_back(*entry);
    image->environment.insert(image->environment.end(), added.begin(), added.end());
    for (std::string& argument : image->arguments)
        image->argv.push_back(argument.data());
    image->argv.push_back(nullptr);
    for (std::string& variable : image->environment)
        image->envp.push_back(variable.data());
    image->envp.push_back(nullptr);
    return image;
}

// Starts the program so that it is not Varko's child: an intermediate child starts it in a
// session of its own and ends at once, so nothing lingers as a zombie and nobody waits for the
// program. Returns 0 or the exec's error.
int StartDetached(const TExecImage& image)
{
    int report[2];
    if (::pipe(report) != 0)
        return errno;
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);
    const pid_t intermediate = ::fork();
    if (intermediate < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (intermediate == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t program = ::fork();
        if (program == 0) {
            image.Exec();
            const int error = errno; // the exec failed: say why; a successful one closes the pipe
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        if (program < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
    return got == sizeof error ? error : 0;
}

#endif

// Sets up `process` for `command`; returns 0, or the failure when the program cannot be run.
int Configure(QProcess& process, const TLaunchCommand& command, int showCommand)
{
#ifdef Q_OS_WIN
    QString program;
    if (const int failure = ResolveProgram(command.program, program))
        return failure;
#else
    std::string path;
    if (const int failure = ResolveProgram(command.program, path))
        return failure;
    const QString program = QFile::decodeName(QByteArray::fromStdString(path));
#endif
    QStringList arguments;
    arguments.reserve(static_cast<qsizetype>(command.arguments.size()));
    for (const std::string& argument : command.arguments)
        arguments << ToQString(argument);

    process.setProgram(program);
    process.setArguments(arguments);
    // The program inherits the current directory, which follows the browser (its name need
    // not be text).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const std::string& variable : command.environment) {
        const std::size_t equals = variable.find('=');
        environment.insert(ToQString(variable.substr(0, equals)),
                           equals == std::string::npos ? QString() : ToQString(variable.substr(equals + 1)));
    }
    environment.insert(QStringLiteral("VARKO_SHOW_COMMAND"), QString::number(showCommand));
    process.setProcessEnvironment(environment);
    // The program shares Varko's terminal: it must not depend on Varko reading a pipe, and
    // it must keep running when Varko has ended.
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (command.errorFile.empty()) {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.setStandardErrorFile(QFile::decodeName(QByteArray::fromStdString(command.errorFile)));
    }
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier(
        [showCommand](QProcess::CreateProcessArguments* arguments) {
            arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            arguments->startupInfo->wShowWindow = static_cast<WORD>(showCommand);
        });
#else
    // Our exec runs first, with the bytes; Qt's own runs only when ours failed, fails alike
    // and reports it the usual way.
    process.setChildProcessModifier([image = ExecImageOf(path, command, showCommand)] { image->Exec(); });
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

int WinExec(const TLaunchCommand& command, int showCommand)
{
#ifdef Q_OS_WIN
    QProcess process;
    if (const int failure = Configure(process, command, showCommand))
        return failure;
    // Detached: the program is not Varko's child, so it leaves no zombie and nobody waits.
    return process.startDetached() ? LaunchStarted : LaunchBadFormat;
#else
    std::string path;
    if (const int failure = ResolveProgram(command.program, path))
        return failure;
    return StartDetached(*ExecImageOf(path, command, showCommand)) == 0 ? LaunchStarted : LaunchBadFormat;
#endif
}

TLaunchResult LaunchAndWaitResult(const TLaunchCommand& command, int showCommand)
{
    TLaunchResult result;
    auto* process = new QProcess;
    if (const int failure = Configure(*process, command, showCommand)) {
        delete process;
        result.started = failure;
        return result;
    }

    QEventLoop loop;
    bool failedToStart = false;
    bool finished = false;
    qint64 processId = 0; // gone from the process object once it has ended
    QObject::connect(process, &QProcess::started, &loop, [&] { processId = process->processId(); });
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
    result.processId = processId;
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

int ProgramStartProblem(const std::string& program)
{
#ifdef Q_OS_WIN
    QString resolved;
#else
    std::string resolved;
#endif
    return ResolveProgram(program, resolved);
}

int LaunchAndWait(const TLaunchCommand& command, int showCommand)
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
