// Host/designer/DataTree.cpp — the pipelines and fields a report can print, and the payload of a
// field's drag.
#include "Host/designer/DataTree.h"

#include "Host/core/DataType.h"
#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/Field.h"
#include "Host/data/SqlDataSet.h"
#include "Host/data/SqlSample.h"
#include "Host/model/Component.h"

#include <QDataStream>
#include <QHeaderView>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

// Items say what they stand for in these roles.
constexpr int PipelineNameRole = Qt::UserRole;
// Field rows carry both the pipeline name and the field name. Pipeline rows carry the pipeline
// name in two roles. Connection and data set rows carry only ComponentNameRole. mimeData relies on
// FieldNameRole alone to tell draggable rows apart.
constexpr int FieldNameRole = Qt::UserRole + 1;
// The component a row stands for: a pipeline, a connection or a data set.
constexpr int ComponentNameRole = Qt::UserRole + 2;

// This walks the tree depth-first in ComponentCount order, which is the order of the listed
// pipelines. Unnamed or hidden pipelines are left out.
void collectPipelines(TComponent *component, QList<TppDataPipeline *> &pipelines)
{
    if (auto *pipeline = qobject_cast<TppDataPipeline *>(component)) {
        if (pipeline->Visible() && !pipeline->Name().isEmpty())
            pipelines.append(pipeline);
        return; // what a pipeline owns are its fields
    }
    for (int i = 0; i < component->ComponentCount(); ++i)
        collectPipelines(component->Components(i), pipelines);
}

// "String" for dtString.
QString typeText(TppDataType dataType)
{
    QString name = ppDataTypeName(dataType);
    // Only a leading "dt" is removed; a name without it is shown unchanged.
    if (name.startsWith(QLatin1String("dt")))
        name.remove(0, 2);
    return name;
}

// Each field shows its alias, with its real name as the tooltip. When the listing throws or yields
// nothing, the pipeline gets one disabled placeholder row whose tooltip holds the error message,
// or is empty when there are simply no fields.
void addFields(QTreeWidgetItem *pipelineItem, TppDataPipeline *pipeline, const QString &folder)
{
    QString unknownReason;
    try {
        for (const TppDesignField &field : ppDesignFieldsOf(pipeline, folder)) {
            auto *item = new QTreeWidgetItem(pipelineItem, {field.alias, typeText(field.dataType)});
            item->setData(0, PipelineNameRole, pipeline->Name());
            item->setData(0, FieldNameRole, field.name);
            item->setToolTip(0, field.name);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    } catch (const Exception &error) {
        unknownReason = error.Message();
    }
    if (pipelineItem->childCount() == 0) {
        auto *none = new QTreeWidgetItem(pipelineItem, {TppDataTree::tr("(no fields known)")});
        none->setFlags(Qt::NoItemFlags);
        none->setToolTip(0, unknownReason);
    }
}

} // namespace

TppDataTree::TppDataTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("dataTree"));
    setColumnCount(2);
    setHeaderLabels({tr("Field"), tr("Type")});
    header()->setStretchLastSection(false);
    // The name column takes the spare width and the type column fits its text. Rows can only be
    // dragged out, as copies, one at a time.
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QList<TppDesignField> ppDesignFieldsOf(TppDataPipeline *pipeline, const QString &folder)
{
    // A pipeline describes its fields by its own field objects or by what its data set knows while
    // closed. Listing them never opens the data set: opening runs the template's SQL. A closed SQL
    // table is described from its database's schema on a read-only connection of the designer's own, a
    // closed SQLite query by its statement prepared there and never run.
    QList<TppDesignField> fields;
    // A null pipeline gives an empty list rather than an error.
    if (!pipeline)
        return fields;
    for (int i = 0; i < pipeline->FieldCount(); ++i) {
        const TppField *field = pipeline->Fields(i);
        fields.append({field->FieldName(), field->FieldAlias(), field->DataType()});
    }
    const auto *dbPipeline = qobject_cast<TppDBPipeline *>(pipeline);
    const auto *table = dbPipeline ? qobject_cast<TSqlTable *>(dbPipeline->DataSet()) : nullptr;
    const auto *query = dbPipeline ? qobject_cast<TSqlQuery *>(dbPipeline->DataSet()) : nullptr;
    QList<TSqlColumn> columns;
    // The schema is consulted only when the pipeline has no field objects of its own and its data
    // set is closed. Otherwise the field objects are the whole answer.
    if (fields.isEmpty() && table && !table->Active())
        columns = ppDescribeTableColumns(*table, folder);
    else if (fields.isEmpty() && query && !query->Active())
        columns = ppDescribeQueryColumns(*query, folder); // prepared, never run
    for (const TSqlColumn &column : std::as_const(columns)) {
        const TSqlColumnType type = FieldTypeFromSqlType(column.declaredType);
        // A column has no alias, so its name serves as both. Its declared SQL type is mapped to a
        // field type and size, then to a data type.
        fields.append({column.name, column.name, FieldTypeToDataType(type.dataType, type.size)});
    }
    return fields;
}

void TppDataTree::SetModuleFolder(const QString &folder)
{
    FModuleFolder = folder;
    Reload();
}

void TppDataTree::SetRoot(TComponent *root)
{
    FRoot = root;
    Reload();
}

void TppDataTree::Reload()
{
    // The current row's component name is kept across the rebuild so SetCurrentComponent can
    // restore it. With no root the tree stays empty.
    const QString current = CurrentComponentName();
    clear();
    if (!FRoot)
        return;
    QList<TppDataPipeline *> pipelines;
    collectPipelines(FRoot, pipelines);
    for (TppDataPipeline *pipeline : std::as_const(pipelines)) {
        auto *item = new QTreeWidgetItem(this, {pipeline->UserName(), tr("Pipeline")});
        item->setData(0, PipelineNameRole, pipeline->Name());
        item->setData(0, ComponentNameRole, pipeline->Name());
        item->setToolTip(0, pipeline->Name());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        addFields(item, pipeline, FModuleFolder);
        item->setExpanded(true);
        // A field editor changes the fields while the designer looks on.
        connect(pipeline, &TppDataPipeline::PropertyChanged, this, &TppDataTree::reloadSoon,
                Qt::UniqueConnection);
    }
    addConnections();
    SetCurrentComponent(current);
}

void TppDataTree::reloadSoon()
{
    // Once for all the changes one edit makes, after the editor has finished making them.
    if (FReloadPending)
        return;
    // The flag is cleared before Reload runs, so a change made afterwards schedules a new reload.
    FReloadPending = true;
    QTimer::singleShot(0, this, [this] {
        FReloadPending = false;
        Reload();
    });
}

// Each named database gets a row with its data sets nested under it. The remaining data sets,
// those without a database, go at top level.
void TppDataTree::addConnections()
{
    const auto componentItem
        = [](QTreeWidgetItem *item, const TComponent *component, const QString &kind, const QString &tip) {
              item->setText(0, component->Name());
              item->setText(1, kind);
              item->setData(0, ComponentNameRole, component->Name());
              item->setToolTip(0, tip);
              item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
              return item;
          };
    // findChildren searches the whole tree below root, not just its direct children.
    const auto dataSets = FRoot->findChildren<TSqlDataSet *>();
    const auto addDataSets = [&](QTreeWidgetItem *parent, const TSqlDatabase *database) {
        for (const TSqlDataSet *dataSet : dataSets) {
            if (dataSet->Database() != database || dataSet->Name().isEmpty())
                continue;
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
            if (const auto *table = qobject_cast<const TSqlTable *>(dataSet))
                componentItem(item, dataSet, tr("Table"), tr("Table %1").arg(table->TableName()));
            else if (const auto *query = qobject_cast<const TSqlQuery *>(dataSet))
                componentItem(item, dataSet, tr("Query"), query->SQL());
        }
    };
    for (const TSqlDatabase *database : FRoot->findChildren<TSqlDatabase *>()) {
        if (database->Name().isEmpty())
            continue;
        const QString where = database->IsSQLite()
            ? tr("SQLite file %1").arg(database->DatabaseName())
            : tr("%1 database %2").arg(database->DriverName(), database->DatabaseName());
        auto *item = componentItem(new QTreeWidgetItem(this), database, tr("Connection"), where);
        addDataSets(item, database);
        item->setExpanded(true);
    }
    // A null database matches exactly the data sets whose Database() is null.
    addDataSets(nullptr, nullptr); // data sets no connection feeds yet
}

QString TppDataTree::CurrentComponentName() const
{
    const QTreeWidgetItem *item = currentItem();
    if (!item)
        return {};
    const QString name = item->data(0, ComponentNameRole).toString();
    // A field row has no ComponentNameRole, so its pipeline's name is returned. A placeholder row
    // has neither role and yields an empty name.
    return name.isEmpty() ? item->data(0, PipelineNameRole).toString() : name;
}

void TppDataTree::SetCurrentComponent(const QString &name)
{
    if (name.isEmpty())
        return;
    // The first row in tree order with that component name wins. Field rows never match, and an
    // unknown name leaves the current row unchanged.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->data(0, ComponentNameRole).toString() == name) {
            setCurrentItem(*it);
            return;
        }
    }
}

void TppDataTree::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    // The hint appears only when a root is set yet nothing is listed.
    if (topLevelItemCount() > 0 || !FRoot)
        return;
    // An empty pane says how data gets here.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
                     Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
                     tr("No data yet. Data ▸ New Connection… connects a database; Data ▸ New Table… "
                        "then lists its fields here to drag onto the report."));
}

QStringList TppDataTree::mimeTypes() const
{
    return {QString::fromLatin1(ppDataFieldMimeType)};
}

// The first selected field row supplies the payload. Pipeline and connection rows give nullptr, so
// they produce no drag data.
QMimeData *TppDataTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    for (const QTreeWidgetItem *item : items) {
        const QString fieldName = item->data(0, FieldNameRole).toString();
        if (!fieldName.isEmpty())
            return ppDataFieldMime(item->data(0, PipelineNameRole).toString(), fieldName);
    }
    return nullptr;
}

QMimeData *ppDataFieldMime(const QString &pipelineName, const QString &fieldName)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // The stream version is fixed on both ends, so the writer and ppDataFieldFromMime agree on how
    // the strings are encoded.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << pipelineName << fieldName;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(ppDataFieldMimeType), payload);
    mime->setText(pipelineName + QLatin1Char('.') + fieldName);
    return mime;
}

bool ppDataFieldFromMime(const QMimeData *mime, QString &pipelineName, QString &fieldName)
{
    // The outputs are cleared first, so every false return leaves both names empty.
    pipelineName.clear();
    fieldName.clear();
    if (!mime || !mime->hasFormat(QString::fromLatin1(ppDataFieldMimeType)))
        return false;
    QDataStream stream(mime->data(QString::fromLatin1(ppDataFieldMimeType)));
    stream.setVersion(QDataStream::Qt_6_0);
    QString pipeline;
    QString field;
    stream >> pipeline >> field;
    // The payload names one pipeline by a component name and one field, and nothing more.
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || !TComponent::IsValidIdent(pipeline)
        || field.trimmed().isEmpty())
        return false;
    pipelineName = pipeline;
    fieldName = field;
    return true;
}
