// Host/designer/DataEdits.cpp — connections, data sets, sources and pipelines added, changed and
// removed as one step each.
#include "Host/designer/DataEdits.h"

#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataSet.h"
#include "Host/data/SqlDataSet.h"
#include "Host/designer/DesignClipboard.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Component.h"
#include "Host/report/Report.h"

namespace {

// base, or base2, base3 ... : the first for which every name base + suffix is free under root.
QString freeBaseName(const QString &base, const QStringList &suffixes, TComponent *root)
{
    // The loop always ends, as some number gives free names. With base Customers and
    // CustomersSource taken, it returns Customers2 once Customers2, Customers2Source and
    // Customers2Pipeline are all free.
    for (int number = 1;; ++number) {
        const QString candidate = number == 1 ? base : base + QString::number(number);
        if (std::none_of(suffixes.begin(), suffixes.end(),
                         [&](const QString &suffix) { return ppNameTaken(root, candidate + suffix); }))
            return candidate;
    }
}

TppReport *reportOf(TComponent *root)
{
    // The root itself may be the report; otherwise it is the first report findChild meets,
    // searching recursively.
    if (auto *report = qobject_cast<TppReport *>(root))
        return report;
    return root->findChild<TppReport *>();
}

} // namespace

QString ppIdentifierFrom(const QString &text, const QString &fallback)
{
    QString name;
    for (const QChar c : text) {
        // Only ASCII letters and digits, plus the underscore, are kept: "Ünits" gives "nits".
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_'))
            name.append(c);
    }
    // Leading digits are dropped so the name is an identifier: "2nd Quarter" gives "ndQuarter".
    // Text that is all digits ends empty and gives fallback.
    while (!name.isEmpty() && name.front().isDigit())
        name.remove(0, 1);
    return name.isEmpty() ? fallback : name;
}

QString ppNewConnectionName(TComponent *root)
{
    return freeBaseName(QStringLiteral("Database"), {QString()}, root);
}

TSqlDatabase *ppAddConnection(TComponent *root)
{
    const QString name = ppNewConnectionName(root);
    auto *database = new TSqlDatabase(root);
    database->SetName(name);
    return database;
}

QString ppNewDataSetName(const TppDataSetChoice &choice, TComponent *root)
{
    const QString wanted = choice.isQuery ? ppIdentifierFrom(choice.name, QStringLiteral("Query"))
                                          : ppIdentifierFrom(choice.tableName, QStringLiteral("Table"));
    return freeBaseName(wanted, {QString(), QStringLiteral("Source"), QStringLiteral("Pipeline")}, root);
}

TppDataChain ppAddDataSet(TSqlDatabase *database, const TppDataSetChoice &choice, TComponent *root)
{
    // All three checks come before anything is made, so a raised reason leaves root unchanged.
    if (!database)
        throw Exception(QStringLiteral("Choose the connection the data comes from"));
    if (!choice.isQuery && choice.tableName.trimmed().isEmpty())
        throw Exception(QStringLiteral("Choose a table"));
    if (choice.isQuery && choice.sql.trimmed().isEmpty())
        throw Exception(QStringLiteral("Give the query's SQL"));

    // The same name NewTable and NewQuery predict before the change, so their selection of base
    // plus Pipeline finds the new pipeline.
    const QString base = ppNewDataSetName(choice, root);

    TppDataChain chain;
    if (choice.isQuery) {
        auto *query = new TSqlQuery(root);
        query->SetSQL(choice.sql);
        chain.dataSet = query;
    } else {
        auto *table = new TSqlTable(root);
        table->SetTableName(choice.tableName.trimmed());
        chain.dataSet = table;
    }
    // The name is given only after construction; the new unnamed component does not clash with the
    // names checked before it existed.
    chain.dataSet->SetName(base);
    chain.dataSet->SetDatabase(database);

    chain.source = new TDataSource(root);
    chain.source->SetName(base + QStringLiteral("Source"));
    chain.source->SetDataSet(chain.dataSet);

    chain.pipeline = new TppDBPipeline(root);
    chain.pipeline->SetName(base + QStringLiteral("Pipeline"));
    chain.pipeline->SetDataSource(chain.source);

    // A newcomer's first data is what the report prints.
    TppReport *report = reportOf(root);
    // A report that already prints a pipeline keeps it; only the first data is set as the report's
    // data.
    if (report && !report->DataPipeline())
        report->SetDataPipeline(chain.pipeline);
    return chain;
}

QString ppNewDataComponentName(const QString &baseName, TComponent *root)
{
    return freeBaseName(ppIdentifierFrom(baseName, QStringLiteral("Data")), {QString()}, root);
}

TComponent *ppAddDataComponent(const QMetaObject *componentClass, const QString &baseName, TComponent *root)
{
    // A null class becomes an empty class name. A result that is not a TComponent raises before
    // anything is named or wired.
    const QString className = componentClass ? QString::fromLatin1(componentClass->className()) : QString();
    auto *component = qobject_cast<TComponent *>(ppCreateObject(className, root));
    if (!component)
        throw Exception(QStringLiteral("The designer cannot make a %1").arg(className));
    component->SetName(ppNewDataComponentName(baseName, root));
    TppReport *report = reportOf(root);
    // Only a pipeline can become the report's data, and only when the report prints none yet.
    if (auto *pipeline = qobject_cast<TppDataPipeline *>(component);
        pipeline && report && !report->DataPipeline())
        report->SetDataPipeline(pipeline);
    return component;
}

void ppApplyDataSetChoice(TSqlDataSet *dataSet, const TppDataSetChoice &choice)
{
    if (auto *table = qobject_cast<TSqlTable *>(dataSet)) {
        if (choice.tableName.trimmed().isEmpty())
            throw Exception(QStringLiteral("Choose a table"));
        // The table is closed before its name changes, so it does not stay open over the old
        // table.
        table->Close();
        table->SetTableName(choice.tableName.trimmed());
    } else if (auto *query = qobject_cast<TSqlQuery *>(dataSet)) {
        if (choice.sql.trimmed().isEmpty())
            throw Exception(QStringLiteral("Give the query's SQL"));
        query->SetSQL(choice.sql);
    }
}

QList<TComponent *> ppComponentsRemovedWith(TComponent *component, TComponent *root)
{
    QList<TComponent *> removed {component};
    const auto all = root->findChildren<TComponent *>();
    // Each pass takes what serves something already taken: data sets, then sources, then pipelines.
    for (qsizetype i = 0; i < removed.size(); ++i) {
        for (TComponent *candidate : all) {
            // Already-taken components are skipped, so no component is listed twice.
            if (removed.contains(candidate))
                continue;
            const auto *dataSet = qobject_cast<TSqlDataSet *>(candidate);
            const auto *source = qobject_cast<TDataSource *>(candidate);
            const auto *pipeline = qobject_cast<TppDBPipeline *>(candidate);
            if ((dataSet && dataSet->Database() == removed.at(i))
                || (source && source->DataSet() == removed.at(i))
                || (pipeline && pipeline->DataSource() == removed.at(i)))
                removed.append(candidate);
        }
    }
    return removed;
}

void ppRemoveDataComponent(TComponent *component, TComponent *root)
{
    // A missing component, or the root itself, raises before anything is deleted.
    if (!component || component == root)
        throw Exception(QStringLiteral("Choose a connection, data set, source or pipeline to delete"));
    const QList<TComponent *> removed = ppComponentsRemovedWith(component, root);
    // Last first: a pipeline goes before the source it reads. Whatever refers to one (a report, a data
    // text, a detail pipeline) hears of its removal through its free notification and lets go of it.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        delete *it;
}
