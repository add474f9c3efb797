// tests/host/SqlConnectionTest.cpp — what a database connects with, without a server: driver names,
// connection files (read all or nothing, private when they hold a password), templates that keep the
// connection but never a password, and connection files pointing SQLite databases at other files.
#include "Host/data/SqlConnection.h"
#include "Host/core/Exception.h"
#include "Host/data/DataModule.h"
#include "Host/data/SqlDataSet.h"
#include "Host/template/Template.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

using namespace testing_support;

namespace {

void writeText(const QString &path, const QString &text, QFileDevice::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
}

TEST(SqlDatabaseDriver, FriendlyAndQtNamesNameTheDrivers)
{
    const struct
    {
        const char *name;
        const char *qtDriver; // empty: no supported driver
    } cases[] = {
        {"", "QSQLITE"},         {"SQLite", "QSQLITE"}, {"sqlite3", "QSQLITE"}, {"QSQLITE", "QSQLITE"},
        {"PostgreSQL", "QPSQL"}, {"postgres", "QPSQL"}, {" QPSQL ", "QPSQL"},   {"MySQL", "QMYSQL"},
        {"MariaDB", "QMYSQL"},   {"qmysql", "QMYSQL"},  {"ODBC", "QODBC"},      {"QODBC", "QODBC"},
        {"Oracle", ""},          {"QOCI", ""},          {"PostgreSQL9", ""},
    };
    for (const auto &c : cases) {
        TSqlDatabase database;
        database.SetDriverName(QString::fromUtf8(c.name));
        EXPECT_EQ(database.QtDriverName(), QString::fromUtf8(c.qtDriver)) << c.name;
    }
    EXPECT_EQ(TSqlDatabase().DriverName(), QStringLiteral("SQLite"));
}

TEST(SqlDatabaseDriver, AnUnknownOrMissingDriverIsRefusedOnOpen)
{
    TSqlDatabase database;
    database.SetName(QStringLiteral("Sales"));
    database.SetDriverName(QStringLiteral("Oracle"));
    database.SetDatabaseName(QStringLiteral("sales"));
    EXPECT_EQ(errorOf([&] { database.Open(); }),
              QStringLiteral(
                  "Sales: Unknown database driver 'Oracle'; use SQLite, PostgreSQL, MySQL, MariaDB or ODBC"));
    EXPECT_FALSE(database.Connected());

    database.SetDriverName(QStringLiteral("PostgreSQL"));
    database.SetDatabaseName(QString());
    EXPECT_EQ(errorOf([&] { database.Open(); }), QStringLiteral("Sales: No database name given"));
}

TEST(SqlConnectionFile, ReadsTheSettingsOfEachDatabase)
{
    const TSqlConnectionFile file = TSqlConnectionFile::Parse(QStringLiteral("# orders and the archive\n"
                                                                             "[Database]\n"
                                                                             "driver = PostgreSQL\n"
                                                                             "  HOST=db.example.com  \n"
                                                                             "port = 6543\n"
                                                                             "user = reports\n"
                                                                             "password = \" pass word \"\n"
                                                                             "database = sales\n"
                                                                             "\n"
                                                                             "; the second one\n"
                                                                             "[Archive]\n"
                                                                             "database = /data/archive.db\n"),
                                                              QStringLiteral("test.conn"));
    const TSqlConnectionSettings *database = file.Find(QStringLiteral("database")); // any case
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->DriverName, QStringLiteral("PostgreSQL"));
    EXPECT_EQ(database->HostName, QStringLiteral("db.example.com"));
    EXPECT_EQ(database->Port, 6543);
    EXPECT_EQ(database->UserName, QStringLiteral("reports"));
    EXPECT_EQ(database->Password, QStringLiteral(" pass word "));
    EXPECT_EQ(database->DatabaseName, QStringLiteral("sales"));
    const TSqlConnectionSettings *archive = file.Find(QStringLiteral("Archive"));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->DatabaseName, QStringLiteral("/data/archive.db"));
    EXPECT_FALSE(archive->DriverName || archive->HostName || archive->Port || archive->UserName
                 || archive->Password);
    EXPECT_EQ(file.Find(QStringLiteral("Other")), nullptr);
    EXPECT_TRUE(file.HoldsPassword());
}

TEST(SqlConnectionFile, AMalformedFileIsRefusedWithItsLineAndNeverTheValue)
{
    const struct
    {
        const char *text;
        const char *error;
    } cases[] = {
        {"password = hunter2\n", "c.conn:1: Settings belong to a database: start with a [DatabaseName] line"},
        {"[Database]\npasword = hunter2\n",
         "c.conn:2: Unknown key 'pasword'; the keys are driver, host, port, user, password and database"},
        {"[Database]\nhunter2\n", "c.conn:2: Expected key = value"},
        {"[Database]\nport = 5432x\n", "c.conn:2: The port is a number from 1 to 65535"},
        {"[Database]\nport = 70000\n", "c.conn:2: The port is a number from 1 to 65535"},
        {"[Database\n", "c.conn:1: A section line is written [DatabaseName]"},
        {"[ ]\n", "c.conn:1: The section names no database"},
        {"[Database]\nhost = a\n\n[DATABASE]\n", "c.conn:4: The database 'DATABASE' has a section already"},
        // A key that is no plain word may be the password itself, written with the wrong separator.
        {"[Database]\npassword: hunter2=x\n",
         "c.conn:2: Unknown key (not repeated: the line may hold a password); the keys are driver, host, "
         "port, user, password and database"},
        {"[Database]\nhunter2 secret = x\n",
         "c.conn:2: Unknown key (not repeated: the line may hold a password); the keys are driver, host, "
         "port, user, password and database"},
        {"[Database]\npasswd = hunter2\n",
         "c.conn:2: Unknown key (not repeated: the line may hold a password); the keys are driver, host, "
         "port, user, password and database"},
        {"[hunter2 x]\n[hunter2 x]\n", "c.conn:2: The database of this section has a section already"},
    };
    for (const auto &c : cases) {
        const QString error = errorOf(
            [&] { TSqlConnectionFile::Parse(QString::fromUtf8(c.text), QStringLiteral("c.conn")); });
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.text;
        EXPECT_FALSE(error.contains(QStringLiteral("hunter2")));
    }
}

TEST(SqlConnectionFile, AFileHoldingAPasswordMustBePrivate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.conn"));
    const QString withPassword = QStringLiteral("[Database]\nuser = reports\npassword = hunter2\n");
    const QString withoutPassword = QStringLiteral("[Database]\nuser = reports\n");
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct
    {
        const char *what;
        const QString &text;
        QFileDevice::Permissions permissions;
        bool refused;
    } cases[] = {
        {"private, with a password", withPassword, owner, false},
        {"group-readable, with a password", withPassword, owner | QFileDevice::ReadGroup, true},
        {"world-readable, with a password", withPassword, owner | QFileDevice::ReadOther, true},
        {"world-readable, without a password", withoutPassword,
         owner | QFileDevice::ReadGroup | QFileDevice::ReadOther, false},
    };
    for (const auto &c : cases) {
        writeText(path, c.text, c.permissions);
        const QString error = errorOf([&] { TSqlConnectionFile::Load(path); });
        if (c.refused)
            EXPECT_EQ(error,
                      QStringLiteral("The connection file '%1' holds a password and other users can read it; "
                                     "make it private first (chmod 600 '%1')")
                          .arg(path))
                << c.what;
        else
            EXPECT_EQ(error, QString()) << c.what;
        EXPECT_FALSE(error.contains(QStringLiteral("hunter2")));
    }
    const QString absent = dir.filePath(QStringLiteral("absent.conn"));
    EXPECT_TRUE(errorOf([&] {
                    TSqlConnectionFile::Load(absent);
                }).startsWith(QStringLiteral("Cannot read the connection file '%1': ").arg(absent)));
}

TEST(SqlConnectionFile, OnlyASmallRegularFileNoOtherUserCanChangeIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.conn"));
    const QString fifo = dir.filePath(QStringLiteral("fifo.conn"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString withPassword = QStringLiteral("[Database]\nuser = reports\npassword = hunter2\n");
    const QString withoutPassword = QStringLiteral("[Database]\nuser = reports\n");
    const QString comments = QStringLiteral("#%1\n").arg(QString(64 * 1024 - 2, QLatin1Char('x')));
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString othersMayChange = QStringLiteral(
        "The connection file '%1' can be changed by other users; make it private first (chmod 600 '%1')");
    const QString cannotRead = QStringLiteral("Cannot read the connection file '%1': %2");
    const struct
    {
        const char *what;
        QString file;
        QString text; // null: the file is not written
        QFileDevice::Permissions permissions;
        QString error; // empty: read
    } cases[] = {
        // Another user could point the database at a server of theirs and receive the password, even
        // one from the environment.
        {"others may write, without a password", path, withoutPassword, owner | QFileDevice::WriteOther,
         othersMayChange.arg(path)},
        {"the group may write, with a password", path, withPassword, owner | QFileDevice::WriteGroup,
         othersMayChange.arg(path)},
        {"private, with a password", path, withPassword, owner, QString()},
        {"64 KB of comments", path, comments, owner, QString()},
        {"one byte more", path, comments + QLatin1Char('\n'), owner,
         cannotRead.arg(path, QStringLiteral("it is larger than 64 KB"))},
        {"a device",
         QStringLiteral("/dev/null"),
         QString(),
         {},
         cannotRead.arg(QStringLiteral("/dev/null"), QStringLiteral("it is not a regular file"))},
        {"a folder",
         dir.path(),
         QString(),
         {},
         cannotRead.arg(dir.path(), QStringLiteral("it is not a regular file"))},
        // Nobody writes to the pipe: reading it must not wait for ever.
        {"a named pipe",
         fifo,
         QString(),
         {},
         cannotRead.arg(fifo, QStringLiteral("it is not a regular file"))},
    };
    for (const auto &c : cases) {
        if (!c.text.isNull())
            writeText(c.file, c.text, c.permissions);
        const QString error = errorOf([&] { TSqlConnectionFile::Load(c.file); });
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_FALSE(error.contains(QStringLiteral("hunter2"))) << c.what;
    }
}

TEST(SqlDatabaseConnect, APasswordInTheDatabaseNameNeverShowsInAnError)
{
    // Nothing listens on port 1, so connecting fails at once with an error that names the database.
    const char *names[] = {
        "postgresql://reports:hunter2@127.0.0.1:1/sales",
        "postgres://reports:hunter2@127.0.0.1:1/sales?sslmode=disable",
        "host=127.0.0.1 port=1 dbname=sales user=reports password=hunter2",
        "host=127.0.0.1 port=1 dbname=sales password = 'hunter2 x'",
        "postgresql://reports@127.0.0.1:1/sales?password=hunter2&sslmode=disable",
    };
    for (const char *name : names) {
        TSqlDatabase database;
        database.SetName(QStringLiteral("Sales"));
        database.SetDriverName(QStringLiteral("PostgreSQL"));
        database.SetHostName(QStringLiteral("127.0.0.1"));
        database.SetPort(1);
        database.SetDatabaseName(QString::fromUtf8(name));
        const QString error = errorOf([&] { database.Open(); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Sales: Cannot connect to '"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("hunter2"))) << error.toStdString();
    }
}

TEST(SqlDatabaseTemplate, KeepsTheConnectionButNeverThePassword)
{
    EXPECT_LT(TSqlDatabase::staticMetaObject.indexOfProperty("Password"), 0);

    auto module = std::make_unique<TDataModule>();
    module->SetName(QStringLiteral("Module"));
    auto *database = new TSqlDatabase(module.get());
    database->SetName(QStringLiteral("Database"));
    database->SetDriverName(QStringLiteral("PostgreSQL"));
    database->SetHostName(QStringLiteral("db.example.com"));
    database->SetPort(6543);
    database->SetUserName(QStringLiteral("reports"));
    database->SetDatabaseName(QStringLiteral("sales"));
    TSqlConnectionSettings secret;
    secret.Password = QStringLiteral("hunter2");
    database->ApplyConnectionSettings(secret);

    const QString text = ppWriteComponent(module.get());
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(text.contains(QStringLiteral("Password")));
    for (const char *line : {"DriverName = 'PostgreSQL'", "HostName = 'db.example.com'", "Port = 6543",
                             "UserName = 'reports'", "DatabaseName = 'sales'"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();

    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    auto *read = copy->findChild<TSqlDatabase *>(QStringLiteral("Database"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->QtDriverName(), QStringLiteral("QPSQL"));
    EXPECT_EQ(read->HostName(), QStringLiteral("db.example.com"));
    EXPECT_EQ(read->Port(), 6543);
    EXPECT_EQ(read->UserName(), QStringLiteral("reports"));
    EXPECT_EQ(ppWriteComponent(copy.get()), text);

    // A database of the default driver writes none of the new settings: older templates read the same.
    TDataModule plain;
    plain.SetName(QStringLiteral("Plain"));
    auto *file = new TSqlDatabase(&plain);
    file->SetName(QStringLiteral("Database"));
    file->SetDatabaseName(QStringLiteral("demo.db"));
    const QString plainText = ppWriteComponent(&plain);
    for (const char *name : {"DriverName", "HostName", "Port", "UserName"})
        EXPECT_FALSE(plainText.contains(QString::fromUtf8(name))) << plainText.toStdString();
}

TEST(SqlDatabaseTemplate, AConnectionFilePointsAnSQLiteDatabaseElsewhere)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.db"));
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("SqlConnectionTest"));
        db.setDatabaseName(real);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE T (Name VARCHAR(10))")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("SqlConnectionTest"));

    TDataModule module;
    auto *database = new TSqlDatabase(&module);
    database->SetName(QStringLiteral("Database"));
    database->SetDatabaseName(QStringLiteral("absent.db"));
    const TSqlConnectionFile connections = TSqlConnectionFile::Parse(
        QStringLiteral("[Database]\ndatabase = real.db\n"), QStringLiteral("c.conn"));
    ppOpenDatabasesForReading(&module, dir.path(), {}, &connections);
    EXPECT_TRUE(database->Connected());
    EXPECT_EQ(database->DatabaseName(), real); // taken from the module's folder like the module's own name
    EXPECT_EQ(database->TableNames(), QStringList {QStringLiteral("T")});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.db"))));
}

} // namespace
