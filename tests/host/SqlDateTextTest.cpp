// tests/host/SqlDateTextTest.cpp — dates and times SQLite keeps as text, read through a DATETIME
// column: every ISO shape SQLite's functions and other programs write, read as the wall-clock time
// stored, whatever the machine's time zone; text that is no date stays as it was.
#include "Host/core/DateTime.h"
#include "Host/data/SqlDataSet.h"
#include "tests/support/QtPrinters.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

struct StoredText
{
    const char *stored;
    bool isDate; // read as a date and time; else kept as the text
    int year, month, day, hour, minute, second, millisecond;
};

constexpr StoredText storedTexts[] = {
    {"2024-03-01", true, 2024, 3, 1, 0, 0, 0, 0},
    {"2024-03-01 14:30:00", true, 2024, 3, 1, 14, 30, 0, 0},
    {"2024-03-01T14:30", true, 2024, 3, 1, 14, 30, 0, 0},
    {"2024-03-01T14:30:15.250", true, 2024, 3, 1, 14, 30, 15, 250},
    {" 2024-03-01T14:30:15 ", true, 2024, 3, 1, 14, 30, 15, 0},
    {"2024-03-01T14:30:00Z", true, 2024, 3, 1, 14, 30, 0, 0},
    {"2024-03-01T14:30:00+05:00", true, 2024, 3, 1, 14, 30, 0, 0},
    {"2024-03-01T14:30:00-08:00", true, 2024, 3, 1, 14, 30, 0, 0},
    // The hour Berlin's clocks skip on the last Sunday of March: stored, so printed as it is.
    {"2026-03-29 02:30:00", true, 2026, 3, 29, 2, 30, 0, 0},
    {"1899-12-30 06:00", true, 1899, 12, 30, 6, 0, 0, 0},
    {"1850-06-15", true, 1850, 6, 15, 0, 0, 0, 0},
    {"09:15:30", true, 1899, 12, 30, 9, 15, 30, 0},
    {"2024-02-30", false, 0, 0, 0, 0, 0, 0, 0},
    {"2024-03-01X14:30", false, 0, 0, 0, 0, 0, 0, 0},
    {"2024-03-01 25:00", false, 0, 0, 0, 0, 0, 0, 0},
    {"2024-3-1", false, 0, 0, 0, 0, 0, 0, 0},
    {"next Tuesday", false, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

TEST(SqlDateText, ReadsTheStoredWallClockInAnyZone)
{
    // A zone with a daylight-saving gap, so a conversion through local time would show.
    const QByteArray oldZone = qgetenv("TZ");
    const auto restoreZone = qScopeGuard([&] {
        if (oldZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone);
        tzset();
    });
    qputenv("TZ", "Europe/Berlin");
    tzset();

    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("times.db"));
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("times"));
        writer.setDatabaseName(path);
        ASSERT_TRUE(writer.open());
        QSqlQuery query(writer);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE Times (Id INTEGER PRIMARY KEY, At DATETIME)")));
        query.prepare(QStringLiteral("INSERT INTO Times (At) VALUES (?)"));
        for (const StoredText &stored : storedTexts) {
            query.addBindValue(QString::fromLatin1(stored.stored));
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("times"));

    TComponent owner;
    auto *database = new TSqlDatabase(&owner);
    database->SetDatabaseName(path);
    auto *table = new TSqlTable(&owner);
    table->SetDatabase(database);
    table->SetTableName(QStringLiteral("Times"));
    table->Open();
    for (const StoredText &stored : storedTexts) {
        ASSERT_FALSE(table->Eof());
        const Variant value = table->FieldByName(QStringLiteral("At"))->Value();
        SCOPED_TRACE(stored.stored);
        if (stored.isDate) {
            ASSERT_EQ(value.type(), TVarType::DateTime);
            const TDateTime expected = EncodeDateTime(stored.year, stored.month, stored.day, stored.hour,
                                                      stored.minute, stored.second, stored.millisecond);
            EXPECT_NEAR(value.toDateTime().value, expected.value, 1e-8);
        } else {
            EXPECT_EQ(value.toString(), QString::fromLatin1(stored.stored));
        }
        table->Next();
    }
}
