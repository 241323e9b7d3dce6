// Quitting while a multi-file Print waits for its converter. The quit ends every event loop
// of this process, so the case has a suite of its own.
#include "app/ShellWindow.h"
#include "browser/BrowserLists.h"
#include "core/Commands.h"
#include "launch/Launcher.h"
#include "platform/Quit.h"
#include "standin/StandinRecord.h"
#include "support/Seams.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

using namespace varko;

class PrintQuitTest : public QObject {
    Q_OBJECT
private slots:
    void quitDuringTheWaitEndsVarkoAtOnce();
};

void PrintQuitTest::quitDuringTheWaitEndsVarkoAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit());
    qputenv("STANDIN_RECORD", (dir.path() + "/record").toLocal8Bit());
    // The converter runs a minute, far longer than any quit may take, even a slow one.
    qputenv("STANDIN_SLEEP_MS", "60000");
    const QString started = dir.path() + "/started";
    qputenv("STANDIN_STARTED", started.toLocal8Bit());
    test::GuardAgainstRealModals();

    TShellWindow w;
    TSettings& s = w.Settings();
    s.RastrexLoc = test::StandinProgram();
    s.RastrexLocated = true;
    s.ReadyB = false;
    s.QuitB = false;
    for (const char* name : {"/a.plt", "/b.plt", "/c.plt"})
        w.Selected->AddString(dir.path().toStdString() + name);
    int confirmations = 0;
    test::ScriptedDialogs dialogs({[&](TDialog& d) {
        ++confirmations;
        d.Press(IDOK);
    }});
    w.show();
    // While the first converter runs, the user chooses "&Quit Varko" and the close check agrees.
    QTimer::singleShot(100, &w, [&] { w.Menu().Action(CM_QUIT)->trigger(); });
    QElapsedTimer clock;
    clock.start();
    w.RouteCommand(CM_PRINT);
    QVERIFY(QuitPosted());
    QVERIFY(clock.elapsed() < 30000); // at once, not when the converter ends
    QCOMPARE(confirmations, 1);       // the remaining files were not processed
    QCOMPARE(OutlivingLaunchCount(), 1); // the converter itself was left running
    QCOMPARE(test::UnexpectedModals(), 0);

    // Varko never ends the converter; the suite does, so that it leaves no process behind.
    QTRY_VERIFY(QFile(started).size() > 0);
    QFile file(started);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t converter = file.readAll().trimmed().toInt();
    QVERIFY(converter > 0);
    QCOMPARE(::kill(converter, SIGKILL), 0);
    QVERIFY(WaitForOutlivingLaunches(10000));
}

QTEST_MAIN(PrintQuitTest)
#include "tst_print_quit.moc"
