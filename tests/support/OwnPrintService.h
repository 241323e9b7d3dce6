#pragma once

// A print service of the test's own: a cupsd with its configuration, socket, spool and logs
// in a directory of the test's, reached by its clients through CUPS_SERVER (its socket, or a
// port on the loopback as a print server elsewhere is reached), with queues whose backend
// appends each job to a file. cupsd and everything it started end with the object.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QDeadlineTimer>

#include <optional>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace varko::test {

class TOwnPrintService {
public:
    explicit TOwnPrintService(QString root) : root_(std::move(root)) {}
    ~TOwnPrintService() { Stop(); }
    TOwnPrintService(const TOwnPrintService&) = delete;
    TOwnPrintService& operator=(const TOwnPrintService&) = delete;

    static QString Lpadmin() { return QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"}); }

    // Starts the service; "" once it runs, else why it cannot run here. With `overNetwork`
    // it listens on a port of the loopback too, and its clients go there.
    QString Start(bool overNetwork = false)
    {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin", "/sbin"});
        if (cupsd.isEmpty() || Lpadmin().isEmpty() || QStandardPaths::findExecutable("lp").isEmpty())
            return "cupsd, lpadmin or lp is not installed (Debian: cups, cups-bsd, cups-client)";
        QDir dir(root_);
        for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "logs", "out", "bin/backend", "run", "home"})
            if (!dir.mkpath(sub))
                return "the service's directories cannot be made";
        // The service's programs are the system's, with one backend of our own: it appends the
        // job to the file its device URI names ("capture:/path").
        for (const char* sub : {"daemon", "filter", "notifier", "cgi-bin"})
            QFile::link(QString("/usr/lib/cups/") + sub, Path(QString("bin/") + sub));
        QFile backend(Path("bin/backend/capture"));
        if (!backend.open(QIODevice::WriteOnly))
            return "the backend cannot be written";
        backend.write("#!/bin/sh\n"
                      "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                      "out=\"${DEVICE_URI#capture:}\"\n"
                      "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
        backend.close();
        QFile::setPermissions(backend.fileName(), QFileDevice::Permissions(0x7755));
        QFile::setPermissions(Path("bin"), QFileDevice::Permissions(0x7755));
        QFile::setPermissions(Path("bin/backend"), QFileDevice::Permissions(0x7755));
        // Filters run as the service's own user: the output directory is open to it.
        QFile::setPermissions(Path("out"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(root_, QFileDevice::Permissions(0x7755));
        QFile::setPermissions(Path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QString socket = Path("cups.sock");
        QString server = socket;
        QString listen = "Listen " + socket + "\n";
        if (overNetwork) {
            const int port = FreeLoopbackPort();
            if (port == 0)
                return "no port of the loopback is free";
            server = QString("127.0.0.1:%1").arg(port);
            listen += "Listen " + server + "\n";
        }
        const QString files = Path("etc/cups-files.conf"), conf = Path("etc/cupsd.conf");
        if (!Write(files, QString("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                  "StateDir %1/state\nAccessLog %1/logs/access_log\nErrorLog %1/logs/error_log\n"
                                  "PageLog %1/logs/page_log\nServerBin %1/bin\nSystemGroup root\n")
                              .arg(root_)) ||
            !Write(conf, listen + "LogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                  "MaxJobs 0\nPreserveJobHistory No\n"
                                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"))
            return "the service's configuration cannot be written";

        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("CUPS_SERVER", server);
        env_.remove("PRINTER");
        env_.remove("LPDEST");
        env_.insert("QT_QPA_PLATFORM", "offscreen");
        env_.insert("XDG_RUNTIME_DIR", Path("run"));
        // The user's own printer options (lpoptions) live here, not in the real home.
        env_.insert("HOME", Path("home"));

        cupsd_.setProgram(cupsd);
        cupsd_.setArguments({"-f", "-c", conf, "-s", files});
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // A process group of its own, so that its children can be ended with it.
        cupsd_.setChildProcessModifier([] { ::setpgid(0, 0); });
        cupsd_.start();
        if (!cupsd_.waitForStarted(10000))
            return "cupsd could not be started";
        group_ = pid_t(cupsd_.processId());
        // Up when its scheduler answers, or gone.
        QString state;
        for (QDeadlineTimer deadline(20000); !deadline.hasExpired() && cupsd_.state() == QProcess::Running;) {
            if (Run("lpstat", {"-r"}, &state) && state.contains("is running"))
                return {};
            cupsd_.waitForFinished(50);
        }
        QFile errors(Path("logs/error_log"));
        errors.open(QIODevice::ReadOnly);
        const QString why = QString::fromUtf8(cupsd_.readAll() + errors.readAll()).trimmed();
        Stop();
        return "cupsd does not run here: " + why;
    }

    // Everything a client of this service needs (CUPS_SERVER, HOME, ...).
    const QProcessEnvironment& Environment() const { return env_; }
    QString Path(const QString& inRoot) const { return root_ + "/" + inRoot; }

    bool Run(const QString& program, const QStringList& args, QString* out = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(program, args);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // A raw queue whose jobs are appended to Path("out/" + name).
    bool AddQueue(const QString& name, QString* out = nullptr) const
    {
        return Run(Lpadmin(), {"-p", name, "-E", "-v", "capture:" + Path("out/" + name), "-m", "raw"}, out);
    }

    // Whether the queue has no job left.
    bool JobsDone(const QString& queue) const
    {
        QString jobs;
        return Run("lpstat", {"-o", queue}, &jobs) && jobs.trimmed().isEmpty();
    }
    // What arrived at the queue so far, emptied; nothing when nothing ever did.
    std::optional<QByteArray> TakeArrived(const QString& queue) const
    {
        QFile f(Path("out/" + queue));
        if (!f.open(QIODevice::ReadWrite))
            return std::nullopt;
        const QByteArray bytes = f.readAll();
        f.resize(0);
        return bytes;
    }

    void Stop()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000)) {
                cupsd_.kill();
                cupsd_.waitForFinished(5000);
            }
        }
        if (group_ > 0) {
            ::kill(-group_, SIGKILL); // filters and backends it may have left
            group_ = 0;
        }
    }

private:
    // A port of the loopback that nobody listens on now.
    static int FreeLoopbackPort()
    {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        if (probe < 0)
            return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int port = 0;
        if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        ::close(probe);
        return port;
    }

    static bool Write(const QString& path, const QString& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
    }

    QString root_;
    QProcess cupsd_;
    pid_t group_ = 0;
    QProcessEnvironment env_;
};

} // namespace varko::test
