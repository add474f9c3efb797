// Host/data/SqliteStatement.cpp
#include "Host/data/SqliteStatement_p.h"

#include "Host/core/Exception.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

// Only a QVariant whose type name is "sqlite3*" holds SQLite's connection pointer, so a connection
// opened through any other QtSql driver is refused before the cast below reads it.
TSqliteStatement::TSqliteStatement(const QSqlDatabase &database, const QString &sql)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw Exception(QStringLiteral("The database driver is not SQLite"));
    // The statement borrows the connection QtSql opened and keeps; nothing here closes it, so the
    // QSqlDatabase must stay open for as long as this statement lives.
    FConnection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!FConnection)
        throw Exception(QStringLiteral("The database is not open"));

    // The text is passed with its byte length, and tail points into this QByteArray, which lives
    // until the constructor ends.
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(FConnection, text.constData(), int(text.size()), &FStatement, &tail)
        != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(FConnection));
        // A throwing constructor runs no destructor, so the statement is finalized here;
        // sqlite3_finalize accepts the null that a failed prepare leaves.
        sqlite3_finalize(FStatement);
        throw Exception(message);
    }
    // Text holding only blanks or comments prepares with SQLITE_OK but yields no statement.
    if (!FStatement)
        throw Exception(QStringLiteral("No SQL statement given"));
    // What follows the first statement must be nothing but blanks: the rest would never run.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty()) {
        sqlite3_finalize(FStatement);
        throw Exception(QStringLiteral("Unable to execute multiple statements at a time"));
    }
}

TSqliteStatement::~TSqliteStatement()
{
    sqlite3_finalize(FStatement);
}

// Parameters count from 1, as SQLite numbers them; index 0 or one past the last makes SQLite fail,
// and the error is raised with its message.
void TSqliteStatement::bind(int index, const QVariant &value)
{
    int result = SQLITE_OK;
    if (value.isNull()) {
        result = sqlite3_bind_null(FStatement, index);
    } else {
        switch (value.typeId()) {
        // A Bool binds as the integer 1 or 0.
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            result = sqlite3_bind_int64(FStatement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            result = sqlite3_bind_double(FStatement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because bytes is destroyed at the end
            // of this case, before the statement steps.
            result = sqlite3_bind_blob64(FStatement, index, bytes.constData(), quint64(bytes.size()),
                                         SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Text binds as UTF-8 with its byte count, so "é" counts as 2 bytes, not 1.
            const QByteArray text = value.toString().toUtf8();
            result = sqlite3_bind_text64(FStatement, index, text.constData(), quint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (result != SQLITE_OK)
        raiseLastError();
}

bool TSqliteStatement::step()
{
    switch (sqlite3_step(FStatement)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    // Any other code (busy, locked, constraint or I/O errors) raises; raiseLastError never
    // returns, so no value follows.
    default:
        raiseLastError();
    }
}

void TSqliteStatement::raiseLastError() const
{
    // sqlite3_errmsg gives the connection's most recent error, so this must run before any other
    // call on the same connection replaces it.
    throw Exception(QString::fromUtf8(sqlite3_errmsg(FConnection)));
}

void TSqliteStatement::reset()
{
    // sqlite3_reset keeps the bound values, so clear_bindings follows to leave every parameter
    // null until it is bound again.
    sqlite3_reset(FStatement);
    sqlite3_clear_bindings(FStatement);
}
