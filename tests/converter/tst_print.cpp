// Printing through a real print service: the suite starts a print service of its own with
// queues whose backend appends each job to a file, prints through the default printer (/FW%),
// the print manager (/DW) and a port, and reads what arrived.

#include "support/OwnPrintService.h"

#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

const char* const Plot = "IN;SP1;PW0.5;PA0,0;PD1016,0,1016,1016,0,1016,0,0;PU;PA508,508;CI300;";

} // namespace

class PrintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printManagerGetsTheDeviceBytes();
    void defaultPrinterPrintsThroughQt();
    void pageDevicesTakeTheQueuesPaper();
    void defaultPrinterPrintsColourInColour();
    void portsFindTheirQueue();

private:
    bool Run(const QString& program, const QStringList& args, QString* out = nullptr)
    {
        return service_->Run(program, args, out);
    }
    int Convert(const QStringList& switches, QString* err = nullptr);
    void Arrived(const QString& queue, QByteArray& bytes);

    QTemporaryDir root_;
    std::unique_ptr<varko::test::TOwnPrintService> service_;
    QString plot_;
};

int PrintTest::Convert(const QStringList& switches, QString* err)
{
    QProcess p;
    p.setProcessEnvironment(service_->Environment());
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
    QTRY_VERIFY_WITH_TIMEOUT(service_->JobsDone(queue), 30000);
    const std::optional<QByteArray> arrived = service_->TakeArrived(queue);
    QVERIFY2(arrived, qPrintable("nothing arrived at " + queue));
    bytes = *arrived;
}

// What arrived at a queue, read when its jobs are done.
#define ARRIVED(queue, bytes)          \
    QByteArray bytes;                  \
    Arrived(queue, bytes);             \
    if (QTest::currentTestFailed())    \
        return

void PrintTest::initTestCase()
{
    QVERIFY(root_.isValid());
    service_ = std::make_unique<varko::test::TOwnPrintService>(root_.path());
    if (const QString why = service_->Start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    for (const QString& queue : {QString("office"), QString("LPT1")}) {
        QString out;
        QVERIFY2(service_->AddQueue(queue, &out), qPrintable(out));
    }
    QVERIFY(Run(varko::test::TOwnPrintService::Lpadmin(), {"-d", "office"}));

    plot_ = root_.filePath("square.plt");
    QFile p(plot_);
    QVERIFY(p.open(QIODevice::WriteOnly));
    p.write(Plot);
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
    const QString lpadmin = varko::test::TOwnPrintService::Lpadmin();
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
    p.setProcessEnvironment(service_->Environment());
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
    const QString lpadmin = varko::test::TOwnPrintService::Lpadmin();
    QVERIFY(Run(lpadmin, {"-x", "office"}));
    QString err;
    QCOMPARE(Convert({"/FS/DCOM2"}, &err), 1);
    QVERIFY2(err.startsWith("rastrexw: cannot open port COM2: there is no print queue named COM2"), qPrintable(err));
    QCOMPARE(Convert({"/FS/DW"}, &err), 1);
    QVERIFY2(err.startsWith("rastrexw: there is no default print queue"), qPrintable(err));
}

QTEST_GUILESS_MAIN(PrintTest)
#include "tst_print.moc"
