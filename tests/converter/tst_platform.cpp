// What the converter asks of the system: the CPUs it may use (its affinity and its control
// group's quota, read from a tree made here), which set how many threads paint a page.

#include "converter/Platform.h"
#include "converter/Render.h"

#include <QtTest>

#include <QTemporaryDir>

#include <sched.h>

using namespace rastrex;

namespace {

// Creates the parent directories first, because opening a file for writing does not make them. A
// file that cannot be opened ends the whole run through qFatal, and the text reaches the disk when
// f is destroyed on return, before the caller reads the tree.
void Put(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text);
}

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void quotas_data();
    void quotas();
    void controlGroups_data();
    void controlGroups();
    void affinityBoundsTheThreads();
};

void PlatformTest::quotas_data()
{
    QTest::addColumn<QString>("cpuMax");
    QTest::addColumn<int>("cpus"); // 0: no limit
    QTest::newRow("none") << "max 100000\n" << 0;
    QTest::newRow("two") << "200000 100000\n" << 2;
    // The first number is the CPU time allowed in each period, the second the period: 150000 /
    // 100000 is 1.5 CPUs, rounded up to 2.
    QTest::newRow("one and a half: two") << "150000 100000" << 2;
    QTest::newRow("a tenth: one") << "10000 100000" << 1;
    QTest::newRow("nothing there") << "" << 0;
}

void PlatformTest::quotas()
{
    QFETCH(QString, cpuMax);
    QFETCH(int, cpus);
    // An empty result becomes 0 here, so the rows can write "no limit" as a plain number.
    QCOMPARE(CpusOfQuota(cpuMax.toStdString()).value_or(0), cpus);
}

void PlatformTest::controlGroups_data()
{
    QTest::addColumn<QString>("cgroup");               // /proc/self/cgroup
    QTest::addColumn<QStringList>("files");             // path=contents below the root
    QTest::addColumn<int>("cpus");                      // 0: no limit
    QTest::newRow("unified, the group itself") << "0::/app.slice/job.scope\n"
                                               << QStringList{"app.slice/job.scope/cpu.max=300000 100000"} << 3;
    // The group itself is unlimited, but its parent allows 100000 / 100000, so the smallest limit
    // on the way up to the root counts.
    QTest::newRow("unified, a parent is tighter")
        << "0::/app.slice/job.scope\n"
        << QStringList{"app.slice/job.scope/cpu.max=max 100000", "app.slice/cpu.max=100000 100000",
                       "cpu.max=max 100000"}
        << 1;
    QTest::newRow("a container's root") << "0::/\n" << QStringList{"cpu.max=250000 100000"} << 3;
    // The memory line must be passed over; the cpu line gives both the controller directory and
    // the group path, and 400000 / 100000 is 4.
    QTest::newRow("the older hierarchy") << "12:memory:/x\n4:cpu,cpuacct:/docker/abc\n"
                                         << QStringList{"cpu,cpuacct/docker/abc/cpu.cfs_quota_us=400000",
                                                        "cpu,cpuacct/docker/abc/cpu.cfs_period_us=100000"}
                                         << 4;
    QTest::newRow("no quota anywhere") << "0::/user.slice\n" << QStringList{"user.slice/cpu.max=max 100000"} << 0;
}

void PlatformTest::controlGroups()
{
    QFETCH(QString, cgroup);
    QFETCH(QStringList, files);
    QFETCH(int, cpus);
    QTemporaryDir root;
    // Splits at the first '=' only: the path comes before it, and everything after it is the
    // file's contents.
    for (const QString& f : files)
        Put(root.filePath(f.section('=', 0, 0)), f.section('=', 1).toUtf8());
    QCOMPARE(CgroupCpuLimit(cgroup.toStdString(), root.path().toStdString()).value_or(0), cpus);
}

void PlatformTest::affinityBoundsTheThreads()
{
    cpu_set_t all;
    QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2)
        QSKIP("one CPU only: nothing to pin to");
    int first = 0;
    // CPU 0 may be outside the allowed set, so the first permitted one is searched for; the count
    // above guarantees that one exists.
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = UsableCpuCount();
    // The old mask is put back before the result is compared, since a failing QCOMPARE returns at
    // once and would leave the thread pinned.
    QCOMPARE(sched_setaffinity(0, sizeof all, &all), 0);
    QCOMPARE(pinned, 1);
    QVERIFY(UsableCpuCount() <= CPU_COUNT(&all));
    // RASTREXW_THREADS lowers the count, never raises it.
    qputenv("RASTREXW_THREADS", "1");
    QCOMPARE(DefaultRenderThreads(), 1);
    qputenv("RASTREXW_THREADS", "100000");
    QCOMPARE(DefaultRenderThreads(), UsableCpuCount());
    qunsetenv("RASTREXW_THREADS");
}

QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
