// Host/data/SqliteStatement_p.h
//
// A statement prepared by SQLite itself on the connection QtSql opened, so that a result's rows go from
// SQLite's own buffers into a data set's row store with no QVariant and no UTF-16 text in between.
#pragma once
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

class TSqliteStatement
{
public:
    // Raises Exception with SQLite's words, and for text holding more than one statement.
    TSqliteStatement(const QSqlDatabase &database, const QString &sql);
    ~TSqliteStatement();
    TSqliteStatement(const TSqliteStatement &) = delete;
    TSqliteStatement &operator=(const TSqliteStatement &) = delete;

    sqlite3_stmt *handle() const { return FStatement; }
    // Binds a value as QtSql's SQLite driver would: null, integer, real, text or blob. index from 1.
    void bind(int index, const QVariant &value);
    // Moves to the next row: false after the last. Raises Exception with SQLite's words.
    bool step();
    // Back before the first row, with every value unbound, to run again with new values.
    void reset();

private:
    [[noreturn]] void raiseLastError() const;

    sqlite3 *FConnection = nullptr;
    sqlite3_stmt *FStatement = nullptr;
};
