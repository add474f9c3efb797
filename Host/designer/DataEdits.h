// Host/designer/DataEdits.h
#pragma once
#include <QList>
#include <QString>

class TComponent;
class TDataSource;
class TSqlDataSet;
class TSqlDatabase;
class TppDBPipeline;

// What the designer's data commands make of a design, apart from any window: each runs inside one step
// of undo and raises Exception with the reason, changing nothing, when it cannot be done. New
// components are owned by root (the module, or a report designed alone) and named so that no component
// anywhere under root has the name.

// What a data set is to read: a table by name, or the rows of a query.
struct TppDataSetChoice
{
    bool isQuery = false;
    QString tableName;
    QString sql;
    // The name a query's components are made from ("Query" when empty); a table's come from its name.
    QString name;
};

// A data set and what a report prints it through.
struct TppDataChain
{
    TSqlDataSet *dataSet = nullptr;
    TDataSource *source = nullptr;
    TppDBPipeline *pipeline = nullptr;
};

// A new database connection named ppNewConnectionName: Database (or Database2 ...); its settings are
// the caller's to give.
TSqlDatabase *ppAddConnection(TComponent *root);
QString ppNewConnectionName(TComponent *root);

// A data set over database, its data source and its pipeline, named after the table or the query's
// name: table Customers gives Customers, CustomersSource and CustomersPipeline (Customers2 ... when any
// of the three is taken). When root's report prints no pipeline yet, it prints the new one.
TppDataChain ppAddDataSet(TSqlDatabase *database, const TppDataSetChoice &choice, TComponent *root);
// The name ppAddDataSet gives the data set of choice (its source and pipeline add Source and Pipeline).
QString ppNewDataSetName(const TppDataSetChoice &choice, TComponent *root);
// A data component of componentClass (a registered class; a package's pipeline, say) named baseName
// (baseName2 ... when taken). When it is a pipeline and root's report prints none yet, the report prints
// it.
TComponent *ppAddDataComponent(const QMetaObject *componentClass, const QString &baseName, TComponent *root);
QString ppNewDataComponentName(const QString &baseName, TComponent *root);
// Points a table at another table, or gives a query other SQL (a table stays a table, a query a query).
void ppApplyDataSetChoice(TSqlDataSet *dataSet, const TppDataSetChoice &choice);

// What goes when component is deleted: itself and whatever exists only to pass its rows on (a
// connection's data sets, a data set's data sources, a data source's pipelines), in that order.
QList<TComponent *> ppComponentsRemovedWith(TComponent *component, TComponent *root);
// Deletes component with ppComponentsRemovedWith; every reference to them elsewhere under root (a
// report's data pipeline, a data text's pipeline, a master pipeline) is cleared, none left pointing at
// nothing.
void ppRemoveDataComponent(TComponent *component, TComponent *root);

// A component name made of text: its letters, digits and underscores, not starting with a digit;
// fallback when none is left ("Order Items" gives OrderItems).
QString ppIdentifierFrom(const QString &text, const QString &fallback);
