// Host/template/TemplateTable.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/data/SqlDataSet.h"
#include "Host/model/Component.h"

#include <QPointer>
#include <QString>

// Where a template is kept in a database: the row of TableName whose NameField holds Name, the template
// text in TemplateField. With a FilterField, the table is shared by several kinds of template: only rows
// whose FilterField holds FilterValue are read, listed or replaced, and a row added is given that value,
// so two kinds may each keep a template of the same name. The table and field names are checked against the
// database's schema before any statement uses them; the name and the text only ever reach SQLite as bound
// values.
class VANDREL_HOST_EXPORT TppTemplateDatabaseSettings : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(TSqlDatabase *Database READ Database WRITE SetDatabase)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(QString NameField READ NameField WRITE SetNameField)
    Q_PROPERTY(QString TemplateField READ TemplateField WRITE SetTemplateField)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString FilterField READ FilterField WRITE SetFilterField)
    Q_PROPERTY(QString FilterValue READ FilterValue WRITE SetFilterValue)

public:
    explicit TppTemplateDatabaseSettings(QObject *parent = nullptr);

    // Becomes nullptr when the database is freed.
    TSqlDatabase *Database() const { return FDatabase; }
    void SetDatabase(TSqlDatabase *database) { FDatabase = database; }
    // The table the templates are kept in.
    QString TableName() const { return FTableName; }
    void SetTableName(const QString &tableName) { FTableName = tableName; }
    // The field that holds a template's name.
    QString NameField() const { return FNameField; }
    void SetNameField(const QString &nameField) { FNameField = nameField; }
    // The field that holds a template's text.
    QString TemplateField() const { return FTemplateField; }
    void SetTemplateField(const QString &templateField) { FTemplateField = templateField; }
    // The name of the template to read or write.
    QString Name() const { return FName; }
    void SetName(const QString &name) { FName = name; }
    // The field that tells which kind of template a row holds; empty when the table holds one kind.
    QString FilterField() const { return FFilterField; }
    void SetFilterField(const QString &filterField) { FFilterField = filterField; }
    // The value of FilterField for the rows these settings read, list and write.
    QString FilterValue() const { return FFilterValue; }
    void SetFilterValue(const QString &filterValue) { FFilterValue = filterValue; }

    void Assign(const TPersistent *source) override;

private:
    QPointer<TSqlDatabase> FDatabase;
    QString FTableName;
    QString FNameField;
    QString FTemplateField;
    QString FName;
    QString FFilterField;
    QString FFilterValue;
};

// Stores the template text of root in the row named settings.Name(), each component without a name
// named first as a saved design has it (ppNameUnnamedComponents): the row is updated when it exists
// and added otherwise, in one transaction, so a failure leaves the row as it was. Opens a closed
// database. Raises Exception naming an unknown table or field, or with SQLite's words.
VANDREL_HOST_EXPORT void ppSaveComponentToTable(TComponent *root,
                                                const TppTemplateDatabaseSettings &settings);

// The names of the templates in the table (of the filter's kind), sorted without regard to case; Name
// plays no part. Opens a closed database. Raises Exception as ppSaveComponentToTable does.
VANDREL_HOST_EXPORT QStringList ppTemplateNamesInTable(const TppTemplateDatabaseSettings &settings);

// Builds the component tree of the template in the row named settings.Name(), owned by owner (may be
// nullptr); raises "Template 'X' not found in table T" when there is no such row. Opens a closed database.
VANDREL_HOST_EXPORT TComponent *ppLoadComponentFromTable(const TppTemplateDatabaseSettings &settings,
                                                         TComponent *owner = nullptr);
