// Host/data/SqlKeyedRead_p.h
//
// A SQLite table read for one master record's keys at a time: "WHERE key = ? AND ..." with the keys
// bound, prepared once and bound again for each master record, so that a detail's rows come from the
// table's index rather than from a pass over every row it holds. Used only where the database compares
// as the data set does: whole-number keys on integer columns, text keys on text columns; nulls match
// nothing either way.
#pragma once
#include "Host/core/Variant.h"
#include "Host/data/SqlDataSet.h"
#include "Host/data/SqliteStatement_p.h"

#include <QStringList>

#include <memory>

class QSqlDatabase;

class TSqlKeyedRead
{
public:
    // Whether the database can be asked for rows whose columns (of these declared types) equal the
    // values, and answer exactly the rows the data set's own comparison accepts or more.
    static bool KeysFit(const QList<TSqlColumnType> &keyColumnTypes, const QList<Variant> &values);

    // selectList and table are quoted already; keyColumns and orderBy ("" or " ORDER BY a, b") too.
    // Raises Exception with SQLite's words.
    TSqlKeyedRead(const QSqlDatabase &database, const QString &selectList, const QString &table,
                  const QStringList &keyColumns, const QString &orderBy);

    // The statement, run again for these keys.
    TSqliteStatement &Bind(const QList<Variant> &values);

private:
    std::unique_ptr<TSqliteStatement> FStatement;
};
