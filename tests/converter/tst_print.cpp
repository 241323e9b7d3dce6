// Printing through a real print service: the suite starts a cupsd of its own (configuration,
// socket, spool and logs in a temporary directory) with queues whose backend appends each job
// to a file, prints through the default printer (/FW%), the print manager (/DW) and a port,
// and reads what arrived. cupsd and everything it started are ended whatever happens.

#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

const char* const Plot = "IN;SP1;PW0.5;PA0,0;PD1016,0,1016,1016,0,1016,0,0;PU;PA508,508;CI300;";

} // namespace

class PrintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printManagerGetsTheDeviceBytes();
    void defaultPrinterPrintsThroughQt();
    void pageDevicesTakeTheQueuesPaper();
    void defaultPrinterPrintsColourInColour();
    void portsFindTheirQueue();

private:
    bool Run(const QString& program, const QStringList& args, QString* out = nullptr);
    int Convert(const QStringList& switches, QString* err = nullptr);
    void Arrived(const QString& queue, QByteArray& bytes);
    void StopService();

    QTemporaryDir root_;
    QProcess cupsd_;
    pid_t group_ = 0;
    QString socket_, plot_, log_;
    QProcessEnvironment env_;
};

bool PrintTest::Run(const QString& program, const QStringList& args, QString* out)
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

int PrintTest::Convert(const QStringList& switches, QString* err)
{
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(RASTREXW, QStringList{"/p" + plot_} + switches);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// Waits for the queue to have no job left, then reads (and empties) its output file.
void PrintTest::Arrived(const QString& queue, QByteArray& bytes)
{
    bytes.clear();
    QString jobs;
    QTRY_VERIFY_WITH_TIMEOUT((Run("lpstat", {"-o", queue}, &jobs), jobs.trimmed().isEmpty()), 30000);
    QFile f(root_.filePath("out/" + queue));
    QVERIFY2(f.open(QIODevice::ReadWrite), qPrintable("nothing arrived at " + queue));
    bytes = f.readAll();
    f.resize(0);
}

// What arrived at a queue, read when its jobs are done.
#define ARRIVED(queue, bytes)          \
    QByteArray bytes;                  \
    Arrived(queue, bytes);             \
    if (QTest::currentTestFailed())    \
        return

void PrintTest::initTestCase()
{
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin", "/sbin"});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"}).isEmpty() ||
        QStandardPaths::findExecutable("lp").isEmpty())
        QSKIP("cupsd, lpadmin or lp is not installed (Debian: cups, cups-bsd, cups-client)");
    QVERIFY(root_.isValid());
    QDir dir(root_.path());
    for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "logs", "out", "bin/backend"})
        QVERIFY(dir.mkpath(sub));
    // The service's programs are the system's, with one backend of our own: it appends the
    // job to the file its device URI names ("capture:/path").
    for (const char* sub : {"daemon", "filter", "notifier", "cgi-bin"})
        QFile::link(QString("/usr/lib/cups/") + sub, root_.filePath(QString("bin/") + sub));
    QFile backend(root_.filePath("bin/backend/capture"));
    QVERIFY(backend.open(QIODevice::WriteOnly));
    backend.write("#!/bin/sh\n"
                  "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                  "out=\"${DEVICE_URI#capture:}\"\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
    backend.close();
    QFile::setPermissions(backend.fileName(), QFileDevice::Permissions(0x7755));
    QFile::setPermissions(root_.filePath("bin"), QFileDevice::Permissions(0x7755));
    QFile::setPermissions(root_.filePath("bin/backend"), QFileDevice::Permissions(0x7755));
    // Filters run as the service's own user: the output directory is open to it.
    QFile::setPermissions(root_.filePath("out"), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(root_.path(), QFileDevice::Permissions(0x7755));
    socket_ = root_.filePath("cups.sock");
    log_ = root_.filePath("logs/error_log");
    const QString files = root_.filePath("etc/cups-files.conf"), conf = root_.filePath("etc/cupsd.conf");
    QFile f(files);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QString("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                    "AccessLog %1/logs/access_log\nErrorLog %1/logs/error_log\nPageLog %1/logs/page_log\n"
                    "ServerBin %1/bin\nSystemGroup root\n")
                .arg(root_.path())
                .toUtf8());
    f.close();
    QFile c(conf);
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.write(QString("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                    "MaxJobs 0\nPreserveJobHistory No\n"
                    "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                    "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                .arg(socket_)
                .toUtf8());
    c.close();

    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("CUPS_SERVER", socket_);
    env_.remove("PRINTER");
    env_.remove("LPDEST");
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    QVERIFY(dir.mkpath("run"));
    QFile::setPermissions(root_.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env_.insert("XDG_RUNTIME_DIR", root_.filePath("run"));
    // The user's own printer options (lpoptions) live here, not in the real home.
    QVERIFY(dir.mkpath("home"));
    env_.insert("HOME", root_.filePath("home"));

    cupsd_.setProgram(cupsd);
    cupsd_.setArguments({"-f", "-c", conf, "-s", files});
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // A process group of its own, so that its children can be ended with it.
    cupsd_.setChildProcessModifier([] { ::setpgid(0, 0); });
    cupsd_.start();
    if (!cupsd_.waitForStarted(10000))
        QSKIP("cupsd could not be started");
    group_ = pid_t(cupsd_.processId());
    QString state;
    QTRY_VERIFY_WITH_TIMEOUT(cupsd_.state() != QProcess::Running ||
                                 (Run("lpstat", {"-r"}, &state), state.contains("is running")),
                             20000);
    if (cupsd_.state() != QProcess::Running) {
        QFile errors(log_);
        errors.open(QIODevice::ReadOnly);
        const QString why = QString::fromUtf8(cupsd_.readAll() + errors.readAll()).trimmed();
        StopService();
        QSKIP(qPrintable("cupsd does not run here: " + why));
    }
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    for (const QString& queue : {QString("office"), QString("LPT1")}) {
        QString out;
        QVERIFY2(Run(lpadmin, {"-p", queue, "-E", "-v", "capture:" + root_.filePath("out/" + queue), "-m", "raw"}, &out),
                 qPrintable(out));
    }
    QVERIFY(Run(lpadmin, {"-d", "office"}));

    plot_ = root_.filePath("square.plt");
    QFile p(plot_);
    QVERIFY(p.open(QIODevice::WriteOnly));
    p.write(Plot);
}

void PrintTest::StopService()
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

void PrintTest::cleanupTestCase()
{
    StopService();
}

void PrintTest::printManagerGetsTheDeviceBytes()
{
    // What the print manager receives is exactly what the same device writes into a file.
    const QString file = root_.filePath("same.ps");
    QCOMPARE(Convert({"/FS/D" + file}), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray expected = f.readAll();
    QString err;
    QCOMPARE(Convert({"/FS/DW"}, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    ARRIVED("office", arrived);
    QVERIFY2(arrived.startsWith("%!PS-Adobe-3.0"), arrived.left(80).toHex().constData());
    QCOMPARE(arrived, expected);
    // No destination is the print manager too; PCL arrives as PCL.
    QCOMPARE(Convert({"/FL!"}), 0);
    ARRIVED("office", pcl);
    QVERIFY(pcl.startsWith("\x1b" "E"));
}

void PrintTest::defaultPrinterPrintsThroughQt()
{
    QString err;
    QCOMPARE(Convert({"/FW%"}, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    ARRIVED("office", arrived);
    QVERIFY2(arrived.startsWith("%PDF"), arrived.left(40).constData());
    QVERIFY(arrived.contains("/Type /Page") || arrived.contains("/Type/Page"));
    // The same through the print manager destination, and with hardware copies.
    QCOMPARE(Convert({"/FW%!/DW/QH2"}), 0);
    ARRIVED("office", again);
    QVERIFY(again.startsWith("%PDF"));
}

void PrintTest::pageDevicesTakeTheQueuesPaper()
{
    // The service's default medium for the queue, then the user's own choice for it.
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    QVERIFY(Run(lpadmin, {"-p", "office", "-o", "media-default=na_letter_8.5x11in"}));
    QCOMPARE(Convert({"/FS/DW"}), 0);
    ARRIVED("office", letter);
    QVERIFY2(letter.contains("/PageSize [612 792]"), letter.left(400).constData());
    QVERIFY(Run("lpoptions", {"-p", "office", "-o", "media=iso_a3_297x420mm"}));
    QCOMPARE(Convert({"/FS/DW"}), 0);
    ARRIVED("office", a3);
    QVERIFY2(a3.contains("/PageSize [841.89 1190.551]"), a3.left(400).constData());
    QVERIFY(Run("lpoptions", {"-p", "office", "-r", "media"}));
    QVERIFY(Run(lpadmin, {"-p", "office", "-R", "media-default"}));
}

void PrintTest::defaultPrinterPrintsColourInColour()
{
    if (QStandardPaths::findExecutable("gs").isEmpty())
        QSKIP("Ghostscript (gs) is not installed");
    // A red square on a queue without a driver: red arrives, not grey.
    QFile red(root_.filePath("red.plt"));
    QVERIFY(red.open(QIODevice::WriteOnly));
    red.write("IN;SP1;PC1,255,0,0;PW3;PA0,0;PD2032,0,2032,2032,0,2032,0,0;");
    red.close();
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(RASTREXW, {"/p" + red.fileName(), "/FW%/DW"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    ARRIVED("office", pdf);
    QFile f(root_.filePath("red.pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    QVERIFY(Run("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r20",
                       "-sOutputFile=" + root_.filePath("red.png"), f.fileName()}));
    const QImage page(root_.filePath("red.png"));
    QVERIFY(!page.isNull());
    int reddish = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            reddish += qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) < 120;
        }
    QVERIFY2(reddish > 20, qPrintable(QString("%1 red pixels").arg(reddish)));
}

void PrintTest::portsFindTheirQueue()
{
    // LPT1 has a queue of its own; COM2 has none and goes to the default queue.
    QCOMPARE(Convert({"/FS/DLPT1"}), 0);
    ARRIVED("LPT1", parallel);
    QVERIFY(parallel.startsWith("%!PS"));
    QCOMPARE(Convert({"/FS/DCOM2"}), 0);
    ARRIVED("office", serial);
    QVERIFY(serial.startsWith("%!PS"));
    // Without a default queue a port with no queue of its name cannot be opened.
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    QVERIFY(Run(lpadmin, {"-x", "office"}));
    QString err;
    QCOMPARE(Convert({"/FS/DCOM2"}, &err), 1);
    QVERIFY2(err.startsWith("rastrexw: cannot open port COM2: there is no print queue named COM2"), qPrintable(err));
    QCOMPARE(Convert({"/FS/DW"}, &err), 1);
    QVERIFY2(err.startsWith("rastrexw: there is no default print queue"), qPrintable(err));
}

QTEST_GUILESS_MAIN(PrintTest)
#include "tst_print.moc"
