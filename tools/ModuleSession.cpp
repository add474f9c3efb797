// tools/ModuleSession.cpp
//
// Opening a module for a command: packages, the module template, its one report and its databases,
// read-only. A module is data, not a program: loading it runs nothing, and its databases are opened so
// that SQLite itself refuses any change and any new file, and a server runs it in a read-only
// transaction.
#include "tools/ModuleSession.h"

#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/model/Component.h"
#include "Host/model/Packages.h"
#include "Host/report/HostUnits.h"
#include "Host/report/ImageComponents.h"
#include "Host/report/Report.h"
#include "Host/report/ReportTemplate.h"
#include "Host/report/SubReport.h"
#include "Host/template/Template.h"
#include "Host/template/TemplateTable.h"
#include "tools/CommandLine.h"
#include "tools/PackagesLoaded.h"
#include "tools/QueryParameters.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <optional>

namespace {

// The module's one report; the child reports of its subreports print as part of it.
TppReport *findTheReport(TComponent *root, const QString &modulePath)
{
    // The root counts when it is a report itself; below it, child reports are left out because
    // they print as part of the report that holds their subreport, so a module with one report and
    // two subreports counts one.
    QList<TppReport *> reports;
    if (auto *report = qobject_cast<TppReport *>(root))
        reports.append(report);
    for (TppReport *report : root->findChildren<TppReport *>()) {
        if (!qobject_cast<TppChildReport *>(report))
            reports.append(report);
    }
    // Zero or several reports both raise, so the caller always gets exactly one report.
    if (reports.isEmpty())
        throw Exception(QStringLiteral("The module %1 holds no report").arg(modulePath));
    if (reports.size() > 1)
        throw Exception(QStringLiteral("The module %1 holds %2 reports; it must hold one")
                            .arg(modulePath)
                            .arg(reports.size()));
    return reports.first();
}

} // namespace

ModuleSession::ModuleSession(const QStringList &packages, PackagesLoaded::Loading loading)
    : FPackages(std::make_unique<PackagesLoaded>(packages, loading))
{
}

// The module is freed here, before FPackages is destroyed; the module's objects are instances of
// classes the packages provide, and FPackages is declared first, so it is destroyed last.
ModuleSession::~ModuleSession()
{
    // The module's objects are instances of the packages' classes.
    FReport = nullptr;
    FModule.reset();
}

void ModuleSession::Open(const QString &modulePath, const QString &databasePath,
                         const QString &connectionFile)
{
    // Checking first gives a plain "not found" message. The module's own folder becomes the folder
    // its relative database names and pictures are taken from.
    if (!QFileInfo(modulePath).isFile())
        throw Exception(QStringLiteral("Module file '%1' not found").arg(modulePath));
    adopt(std::unique_ptr<TComponent>(ppLoadComponentFromFile(modulePath)), modulePath,
          QFileInfo(modulePath).absolutePath(), databasePath, connectionFile);
}

void ModuleSession::OpenFromTable(const TemplateTableAddress &address, const QString &databasePath,
                                  const QString &connectionFile)
{
    // Only a file that exists is opened, so a wrong path raises here and no new SQLite file is
    // created.
    if (!QFileInfo(address.database).isFile())
        throw Exception(QStringLiteral("Database file '%1' not found").arg(address.database));
    std::unique_ptr<TComponent> module;
    {
        // The database and settings live only in this block; once ppLoadComponentFromTable
        // returns, the loaded component is the only thing kept.
        TSqlDatabase database;
        database.SetDatabaseName(address.database);
        database.SetReadOnly(true);
        TppTemplateDatabaseSettings settings;
        settings.SetDatabase(&database);
        settings.SetTableName(address.table);
        settings.SetNameField(address.nameField);
        settings.SetTemplateField(address.templateField);
        settings.SetFilterField(address.filterField);
        settings.SetFilterValue(address.filterValue);
        settings.SetName(address.name);
        module.reset(ppLoadComponentFromTable(settings));
    }
    // The where text, such as 'Sales' of Templates, is what error messages name in place of a file
    // path.
    adopt(std::move(module), QStringLiteral("'%1' of %2").arg(address.name, address.table),
          QFileInfo(address.database).absolutePath(), databasePath, connectionFile);
    // This runs after adopt because adopt is what sets FModule.
    ppNoteTemplateName(FModule.get(), address.name);
}

void ModuleSession::adopt(std::unique_ptr<TComponent> module, const QString &where, const QString &folder,
                          const QString &databasePath, const QString &connectionFile)
{
    // The connection file is read before anything else, so a bad file raises while the module is
    // still held by the local pointer and the session is left as it was.
    std::optional<TSqlConnectionFile> connections;
    if (!connectionFile.isEmpty())
        connections = TSqlConnectionFile::Load(connectionFile);
    // The report is found before any database is touched, so a module without exactly one report
    // raises before opening anything.
    TppReport *report = findTheReport(module.get(), where);
    // The overrides are applied before ppOpenDatabasesForReading, to every database and data set
    // anywhere in the module; unset, each keeps the module's own value.
    if (FStatementTimeout) {
        for (TSqlDatabase *database : module->findChildren<TSqlDatabase *>())
            database->SetStatementTimeout(*FStatementTimeout);
    }
    if (FMaxResultMB) {
        for (TSqlDataSet *dataSet : module->findChildren<TSqlDataSet *>())
            dataSet->SetMaxResultMBBeyondTemplateCap(*FMaxResultMB);
    }
    // connections is passed as a pointer, or nullptr when no --connection was given.
    ppOpenDatabasesForReading(module.get(), folder, databasePath, connections ? &*connections : nullptr);
    ppSetPictureFolder(module.get(), folder);
    // Ownership moves to the session only at this point, once every step above has succeeded; any
    // earlier exception frees the module together with the local pointer.
    FModule = std::move(module);
    FReport = report;
}

QCommandLineOption ppPackageOption()
{
    return QCommandLineOption(QStringLiteral("package"),
                              QStringLiteral("load this component package (repeatable) instead of those in\n"
                                             "lib/vandrel/packages beside the program"),
                              QStringLiteral("FILE"));
}

QCommandLineOption ppDatabaseOption()
{
    return QCommandLineOption(QStringLiteral("db"),
                              QStringLiteral("the database file every SQLite database of the module reads"),
                              QStringLiteral("DATABASE"));
}

QCommandLineOption ppConnectionOption()
{
    return QCommandLineOption(QStringLiteral("connection"),
                              QStringLiteral("a connection file: per database of the module, its driver,\n"
                                             "host, port, user, password and database (see README)"),
                              QStringLiteral("FILE"));
}

QCommandLineOption ppParamOption()
{
    return QCommandLineOption(
        QStringLiteral("param"),
        QStringLiteral("bind the queries' :NAME parameter (repeatable); a TYPE such as\n"
                       "dtInteger or dtDate reads VALUE as that type. Without one a\n"
                       "number written plainly (0, 42, -7, 2.5) binds as a number, so\n"
                       ":Cust = 0 holds for Cust=0, and anything else as text; force\n"
                       "text with NAME:dtString=VALUE (--param Code:dtString=42)"),
        QStringLiteral("NAME[:TYPE]=VALUE"));
}

QCommandLineOption ppLocaleFileOption()
{
    return QCommandLineOption(QStringLiteral("locale-file"),
                              QStringLiteral("Name=value lines overriding the US-English formats"),
                              QStringLiteral("FILE"));
}

QList<QueryParameterValue> ppParamValues(const CommandLine &line, const QCommandLineOption &param)
{
    // A parameter the command line got wrong is its fault, found before anything runs.
    try {
        // An Exception from parsing is turned into a usage failure for the command line, which
        // reports the parser's own message.
        return QueryParameterValue::ParseAll(line.values(param));
    } catch (const Exception &error) {
        line.fail(error.Message());
    }
}

QString ppDatabaseValue(const CommandLine &line, const QCommandLineOption &database)
{
    // A value of only spaces counts as empty. When --db is not set at all, the empty string is
    // returned, and the module's own databases stay in place.
    if (line.isSet(database) && line.value(database).trimmed().isEmpty())
        line.fail(QStringLiteral("--db needs a database file name"));
    return line.value(database);
}

QCommandLineOption ppTemplateTableOption()
{
    return QCommandLineOption(
        QStringLiteral("template-table"),
        QStringLiteral("read MODULE as the name of a template kept in TABLE of the SQLite\n"
                       "file DATABASE, the name in NAMEFIELD and the template in TEMPLATEFIELD"),
        QStringLiteral("DATABASE:TABLE:NAMEFIELD:TEMPLATEFIELD"));
}

QCommandLineOption ppTemplateFilterOption()
{
    return QCommandLineOption(QStringLiteral("template-filter"),
                              QStringLiteral("with --template-table, only the rows whose FIELD holds VALUE"),
                              QStringLiteral("FIELD=VALUE"));
}

std::optional<TemplateTableAddress> ppTemplateTableValue(const CommandLine &line,
                                                         const QCommandLineOption &table,
                                                         const QCommandLineOption &filter,
                                                         const QString &name)
{
    // --template-filter has no meaning on its own, so it is refused when no table is given.
    if (!line.isSet(table)) {
        if (line.isSet(filter))
            line.fail(QStringLiteral("--template-filter needs --template-table"));
        return std::nullopt;
    }
    // The three names are the last parts: the file name before them may hold a colon of its own.
    const QString value = line.value(table);
    // Example: C:\data\t.db:Templates:Name:Body splits into five parts. The three takeLast calls
    // give Body, Name and Templates, and the two parts left, C and \data\t.db, are joined back
    // into C:\data\t.db.
    QStringList parts = value.split(QLatin1Char(':'));
    if (parts.size() < 4)
        line.fail(QStringLiteral("--template-table takes DATABASE:TABLE:NAMEFIELD:TEMPLATEFIELD, not '%1'")
                      .arg(value));
    TemplateTableAddress address;
    address.templateField = parts.takeLast().trimmed();
    address.nameField = parts.takeLast().trimmed();
    address.table = parts.takeLast().trimmed();
    address.database = parts.join(QLatin1Char(':'));
    // Each of the four parts must be non-empty; a value such as db::Name:Body fails because its
    // table is empty.
    if (address.database.trimmed().isEmpty() || address.table.isEmpty() || address.nameField.isEmpty()
        || address.templateField.isEmpty())
        line.fail(QStringLiteral("--template-table takes DATABASE:TABLE:NAMEFIELD:TEMPLATEFIELD, not '%1'")
                      .arg(value));
    if (line.isSet(filter)) {
        const QString condition = line.value(filter);
        const qsizetype equals = condition.indexOf(QLatin1Char('='));
        // A value of -1 (no '=') or 0 (an empty field, as in =x) is refused.
        if (equals <= 0)
            line.fail(QStringLiteral("--template-filter takes FIELD=VALUE, not '%1'").arg(condition));
        // Only the first '=' splits the condition: Kind=a=b gives the field Kind and the value
        // a=b. The value is kept untrimmed, so spaces in it count.
        address.filterField = condition.left(equals).trimmed();
        address.filterValue = condition.mid(equals + 1);
    }
    address.name = name;
    return address;
}

QString ppConnectionValue(const CommandLine &line, const QCommandLineOption &connection)
{
    // This works like ppDatabaseValue: an unset option gives an empty string, while a set option
    // with only spaces is refused.
    if (line.isSet(connection) && line.value(connection).trimmed().isEmpty())
        line.fail(QStringLiteral("--connection needs a file name"));
    return line.value(connection);
}
