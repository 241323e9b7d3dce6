// `cmake --install` into a temporary prefix: the standard layout, a valid desktop entry, the file
// type of configurations, and an installed program that finds its help and starts.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Build = QStringLiteral(VARKO_BUILD_TREE);

QString Run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return QStringLiteral("did not finish");
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void installedTreeWorks();
};

void InstallTest::installedTreeWorks()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString root = prefix.path();
    int status = -1;
    const QString log = Run(VARKO_CMAKE, {"--install", Build, "--prefix", root}, &status);
    QVERIFY2(status == 0, qPrintable(log));

    // The standard layout.
    const QString varko = root + "/bin/varko";
    QVERIFY(QFileInfo(varko).isExecutable());
    if (QFileInfo::exists(Build + "/src/app/rastrexw"))
        QVERIFY(QFileInfo(root + "/bin/rastrexw").isExecutable());
    const QString help = root + "/share/varko/help";
    QCOMPARE(QDir(help).entryList(QDir::Files), QDir(VARKO_HELP_SOURCE).entryList(QDir::Files));
    for (int size : {16, 32, 48, 128, 256}) {
        const QImage icon(QString("%1/share/icons/hicolor/%2x%2/apps/varko.png").arg(root).arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
    }
    const QString entry = root + "/share/applications/varko.desktop";
    QVERIFY(QFile::exists(entry));
    QVERIFY(QFile::exists(root + "/share/mime/packages/varko.xml"));

    // The desktop's own tools accept the entry and the file type.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing (package desktop-file-utils)");
    const QString complaints = Run(validator, {entry}, &status);
    QVERIFY2(status == 0 && complaints.trimmed().isEmpty(), qPrintable(complaints));
    QVERIFY2(!QStandardPaths::findExecutable("update-mime-database").isEmpty(),
             "update-mime-database is missing (package shared-mime-info)");
    QFile globs(root + "/share/mime/globs2");
    QVERIFY(globs.open(QIODevice::ReadOnly));
    QVERIFY(globs.readAll().contains("application/x-varko-configuration:*.vkc"));

    // AutoPlot's user unit names the installed program, and the service manager accepts it.
    const QString unit = root + "/lib/systemd/user/varko-autoplot@.service";
    QFile unitFile(unit);
    QVERIFY(unitFile.open(QIODevice::ReadOnly));
    QVERIFY(unitFile.readAll().contains("\nExecStart=" + varko.toUtf8() + " --autoplot %i\n"));
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    QVERIFY2(!analyze.isEmpty(), "systemd-analyze is missing (package systemd)");
    const QString verdict = Run(analyze, {"verify", unit}, &status);
    QVERIFY2(status == 0 && verdict.trimmed().isEmpty(), qPrintable(verdict));

    // The desktop then opens configurations with Varko: GLib's own lookup of the default
    // program, against the prefix alone (with its programs on the path, as an installed
    // prefix's are).
    const QString gio = QStandardPaths::findExecutable("gio");
    QVERIFY2(!gio.isEmpty(), "gio is missing (package libglib2.0-bin)");
    QProcess lookup;
    QProcessEnvironment lookupEnvironment;
    lookupEnvironment.insert("PATH", root + "/bin:" + qEnvironmentVariable("PATH"));
    lookupEnvironment.insert("HOME", root);
    lookupEnvironment.insert("XDG_DATA_HOME", root + "/nothing");
    lookupEnvironment.insert("XDG_CONFIG_HOME", root + "/nothing");
    lookupEnvironment.insert("XDG_DATA_DIRS", root + "/share");
    lookup.setProcessEnvironment(lookupEnvironment);
    lookup.setProcessChannelMode(QProcess::MergedChannels);
    lookup.start(gio, {"mime", "application/x-varko-configuration"});
    QVERIFY(lookup.waitForFinished(30000));
    const QString defaultProgram = QString::fromLocal8Bit(lookup.readAll());
    QVERIFY2(QRegularExpression("Default application for .application/x-varko-configuration.: varko.desktop")
                 .match(defaultProgram)
                 .hasMatch(),
             qPrintable(defaultProgram));

    // The installed program finds its help in the installed tree.
    const QString version = Run(varko, {"--version"}, &status);
    QCOMPARE(status, 0);
    QVERIFY2(version.contains("Varko v1.54c"), qPrintable(version));
    QVERIFY2(version.contains("Help pages: " + QDir::toNativeSeparators(help) + "\n"), qPrintable(version));

    // And it starts: offscreen, with a configuration folder of its own, it shows its main window
    // and, asked to, ends right after with no complaint.
    QProcess gui;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", root + "/config");
    environment.insert("VARKO_QUIT_WHEN_SHOWN", "1");
    gui.setProcessEnvironment(environment);
    gui.setProcessChannelMode(QProcess::MergedChannels);
    gui.start(varko, {});
    QVERIFY(gui.waitForStarted());
    const bool ended = gui.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(gui.readAll());
    if (!ended) {
        gui.kill();
        gui.waitForFinished();
    }
    QVERIFY2(ended && gui.exitStatus() == QProcess::NormalExit && gui.exitCode() == 0,
             qPrintable("the installed program did not start and end cleanly: " + output));
}

QTEST_APPLESS_MAIN(InstallTest)
#include "tst_install.moc"
