// Host/template/TemplateTable.cpp — report templates kept as rows of a database table.
#include "Host/template/TemplateTable.h"
#include "Host/core/Exception.h"
#include "Host/model/ComponentNames.h"
#include "Host/template/Template.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// SQLite's own words when it has any; the driver's otherwise.
QString sqlErrorText(const QSqlError &error)
{
    // SQLite reports "not an error" when its last call succeeded, so that text is skipped in
    // favour of the driver's text, and then the generic text when the driver gives none.
    const QString database = error.databaseText();
    if (!database.isEmpty() && database != QLatin1String("not an error"))
        return database;
    return error.driverText().isEmpty() ? error.text() : error.driverText();
}

// A name taken from the schema, quoted so that SQLite reads it as an identifier whatever it contains.
QString quotedIdentifier(const QString &name)
{
    // Each double quote is doubled before the whole is wrapped, so a"b becomes "a""b" and cannot
    // end the identifier early.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The template table of some settings, its names as the schema spells them: only these ever reach the
// text of a statement, and only quoted.
struct TemplateTable
{
    // The connection is looked up by name after locateTable has opened it, and is not opened again
    // here.
    QSqlDatabase database;
    QString table;
    QString nameField;
    QString templateField;
    QString filterField; // empty: every row
    // Meaningful only when filterField is set; bindFilter ignores it otherwise.
    QString filterValue;

    // The condition a statement adds after its own to keep to the filter's rows, and its value bound.
    QString filterCondition(const QString &conjunction) const
    {
        // For field Kind and "AND" this gives ` AND "Kind" = ?`. With no filter it gives an empty
        // string and the statement is unchanged. Its placeholder is always last, so bindFilter
        // must follow the statement's own bound values.
        return filterField.isEmpty()
            ? QString()
            : QStringLiteral(" %1 %2 = ?").arg(conjunction, quotedIdentifier(filterField));
    }
    void bindFilter(QSqlQuery &query) const
    {
        if (!filterField.isEmpty())
            query.addBindValue(filterValue);
    }
};

// Matches the trimmed field against the columns without regard to case and returns the schema's
// spelling, so " title " finds Title. The first match in column order wins, and the error names
// the field as it was given.
QString schemaColumn(const QStringList &columns, const QString &field, const QString &table)
{
    for (const QString &column : columns) {
        if (column.compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            return column;
    }
    throw Exception(QStringLiteral("Field '%1' not found in table %2").arg(field, table));
}

// Listing templates needs no template name; reading and saving do.
enum class NameNeeded { No, Yes };

// Resolves the settings' table and field names to the schema's own spellings. The checks run
// before the database is opened, so a missing database or name fails without opening anything.
TemplateTable locateTable(const TppTemplateDatabaseSettings &settings,
                          NameNeeded nameNeeded = NameNeeded::Yes)
{
    TSqlDatabase *database = settings.Database();
    if (!database)
        throw Exception(
            QStringLiteral("No database given for template table '%1'").arg(settings.TableName()));
    if (nameNeeded == NameNeeded::Yes && settings.Name().isEmpty())
        throw Exception(QStringLiteral("No template name given for table %1").arg(settings.TableName()));
    database->Open();

    TemplateTable located;
    located.database = QSqlDatabase::database(database->ConnectionName(), false);

    // The names from the settings are compared only as bound values.
    QSqlQuery lookup(located.database);
    // COLLATE NOCASE lets the configured name differ in case. The spelling returned is the one
    // used in every later statement.
    lookup.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    lookup.addBindValue(settings.TableName().trimmed());
    if (!lookup.exec())
        throw Exception(sqlErrorText(lookup.lastError()));
    if (!lookup.next())
        throw Exception(QStringLiteral("Table '%1' not found in '%2'")
                            .arg(settings.TableName(), database->DatabaseName()));
    located.table = lookup.value(0).toString();

    QSqlQuery describe(located.database);
    describe.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    describe.addBindValue(located.table);
    if (!describe.exec())
        throw Exception(sqlErrorText(describe.lastError()));
    QStringList columns;
    while (describe.next())
        columns.append(describe.value(0).toString());
    located.nameField = schemaColumn(columns, settings.NameField(), located.table);
    located.templateField = schemaColumn(columns, settings.TemplateField(), located.table);
    // A filter field of only spaces counts as none, and FilterValue is then ignored.
    if (!settings.FilterField().trimmed().isEmpty()) {
        located.filterField = schemaColumn(columns, settings.FilterField(), located.table);
        located.filterValue = settings.FilterValue();
    }
    return located;
}

// Rolls back unless committed, so that every way out of a failed save leaves the table as it was and
// the connection free for the next transaction.
class Transaction
{
public:
    // When starting the transaction fails, the constructor throws, so no destructor runs and
    // nothing is rolled back.
    explicit Transaction(QSqlDatabase &database) : FDatabase(database)
    {
        if (!FDatabase.transaction())
            throw Exception(
                QStringLiteral("Cannot start a transaction: %1").arg(sqlErrorText(FDatabase.lastError())));
    }
    // The result of the rollback is ignored, so the destructor never throws while another
    // exception unwinds.
    ~Transaction()
    {
        if (!FCommitted)
            FDatabase.rollback();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        // When the commit fails, FCommitted stays false, and the destructor then rolls back.
        if (!FDatabase.commit())
            throw Exception(
                QStringLiteral("Cannot save the template: %1").arg(sqlErrorText(FDatabase.lastError())));
        FCommitted = true;
    }

private:
    // A reference, so the QSqlDatabase must outlive the Transaction. In ppSaveComponentToTable,
    // located is declared first and so is destroyed last.
    QSqlDatabase &FDatabase;
    bool FCommitted = false;
};

void execOrRaise(QSqlQuery &query)
{
    if (!query.exec())
        throw Exception(QStringLiteral("Cannot save the template: %1").arg(sqlErrorText(query.lastError())));
}

} // namespace

TppTemplateDatabaseSettings::TppTemplateDatabaseSettings(QObject *parent) : TPersistent(parent) { }

// Copies every field only from another settings object. Any other source goes to
// TPersistent::Assign.
void TppTemplateDatabaseSettings::Assign(const TPersistent *source)
{
    const auto *settings = qobject_cast<const TppTemplateDatabaseSettings *>(source);
    if (!settings) {
        TPersistent::Assign(source);
        return;
    }
    FDatabase = settings->FDatabase;
    FTableName = settings->FTableName;
    FNameField = settings->FNameField;
    FTemplateField = settings->FTemplateField;
    FName = settings->FName;
    FFilterField = settings->FFilterField;
    FFilterValue = settings->FFilterValue;
}

void ppSaveComponentToTable(TComponent *root, const TppTemplateDatabaseSettings &settings)
{
    // Written first: a component that cannot be written must not leave a transaction behind.
    ppNameUnnamedComponents(root);
    const QString text = ppWriteComponent(root);
    // The lookup comes after the text is written, so an unwritable component never touches the
    // database.
    TemplateTable located = locateTable(settings);
    const QString table = quotedIdentifier(located.table);
    const QString nameField = quotedIdentifier(located.nameField);
    const QString templateField = quotedIdentifier(located.templateField);

    Transaction transaction(located.database);
    QSqlQuery update(located.database);
    // With a filter this reads UPDATE "T" SET "Text" = ? WHERE "Name" = ? AND "Kind" = ?, bound as
    // text, name, then filter value.
    update.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?%4")
                       .arg(table, templateField, nameField, located.filterCondition(QStringLiteral("AND"))));
    update.addBindValue(text);
    update.addBindValue(settings.Name());
    located.bindFilter(update);
    execOrRaise(update);
    // No row matched the name and filter, so one is added. Every row that matched has already been
    // updated.
    if (update.numRowsAffected() == 0) {
        QSqlQuery insert(located.database);
        // The filter value is written into the new row so that later filtered reads and lists find
        // it.
        if (located.filterField.isEmpty()) {
            insert.prepare(
                QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, nameField, templateField));
        } else {
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                               .arg(table, nameField, templateField, quotedIdentifier(located.filterField)));
        }
        insert.addBindValue(settings.Name());
        insert.addBindValue(text);
        located.bindFilter(insert);
        execOrRaise(insert);
    }
    // Any exception before this line leaves the transaction uncommitted, and the destructor rolls
    // it back.
    transaction.commit();
}

QStringList ppTemplateNamesInTable(const TppTemplateDatabaseSettings &settings)
{
    const TemplateTable located = locateTable(settings, NameNeeded::No);
    QSqlQuery select(located.database);
    select.setForwardOnly(true);
    // The filter is the only condition here, so it opens with WHERE, as in SELECT "Name" FROM "T"
    // WHERE "Kind" = ?.
    select.prepare(QStringLiteral("SELECT %1 FROM %2%3")
                       .arg(quotedIdentifier(located.nameField), quotedIdentifier(located.table),
                            located.filterCondition(QStringLiteral("WHERE"))));
    located.bindFilter(select);
    if (!select.exec())
        throw Exception(
            QStringLiteral("Cannot list the templates: %1").arg(sqlErrorText(select.lastError())));
    QStringList names;
    while (select.next())
        names.append(select.value(0).toString());
    // Duplicate names stay in the list.
    names.sort(Qt::CaseInsensitive);
    return names;
}

TComponent *ppLoadComponentFromTable(const TppTemplateDatabaseSettings &settings, TComponent *owner)
{
    QString text;
    {
        // The block scope ends the query and located before the components are read.
        const TemplateTable located = locateTable(settings);
        QSqlQuery select(located.database);
        select.setForwardOnly(true);
        // LIMIT 1 means that when several rows match, only the first one SQLite returns is read.
        select.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4 LIMIT 1")
                           .arg(quotedIdentifier(located.templateField), quotedIdentifier(located.table),
                                quotedIdentifier(located.nameField),
                                located.filterCondition(QStringLiteral("AND"))));
        select.addBindValue(settings.Name());
        located.bindFilter(select);
        if (!select.exec())
            throw Exception(
                QStringLiteral("Cannot read the template: %1").arg(sqlErrorText(select.lastError())));
        if (!select.next())
            throw Exception(
                QStringLiteral("Template '%1' not found in table %2").arg(settings.Name(), located.table));
        // A NULL template field gives an empty text here.
        text = select.value(0).toString();
    }
    // The statement and its connection handle are let go first: the components read may close or reopen
    // the database.
    return ppReadComponent(text, owner);
}
