#pragma once

// Runs the rastrexw program of the build (RASTREXW) for the suites that test it from outside:
// its exit status, standard output and standard error.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ConverterRun {
    int status = -1; // -1: it crashed or did not end within a minute
    QByteArray out;
    QString err;
};

inline ConverterRun RunRastrexw(const QStringList& args,
                                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                                const QByteArray& input = {}, const QString& directory = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!directory.isEmpty())
        p.setWorkingDirectory(directory);
    p.start(RASTREXW, args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}
