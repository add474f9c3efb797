// Host/data/SqlDataSet.cpp
//
// SQLite and server databases, tables and queries read through QtSql.
//
// QtSql tells neither the declared type of a result column nor the parameter names SQLite parsed out of
// a statement; for SQLite both come from the statement handle the QtSql driver exposes, through the
// SQLite library that driver uses (the system one). For a server the column's type comes from the type
// the driver reports for it, and the parameters from this data set's own reading of the statement.
#include "Host/data/SqlDataSet.h"

#include "Host/core/Cancellation.h"
#include "Host/core/Exception.h"
#include "Host/data/MemDataSet.h"
#include "Host/data/RecordOrder_p.h"
#include "Host/data/ResultOrder_p.h"
#include "Host/data/ResultRows_p.h"
#include "Host/data/SqlKeyedRead_p.h"
#include "Host/data/SqlStoredValues_p.h"
#include "Host/data/SqliteStatement_p.h"
#include "Host/data/StatementCancelWatch_p.h"
#include "Host/model/ClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

using namespace DataSetEnums;

namespace {

using namespace sql_stored;

const QString sqliteDriver = QStringLiteral("QSQLITE");
const QString postgresDriver = QStringLiteral("QPSQL");
const QString mysqlDriver = QStringLiteral("QMYSQL");
const QString odbcDriver = QStringLiteral("QODBC");

// The Qt driver a DriverName names; only drivers whose connections can be held read-only are offered.
QString qtDriverFor(const QString &driverName)
{
    static const struct
    {
        const char *name;
        const QString &driver;
    } names[] = {
        {"", sqliteDriver},        {"SQLite", sqliteDriver},       {"SQLite3", sqliteDriver},
        {"QSQLITE", sqliteDriver}, {"PostgreSQL", postgresDriver}, {"Postgres", postgresDriver},
        {"QPSQL", postgresDriver}, {"MySQL", mysqlDriver},         {"MariaDB", mysqlDriver},
        {"QMYSQL", mysqlDriver},   {"ODBC", odbcDriver},           {"QODBC", odbcDriver},
    };
    const QString wanted = driverName.trimmed();
    for (const auto &entry : names) {
        if (wanted.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.driver;
    }
    return {};
}

// PostgreSQL's built-in type numbers, as the driver reports them for a column, and the type names
// FieldTypeFromSqlType reads; a type missing here is typed by the values it holds.
QString postgresTypeName(int typeOid, int length)
{
    switch (typeOid) {
    case 16:
        return QStringLiteral("BOOLEAN");
    case 17:
        return QStringLiteral("BLOB"); // bytea
    case 20:
        return QStringLiteral("BIGINT");
    case 21:
        return QStringLiteral("SMALLINT");
    case 23:
        return QStringLiteral("INTEGER");
    case 25:
        return QStringLiteral("TEXT");
    case 700:
        return QStringLiteral("REAL");
    case 701:
        return QStringLiteral("DOUBLE");
    case 790:
        return QStringLiteral("MONEY");
    case 1042:
        return length > 0 ? QStringLiteral("CHAR(%1)").arg(length) : QStringLiteral("CHAR");
    case 1043:
        return length > 0 ? QStringLiteral("VARCHAR(%1)").arg(length) : QStringLiteral("VARCHAR");
    case 1082:
        return QStringLiteral("DATE");
    case 1083:
    case 1266:
        return QStringLiteral("TIME");
    case 1114:
    case 1184:
        return QStringLiteral("TIMESTAMP");
    case 1700:
        return QStringLiteral("NUMERIC");
    default:
        return {};
    }
}

// Other drivers say only which Qt type a column's values have; a floating-point column with one to four
// decimals declared is taken for an exact decimal (an amount of money).
QString typeNameOfValues(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Bool:
        return QStringLiteral("BOOLEAN");
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Int:
    case QMetaType::UInt:
        return QStringLiteral("INTEGER");
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("BIGINT");
    case QMetaType::Float:
    case QMetaType::Double:
        return field.precision() >= 1 && field.precision() <= 4 ? QStringLiteral("DECIMAL")
                                                                : QStringLiteral("DOUBLE");
    case QMetaType::QDate:
        return QStringLiteral("DATE");
    case QMetaType::QTime:
        return QStringLiteral("TIME");
    case QMetaType::QDateTime:
        return QStringLiteral("TIMESTAMP");
    case QMetaType::QByteArray:
        return QStringLiteral("BLOB");
    case QMetaType::QString:
        return field.length() > 0 ? QStringLiteral("VARCHAR(%1)").arg(field.length())
                                  : QStringLiteral("TEXT");
    default:
        return {};
    }
}

// The columns of a server's table or result, typed from what its driver reports.
QList<TSqlColumn> columnsOf(const QSqlRecord &record, const QString &driver)
{
    QList<TSqlColumn> columns;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const QString type = driver == postgresDriver ? postgresTypeName(field.typeID(), field.length())
                                                      : typeNameOfValues(field);
        columns.append(TSqlColumn {field.name(), type, field.requiredStatus() == QSqlField::Required});
    }
    return columns;
}

// A statement for a server goes to the driver as it is, and a driver may pass text holding several
// statements on to the server, which runs them all: one that ends the read-only transaction and starts a
// writable one would escape it. So a server statement may hold no ';' but at its end, whatever the
// ';' seems to be inside of: a literal or comment as the server reads it need not be one as we read it.
bool holdsOneStatement(const QString &statement)
{
    QString text = statement.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return !text.contains(QLatin1Char(';'));
}

// SQLite's own words when it has any; "not an error" is what it says when the driver refused the statement.
QString sqlErrorText(const QSqlError &error)
{
    const QString database = error.databaseText();
    if (!database.isEmpty() && database != QLatin1String("not an error"))
        return database;
    return error.driverText().isEmpty() ? error.text() : error.driverText();
}

// A name from the schema, quoted so that SQLite reads it as an identifier whatever it contains.
QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

sqlite3_stmt *statementOf(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

bool containsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// What a result's rows would take in memory as values, counted as they arrive: a query without end (a
// view that recurses for ever) stops at the limit instead of filling memory or the disk.
class ResultSize
{
public:
    explicit ResultSize(int maxMegabytes) : FMaxBytes(qint64(maxMegabytes) * 1024 * 1024) { }
    void addValue() { FBytes += qint64(sizeof(QVariant) + sizeof(Variant)); }
    void addBytes(qint64 bytes) { FBytes += bytes; }
    bool exceeded() const { return FBytes > FMaxBytes; }

private:
    qint64 FMaxBytes;
    qint64 FBytes = 0;
};

using Cell = TResultRows::Cell;

// A value as the driver gave it, for a column whose type its values decide when the result is read.
void appendStored(TResultRows &rows, const QVariant &raw)
{
    if (raw.isNull())
        rows.appendNull();
    else if (raw.typeId() == QMetaType::Bool)
        rows.appendBoolean(raw.toBool());
    else if (isIntegerStorage(raw))
        rows.appendInteger(raw.toLongLong());
    else if (raw.typeId() == QMetaType::Double)
        rows.appendReal(raw.toDouble());
    else if (raw.typeId() == QMetaType::QByteArray)
        rows.appendBytes(raw.toByteArray());
    else
        rows.appendText(raw.toString().toUtf8());
}

QVariant storedFromCell(const Cell &cell)
{
    switch (cell.tag) {
    case TResultRows::Null:
        break;
    case TResultRows::False:
    case TResultRows::True:
        return QVariant(cell.tag == TResultRows::True);
    case TResultRows::Integer:
    case TResultRows::Currency:
        return QVariant(qlonglong(cell.integer));
    case TResultRows::Real:
    case TResultRows::DateTime:
        return QVariant(cell.real);
    case TResultRows::Bytes:
        return QVariant(cell.data.toByteArray());
    case TResultRows::Text:
        return QVariant(QString::fromUtf8(cell.data));
    }
    return QVariant();
}

// A value already converted to its column's field type: reading it back is only decoding, so that
// going over the rows again (a report's second pass) parses no date and converts nothing.
void appendConverted(TResultRows &rows, const Variant &value)
{
    switch (value.type()) {
    case TVarType::Empty:
    case TVarType::Null:
        rows.appendNull();
        break;
    case TVarType::Boolean:
        rows.appendBoolean(value.toBool());
        break;
    case TVarType::Int32:
    case TVarType::Int64:
        rows.appendInteger(value.toInt64());
        break;
    case TVarType::Double:
        rows.appendReal(value.toDouble());
        break;
    case TVarType::Currency:
        rows.appendCurrency(value.toCurrency().raw());
        break;
    case TVarType::DateTime:
        rows.appendDateTime(value.toDateTime().value);
        break;
    case TVarType::String:
        rows.appendText(value.toString().toUtf8());
        break;
    }
}

// An integer of a column of integers is kept as it came; it reads back in the smallest type that holds
// it, or always in 64 bits for a ftLargeint column.
Variant valueFromCell(const Cell &cell, bool largeint)
{
    switch (cell.tag) {
    case TResultRows::Null:
        break;
    case TResultRows::False:
    case TResultRows::True:
        return Variant(cell.tag == TResultRows::True);
    case TResultRows::Integer:
        return largeint ? Variant(qint64(cell.integer)) : smallestInteger(cell.integer);
    case TResultRows::Real:
        return Variant(cell.real);
    case TResultRows::Currency:
        return Variant(Currency::fromRaw(cell.integer));
    case TResultRows::DateTime:
        return Variant(TDateTime(cell.real));
    case TResultRows::Bytes:
        return Variant(QString::fromLatin1(cell.data));
    case TResultRows::Text:
        return Variant(QString::fromUtf8(cell.data));
    }
    return Variant::Null();
}

// Types whose value is the stored text itself, and those whose value is the stored integer.
bool holdsTextAsStored(TFieldType type)
{
    return type == ftString || type == ftFixedChar || type == ftWideString || type == ftMemo
        || type == ftWideMemo;
}
bool holdsIntegerAsStored(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc
        || type == ftLargeint;
}

// Each column's declared field type; ftUnknown where the values decide.
QList<TSqlColumnType> declaredTypes(const QList<TSqlColumn> &columns)
{
    QList<TSqlColumnType> types;
    for (const TSqlColumn &column : columns)
        types.append(FieldTypeFromSqlType(column.declaredType));
    return types;
}

// Result columns may repeat a name (SELECT a.Id, b.Id); fields may not, so later ones get a suffix.
QString uniqueFieldName(const QString &name, const QList<TFieldDef> &taken, int column)
{
    const QString base = name.trimmed().isEmpty() ? QStringLiteral("Column%1").arg(column + 1) : name;
    const auto isTaken = [&](const QString &candidate) {
        for (const TFieldDef &definition : taken) {
            if (definition.Name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString candidate = base;
    for (int suffix = 1; isTaken(candidate); ++suffix)
        candidate = QStringLiteral("%1_%2").arg(base).arg(suffix);
    return candidate;
}

// The fields of a result: each column's declared type, or what its values were when it has none; an
// INTEGER column holding values beyond 32 bits becomes ftLargeint.
QList<TFieldDef> fieldDefinitions(const QList<TSqlColumn> &columns, const QList<TSqlColumnType> &declared,
                                  const QList<StoredKinds> &kinds)
{
    QList<TFieldDef> definitions;
    for (int column = 0; column < columns.size(); ++column) {
        TSqlColumnType type = declared[column];
        if (type.dataType == ftUnknown)
            type = kinds[column].columnType();
        else if (type.dataType == ftInteger && kinds[column].beyond32Bits)
            type.dataType = ftLargeint;
        definitions.append(TFieldDef {uniqueFieldName(columns[column].name, definitions, column),
                                      type.dataType, type.size, columns[column].notNull});
    }
    return definitions;
}

// What every row of a SQLite table holds in each column, as StoredKinds gathers it while rows load, found
// by one pass in SQLite itself: the fields of a table read a restriction at a time are typed as if the
// whole table had been read. Only columns whose type the values decide are asked about.
QList<StoredKinds> wholeTableKinds(const QSqlDatabase &database, const QString &table,
                                   const QList<TSqlColumn> &columns, const QList<TSqlColumnType> &declared)
{
    QList<StoredKinds> kinds(columns.size());
    QStringList aggregates;
    QList<int> asked;
    for (int column = 0; column < columns.size(); ++column) {
        if (declared[column].dataType != ftUnknown && declared[column].dataType != ftInteger)
            continue;
        const QString name = quotedIdentifier(columns[column].name);
        for (const char *kind : {"integer", "real", "text", "blob"})
            aggregates.append(QStringLiteral("max(typeof(%1) = '%2')").arg(name, QLatin1String(kind)));
        aggregates.append(
            QStringLiteral("max(typeof(%1) = 'integer' AND (%1 > 2147483647 OR %1 < -2147483648))")
                .arg(name));
        asked.append(column);
    }
    if (asked.isEmpty())
        return kinds;
    TSqliteStatement statement(
        database, QStringLiteral("SELECT %1 FROM %2").arg(aggregates.join(QLatin1String(", ")), table));
    if (!statement.step())
        return kinds;
    for (qsizetype i = 0; i < asked.size(); ++i) {
        StoredKinds &kind = kinds[asked[i]];
        const auto flag
            = [&](int offset) { return sqlite3_column_int(statement.handle(), int(i * 5 + offset)) != 0; };
        kind.anyInteger = flag(0);
        kind.anyReal = flag(1);
        kind.anyText = flag(2);
        kind.anyBlob = flag(3);
        kind.beyond32Bits = flag(4);
    }
    return kinds;
}

// SQLite has no boolean type and keeps 1 or 0; a server compares a boolean column with a boolean.
QVariant boundValue(const Variant &value, bool sqlite)
{
    switch (value.type()) {
    case TVarType::Empty:
    case TVarType::Null:
        return QVariant();
    case TVarType::Boolean:
        return sqlite ? QVariant(qlonglong(value.toBool() ? 1 : 0)) : QVariant(value.toBool());
    case TVarType::Int32:
    case TVarType::Int64:
        return QVariant(qlonglong(value.toInt64()));
    case TVarType::Double:
    case TVarType::Currency:
        return QVariant(value.toDouble());
    case TVarType::DateTime: {
        const TDateTime dateTime = value.toDateTime();
        const QDateTime moment = QDateTimeFromDateTime(dateTime);
        if (dateTime.value == std::trunc(dateTime.value))
            return QVariant(moment.date().toString(Qt::ISODate));
        const QString format = moment.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                    : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        return QVariant(moment.toString(format));
    }
    case TVarType::String:
        return QVariant(value.toString());
    }
    return QVariant();
}

// A statement as it goes to the driver, with comments blanked: QtSql looks for placeholders inside
// comments and SQLite does not, and the two would then disagree on how many there are. names are its
// :name placeholders, each once, in order of first appearance; otherPlaceholder is the first one of a
// kind this data set does not bind (?, ?1, @name, $name). Literals and quoted identifiers are copied
// untouched, as SQLite's own parser skips them.
struct ParsedStatement
{
    QString text;
    QStringList names;
    QString otherPlaceholder;
};

ParsedStatement parseStatement(const QString &sql)
{
    ParsedStatement parsed;
    const auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    const qsizetype length = sql.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = sql[i];
        const QChar next = i + 1 < length ? sql[i + 1] : QChar();
        const bool afterName = i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == QLatin1Char('$'));
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
            || c == QLatin1Char('[')) {
            // A doubled quote ends one run and starts the next, with the same effect as an escape.
            const qsizetype close = sql.indexOf(c == QLatin1Char('[') ? QLatin1Char(']') : c, i + 1);
            const qsizetype stop = close < 0 ? length : close + 1;
            parsed.text += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            parsed.text += QLatin1String("::"); // a cast (x::date), which SQLite does not have
            i += 2;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype newline = sql.indexOf(QLatin1Char('\n'), i);
            parsed.text += QLatin1Char(' ');
            i = newline < 0 ? length : newline;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            parsed.text += QLatin1Char(' ');
            i = close < 0 ? length : close + 2;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) && !afterName
                   && isNameChar(next)) {
            qsizetype stop = i + 1;
            while (stop < length && isNameChar(sql[stop]))
                ++stop;
            const QString placeholder = sql.mid(i, stop - i);
            if (c != QLatin1Char(':')) {
                if (parsed.otherPlaceholder.isEmpty())
                    parsed.otherPlaceholder = placeholder;
            } else if (!parsed.names.contains(placeholder.mid(1), Qt::CaseInsensitive)) {
                parsed.names.append(placeholder.mid(1));
            }
            parsed.text += placeholder;
            i = stop;
        } else {
            if (c == QLatin1Char('?') && parsed.otherPlaceholder.isEmpty())
                parsed.otherPlaceholder = QStringLiteral("?");
            parsed.text += c;
            ++i;
        }
    }
    return parsed;
}

// Bytes 18 and 19 of an SQLite file's header say 2 for a database in WAL mode.
bool isWalDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && (header[18] == 2 || header[19] == 2);
}

// What QtSql opens for a read-only SQLite database. A WAL database that no program has open has no -wal
// file beside it and holds all of its data in the one file. SQLite would still make its -wal and -shm
// files to read it, even on a read-only connection, and leave them behind, and in a folder the user may
// not write it could not open it at all; so it is opened immutable, reading the file alone, with no lock
// and no file made. While a program has it open (its -wal file is there, holding what it wrote), SQLite
// reads through the files that program made, the index in memory when that file may not be written.
QString readOnlyOpenName(const QString &path, QString *connectOptions)
{
    if (!isWalDatabase(path) || QFileInfo::exists(path + QStringLiteral("-wal")))
        return path;
    *connectOptions += QStringLiteral(";QSQLITE_OPEN_URI");
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?immutable=1");
}

QString nextConnectionName()
{
    static std::atomic<int> counter {0};
    return QStringLiteral("Vandrel.TSqlDatabase.%1").arg(++counter);
}

} // namespace

TSqlColumnType FieldTypeFromSqlType(const QString &declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    TSqlColumnType result;
    const qsizetype open = type.indexOf(QLatin1Char('('));
    const QString base = (open < 0 ? type : type.left(open)).trimmed();
    if (open >= 0) {
        const qsizetype close = type.indexOf(QLatin1Char(')'), open);
        const QString arguments = type.mid(open + 1, close < 0 ? -1 : close - open - 1);
        result.size = arguments.section(QLatin1Char(','), 0, 0).trimmed().toInt();
    }
    // The order matters: DATETIME contains TIME, BIGINT contains INT.
    if (base.contains(QLatin1String("BOOL")))
        result.dataType = ftBoolean;
    else if (containsAny(base, {"DATETIME", "TIMESTAMP"}))
        result.dataType = ftDateTime;
    else if (base.contains(QLatin1String("DATE")))
        result.dataType = ftDate;
    else if (base.contains(QLatin1String("TIME")))
        result.dataType = ftTime;
    else if (containsAny(base, {"BIGINT", "INT8", "INT64", "LARGEINT"}))
        result.dataType = ftLargeint;
    else if (containsAny(base, {"SMALLINT", "TINYINT", "INT2"}))
        result.dataType = ftSmallint;
    else if (base.contains(QLatin1String("INT")))
        result.dataType = ftInteger;
    else if (containsAny(base, {"MONEY", "CURRENCY", "DECIMAL", "NUMERIC"}))
        result.dataType = ftCurrency;
    else if (containsAny(base, {"REAL", "FLOA", "DOUB"}))
        result.dataType = ftFloat;
    else if (containsAny(base, {"MEMO", "CLOB"}))
        result.dataType = ftMemo;
    else if (containsAny(base, {"GRAPHIC", "IMAGE", "PICTURE"}))
        result.dataType = ftGraphic;
    else if (base.contains(QLatin1String("BLOB")))
        result.dataType = ftBlob;
    else if (containsAny(base, {"CHAR", "TEXT", "STRING"}))
        result.dataType = ftString;
    if (result.dataType != ftString)
        result.size = 0;
    return result;
}

// ---- TSqlDatabase ----------------------------------------------------------------------------------------

TSqlDatabase::TSqlDatabase(TComponent *owner)
    : TComponent(owner), FDriverName(QStringLiteral("SQLite")), FConnectionName(nextConnectionName())
{
}

TSqlDatabase::~TSqlDatabase()
{
    Close();
}

void TSqlDatabase::raiseError(const QString &message) const
{
    // A database name may be a connection string holding a password, and a driver may quote it.
    throw Exception(QStringLiteral("%1: %2").arg(Name().isEmpty() ? ClassName() : Name(),
                                                 ppMaskConnectionSecrets(message)));
}

void TSqlDatabase::SetDriverName(const QString &driverName)
{
    if (driverName == FDriverName)
        return;
    if (FConnected)
        Close();
    forgetAuthoredSettings();
    FDriverName = driverName;
}

QString TSqlDatabase::QtDriverName() const
{
    return qtDriverFor(FDriverName);
}

bool TSqlDatabase::IsSQLite() const
{
    return QtDriverName() == sqliteDriver;
}

void TSqlDatabase::SetDatabaseName(const QString &databaseName)
{
    if (databaseName == FDatabaseName)
        return;
    if (FConnected) // while a template loads, a Connected read earlier still stands
        Close();
    forgetAuthoredSettings();
    FDatabaseName = databaseName;
}

void TSqlDatabase::SetHostName(const QString &hostName)
{
    if (hostName == FHostName)
        return;
    if (FConnected)
        Close();
    forgetAuthoredSettings();
    FHostName = hostName;
}

void TSqlDatabase::SetPort(int port)
{
    if (port == FPort)
        return;
    if (FConnected)
        Close();
    forgetAuthoredSettings();
    FPort = port < 0 ? 0 : port;
}

void TSqlDatabase::SetUserName(const QString &userName)
{
    if (userName == FUserName)
        return;
    if (FConnected)
        Close();
    forgetAuthoredSettings();
    FUserName = userName;
}

void TSqlDatabase::ApplyConnectionSettings(const TSqlConnectionSettings &settings)
{
    Close();
    if (settings.DriverName)
        SetDriverName(*settings.DriverName);
    if (settings.HostName)
        SetHostName(*settings.HostName);
    if (settings.Port)
        SetPort(*settings.Port);
    if (settings.UserName)
        SetUserName(*settings.UserName);
    if (settings.Password)
        FPassword = settings.Password;
    if (settings.DatabaseName)
        SetDatabaseName(*settings.DatabaseName);
}

void TSqlDatabase::AssignConnection(const TSqlDatabase &source)
{
    Close();
    forgetAuthoredSettings();
    FDriverName = source.FDriverName;
    FHostName = source.FHostName;
    FPort = source.FPort;
    FUserName = source.FUserName;
    FPassword = source.FPassword;
    FDatabaseName = source.FDatabaseName;
}

void TSqlDatabase::SetStatementTimeout(int seconds)
{
    seconds = std::max(seconds, 0);
    if (seconds == FStatementTimeout)
        return;
    if (FConnected)
        Close();
    FStatementTimeout = seconds;
}

void TSqlDatabase::SetConnected(bool connected)
{
    if (connected)
        Open();
    else
        Close();
}

void TSqlDatabase::SetReadOnly(bool readOnly)
{
    if (readOnly == FReadOnly)
        return;
    if (FConnected)
        Close();
    forgetAuthoredSettings();
    FReadOnly = readOnly;
}

void TSqlDatabase::SetCreateIfMissing(bool createIfMissing)
{
    if (createIfMissing == FCreateIfMissing)
        return;
    forgetAuthoredSettings();
    FCreateIfMissing = createIfMissing;
}

void TSqlDatabase::forgetAuthoredSettings()
{
    if (!FApplyingRunSettings)
        FAuthored.reset();
}

void TSqlDatabase::OpenForReading(const QString &folder, const QString &databasePath,
                                  const TSqlConnectionSettings *settings)
{
    if (!FAuthored)
        FAuthored = AuthoredSettings {FDriverName, FDatabaseName, FHostName,        FUserName,
                                      FPort,       FReadOnly,     FCreateIfMissing, StoredConnected()};
    const QScopedValueRollback<bool> applying(FApplyingRunSettings, true);
    Close();
    if (settings)
        ApplyConnectionSettings(*settings);
    SetCreateIfMissing(false);
    SetReadOnly(true);
    if (IsSQLite()) {
        if (!databasePath.isEmpty())
            SetDatabaseName(QFileInfo(databasePath).absoluteFilePath());
        else if (QFileInfo(FDatabaseName).isRelative())
            SetDatabaseName(QDir(folder).absoluteFilePath(FDatabaseName));
    }
    Open();
}

QVariant TSqlDatabase::TemplateValue(const char *propertyName, const QVariant &value) const
{
    if (!FAuthored)
        return value;
    const struct
    {
        const char *name;
        QVariant authored;
    } authored[] = {
        {"DriverName", FAuthored->driverName},
        {"DatabaseName", FAuthored->databaseName},
        {"HostName", FAuthored->hostName},
        {"Port", FAuthored->port},
        {"UserName", FAuthored->userName},
        {"ReadOnly", FAuthored->readOnly},
        {"CreateIfMissing", FAuthored->createIfMissing},
        {"Connected", FAuthored->connected},
    };
    for (const auto &setting : authored) {
        if (qstrcmp(propertyName, setting.name) == 0)
            return setting.authored;
    }
    return value;
}

void TSqlDatabase::Open()
{
    if (FConnected)
        return;
    if (IsLoading()) {
        FConnectWhenLoaded = true;
        return;
    }
    const bool asStored = FConnectWhenLoaded || IsDesigning();
    FConnectWhenLoaded = false;
    const QString driver = QtDriverName();
    if (driver.isEmpty())
        raiseError(
            QStringLiteral("Unknown database driver '%1'; use SQLite, PostgreSQL, MySQL, MariaDB or ODBC")
                .arg(FDriverName));
    if (driver == sqliteDriver)
        openSQLite();
    else
        openServer(driver);
    FConnected = true;
    FConnectedAsStored = asStored;
}

void TSqlDatabase::openSQLite()
{
    if (FDatabaseName.trimmed().isEmpty())
        raiseError(QStringLiteral("No database file name given"));
    // SQLite creates a missing file on opening; a mistyped path must not leave an empty database behind.
    if ((FReadOnly || !FCreateIfMissing) && !QFileInfo::exists(FDatabaseName))
        raiseError(QStringLiteral("Database file '%1' not found").arg(FDatabaseName));
    if (!QSqlDatabase::isDriverAvailable(sqliteDriver))
        raiseError(QStringLiteral("The SQLite driver of QtSql is not installed"));

    QString failure;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(sqliteDriver, FConnectionName);
        database.setDatabaseName(FDatabaseName);
        // Read-only at SQLite's level: writes, attached files and file creation are all refused,
        // whatever a statement says; query_only also keeps temporary tables from being written.
        if (FReadOnly) {
            QString options = QStringLiteral("QSQLITE_OPEN_READONLY");
            database.setDatabaseName(readOnlyOpenName(FDatabaseName, &options));
            database.setConnectOptions(options);
        }
        if (!database.open()) {
            failure = QStringLiteral("Cannot open database '%1': %2")
                          .arg(FDatabaseName, sqlErrorText(database.lastError()));
        } else {
            // SQLite opens any file lazily; the first read tells whether it is a database at all.
            QSqlQuery probe(database);
            if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
                failure = QStringLiteral("'%1' is not an SQLite database: %2")
                              .arg(FDatabaseName, sqlErrorText(probe.lastError()));
            else if (FReadOnly && !probe.exec(QStringLiteral("PRAGMA query_only = 1")))
                failure = QStringLiteral("Cannot open '%1' for reading only: %2")
                              .arg(FDatabaseName, sqlErrorText(probe.lastError()));
        }
        if (!failure.isNull())
            database.close();
    }
    if (!failure.isNull()) {
        QSqlDatabase::removeDatabase(FConnectionName);
        raiseError(failure);
    }
}

QString TSqlDatabase::password() const
{
    if (FPassword)
        return *FPassword;
    for (const QString &name : {Name(), Name().toUpper()}) {
        const QByteArray variable = "VANDREL_DB_PASSWORD_" + name.toLocal8Bit();
        if (!name.isEmpty() && qEnvironmentVariableIsSet(variable.constData()))
            return qEnvironmentVariable(variable.constData());
    }
    return qEnvironmentVariable("VANDREL_DB_PASSWORD");
}

void TSqlDatabase::openServer(const QString &driver)
{
    if (FDatabaseName.trimmed().isEmpty())
        raiseError(QStringLiteral("No database name given"));
    if (!QSqlDatabase::isDriverAvailable(driver))
        raiseError(QStringLiteral("The %1 driver of QtSql (%2) is not installed").arg(FDriverName, driver));

    const QString secret = password();
    const QString where
        = QStringLiteral("'%1'%2%3")
              .arg(FDatabaseName, FHostName.isEmpty() ? QString() : QStringLiteral(" on ") + FHostName,
                   FPort > 0 ? QStringLiteral(":%1").arg(FPort) : QString());
    QString failure;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, FConnectionName);
        database.setDatabaseName(FDatabaseName);
        database.setHostName(FHostName);
        if (FPort > 0)
            database.setPort(FPort);
        database.setUserName(FUserName);
        database.setPassword(secret);
        // The server's own defaults make every transaction of the session read-only from its start, before
        // any statement of ours runs; the transaction started below then holds for the whole session.
        // The timeout is the server's too: it holds even when this program is gone.
        if (driver == postgresDriver) {
            QStringList settings;
            if (FReadOnly)
                settings.append(QStringLiteral("-c default_transaction_read_only=on"));
            settings.append(QStringLiteral("-c statement_timeout=%1").arg(qint64(FStatementTimeout) * 1000));
            database.setConnectOptions(QStringLiteral("options='%1'").arg(settings.join(QLatin1Char(' '))));
        } else if (FReadOnly && driver == odbcDriver)
            database.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
        if (!database.open())
            failure
                = QStringLiteral("Cannot connect to %1: %2").arg(where, sqlErrorText(database.lastError()));
    }
    // A driver could quote what it was given; the password must not reach a message or a log.
    if (!secret.isEmpty())
        failure.replace(secret, QStringLiteral("********"));
    if (!failure.isNull()) {
        QSqlDatabase::removeDatabase(FConnectionName);
        raiseError(failure);
    }
    if (!FReadOnly)
        return;
    try {
        startReadOnlyTransaction();
    } catch (const Exception &error) {
        {
            QSqlDatabase database = QSqlDatabase::database(FConnectionName, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(FConnectionName);
        raiseError(QStringLiteral("Cannot open %1 for reading only: %2").arg(where, error.Message()));
    }
}

void TSqlDatabase::startReadOnlyTransaction()
{
    const QSqlDatabase database = QSqlDatabase::database(FConnectionName, false);
    const QString driver = database.driverName();
    // PostgreSQL lets a transaction turn writable until its first query; the SELECT is that query.
    QStringList statements;
    if (driver == postgresDriver)
        statements = {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"),
                      QStringLiteral("START TRANSACTION READ ONLY"), QStringLiteral("SELECT 1")};
    else if (driver == mysqlDriver)
        statements = {QStringLiteral("SET SESSION TRANSACTION READ ONLY"),
                      QStringLiteral("START TRANSACTION READ ONLY")};
    // ODBC has no statement every database understands; its connection asked for read-only access.
    QSqlQuery query(database);
    for (const QString &statement : std::as_const(statements)) {
        if (!query.exec(statement))
            throw Exception(sqlErrorText(query.lastError()));
    }
}

void TSqlDatabase::RecoverFromFailedStatement()
{
    if (!FConnected || !FReadOnly || IsSQLite())
        return;
    QSqlQuery query(QSqlDatabase::database(FConnectionName, false));
    query.exec(QStringLiteral("ROLLBACK"));
    try {
        startReadOnlyTransaction();
    } catch (const Exception &) {
        Close(); // the next use connects afresh
    }
}

void TSqlDatabase::Close()
{
    FConnectWhenLoaded = false;
    FConnectedAsStored = false;
    if (!FConnected)
        return;
    Q_EMIT Disconnecting();
    {
        QSqlDatabase database = QSqlDatabase::database(FConnectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
    FConnected = false;
}

QStringList TSqlDatabase::TableNames()
{
    Open();
    const QSqlDatabase database = QSqlDatabase::database(FConnectionName, false);
    if (!IsSQLite()) {
        QStringList names = database.tables(QSql::Tables) + database.tables(QSql::Views);
        names.removeDuplicates();
        names.sort();
        return names;
    }
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                   "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name")))
        raiseError(sqlErrorText(query.lastError()));
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

QList<TSqlColumn> TSqlDatabase::TableColumns(const QString &tableName, QString *schemaName)
{
    Open();
    if (!IsSQLite())
        return serverTableColumns(tableName, schemaName);
    const QSqlDatabase database = QSqlDatabase::database(FConnectionName, false);
    // The name is only ever compared as a bound value; what reaches SQL text is the schema's own name.
    QSqlQuery lookup(database);
    lookup.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                       "COLLATE NOCASE"));
    lookup.addBindValue(tableName.trimmed());
    if (!lookup.exec())
        throw Exception(sqlErrorText(lookup.lastError()));
    if (!lookup.next())
        throw Exception(QStringLiteral("Table '%1' not found in '%2'")
                            .arg(tableName, ppMaskConnectionSecrets(FDatabaseName)));
    const QString table = lookup.value(0).toString();

    QSqlQuery describe(database);
    describe.prepare(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"));
    describe.addBindValue(table);
    if (!describe.exec())
        throw Exception(sqlErrorText(describe.lastError()));
    QList<TSqlColumn> columns;
    while (describe.next())
        columns.append(TSqlColumn {describe.value(0).toString(), describe.value(1).toString(),
                                   describe.value(2).toBool()});
    if (schemaName)
        *schemaName = table;
    return columns;
}

QList<TSqlColumn> TSqlDatabase::serverTableColumns(const QString &tableName, QString *schemaName)
{
    // Servers fold unquoted names (PostgreSQL to lower case), so the name a template gives is matched
    // against the schema's names without regard to case, the way SQLite matches it.
    const QString wanted = tableName.trimmed();
    QString table;
    for (const QString &name : TableNames()) {
        if (name == wanted) {
            table = name;
            break;
        }
        if (table.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) == 0)
            table = name;
    }
    if (table.isEmpty())
        throw Exception(QStringLiteral("Table '%1' not found in '%2'")
                            .arg(tableName, ppMaskConnectionSecrets(FDatabaseName)));
    const QSqlDatabase database = QSqlDatabase::database(FConnectionName, false);
    const QSqlRecord record
        = database.record(database.driver()->escapeIdentifier(table, QSqlDriver::TableName));
    if (record.isEmpty())
        throw Exception(QStringLiteral("Table '%1' has no columns in '%2'")
                            .arg(table, ppMaskConnectionSecrets(FDatabaseName)));
    if (schemaName)
        *schemaName = table;
    return columnsOf(record, database.driverName());
}

// ---- TSqlDataSet -----------------------------------------------------------------------------------------

TSqlDataSet::TSqlDataSet(TComponent *owner) : TDataSet(owner) { }

TSqlDataSet::~TSqlDataSet() = default;

void TSqlDataSet::SetDatabase(TSqlDatabase *database)
{
    if (database == FDatabase)
        return;
    if (Active()) // while a template loads, an Active read earlier still stands
        Close();
    if (FDatabase)
        RemoveFreeNotification(FDatabase);
    FDatabase = database;
    if (database)
        FreeNotification(database);
}

void TSqlDataSet::Notification(TComponent *component, TOperation operation)
{
    TDataSet::Notification(component, operation);
    if (operation == opRemove && component && component == FDatabase) {
        FDatabase = nullptr;
        Close();
    }
}

QString TSqlDataSet::OpenConnection()
{
    if (!FDatabase)
        RaiseError(QStringLiteral("No database assigned"));
    FDatabase->Open();
    return FDatabase->ConnectionName();
}

void TSqlDataSet::RaiseSqlError(const QSqlError &error)
{
    if (FDatabase)
        FDatabase->RecoverFromFailedStatement();
    // PostgreSQL ends a statement it was asked to cancel and one past its timeout with the same code.
    if (error.nativeErrorCode() == QLatin1String("57014")) {
        ppThrowIfCancelled();
        if (FDatabase && sqlErrorText(error).contains(QLatin1String("statement timeout")))
            RaiseError(QStringLiteral("The server stopped the statement after the statement timeout of %1 s; "
                                      "raise StatementTimeout of %2 (print --timeout SECONDS) if it needs "
                                      "longer")
                           .arg(FDatabase->StatementTimeout())
                           .arg(FDatabase->Name().isEmpty() ? FDatabase->ClassName() : FDatabase->Name()));
    }
    RaiseError(sqlErrorText(error));
}

void TSqlDataSet::LoadResult(QSqlQuery &query, const QList<TSqlColumn> &columns)
{
    const int columnCount = static_cast<int>(columns.size());
    const QList<TSqlColumnType> declared = declaredTypes(columns);
    ResultSize size(FMaxResultMB);
    auto rows = std::make_unique<TResultRows>(columnCount);
    QList<StoredKinds> kinds(columnCount);
    while (query.next()) {
        for (int column = 0; column < columnCount; ++column) {
            const QVariant value = query.value(column);
            kinds[column].add(value);
            size.addValue();
            if (value.typeId() == QMetaType::QString)
                size.addBytes(qint64(value.toString().size()) * 2);
            else if (value.typeId() == QMetaType::QByteArray)
                size.addBytes(value.toByteArray().size());
            const TFieldType type = declared[column].dataType;
            if (type == ftUnknown)
                appendStored(*rows, value);
            else
                appendConverted(*rows, fieldValueFromStored(value, type));
        }
        rows->endRow();
        if (size.exceeded())
            RaiseResultTooLarge();
        if (rows->rowCount() % TResultRows::RowsPerBlock == 0)
            ppThrowIfCancelled();
    }
    if (query.lastError().isValid())
        RaiseSqlError(query.lastError());
    takeResult(fieldDefinitions(columns, declared, kinds), declared, std::move(rows));
}

void TSqlDataSet::LoadSqliteResult(TSqliteStatement &statement, const QList<TSqlColumn> &columns,
                                   const QList<TFieldDef> *knownDefinitions)
{
    const int columnCount = static_cast<int>(columns.size());
    const QList<TSqlColumnType> declared = declaredTypes(columns);
    ResultSize size(FMaxResultMB);
    auto rows = std::make_unique<TResultRows>(columnCount);
    QList<StoredKinds> kinds(columnCount);
    sqlite3_stmt *handle = statement.handle();
    while (RaisingAsDataSet([&] { return statement.step(); })) {
        for (int column = 0; column < columnCount; ++column) {
            size.addValue();
            const TFieldType type = declared[column].dataType;
            // What a column of no declared type holds is kept as stored; other values are converted
            // to the column's type now, through the same conversion as any driver's values, unless
            // the stored value already is that (text of a text column, an integer of an integer one).
            QVariant stored;
            switch (sqlite3_column_type(handle, column)) {
            case SQLITE_NULL:
                rows->appendNull();
                continue;
            case SQLITE_INTEGER: {
                const qint64 value = sqlite3_column_int64(handle, column);
                kinds[column].addInteger(value);
                if (type == ftUnknown || holdsIntegerAsStored(type)) {
                    rows->appendInteger(value);
                    continue;
                }
                stored = QVariant(qlonglong(value));
                break;
            }
            case SQLITE_FLOAT: {
                const double value = sqlite3_column_double(handle, column);
                kinds[column].anyReal = true;
                if (type == ftUnknown) {
                    rows->appendReal(value);
                    continue;
                }
                stored = QVariant(value);
                break;
            }
            case SQLITE_BLOB: {
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(handle, column));
                const QByteArrayView blob(bytes, sqlite3_column_bytes(handle, column));
                kinds[column].anyBlob = true;
                size.addBytes(blob.size());
                if (type == ftUnknown) {
                    rows->appendBytes(blob);
                    continue;
                }
                stored = QVariant(blob.toByteArray());
                break;
            }
            default: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(handle, column));
                const QByteArrayView utf8(text, sqlite3_column_bytes(handle, column));
                kinds[column].anyText = true;
                size.addBytes(utf8.size() * 2); // as UTF-16, near enough
                if (type == ftUnknown || holdsTextAsStored(type)) {
                    rows->appendText(utf8);
                    continue;
                }
                stored = QVariant(QString::fromUtf8(utf8));
                break;
            }
            }
            appendConverted(*rows, fieldValueFromStored(stored, type));
        }
        rows->endRow();
        if (size.exceeded())
            RaiseResultTooLarge();
    }
    takeResult(knownDefinitions ? *knownDefinitions : fieldDefinitions(columns, declared, kinds), declared,
               std::move(rows));
}

void TSqlDataSet::RaiseResultTooLarge() const
{
    RaiseError(QStringLiteral("The result takes more than %1 MB of memory (MaxResultMB); ask for fewer rows")
                   .arg(FMaxResultMB));
}

// What an open data set reads its values from: the rows, and the two blocks of them read last as values.
// A report reads the record after the current one and goes back to it, so two are kept: a block is
// read and converted once per pass over it.
struct TSqlDataSet::OpenResult
{
    struct ReadBlock
    {
        int block = -1;
        quint64 lastUse = 0;
        QList<Variant> values;
    };

    std::unique_ptr<TResultRows> rows;
    // Every stored column: the fields, then any the data set keeps for itself (a table's rowid).
    QList<TFieldDef> columns;
    // Per column: kept as stored (the values decided its type) rather than converted to its type.
    QList<bool> storedColumns;
    // The columns the rows are sorted by, as the view sorts; empty when they are as the database sent
    // them.
    QList<int> sortedBy;
    std::array<ReadBlock, 2> readBlocks;
    quint64 readCount = 0;

    Variant valueOf(const Cell &cell, int column) const
    {
        const TFieldType type = columns[column].DataType;
        return storedColumns[column] ? fieldValueFromStored(storedFromCell(cell), type)
                                     : valueFromCell(cell, type == ftLargeint);
    }

    const QList<Variant> &blockValues(int block)
    {
        for (ReadBlock &read : readBlocks) {
            if (read.block == block) {
                read.lastUse = ++readCount;
                return read.values;
            }
        }
        ReadBlock &read = readBlocks[0].lastUse <= readBlocks[1].lastUse ? readBlocks[0] : readBlocks[1];
        read.block = -1;
        QByteArray bytes;
        QList<TResultRows::Cell> cells;
        rows->readBlock(block, bytes, cells);
        read.values.clear();
        read.values.reserve(cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i)
            read.values.append(valueOf(cells[i], static_cast<int>(i % columns.size())));
        read.block = block;
        read.lastUse = ++readCount;
        return read.values;
    }
};

void TSqlDataSet::takeResult(const QList<TFieldDef> &definitions, const QList<TSqlColumnType> &declared,
                             std::unique_ptr<TResultRows> rows)
{
    rows->finish();
    auto result = std::make_unique<OpenResult>();
    result->rows = std::move(rows);
    result->columns = definitions;
    for (const TSqlColumnType &type : declared)
        result->storedColumns.append(type.dataType == ftUnknown);
    FColumns = definitions;
    FResult = std::move(result);
}

void TSqlDataSet::SortRows(bool lastColumnIsStoredOrder)
{
    OpenResult &result = *FResult;
    if (lastColumnIsStoredOrder)
        FColumns.removeLast();
    // An order naming a field the result does not have is left to the view, which says so.
    QList<int> keys;
    for (const QString &name : ppSplitFieldNames(IndexFieldNames())) {
        const auto found = std::find_if(FColumns.cbegin(), FColumns.cend(), [&](const TFieldDef &column) {
            return column.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == FColumns.cend())
            return;
        keys.append(static_cast<int>(found - FColumns.cbegin()));
    }
    if (keys.isEmpty())
        return;
    // Rows of equal keys keep the order they are stored in: the order read, or the stored order the
    // database sent beside them (distinct values of a column may be equal once converted to its type,
    // a date's time of day dropped, and the database ordered those by the values it holds).
    QList<int> orderKeys = keys;
    if (lastColumnIsStoredOrder)
        orderKeys.append(static_cast<int>(result.columns.size()) - 1);
    const TResultOrder order(orderKeys,
                             [&](const Cell &cell, int column) { return result.valueOf(cell, column); });
    // A database that ordered the rows (a table's ORDER BY) has done the work; where its order is not
    // the view's (collations, values converted to their column's type) they are sorted here.
    RaisingAsDataSet([&] {
        if (!order.isOrdered(*result.rows))
            result.rows = order.sorted(*result.rows);
    });
    result.sortedBy = keys;
}

bool TSqlDataSet::InternalRecordsSortedBy(const QList<int> &fieldIndexes) const
{
    return FResult && !FResult->sortedBy.isEmpty() && FResult->sortedBy == fieldIndexes;
}

void TSqlDataSet::InternalClose()
{
    FResult.reset();
}

bool TSqlDataSet::IsCursorOpen() const
{
    return FResult != nullptr;
}

int TSqlDataSet::InternalRecordCount() const
{
    return FResult ? FResult->rows->rowCount() : 0;
}

void TSqlDataSet::InternalInitFieldDefs()
{
    SetFieldDefs(FColumns);
}

Variant TSqlDataSet::InternalGetFieldValue(int recordIndex, int fieldIndex) const
{
    const int block = recordIndex / TResultRows::RowsPerBlock;
    const int offset = (recordIndex % TResultRows::RowsPerBlock) * FResult->rows->columnCount() + fieldIndex;
    return FResult->blockValues(block).at(offset);
}

// ---- TSqlTable -------------------------------------------------------------------------------------------

TSqlTable::TSqlTable(TComponent *owner) : TSqlDataSet(owner) { }

TSqlTable::~TSqlTable()
{
    Close();
}

void TSqlTable::SetTableName(const QString &tableName)
{
    if (tableName == FTableName)
        return;
    if (Active())
        RaiseError(QStringLiteral("Cannot change the table of an open data set"));
    FTableName = tableName;
}

void TSqlTable::InternalOpen()
{
    const QSqlDatabase database = QSqlDatabase::database(OpenConnection(), false);
    QString table;
    QList<TSqlColumn> columns;
    try {
        columns = Database()->TableColumns(FTableName, &table);
    } catch (const Exception &error) {
        RaiseError(error.Message());
    }
    // Names from the schema, quoted as the database quotes identifiers (SQLite the standard way).
    const bool sqlite = Database()->IsSQLite();
    const auto quoted = [&](const QString &name, QSqlDriver::IdentifierType type) {
        return sqlite ? quotedIdentifier(name) : database.driver()->escapeIdentifier(name, type);
    };
    QStringList selectList;
    for (const TSqlColumn &column : std::as_const(columns))
        selectList.append(quoted(column.name, QSqlDriver::FieldName));

    const QString select
        = QStringLiteral("SELECT %1 FROM %2")
              .arg(selectList.join(QLatin1String(", ")), quoted(table, QSqlDriver::TableName));
    if (sqlite) {
        if (openByKeys(database, columns, selectList.join(QLatin1String(", ")),
                       quoted(table, QSqlDriver::TableName)))
            return;
        // The rowid comes beside the columns: rows of equal keys keep the table's order by it.
        std::optional<TSqliteStatement> statement;
        if (const QString orderBy = orderByClause(columns); !orderBy.isEmpty()) {
            try {
                statement.emplace(database,
                                  QStringLiteral("SELECT %1, rowid FROM %2%3, rowid")
                                      .arg(selectList.join(QLatin1String(", ")),
                                           quoted(table, QSqlDriver::TableName), orderBy));
            } catch (const Exception &) {
                // A view, or a table without a rowid: the rows are sorted here, in the order read.
            }
        }
        if (statement) {
            LoadSqliteResult(
                *statement,
                columns + QList<TSqlColumn> {{QStringLiteral("rowid"), QStringLiteral("INTEGER"), true}});
            SortRows(true);
            return;
        }
        RaisingAsDataSet([&] { statement.emplace(database, select); });
        LoadSqliteResult(*statement, columns);
        SortRows(false);
        return;
    }
    // A server's collation and its place for nulls are its own: the rows are sorted here.
    QSqlQuery rows(database);
    rows.setForwardOnly(true);
    const TStatementCancelWatch cancelWatch(database);
    if (!rows.exec(select))
        RaiseSqlError(rows.lastError());
    LoadResult(rows, columns);
    SortRows(false);
}

bool TSqlTable::openByKeys(const QSqlDatabase &database, const QList<TSqlColumn> &columns,
                           const QString &selectList, const QString &table)
{
    FKeyedMode = false;
    FKeyedRead.reset();
    QStringList keyFields;
    QList<Variant> keyValues;
    RestrictingKeys(keyFields, keyValues);
    if (keyFields.isEmpty())
        return false;
    QStringList keyColumns;
    QList<TSqlColumnType> keyTypes;
    for (const QString &name : keyFields) {
        const auto found = std::find_if(columns.cbegin(), columns.cend(), [&](const TSqlColumn &column) {
            return column.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == columns.cend())
            return false; // the view names the field it cannot find
        keyColumns.append(quotedIdentifier(found->name));
        keyTypes.append(FieldTypeFromSqlType(found->declaredType));
    }
    if (!TSqlKeyedRead::KeysFit(keyTypes, keyValues))
        return false;
    const QString orderBy = orderByClause(columns);
    try {
        FKeyedRead = std::make_unique<TSqlKeyedRead>(database, selectList, table, keyColumns, orderBy);
    } catch (const Exception &) {
        return false; // a view, or a table without a rowid: read whole
    }
    FKeyedColumns = columns + QList<TSqlColumn> {{QStringLiteral("rowid"), QStringLiteral("INTEGER"), true}};
    const QList<TSqlColumnType> declared = declaredTypes(FKeyedColumns);
    FKeyedDefinitions = fieldDefinitions(FKeyedColumns, declared, RaisingAsDataSet([&] {
                                             return wholeTableKinds(database, table, FKeyedColumns, declared);
                                         }));
    FKeyedDefinitions.last().DataType = ftLargeint; // the rowid only orders
    FKeyedFields = keyFields;
    FKeyedOrder = IndexFieldNames();
    FKeyTypes = keyTypes;
    FKeyedMode = true;
    // A statement prepared on the connection must go before the connection does.
    if (!FDisconnecting)
        FDisconnecting
            = connect(Database(), &TSqlDatabase::Disconnecting, this, [this] { FKeyedRead.reset(); });
    loadKeyedRows();
    return true;
}

void TSqlTable::loadKeyedRows()
{
    QStringList keyFields;
    QList<Variant> keyValues;
    RestrictingKeys(keyFields, keyValues);
    LoadSqliteResult(RaisingAsDataSet([&]() -> TSqliteStatement & { return FKeyedRead->Bind(keyValues); }),
                     FKeyedColumns, &FKeyedDefinitions);
    SortRows(true);
}

void TSqlTable::InternalRestrictToKeys()
{
    if (!FKeyedMode)
        return; // the whole table is held: the view picks the records
    QStringList keyFields;
    QList<Variant> keyValues;
    RestrictingKeys(keyFields, keyValues);
    if (FKeyedRead && keyFields == FKeyedFields && IndexFieldNames() == FKeyedOrder
        && TSqlKeyedRead::KeysFit(FKeyTypes, keyValues)) {
        loadKeyedRows();
        return;
    }
    // Other keys, another order, keys the database would compare otherwise, or a connection closed
    // meanwhile: opened again, which reconnects and decides anew.
    InternalClose();
    InternalOpen();
}

void TSqlTable::InternalClose()
{
    FKeyedMode = false;
    FKeyedRead.reset();
    disconnect(FDisconnecting);
    TSqlDataSet::InternalClose();
}

QString TSqlTable::orderByClause(const QList<TSqlColumn> &columns) const
{
    // The names come from a template: each must be one of the table's columns, and what reaches the
    // statement is that column's name as the schema spells it, quoted.
    QStringList keys;
    for (const QString &name : ppSplitFieldNames(IndexFieldNames())) {
        const auto found = std::find_if(columns.cbegin(), columns.cend(), [&](const TSqlColumn &column) {
            return column.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == columns.cend())
            RaiseError(QStringLiteral("Field '%1' not found").arg(name));
        keys.append(quotedIdentifier(found->name));
    }
    return keys.isEmpty() ? QString() : QLatin1String(" ORDER BY ") + keys.join(QLatin1String(", "));
}

// ---- TSqlQuery -------------------------------------------------------------------------------------------

TSqlQuery::TSqlQuery(TComponent *owner) : TSqlDataSet(owner) { }

TSqlQuery::~TSqlQuery()
{
    Close();
}

void TSqlQuery::SetSQL(const QString &sql)
{
    if (sql == FSQL)
        return;
    if (Active()) // while a template loads, an Active read earlier still stands
        Close();
    FSQL = sql;
    const ParsedStatement parsed = parseStatement(sql);
    FStatement = parsed.text;
    FOtherPlaceholder = parsed.otherPlaceholder;
    std::vector<std::unique_ptr<TParam>> params;
    for (const QString &name : parsed.names) {
        auto kept = std::find_if(FParams.begin(), FParams.end(), [&](const std::unique_ptr<TParam> &param) {
            return param && param->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        params.push_back(kept != FParams.end() ? std::move(*kept) : std::make_unique<TParam>(name));
    }
    FParams = std::move(params);
}

TParam &TSqlQuery::Params(int index) const
{
    if (index < 0 || index >= ParamCount())
        RaiseError(QStringLiteral("Parameter index %1 out of range").arg(index));
    return *FParams[index];
}

TParam *TSqlQuery::FindParam(const QString &name) const
{
    const QString wanted = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (const auto &param : FParams) {
        if (param->Name().compare(wanted, Qt::CaseInsensitive) == 0)
            return param.get();
    }
    return nullptr;
}

TParam &TSqlQuery::ParamByName(const QString &name) const
{
    TParam *param = FindParam(name);
    if (!param)
        RaiseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *param;
}

void TSqlQuery::checkStatement() const
{
    if (FStatement.trimmed().isEmpty())
        RaiseError(QStringLiteral("No SQL statement given"));
    if (!FOtherPlaceholder.isEmpty())
        RaiseError(QStringLiteral("Only :name parameters are supported, not '%1'").arg(FOtherPlaceholder));
}

QList<std::pair<QString, QVariant>> TSqlQuery::sqliteBindings(sqlite3_stmt *statement, bool expectRows) const
{
    if (expectRows && sqlite3_column_count(statement) == 0)
        RaiseError(QStringLiteral("The SQL statement returns no rows; run it with ExecSQL"));
    // SQLite's parse of the statement decides which placeholders there are.
    QList<std::pair<QString, QVariant>> bindings;
    const int placeholderCount = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= placeholderCount; ++i) {
        const char *rawName = sqlite3_bind_parameter_name(statement, i);
        const QString placeholder = rawName ? QString::fromUtf8(rawName) : QStringLiteral("?");
        if (!placeholder.startsWith(QLatin1Char(':')) || placeholder.size() < 2)
            RaiseError(QStringLiteral("Only :name parameters are supported, not '%1'").arg(placeholder));
        const TParam &param = ParamByName(placeholder.mid(1));
        if (param.Value().isEmpty())
            RaiseError(QStringLiteral("No value for parameter '%1'").arg(param.Name()));
        bindings.append({placeholder, boundValue(param.Value(), true)});
    }
    return bindings;
}

void TSqlQuery::prepareAndBind(QSqlQuery &query, bool expectRows)
{
    checkStatement();
    if (!Database()->IsSQLite()) {
        prepareAndBindOnServer(query);
        return;
    }
    if (!query.prepare(FStatement))
        RaiseError(sqlErrorText(query.lastError()));
    sqlite3_stmt *statement = statementOf(query);
    if (!statement)
        RaiseError(QStringLiteral("The database driver is not SQLite"));
    for (const auto &[placeholder, value] : sqliteBindings(statement, expectRows))
        query.bindValue(placeholder, value);
}

void TSqlQuery::prepareAndBindOnServer(QSqlQuery &query)
{
    if (!holdsOneStatement(FStatement))
        RaiseError(QStringLiteral("A statement for a database server is one statement with no ';' in its "
                                  "text (not even in a literal or a comment)"));
    // Every placeholder this data set read out of the statement is bound by name through QtSql.
    for (const auto &param : FParams) {
        if (param->Value().isEmpty())
            RaiseError(QStringLiteral("No value for parameter '%1'").arg(param->Name()));
    }
    if (!query.prepare(FStatement))
        RaiseSqlError(query.lastError());
    for (const auto &param : FParams)
        query.bindValue(QLatin1Char(':') + param->Name(), boundValue(param->Value(), false));
}

void TSqlQuery::InternalOpen()
{
    const QSqlDatabase database = QSqlDatabase::database(OpenConnection(), false);
    if (Database()->IsSQLite()) {
        openOnSQLite(database);
        return;
    }
    QSqlQuery query(database);
    query.setForwardOnly(true);
    prepareAndBind(query, true);
    const TStatementCancelWatch cancelWatch(database);
    // A server tells a result's columns once it ran; a read-only connection has let nothing change.
    if (!query.exec())
        RaiseSqlError(query.lastError());
    if (!query.isSelect())
        RaiseError(QStringLiteral("The SQL statement returns no rows; run it with ExecSQL"));
    LoadResult(query, columnsOf(query.record(), Database()->QtDriverName()));
    SortRows(false);
}

void TSqlQuery::openOnSQLite(const QSqlDatabase &database)
{
    checkStatement();
    TSqliteStatement statement = RaisingAsDataSet([&] { return TSqliteStatement(database, FStatement); });
    sqlite3_stmt *handle = statement.handle();
    int index = 0;
    for (const auto &binding : sqliteBindings(handle, true))
        RaisingAsDataSet([&] { statement.bind(++index, binding.second); });
    QList<TSqlColumn> columns;
    for (int column = 0; column < sqlite3_column_count(handle); ++column) {
        const char *declaredType = sqlite3_column_decltype(handle, column);
        columns.append(TSqlColumn {QString::fromUtf8(sqlite3_column_name(handle, column)),
                                   declaredType ? QString::fromUtf8(declaredType) : QString(), false});
    }
    LoadSqliteResult(statement, columns);
    SortRows(false);
}

void TSqlQuery::ExecSQL()
{
    const QSqlDatabase database = QSqlDatabase::database(OpenConnection(), false);
    QSqlQuery query(database);
    prepareAndBind(query, false);
    const TStatementCancelWatch cancelWatch(database);
    if (!query.exec())
        RaiseSqlError(query.lastError());
    FRowsAffected = query.numRowsAffected();
}

// ---- Registration ----------------------------------------------------------------------------------------

namespace {
using DataSetClasses = TppClassList<TDataSource, TMemDataSet, TSqlDatabase, TSqlTable, TSqlQuery>;
} // namespace

void ppRegisterDataSetClasses()
{
    DataSetClasses::Register();
}

void ppUnRegisterDataSetClasses()
{
    DataSetClasses::UnRegister();
}

void ppOpenDatabasesForReading(TComponent *root, const QString &folder, const QString &databasePath,
                               const TSqlConnectionFile *connections)
{
    for (TSqlDatabase *database : root->findChildren<TSqlDatabase *>())
        database->OpenForReading(folder, databasePath,
                                 connections ? connections->Find(database->Name()) : nullptr);
}

QList<TSqlColumn> ppDescribeTableColumns(const TSqlTable &table, const QString &folder)
{
    const TSqlDatabase *source = table.Database();
    if (!source)
        throw Exception(QStringLiteral("%1: No database assigned").arg(table.Name()));
    TSqlDatabase reader;
    reader.SetName(source->Name());
    reader.AssignConnection(*source);
    reader.SetReadOnly(true);
    if (reader.IsSQLite() && QFileInfo(source->DatabaseName()).isRelative())
        reader.SetDatabaseName(QDir(folder).absoluteFilePath(source->DatabaseName()));
    return reader.TableColumns(table.TableName());
}
