// Host/data/SqlSample.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/data/SqlDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a designer shows of a database before anything of a template runs: its tables, and the first
// rows of a table or a query. Each call connects on a read-only connection of its own, made from the
// settings of database (driver, database, host, port, user, statement timeout): the design's own
// database component is never opened, so its stored Connected stays as the template has it. A relative
// SQLite file is found from folder. password, when not empty, connects for this call only (else the
// connection's usual sources apply: the environment, the driver's defaults); it is never kept.
// Each raises Exception with the database's reason when it cannot connect or read.

// The first rows of a result, each value as the report would print it unformatted (a null is an
// invalid QVariant).
struct VANDREL_HOST_EXPORT TppSqlSample
{
    // The result's column names.
    QStringList columns;
    // The rows, one value per column.
    QList<QVariantList> rows;
};

// The tables and views of the database, sorted by name.
VANDREL_HOST_EXPORT QStringList ppSqlTableNames(const TSqlDatabase &database, const QString &folder,
                                                const QString &password);
// The columns of tableName and at most maxRows of its rows. The name is matched against the schema's
// names and reaches SQL only quoted.
VANDREL_HOST_EXPORT TppSqlSample ppSampleTable(const TSqlDatabase &database, const QString &folder,
                                               const QString &password, const QString &tableName,
                                               int maxRows);
// The columns of the query sql and at most maxRows of its rows; a :name parameter binds a null.
VANDREL_HOST_EXPORT TppSqlSample ppSampleQuery(const TSqlDatabase &database, const QString &folder,
                                               const QString &password, const QString &sql, int maxRows);

// The columns query gives, as SQLite describes its statement prepared on a read-only connection of its
// own and never run, so that a designer lists a closed query's fields without reading a row. Raises
// Exception for a query on a server (whose columns are known once it runs), for one that would change
// data, and with SQLite's words for one it cannot prepare.
VANDREL_HOST_EXPORT QList<TSqlColumn> ppDescribeQueryColumns(const TSqlQuery &query, const QString &folder);
