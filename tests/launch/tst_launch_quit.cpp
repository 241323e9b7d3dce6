// A quit during a wait ends the wait at once and leaves the program running. A quit ends
// every event loop of the process for good, so this suite holds this one case only.

#include "launch/Launcher.h"
#include "platform/Quit.h"
#include "standin/StandinRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>

using namespace varko;

class LaunchQuitTest : public QObject {
    Q_OBJECT

private slots:
    void quitEndsTheWait();
};

void LaunchQuitTest::quitEndsTheWait()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString record = tmp.filePath("record");
    qputenv("STANDIN_RECORD", QFile::encodeName(record));
    qputenv("STANDIN_SLEEP_MS", "600");

    QTimer::singleShot(50, [] { PostQuitMessage(); });
    const TLaunchResult result =
        LaunchAndWaitResult({test::StandinProgram(), {"/pa.plt", "/FW%"}}, 1);
    const auto returned = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();

    QVERIFY(QuitPosted());
    QVERIFY(LaunchSucceeded(result.started));
    QVERIFY(!result.ended);
    QCOMPARE(OutlivingLaunchCount(), 1);

    // The program was not killed: it ends by itself, after the wait had ended, and its
    // process object is released then.
    QVERIFY(WaitForOutlivingLaunches(10000));
    QCOMPARE(OutlivingLaunchCount(), 0);
    const auto runs = test::ReadStandinRecords(QFile::encodeName(record).toStdString());
    QCOMPARE(runs.size(), std::size_t(1));
    QCOMPARE(runs[0].exit, std::string("0"));
    QVERIFY2(runs[0].endSteadyNs > returned, "the wait lasted until the program ended");
}

QTEST_GUILESS_MAIN(LaunchQuitTest)
#include "tst_launch_quit.moc"
