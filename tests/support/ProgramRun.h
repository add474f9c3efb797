// tests/support/ProgramRun.h — runs the real vandrel program as a user runs it (VANDREL_PROGRAM is its
// path, defined by the test suites that use it).
#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

struct ProgramRun
{
    int exitCode = -1; // -2 when the program crashed, -1 when it did not finish in time
    QString out;
    QString err;
};

inline ProgramRun runVandrel(const QStringList &arguments, int timeoutMs = 180000)
{
    // The GUI platform warns about a missing runtime folder on stderr, which the tests read.
    static const QTemporaryDir runtimeDir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANDREL_PROGRAM), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs))
        return ProgramRun {};
    return ProgramRun {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
                       QString::fromUtf8(process.readAllStandardOutput()),
                       QString::fromUtf8(process.readAllStandardError())};
}

} // namespace testing_support
