// Host/data/SqlDataSet.h
#pragma once
#include "Host/core/Exception.h"
#include "Host/core/HostExport.h"
#include "Host/data/DataSet.h"
#include "Host/data/SqlConnection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlError;
class TResultRows;
class TSqliteStatement;
class TSqlKeyedRead;
struct sqlite3_stmt;
class QSqlQuery;

// The field type of a column declared with this SQL type: INTEGER, REAL, MONEY, DATE, VARCHAR(40) ...
// size is the length in parentheses of a text type. ftUnknown for an empty or unrecognised type; the
// stored values decide then.
struct VANDREL_HOST_EXPORT TSqlColumnType
{
    // The field type the declared type maps to.
    TFieldType dataType = DataSetEnums::ftUnknown;
    // The length in parentheses of a text type; 0 otherwise.
    int size = 0;
};
VANDREL_HOST_EXPORT TSqlColumnType FieldTypeFromSqlType(const QString &declaredType);

// A column of a result as the database describes it.
struct VANDREL_HOST_EXPORT TSqlColumn
{
    // The column's name in the result.
    QString name;
    QString declaredType; // empty for an expression
    // Whether the column is declared NOT NULL.
    bool notNull = false;
};

// A database, opened through QtSql on a connection of its own: an SQLite file (the default driver) or a
// database on a server (PostgreSQL, MySQL/MariaDB, or any through ODBC).
//
// SQLite: DatabaseName is the file. Opening never creates a file unless CreateIfMissing is set: a
// mistyped path raises "Database file '...' not found", a file that is not an SQLite database says so.
// A ReadOnly database is opened by SQLite for reading only, whoever connects it: no statement can change
// it and no file is ever created.
//
// Servers: DatabaseName names the database on the server at HostName and Port, and UserName connects.
// The password is no property, so no template ever holds it: it comes from a connection file
// (ApplyConnectionSettings) or else from the environment, VANDREL_DB_PASSWORD_<NAME> (NAME the
// component's name as written or in capitals) before VANDREL_DB_PASSWORD; with none the driver's own
// defaults apply (PGPASSWORD, ~/.pgpass ...). A ReadOnly server connection runs everything inside a
// read-only transaction, and statements run one at a time, so that no statement can change data (on
// that connection: what the server itself lets a statement reach, another database through dblink,
// only the rights of the user can hold back). On PostgreSQL the server stops a statement that runs
// longer than StatementTimeout, and a statement under way is cancelled on the server when the run is
// asked to stop (ppRequestCancel).
// Closing the connection leaves open data sets as they are: they hold their rows.
class VANDREL_HOST_EXPORT TSqlDatabase : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString DriverName READ DriverName WRITE SetDriverName)
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(QString HostName READ HostName WRITE SetHostName)
    Q_PROPERTY(int Port READ Port WRITE SetPort)
    Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(bool CreateIfMissing READ CreateIfMissing WRITE SetCreateIfMissing)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int StatementTimeout READ StatementTimeout WRITE SetStatementTimeout)
    Q_PROPERTY(bool Connected READ StoredConnected WRITE SetConnected)

public:
    explicit TSqlDatabase(TComponent *owner = nullptr);
    ~TSqlDatabase() override;

    // SQLite (the default), PostgreSQL, MySQL, MariaDB or ODBC, or Qt's own driver names QSQLITE, QPSQL,
    // QMYSQL and QODBC, in any case. Changing it closes the connection; an unknown name raises on Open.
    QString DriverName() const { return FDriverName; }
    void SetDriverName(const QString &driverName);
    // The Qt driver DriverName names (QSQLITE ...), empty for a name no supported driver has.
    QString QtDriverName() const;
    // Whether the connection is to an SQLite file.
    bool IsSQLite() const;

    // The file path for SQLite, the database's name on a server. Changing it closes the connection.
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString &databaseName);
    // Where the server listens and who connects (ignored for SQLite); a Port of 0 is the driver's
    // default. Changing one closes the connection.
    QString HostName() const { return FHostName; }
    void SetHostName(const QString &hostName);
    int Port() const { return FPort; }
    void SetPort(int port);
    // The user the connection logs in as (ignored for SQLite); changing it closes the connection.
    QString UserName() const { return FUserName; }
    void SetUserName(const QString &userName);
    // Takes what the settings name (a connection file's section); closes the connection.
    void ApplyConnectionSettings(const TSqlConnectionSettings &settings);
    // Takes source's driver, host, port, user, password and database: the same connection on a
    // component of its own.
    void AssignConnection(const TSqlDatabase &source);

    // Whether connecting to an SQLite file that does not exist creates it; never for a read-only connection.
    bool CreateIfMissing() const { return FCreateIfMissing; }
    void SetCreateIfMissing(bool createIfMissing);

    // Takes effect at the next connection; changing it closes the connection.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

    // The longest, in seconds, a server may run one statement before it stops it; 0 for no limit.
    // PostgreSQL only (other servers keep their own limits). Takes effect at the next connection;
    // changing it closes the connection.
    static constexpr int DefaultStatementTimeout = 600;
    // The statement timeout in seconds; 0 for none.
    int StatementTimeout() const { return FStatementTimeout; }
    void SetStatementTimeout(int seconds);

    // Whether the connection is open.
    bool Connected() const { return FConnected; }
    // While a template is loading, connecting is only noted, and stays so after Loaded: a loaded module
    // connects nothing until its owner opens it (or a data set on it opens).
    void SetConnected(bool connected);
    // What a template stores for Connected: noted to connect, or connected as a template or the designer
    // said. A connection a program or a print opened is for that run only: its template stays as it was.
    bool StoredConnected() const { return FConnectWhenLoaded || (FConnected && FConnectedAsStored); }
    // Connects, as SetConnected(true) does.
    void Open();
    // Disconnects, as SetConnected(false) does.
    void Close();
    // Points the database at what a run reads and opens it for reading only (ppOpenDatabasesForReading):
    // settings (a connection file's section) when given, then a SQLite file databasePath when given,
    // else its file name taken from folder when relative. A template written afterwards still stores
    // what was set before, until the program sets a connection setting itself.
    void OpenForReading(const QString &folder, const QString &databasePath = {},
                        const TSqlConnectionSettings *settings = nullptr);

    QVariant TemplateValue(const char *propertyName, const QVariant &value) const override;

    // The QtSql connection name of this instance, for QSqlDatabase::database(); valid while connected.
    QString ConnectionName() const { return FConnectionName; }
    // Tables and views, sorted by name. Connects when needed.
    QStringList TableNames();
    // The columns of a table or view in order, as declared, without reading a row; the name as the
    // schema spells it goes to schemaName. Opens the database; raises Exception "Table 'X' not found in
    // 'file'" or with the database's words (without the database's name: the caller says whose they are).
    QList<TSqlColumn> TableColumns(const QString &tableName, QString *schemaName = nullptr);
    // A failed statement ends a server's transaction for every later one; on a read-only server
    // connection this starts a fresh read-only transaction, so that the connection stays usable.
    void RecoverFromFailedStatement();

Q_SIGNALS:
    // The connection is about to close: whoever keeps a statement prepared on it lets it go now.
    void Disconnecting();

private:
    [[noreturn]] void raiseError(const QString &message) const;
    void openSQLite();
    void openServer(const QString &driver);
    QString password() const;
    void startReadOnlyTransaction();
    QList<TSqlColumn> serverTableColumns(const QString &tableName, QString *schemaName);
    // A connection setting the program sets itself is the author's again.
    void forgetAuthoredSettings();

    QString FDriverName;
    QString FDatabaseName;
    QString FHostName;
    int FPort = 0;
    QString FUserName;
    std::optional<QString> FPassword; // from a connection file; never published, never stored
    QString FConnectionName;
    bool FCreateIfMissing = false;
    bool FReadOnly = false;
    int FStatementTimeout = DefaultStatementTimeout;
    bool FConnected = false;
    bool FConnectWhenLoaded = false;
    bool FConnectedAsStored = false; // connected because a template or the designer said so
    // What the author had set, kept while a run reads other settings (OpenForReading).
    struct AuthoredSettings
    {
        QString driverName, databaseName, hostName, userName;
        int port = 0;
        bool readOnly = false;
        bool createIfMissing = false;
        bool connected = false;
    };
    std::optional<AuthoredSettings> FAuthored;
    bool FApplyingRunSettings = false;
};

// What the SQL data sets share: a database, and every row of a result read on Open. The rows are kept
// compactly, and a large result's go to a temporary file (removed on Close), so that memory stays flat
// however many rows there are; the two blocks of rows read last are held as values. The rows are kept
// in the order IndexFieldNames has on Open (the view's order, sorted in runs and merged when the
// database did not send them so), so that a sorted view reads them forward as an unsorted one does.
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

    // The connection the data set reads through.
    TSqlDatabase *Database() const { return FDatabase; }
    // Closes the data set.
    void SetDatabase(TSqlDatabase *database);

    // The most memory, in megabytes, the rows of a result would take held as values; opening a larger
    // result raises. The rows are not held so, but the bound still stops a query without end before it
    // fills the disk (or memory, when the temporary file cannot take them). A template may ask for at
    // most TemplateMaxResultMB: what a module says must not let it take all of a machine's memory.
    static constexpr int TemplateMaxResultMB = 4096;
    // The bound on a result's size in megabytes, 1 to TemplateMaxResultMB.
    int MaxResultMB() const { return FMaxResultMB; }
    void SetMaxResultMB(int megabytes) { FMaxResultMB = std::clamp(megabytes, 1, TemplateMaxResultMB); }
    // The same bound without the template's cap: for whoever runs the print (a command-line option).
    void SetMaxResultMBBeyondTemplateCap(int megabytes) { FMaxResultMB = std::max(megabytes, 1); }

    void Notification(TComponent *component, TOperation operation) override;

protected:
    explicit TSqlDataSet(TComponent *owner);

    // The name of the connection to run queries on; raises when no database is assigned, connects it
    // when needed.
    QString OpenConnection();
    // Reads every row of an executed query, columns described in result order.
    void LoadResult(QSqlQuery &query, const QList<TSqlColumn> &columns);
    // The same for a statement SQLite prepared, read straight from SQLite; steps it to its end.
    // knownDefinitions, when given, are the fields' definitions, decided beforehand by every row of the
    // table rather than by the rows this statement returns.
    void LoadSqliteResult(TSqliteStatement &statement, const QList<TSqlColumn> &columns,
                          const QList<TFieldDef> *knownDefinitions = nullptr);
    // Puts the loaded rows in the order of IndexFieldNames, so that the view reads them forward.
    // lastColumnIsStoredOrder: the result's last column is no field but the rows' stored order (a
    // table's rowid), which orders rows of equal keys.
    void SortRows(bool lastColumnIsStoredOrder);
    // Raises the database's words for a failed statement, after letting a server connection recover.
    [[noreturn]] void RaiseSqlError(const QSqlError &error);

    void InternalClose() override;
    void InternalInitFieldDefs() override;
    bool IsCursorOpen() const override;
    int InternalRecordCount() const override;
    Variant InternalGetFieldValue(int recordIndex, int fieldIndex) const override;
    bool InternalRecordsSortedBy(const QList<int> &fieldIndexes) const override;

    // Runs a call that raises the database's words, raising them as this data set's error instead.
    template<typename Call> auto RaisingAsDataSet(Call call) const -> decltype(call())
    {
        try {
            return call();
        } catch (const Exception &error) {
            RaiseError(error.Message());
        }
    }

private:
    struct OpenResult;
    [[noreturn]] void RaiseResultTooLarge() const;
    void takeResult(const QList<TFieldDef> &definitions, const QList<TSqlColumnType> &declared,
                    std::unique_ptr<TResultRows> rows);

    TSqlDatabase *FDatabase = nullptr;
    int FMaxResultMB = 1024;
    QList<TFieldDef> FColumns;
    // The rows of the open result and the blocks of them read last; null while closed.
    std::unique_ptr<OpenResult> FResult;
};

// Every row of one table or view, in the order of IndexFieldNames. On SQLite the database orders them
// (ORDER BY the named columns, quoted, then the rowid, so that rows of equal keys keep the table's
// order); the rows are checked against the view's own order as they are taken, and sorted again where
// the two differ. The filter is applied in memory.
class VANDREL_HOST_EXPORT TSqlTable : public TSqlDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)

public:
    explicit TSqlTable(TComponent *owner = nullptr);
    ~TSqlTable() override;

    // The table whose rows the data set holds.
    QString TableName() const { return FTableName; }
    // Only while closed. Open raises "Table 'X' not found" for a name the database does not have.
    void SetTableName(const QString &tableName);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalRestrictToKeys() override;

private:
    // " ORDER BY" the columns IndexFieldNames names, empty for none; raises for a name the table lacks.
    QString orderByClause(const QList<TSqlColumn> &columns) const;
    // Opens with only the rows of the restricting keys (the key restriction's and the master link's),
    // asked of SQLite; false where it cannot be asked
    // (no restriction, keys the database compares otherwise, a view), and the whole table is read.
    bool openByKeys(const QSqlDatabase &database, const QList<TSqlColumn> &columns, const QString &selectList,
                    const QString &table);
    void loadKeyedRows();

    QString FTableName;
    // While the table holds one restriction's rows: the statement that reads them (gone when the
    // connection closes, prepared again on the next restriction), what it reads and how.
    bool FKeyedMode = false;
    std::unique_ptr<TSqlKeyedRead> FKeyedRead;
    QStringList FKeyedFields;
    QString FKeyedOrder; // the IndexFieldNames the statement orders by
    QList<TSqlColumnType> FKeyTypes;
    QList<TSqlColumn> FKeyedColumns;
    QList<TFieldDef> FKeyedDefinitions;
    QMetaObject::Connection FDisconnecting;
};

// A value for a :name placeholder of a query. Empty until assigned; Null binds an SQL NULL.
class VANDREL_HOST_EXPORT TParam
{
public:
    // A parameter for the placeholder :name, empty until assigned.
    explicit TParam(const QString &name) : FName(name) { }

    // The placeholder's name, without the colon.
    const QString &Name() const { return FName; }
    // The value bound to the placeholder.
    const Variant &Value() const { return FValue; }
    void SetValue(const Variant &value) { FValue = value; }
    // Makes the value Null, which binds an SQL NULL.
    void Clear() { FValue = Variant::Null(); }
    // Whether the value is Null or empty.
    bool IsNull() const { return FValue.isNullOrEmpty(); }

private:
    QString FName;
    Variant FValue;
};

// The rows of one SELECT statement. Values reach the database only through :name parameters, bound by
// the database, never written into the statement: set each with ParamByName("name").SetValue(...) before
// Open. Booleans bind as 1 or 0 on SQLite (as booleans on a server), currency as a REAL, dates as ISO
// text ('2024-03-31' for a whole day, '2024-03-31 14:30:00' otherwise). On a server the statement is one
// statement: a ';' anywhere but at its end is refused.
class VANDREL_HOST_EXPORT TSqlQuery : public TSqlDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE SetSQL)

public:
    explicit TSqlQuery(TComponent *owner = nullptr);
    ~TSqlQuery() override;

    // The statement's text, with :name placeholders for its values.
    QString SQL() const { return FSQL; }
    // Closes the query. The parameters become those the text names; one that keeps its name keeps its
    // value and its address.
    void SetSQL(const QString &sql);

    // How many parameters the text names.
    int ParamCount() const { return static_cast<int>(FParams.size()); }
    // The parameter at index, from 0.
    TParam &Params(int index) const;
    // Names compare without regard to case. ParamByName raises "Parameter 'x' not found".
    TParam &ParamByName(const QString &name) const;
    // The parameter of that name, ignoring case; nullptr when the text names none.
    TParam *FindParam(const QString &name) const;

    // Runs a statement that returns no rows (INSERT, UPDATE, CREATE ...) with the same parameters.
    void ExecSQL();
    // The rows the last ExecSQL inserted, changed or deleted.
    int RowsAffected() const { return FRowsAffected; }

protected:
    void InternalOpen() override;

private:
    void checkStatement() const;
    // The value for each placeholder SQLite found in statement, in order, by placeholder.
    QList<std::pair<QString, QVariant>> sqliteBindings(sqlite3_stmt *statement, bool expectRows) const;
    void openOnSQLite(const QSqlDatabase &database);
    void prepareAndBind(QSqlQuery &query, bool expectRows);
    void prepareAndBindOnServer(QSqlQuery &query);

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

// Points every database under root at its data and opens it for reading only. connections, when given,
// sets each database its file names (by the database's component name) first; then databasePath, when
// given, replaces the file of every SQLite database, and a relative file name is taken from folder.
// SQLite itself then refuses any change on these connections and creates no file, and a server runs
// everything in a read-only transaction, whichever component connects them. Raises Exception naming a
// database that cannot be opened.
VANDREL_HOST_EXPORT void ppOpenDatabasesForReading(TComponent *root, const QString &folder,
                                                   const QString &databasePath = {},
                                                   const TSqlConnectionFile *connections = nullptr);

// Lets templates create the data-set classes by name: TDataSource, TMemDataSet, TSqlDatabase, TSqlTable and
// TSqlQuery, and takes them back. Part of the host's start and end (ppHostStartUnits).
VANDREL_HOST_EXPORT void ppRegisterDataSetClasses();
VANDREL_HOST_EXPORT void ppUnRegisterDataSetClasses();
