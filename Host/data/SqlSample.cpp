// Host/data/SqlSample.cpp — tables and sample rows for the designer, read on a throwaway connection.
#include "Host/data/SqlSample.h"

#include "Host/core/Exception.h"
#include "Host/data/Field.h"
#include "Host/data/SqlDataSet.h"
#include "Host/data/SqliteStatement_p.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <memory>

namespace {

// A read-only copy of database's connection: opening it leaves database (and its template) as it is.
std::unique_ptr<TSqlDatabase> readerFor(const TSqlDatabase &database, const QString &folder,
                                        const QString &password)
{
    // The copy is a component of its own, owned only by the returned pointer, so the caller's
    // database and its template are left as they are.
    auto reader = std::make_unique<TSqlDatabase>();
    // The name picks the environment's password for this database, as printing would.
    reader->SetName(database.Name());
    reader->AssignConnection(database);
    reader->SetStatementTimeout(database.StatementTimeout());
    // AssignConnection takes only driver, host, port, user, password and database, so the timeout
    // and these two flags are set here: SQLite then refuses every change and creates no file, and
    // a server runs in a read-only transaction.
    reader->SetReadOnly(true);
    reader->SetCreateIfMissing(false);
    // A relative SQLite file is taken from folder: folder "/reports" and "data/sales.db" give
    // "/reports/data/sales.db". An empty name and a server's database name stay as given.
    if (reader->IsSQLite() && !database.DatabaseName().isEmpty()
        && QFileInfo(database.DatabaseName()).isRelative())
        reader->SetDatabaseName(QDir(folder).absoluteFilePath(database.DatabaseName()));
    // Password is no property, so a given one reaches the reader the way a connection file's
    // would; an empty one leaves the copied password or the environment's.
    if (!password.isEmpty()) {
        TSqlConnectionSettings settings;
        settings.Password = password;
        reader->ApplyConnectionSettings(settings);
    }
    return reader;
}

// Null and empty values become an invalid QVariant, and every other value becomes its text.
QVariant sampleValue(const TField &field)
{
    const Variant value = field.Value();
    return value.isNullOrEmpty() ? QVariant() : QVariant(value.toString());
}

// Field names become the column headings; at most maxRows rows are copied, so a maxRows of 0 or
// less gives the headings alone.
TppSqlSample sampleOf(TSqlDataSet &dataSet, int maxRows)
{
    dataSet.Open();
    TppSqlSample sample;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        sample.columns.append(dataSet.Fields(i)->FieldName());
    for (dataSet.First(); !dataSet.Eof() && sample.rows.size() < maxRows; dataSet.Next()) {
        QVariantList row;
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            row.append(sampleValue(*dataSet.Fields(i)));
        sample.rows.append(row);
    }
    dataSet.Close();
    return sample;
}

} // namespace

QStringList ppSqlTableNames(const TSqlDatabase &database, const QString &folder, const QString &password)
{
    // The reader is destroyed when the call returns, which closes its connection.
    return readerFor(database, folder, password)->TableNames();
}

TppSqlSample ppSampleTable(const TSqlDatabase &database, const QString &folder, const QString &password,
                           const QString &tableName, int maxRows)
{
    const std::unique_ptr<TSqlDatabase> reader = readerFor(database, folder, password);
    // The table quotes the name as its database quotes identifiers, after finding it in the schema.
    TSqlTable table;
    table.SetName(QStringLiteral("Table"));
    table.SetDatabase(reader.get());
    table.SetTableName(tableName);
    return sampleOf(table, maxRows);
}

TppSqlSample ppSampleQuery(const TSqlDatabase &database, const QString &folder, const QString &password,
                           const QString &sql, int maxRows)
{
    // Checked before any connection is made, so blank or whitespace-only text never connects.
    if (sql.trimmed().isEmpty())
        throw Exception(QStringLiteral("No SQL given"));
    const std::unique_ptr<TSqlDatabase> reader = readerFor(database, folder, password);
    TSqlQuery query;
    query.SetName(QStringLiteral("Query"));
    query.SetDatabase(reader.get());
    query.SetSQL(sql);
    // Every placeholder binds an SQL NULL, so a statement with :name parameters runs without
    // values the designer has not set.
    for (int i = 0; i < query.ParamCount(); ++i)
        query.Params(i).Clear();
    return sampleOf(query, maxRows);
}

QList<TSqlColumn> ppDescribeQueryColumns(const TSqlQuery &query, const QString &folder)
{
    if (!query.Database())
        throw Exception(QStringLiteral("%1: No database assigned").arg(query.Name()));
    const std::unique_ptr<TSqlDatabase> reader = readerFor(*query.Database(), folder, {});
    // Only SQLite can describe a statement it has merely prepared; a server's columns appear only
    // once the query runs.
    if (!reader->IsSQLite())
        throw Exception(QStringLiteral("A query on a server shows its columns once it runs"));
    // The connection name is valid only while connected.
    reader->Open();
    // Prepared and never stepped: SQLite runs nothing of the statement to describe it.
    const TSqliteStatement statement(QSqlDatabase::database(reader->ConnectionName(), false), query.SQL());
    sqlite3_stmt *handle = statement.handle();
    // Any statement SQLite reports as writing is refused before its columns are read.
    if (!sqlite3_stmt_readonly(handle))
        throw Exception(QStringLiteral("The query changes data; a report only reads"));
    QList<TSqlColumn> columns;
    for (int column = 0; column < sqlite3_column_count(handle); ++column) {
        // The declared type is null for an expression, giving an empty string, and notNull stays
        // false because SQLite reports no such flag here.
        const char *declaredType = sqlite3_column_decltype(handle, column);
        columns.append(TSqlColumn {QString::fromUtf8(sqlite3_column_name(handle, column)),
                                   declaredType ? QString::fromUtf8(declaredType) : QString(), false});
    }
    return columns;
}
