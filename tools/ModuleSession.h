// tools/ModuleSession.h
#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class PackagesLoaded;
class TComponent;
class TppReport;

// Where a module is kept in a template table instead of a file: the row of table whose nameField holds
// name (and, with a filterField, whose filterField holds filterValue), the template text in
// templateField, in the SQLite database file database.
struct TemplateTableAddress
{
    QString database;
    QString table;
    QString nameField;
    QString templateField;
    QString filterField;
    QString filterValue;
    QString name;
};

// What every command that opens a module shares: the host started and the component packages loaded
// for as long as the session lives, and a module template (a data module holding its data sets,
// pipelines and one report) read into it, its databases opened for reading only. Everything is ended
// in reverse: the module is freed before the packages its classes come from are unloaded.
class ModuleSession
{
public:
    // Loads the packages named, or else every package found where the host looks for them. Raises
    // Exception when one cannot be loaded, and then leaves nothing started.
    explicit ModuleSession(const QStringList &packages);
    ~ModuleSession();
    ModuleSession(const ModuleSession &) = delete;
    ModuleSession &operator=(const ModuleSession &) = delete;

    // Reads the module at modulePath and finds its one report, then points every database of the
    // module at its data and opens it read-only: connectionFile, when given, sets the databases its
    // sections name (driver, server, user, password, database); databasePath, when given, replaces every
    // SQLite database's file; a relative file name is taken from the module's folder. Loading runs none
    // of the module's queries. Raises Exception when a file is missing, cannot be read, or the module
    // holds no report or more than one.
    void Open(const QString &modulePath, const QString &databasePath = {},
              const QString &connectionFile = {});
    // The same for a module kept in a template table, read without writing its database; the module's
    // relative database names are taken from the folder of that database.
    void OpenFromTable(const TemplateTableAddress &address, const QString &databasePath = {},
                       const QString &connectionFile = {});

    // Set before Open, over whatever the module says: the longest a server may run one statement
    // (TSqlDatabase::StatementTimeout) and the bound of every data set's rows, which may pass the cap a
    // template is held to (TSqlDataSet::MaxResultMB). Unset, the module's own settings stand.
    void SetStatementTimeout(int seconds) { FStatementTimeout = seconds; }
    void SetMaxResultMB(int megabytes) { FMaxResultMB = megabytes; }

    TComponent *Module() const { return FModule.get(); }
    TppReport *Report() const { return FReport; }

private:
    void adopt(std::unique_ptr<TComponent> module, const QString &where, const QString &folder,
               const QString &databasePath, const QString &connectionFile);

    std::unique_ptr<PackagesLoaded> FPackages;
    std::unique_ptr<TComponent> FModule;
    TppReport *FReport = nullptr;
    std::optional<int> FStatementTimeout;
    std::optional<int> FMaxResultMB;
};

class CommandLine;
class QCommandLineOption;
struct QueryParameterValue;

// The options of every command that opens a module or loads the component packages, alike everywhere.
QCommandLineOption ppPackageOption();
QCommandLineOption ppDatabaseOption();
QCommandLineOption ppConnectionOption();
// The queries' parameters (--param NAME[:TYPE]=VALUE, repeatable) and the formats (--locale-file FILE),
// for the commands that run a module's report.
QCommandLineOption ppParamOption();
QCommandLineOption ppLocaleFileOption();
// The --db value; an empty name (which would quietly leave the module's own database in place) is a
// usage error.
QString ppDatabaseValue(const CommandLine &line, const QCommandLineOption &database);
// The --param values, read: a text that is no NAME[:TYPE]=VALUE, or a name given twice, is a usage error.
QList<QueryParameterValue> ppParamValues(const CommandLine &line, const QCommandLineOption &param);
// --template-table DATABASE:TABLE:NAMEFIELD:TEMPLATEFIELD and --template-filter FIELD=VALUE: the
// module is then the name of a template in that table.
QCommandLineOption ppTemplateTableOption();
QCommandLineOption ppTemplateFilterOption();
// The table's address for the module named name, or nullopt without --template-table; a value that is
// not of that form is a usage error.
std::optional<TemplateTableAddress> ppTemplateTableValue(const CommandLine &line,
                                                         const QCommandLineOption &table,
                                                         const QCommandLineOption &filter,
                                                         const QString &name);
// The --connection value, which must not be empty either.
QString ppConnectionValue(const CommandLine &line, const QCommandLineOption &connection);
