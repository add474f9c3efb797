// Host/data/SqlDataSet.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/data/DataSet.h"

#include <memory>
#include <vector>

class QSqlQuery;

// The field type of a column declared with this SQL type: INTEGER, REAL, MONEY, DATE, VARCHAR(40) ...
// size is the length in parentheses of a text type. ftUnknown for an empty or unrecognised type; the
// stored values decide then.
struct VANDREL_HOST_EXPORT TSqlColumnType
{
    TFieldType dataType = ftUnknown;
    int size = 0;
};
VANDREL_HOST_EXPORT TSqlColumnType FieldTypeFromSqlType(const QString &declaredType);

// A column of a result as the database describes it.
struct VANDREL_HOST_EXPORT TSqlColumn
{
    QString name;
    QString declaredType; // empty for an expression
    bool notNull = false;
};

// An SQLite database file, opened through QtSql on a connection of its own. Opening never creates a
// file unless CreateIfMissing is set: a mistyped path raises "Database file '...' not found", a file
// that is not an SQLite database says so. A ReadOnly database is opened by SQLite for reading only,
// whoever connects it: no statement can change it and no file is ever created.
// Closing the connection leaves open data sets as they are: they hold their rows in memory.
class VANDREL_HOST_EXPORT TSqlDatabase : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(bool CreateIfMissing READ CreateIfMissing WRITE SetCreateIfMissing)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Connected READ StoredConnected WRITE SetConnected)

public:
    explicit TSqlDatabase(TComponent *owner = nullptr);
    ~TSqlDatabase() override;

    // The file path. Changing it closes the connection.
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString &databaseName);
    bool CreateIfMissing() const { return FCreateIfMissing; }
    void SetCreateIfMissing(bool createIfMissing) { FCreateIfMissing = createIfMissing; }

    // Takes effect at the next connection; changing it closes the connection.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

    bool Connected() const { return FConnected; }
    // While a template is loading, connecting is only noted, and stays so after Loaded: a loaded module
    // connects nothing until its owner opens it (or a data set on it opens).
    void SetConnected(bool connected);
    // What a template stores for Connected: connected, or noted to be.
    bool StoredConnected() const { return FConnected || FConnectWhenLoaded; }
    void Open();
    void Close();

    // The QtSql connection name of this instance, for QSqlDatabase::database(); valid while connected.
    QString ConnectionName() const { return FConnectionName; }
    // Tables and views, sorted by name. Connects when needed.
    QStringList TableNames();
    // The columns of a table or view in order, as declared, without reading a row; the name as the
    // schema spells it goes to schemaName. Opens the database; raises Exception "Table 'X' not found in
    // 'file'" or with SQLite's words (without the database's name: the caller says whose they are).
    QList<TSqlColumn> TableColumns(const QString &tableName, QString *schemaName = nullptr);

private:
    [[noreturn]] void raiseError(const QString &message) const;

    QString FDatabaseName;
    QString FConnectionName;
    bool FCreateIfMissing = false;
    bool FReadOnly = false;
    bool FConnected = false;
    bool FConnectWhenLoaded = false;
};

// What the SQL data sets share: a database, and every row of a result read into memory on Open.
// Declared column types map through FieldTypeFromSqlType; an INTEGER column holding values beyond 32 bits
// becomes ftLargeint. Dates stored as ISO text ('2024-03-31', '2024-03-31 14:30:00', '14:30') or as numbers
// read as TDateTime; a currency column stored as REAL reads as Currency. These sets are read-only.
class VANDREL_HOST_EXPORT TSqlDataSet : public TDataSet
{
    Q_OBJECT
    Q_PROPERTY(TSqlDatabase *Database READ Database WRITE SetDatabase)
    Q_PROPERTY(int MaxResultMB READ MaxResultMB WRITE SetMaxResultMB)

public:
    ~TSqlDataSet() override;

    TSqlDatabase *Database() const { return FDatabase; }
    // Closes the data set.
    void SetDatabase(TSqlDatabase *database);

    // The most memory, in megabytes, the rows of a result may take; opening a larger result raises.
    int MaxResultMB() const { return FMaxResultMB; }
    void SetMaxResultMB(int megabytes) { FMaxResultMB = megabytes < 1 ? 1 : megabytes; }

    void Notification(TComponent *component, TOperation operation) override;

protected:
    explicit TSqlDataSet(TComponent *owner);

    // The name of the connection to run queries on; raises when no database is assigned, connects it
    // when needed.
    QString OpenConnection();
    // Reads every row of an executed query, columns described in result order.
    void LoadResult(QSqlQuery &query, const QList<TSqlColumn> &columns);

    void InternalClose() override;
    void InternalInitFieldDefs() override;
    bool IsCursorOpen() const override { return FCursorOpen; }
    int InternalRecordCount() const override { return static_cast<int>(FRows.size()); }
    Variant InternalGetFieldValue(int recordIndex, int fieldIndex) const override;

private:
    TSqlDatabase *FDatabase = nullptr;
    int FMaxResultMB = 1024;
    QList<TFieldDef> FColumns;
    QList<QList<Variant>> FRows;
    bool FCursorOpen = false;
};

// Every row of one table or view, sorted by IndexFieldNames (in memory, like the filter).
class VANDREL_HOST_EXPORT TSqlTable : public TSqlDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)

public:
    explicit TSqlTable(TComponent *owner = nullptr);
    ~TSqlTable() override;

    QString TableName() const { return FTableName; }
    // Only while closed. Open raises "Table 'X' not found" for a name the database does not have.
    void SetTableName(const QString &tableName);

protected:
    void InternalOpen() override;

private:
    QString FTableName;
};

// A value for a :name placeholder of a query. Empty until assigned; Null binds an SQL NULL.
class VANDREL_HOST_EXPORT TParam
{
public:
    explicit TParam(const QString &name) : FName(name) { }

    const QString &Name() const { return FName; }
    const Variant &Value() const { return FValue; }
    void SetValue(const Variant &value) { FValue = value; }
    void Clear() { FValue = Variant::Null(); }
    bool IsNull() const { return FValue.isNullOrEmpty(); }

private:
    QString FName;
    Variant FValue;
};

// The rows of one SELECT statement. Values reach the database only through :name parameters, bound by
// SQLite, never written into the statement: set each with ParamByName("name").SetValue(...) before Open.
// Booleans bind as 1 or 0, currency as a REAL, dates as ISO text ('2024-03-31' for a whole day,
// '2024-03-31 14:30:00' otherwise).
class VANDREL_HOST_EXPORT TSqlQuery : public TSqlDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE SetSQL)

public:
    explicit TSqlQuery(TComponent *owner = nullptr);
    ~TSqlQuery() override;

    QString SQL() const { return FSQL; }
    // Closes the query. The parameters become those the text names; one that keeps its name keeps its
    // value and its address.
    void SetSQL(const QString &sql);

    int ParamCount() const { return static_cast<int>(FParams.size()); }
    TParam &Params(int index) const;
    // Names compare without regard to case. ParamByName raises "Parameter 'x' not found".
    TParam &ParamByName(const QString &name) const;
    TParam *FindParam(const QString &name) const;

    // Runs a statement that returns no rows (INSERT, UPDATE, CREATE ...) with the same parameters.
    void ExecSQL();
    int RowsAffected() const { return FRowsAffected; }

protected:
    void InternalOpen() override;

private:
    void prepareAndBind(QSqlQuery &query, bool expectRows);

    QString FSQL;
    QString FStatement; // FSQL as the driver gets it
    QString FOtherPlaceholder;
    std::vector<std::unique_ptr<TParam>> FParams;
    int FRowsAffected = -1;
};

// The columns table has, read from its database's file (a relative name taken from folder) on a
// read-only connection of its own, so that neither the table nor its database component opens and no
// row is read: what a designer lists before anything of a template runs. Raises Exception when the
// file or the table cannot be read.
VANDREL_HOST_EXPORT QList<TSqlColumn> ppDescribeTableColumns(const TSqlTable &table, const QString &folder);

// Points every database under root at its file and opens it for reading only: databasePath, when given,
// replaces every database's file, and a relative file name is taken from folder. SQLite itself then
// refuses any change on these connections and creates no file, whichever component connects them.
// Raises Exception naming a database that cannot be opened.
VANDREL_HOST_EXPORT void ppOpenDatabasesForReading(TComponent *root, const QString &folder,
                                                   const QString &databasePath = {});

// Lets templates create the data-set classes by name: TDataSource, TMemDataSet, TSqlDatabase, TSqlTable and
// TSqlQuery, and takes them back. Part of the host's start and end (ppHostStartUnits).
VANDREL_HOST_EXPORT void ppRegisterDataSetClasses();
VANDREL_HOST_EXPORT void ppUnRegisterDataSetClasses();
