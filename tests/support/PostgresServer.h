// tests/support/PostgresServer.h — a throw-away PostgreSQL server for the tests that print from one: a
// cluster made with initdb in a folder of its own, listening on a free local port with password
// authentication, and stopped and removed when the object goes (a watchdog does it if the test process
// dies first). As root the cluster belongs to the postgres user, since PostgreSQL refuses to run as root.
#pragma once
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace testing_support {

// Owns one cluster from start() to destruction. start() fills in the program paths, password,
// run-as prefix and port, and stop() and the watchdog reuse them. Copying is deleted so that no
// two objects stop the same cluster or remove the same folder.
class PostgresServer
{
public:
    // The cluster's owner role: initdb is given it with -U, and connect() logs in as it for every
    // connection.
    static constexpr const char *userName = "vandrel";

    PostgresServer() = default;
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;
    // stop() acts only after a successful start(). The QTemporaryDir member is destroyed after
    // this body runs, so the server is already stopped when its folder is removed.
    ~PostgresServer() { stop(); }

    // Starts the server; on failure returns why (with the server's log), else an empty text.
    QString start()
    {
        // Empty when neither the PATH nor /usr/lib/postgresql holds both initdb and pg_ctl.
        const QString binaries = serverBinaries();
        if (binaries.isEmpty())
            return QStringLiteral("PostgreSQL's server programs (initdb, pg_ctl) are not installed: install "
                                  "Debian's postgresql package (scripts/deps.sh lists it)");
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            return QStringLiteral("Qt's PostgreSQL driver is not installed: install libqt6sql6-psql");
        FInitdb = binaries + QStringLiteral("/initdb");
        FPgCtl = binaries + QStringLiteral("/pg_ctl");
        if (!FDir.isValid())
            return QStringLiteral("no temporary folder");
        // As root, the folder is handed to postgres. FRunAs then prefixes every later command with
        // runuser, so initdb, pg_ctl and the watchdog's stop all run as that user.
        if (geteuid() == 0) {
            const passwd *owner = getpwnam("postgres");
            if (!owner)
                return QStringLiteral("running as root needs the postgres user, which Debian's postgresql "
                                      "package creates");
            if (chown(QFile::encodeName(FDir.path()).constData(), owner->pw_uid, owner->pw_gid) != 0)
                return QStringLiteral("cannot hand %1 to the postgres user").arg(FDir.path());
            FRunAs = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
                      QStringLiteral("--")};
        }
        // Each server gets a fresh random password. initdb reads it from a file, and that file is
        // removed once initdb has finished.
        FPassword = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString passwordFile = FDir.filePath(QStringLiteral("password"));
        {
            QFile file(passwordFile);
            if (!file.open(QIODevice::WriteOnly))
                return QStringLiteral("cannot write %1").arg(passwordFile);
            file.write(FPassword.toUtf8() + '\n');
        }
        // The password file was created after the folder was handed over, so it is handed over on
        // its own. getpwnam already succeeded above, so owner is not null here.
        if (geteuid() == 0) {
            const passwd *owner = getpwnam("postgres");
            if (chown(QFile::encodeName(passwordFile).constData(), owner->pw_uid, owner->pw_gid) != 0)
                return QStringLiteral("cannot hand %1 to the postgres user").arg(passwordFile);
        }
        QString output;
        if (!run(FInitdb,
                 {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QString::fromLatin1(userName),
                  QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("--auth=scram-sha-256"),
                  QStringLiteral("--no-sync"), QStringLiteral("--encoding=UTF8"),
                  QStringLiteral("--locale=C")},
                 &output))
            return QStringLiteral("initdb failed:\n") + output;
        QFile::remove(passwordFile);
        // Started before the first pg_ctl start. The cluster is then stopped and removed even if
        // the test process dies during or after starting it.
        startWatchdog();
        // Another test may take the free port first; a few tries find one that stays free.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // freePort() closes its socket before pg_ctl binds, so another process can take the
            // port in between. A failed start then tries a new port, three tries in all.
            FPort = freePort();
            // -w waits up to 60 seconds for the server to accept connections. -k puts its Unix
            // socket in the temporary folder, and listen_addresses keeps TCP on loopback.
            if (run(FPgCtl,
                    {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), logFile(), QStringLiteral("-w"),
                     QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
                     QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                         .arg(FPort)
                         .arg(FDir.path()),
                     QStringLiteral("start")},
                    &output)) {
                FRunning = true;
                return {};
            }
        }
        // After three failed starts, the server's own log is appended to pg_ctl's output as the
        // reason.
        QFile log(logFile());
        log.open(QIODevice::ReadOnly);
        return QStringLiteral("pg_ctl start failed:\n") + output + QString::fromUtf8(log.readAll());
    }

    void stop()
    {
        // Immediate mode skips a clean shutdown, which a cluster about to be deleted does not
        // need.
        if (FRunning)
            run(FPgCtl,
                {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("immediate"),
                 QStringLiteral("-w"), QStringLiteral("stop")});
        // Cleared either way, so the destructor's stop() after an explicit stop() does nothing.
        FRunning = false;
    }

    int port() const { return FPort; }
    QString password() const { return FPassword; }
    QString folder() const { return FDir.path(); }

    // Opens connectionName to database as the cluster's owner; check isOpen().
    QSqlDatabase connect(const QString &connectionName, const QString &database) const
    {
        // The caller must check isOpen() and lastError(), because the result of open() is not
        // returned.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(FPort);
        db.setUserName(QString::fromLatin1(userName));
        db.setPassword(FPassword);
        db.setDatabaseName(database);
        db.open();
        return db;
    }

    // Runs statements in database on a connection of its own; returns the first error, else empty.
    QString execute(const QString &database, const QStringList &statements) const
    {
        // An open failure is reported and no statement then runs. After the first failing
        // statement, the remaining statements are skipped.
        QString failure;
        const QString connection = QStringLiteral("PostgresServer.execute");
        {
            QSqlDatabase db = connect(connection, database);
            if (!db.isOpen())
                failure = db.lastError().text();
            QSqlQuery query(db);
            for (const QString &statement : statements) {
                if (failure.isEmpty() && !query.exec(statement))
                    failure = statement + QStringLiteral(": ") + query.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return failure;
    }

private:
    // The newest installed server's programs: on the PATH, or in Debian's versioned folders.
    static QString serverBinaries()
    {
        // The PATH wins only when it has both programs. pg_ctl is then assumed to sit in initdb's
        // folder.
        const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
        if (!initdb.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pg_ctl")).isEmpty())
            return QFileInfo(initdb).absolutePath();
        QStringList versions
            = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Sorted by numeric value, newest first, so "16" comes before "9.6" where a text sort
        // would put "9.6" first. Names that are not numbers count as 0 and sort last.
        std::sort(versions.begin(), versions.end(),
                  [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
        for (const QString &version : versions) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
            if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()
                && QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
                return bin;
        }
        return {};
    }

    static int freePort()
    {
        // Binding to port 0 on loopback lets the kernel choose a free port, which getsockname
        // reads back. The result is 0 if bind or getsockname fails.
        const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::getsockname(socketFd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(socketFd);
        return port;
    }

    QString dataDir() const { return FDir.filePath(QStringLiteral("data")); }
    QString logFile() const { return FDir.filePath(QStringLiteral("server.log")); }

    // Runs under FRunAs in the temporary folder, with stderr merged into output. Returns true only
    // if the program finished within two minutes and exited normally with code 0.
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(FDir.path());
        const QStringList command = FRunAs + QStringList {program} + arguments;
        process.start(command.first(), command.mid(1));
        const bool finished = process.waitForFinished(120000);
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Stops the server and removes its folder once this process is gone, however it ended.
    void startWatchdog() const
    {
        // The stop command shares the FRunAs prefix, so the watchdog's pg_ctl runs as the server's
        // user.
        const QString stopCommand = (FRunAs + QStringList {FPgCtl}).join(QLatin1Char(' '));
        // The shell checks this process's pid once a second with kill -0. Once the process is
        // gone, it stops and deletes the cluster only if the folder still exists, that is, if the
        // destructor did not already remove it.
        const QString script
            = QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                             "if [ -d '%2' ]; then %3 -D '%4' -m immediate stop >/dev/null 2>&1; "
                             "rm -rf '%2'; fi")
                  .arg(getpid())
                  .arg(FDir.path(), stopCommand, dataDir());
        // Detached, so it outlives the test process it watches.
        QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    }

    // Holds the data folder, server.log, the server socket and, until initdb finishes, the
    // password file. It is removed with its contents when the object is destroyed.
    QTemporaryDir FDir;
    QString FInitdb;
    QString FPgCtl;
    QStringList FRunAs;
    QString FPassword;
    int FPort = 0;
    bool FRunning = false;
};

} // namespace testing_support
