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

// The environment the program runs in: the test's own, with a private runtime folder for Qt.
inline QProcessEnvironment vandrelEnvironment()
{
    // The GUI platform warns about a missing runtime folder on stderr, which the tests read.
    static const QTemporaryDir runtimeDir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    return environment;
}

inline ProgramRun finishRun(QProcess &process, int timeoutMs)
{
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs))
        return ProgramRun {};
    return ProgramRun {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
                       QString::fromUtf8(process.readAllStandardOutput()),
                       QString::fromUtf8(process.readAllStandardError())};
}

inline ProgramRun runVandrel(const QStringList &arguments, int timeoutMs = 180000)
{
    QProcess process;
    process.setProcessEnvironment(vandrelEnvironment());
    process.start(QStringLiteral(VANDREL_PROGRAM), arguments);
    return finishRun(process, timeoutMs);
}

// As runVandrel, in environment (vandrelEnvironment() with the test's additions).
inline ProgramRun runVandrelIn(const QProcessEnvironment &environment, const QStringList &arguments,
                               int timeoutMs = 180000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANDREL_PROGRAM), arguments);
    return finishRun(process, timeoutMs);
}

// As runVandrel, with no file the program writes allowed to grow past maxFileBytes: its writes fail
// there as they do on a full disk.
inline ProgramRun runVandrelWithFileSizeLimit(const QStringList &arguments, qint64 maxFileBytes,
                                              int timeoutMs = 180000)
{
    QProcess process;
    process.setProcessEnvironment(vandrelEnvironment());
    process.start(QStringLiteral("prlimit"),
                  QStringList {QStringLiteral("--fsize=%1").arg(maxFileBytes), QStringLiteral("--"),
                               QStringLiteral(VANDREL_PROGRAM)}
                      + arguments);
    return finishRun(process, timeoutMs);
}

} // namespace testing_support
