// Host/data/ItemModelPipeline.cpp
//
// The pipeline over a Qt item model: the model's columns described as fields, its rows copied when the
// pipeline opens and walked by row number, so the print never reads a model that changes under it.
#include "Host/data/ItemModelPipeline.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>

namespace {

// A value a report can show: neither missing, nor null, nor an invalid date or time.
bool holdsValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid();
    case QMetaType::QTime:
        return value.toTime().isValid();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid();
    default:
        return true;
    }
}

// The report's type for a value of the model; dtNotKnown for a value it cannot print even as text.
TppDataType dataTypeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return dtBoolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return dtInteger;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return dtLargeInt;
    case QMetaType::Float:
    case QMetaType::Double:
        return dtDouble;
    case QMetaType::QString:
    case QMetaType::QChar:
        return dtString;
    case QMetaType::QByteArray:
        return dtBLOB;
    case QMetaType::QDate:
        return dtDate;
    case QMetaType::QTime:
        return dtTime;
    case QMetaType::QDateTime:
        return dtDateTime;
    default:
        return value.canConvert<QString>() ? dtString : dtNotKnown;
    }
}

// The engine's value for a value of the model: what Variant makes of Qt's own types, the text of any
// other type that has one, Null for the rest.
Variant engineValue(const QVariant &value)
{
    if (!holdsValue(value))
        return Variant::Null();
    const TppDataType dataType = dataTypeOf(value);
    if (dataType == dtNotKnown)
        return Variant::Null();
    const bool qtType
        = dataType != dtString || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QChar;
    return qtType ? Variant::fromQVariant(value) : Variant(value.toString());
}

// The column's header as a field name; empty when it has none but the number a model shows by default.
QString headerName(const QAbstractItemModel &model, int section)
{
    const QVariant header = model.headerData(section, Qt::Horizontal, Qt::DisplayRole);
    if (header.typeId() != QMetaType::QString && header.toInt() == section + 1)
        return QString();
    return header.toString().trimmed();
}

// Field names for the model's columns, unique without regard to case: the first column with a header
// keeps it as its name; a column without one is "ColumnN" by its position; a name met again, or a
// made-up name that a header claims, takes the first number after it that no column uses.
QStringList fieldNamesOf(const QAbstractItemModel &model)
{
    QStringList headers;
    QSet<QString> claimed;
    for (int section = 0; section < model.columnCount(); ++section) {
        headers.append(headerName(model, section));
        if (!headers.last().isEmpty())
            claimed.insert(headers.last().toCaseFolded());
    }
    QStringList names;
    QSet<QString> used;
    const auto isFree = [&](const QString &name) {
        return !used.contains(name.toCaseFolded()) && !claimed.contains(name.toCaseFolded());
    };
    for (int section = 0; section < headers.size(); ++section) {
        const QString &header = headers[section];
        QString name = header;
        if (header.isEmpty() || used.contains(header.toCaseFolded())) {
            const QString base = header.isEmpty() ? QStringLiteral("Column%1").arg(section + 1) : header;
            name = base;
            for (int number = 2; !isFree(name); ++number)
                name = base + QString::number(number);
        }
        used.insert(name.toCaseFolded());
        names.append(name);
    }
    return names;
}

// Rows a lazy model (QSqlQueryModel fetches a few hundred at a time) has not handed out yet, fetched.
void fetchAllRows(QAbstractItemModel &model)
{
    while (model.canFetchMore(QModelIndex())) {
        const int before = model.rowCount();
        model.fetchMore(QModelIndex());
        if (model.rowCount() == before)
            break; // a model that promises more but gives none
    }
}

} // namespace

// The model's rows as they were when the pipeline opened, row after row.
struct TppItemModelPipeline::Snapshot
{
    QList<Column> columns;
    QHash<QString, int> columnByName; // exact names, then case-folded ones
    int rowCount = 0;
    QList<Variant> values;

    const Variant &value(int row, int column) const
    {
        return values.at(qsizetype(row) * columns.size() + column);
    }
};

TppItemModelPipeline::TppItemModelPipeline(TComponent *owner)
    : TppCustomDataPipeline(owner), FRole(Qt::DisplayRole)
{
}

TppItemModelPipeline::~TppItemModelPipeline()
{
    for (const QMetaObject::Connection &connection : std::as_const(FConnections))
        disconnect(connection);
}

void TppItemModelPipeline::SetModel(QAbstractItemModel *model)
{
    if (model == FModel)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(FConnections))
        disconnect(connection);
    FConnections.clear();
    FModel = model;
    if (model)
        connectModel();
    modelColumnsChanged();
}

void TppItemModelPipeline::SetRole(int role)
{
    if (role == FRole)
        return;
    FRole = role;
    modelColumnsChanged();
}

void TppItemModelPipeline::connectModel()
{
    QAbstractItemModel *model = FModel;
    const auto columnsChanged = [this] { modelColumnsChanged(); };
    // New or changed rows may give an empty column its first value, and so its type: found again when
    // next asked, without reading the model on every row an application adds.
    const auto rowsChanged = [this] { FColumnsKnown = false; };
    FConnections = {
        connect(model, &QAbstractItemModel::modelReset, this, columnsChanged),
        connect(model, &QAbstractItemModel::layoutChanged, this, columnsChanged),
        connect(model, &QAbstractItemModel::columnsInserted, this, columnsChanged),
        connect(model, &QAbstractItemModel::columnsRemoved, this, columnsChanged),
        connect(model, &QAbstractItemModel::columnsMoved, this, columnsChanged),
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation) {
                    if (orientation == Qt::Horizontal)
                        modelColumnsChanged();
                }),
        connect(model, &QAbstractItemModel::rowsInserted, this, rowsChanged),
        connect(model, &QAbstractItemModel::rowsRemoved, this, rowsChanged),
        connect(model, &QAbstractItemModel::dataChanged, this, rowsChanged),
    };
}

void TppItemModelPipeline::modelColumnsChanged()
{
    FColumnsKnown = false;
    // An open pipeline prints from its copy; its fields follow the model when it opens next.
    if (!FSnapshot)
        followModelColumns();
}

void TppItemModelPipeline::followModelColumns()
{
    if (!FModel && !FSnapshot)
        return; // without a model the fields are whatever was defined
    RefreshDefaultFields();
}

const QList<TppItemModelPipeline::Column> &TppItemModelPipeline::columns()
{
    if (FSnapshot)
        return FSnapshot->columns;
    if (FColumnsKnown)
        return FColumns;
    FColumns.clear();
    if (FModel) {
        const QStringList names = fieldNamesOf(*FModel);
        const int rowCount = FModel->rowCount();
        for (int column = 0; column < names.size(); ++column) {
            Column described {names[column], dtString};
            for (int row = 0; row < rowCount; ++row) {
                const QVariant value = FModel->data(FModel->index(row, column), FRole);
                if (holdsValue(value)) {
                    described.dataType = dataTypeOf(value);
                    break;
                }
            }
            FColumns.append(described);
        }
    }
    FColumnsKnown = true;
    return FColumns;
}

int TppItemModelPipeline::columnIndex(const QString &fieldName)
{
    if (FSnapshot) {
        const auto exact = FSnapshot->columnByName.constFind(fieldName);
        if (exact != FSnapshot->columnByName.constEnd())
            return *exact;
        return FSnapshot->columnByName.value(fieldName.toCaseFolded(), -1);
    }
    const QList<Column> &described = columns();
    for (int column = 0; column < described.size(); ++column) {
        if (described[column].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

// ---- Opening and moving ------------------------------------------------------------------------

void TppItemModelPipeline::OpenDataSet()
{
    if (!FModel)
        return; // nothing to open
    QAbstractItemModel &model = *FModel;
    fetchAllRows(model);

    auto snapshot = std::make_unique<Snapshot>();
    const QStringList names = fieldNamesOf(model);
    for (int column = 0; column < names.size(); ++column) {
        snapshot->columns.append(Column {names[column], dtString});
        snapshot->columnByName.insert(names[column], column);
        snapshot->columnByName.insert(names[column].toCaseFolded(), column);
    }
    QList<bool> typeFound(names.size(), false);
    snapshot->rowCount = model.rowCount();
    snapshot->values.reserve(qsizetype(snapshot->rowCount) * names.size());
    for (int row = 0; row < snapshot->rowCount; ++row) {
        for (int column = 0; column < names.size(); ++column) {
            const QVariant value = model.data(model.index(row, column), FRole);
            if (!typeFound[column] && holdsValue(value)) {
                snapshot->columns[column].dataType = dataTypeOf(value);
                typeFound[column] = true;
            }
            snapshot->values.append(engineValue(value));
        }
    }

    FSnapshot = std::move(snapshot);
    FColumnsKnown = false;
    followModelColumns();
    FCursor.setRow(0);
    TppCustomDataPipeline::OpenDataSet();
}

void TppItemModelPipeline::CloseDataSet()
{
    TppCustomDataPipeline::CloseDataSet();
    FSnapshot.reset();
    FCursor.setRow(-1);
    FCursor.freeBookmarks(); // a bookmark is a row of one copy
    followModelColumns(); // the model may have changed meanwhile
}

bool TppItemModelPipeline::CheckBOF()
{
    return !FSnapshot || FSnapshot->rowCount == 0 || FCursor.row() < 0;
}

bool TppItemModelPipeline::CheckEOF()
{
    return !FSnapshot || FSnapshot->rowCount == 0 || FCursor.row() >= FSnapshot->rowCount;
}

void TppItemModelPipeline::GotoLastRecord()
{
    FCursor.setRow(GetRecordCount() - 1);
}

void TppItemModelPipeline::TraverseBy(int count)
{
    FCursor.moveBy(count, GetRecordCount());
}

int TppItemModelPipeline::GetRecordCount()
{
    return FSnapshot ? FSnapshot->rowCount : 0;
}

// ---- Bookmarks ----------------------------------------------------------------------------------

TppBookmark TppItemModelPipeline::GetBookmark()
{
    return FCursor.bookmark(RecordState());
}

void TppItemModelPipeline::GotoBookmark(TppBookmark bookmark)
{
    const auto mark = FCursor.mark(bookmark, UserName());
    if (!GetActive())
        return;
    FCursor.moveTo(mark, GetRecordCount());
    RestoreRecordState(mark.state);
}

void TppItemModelPipeline::FreeBookmark(TppBookmark bookmark)
{
    FCursor.freeBookmark(bookmark);
}

// ---- Values and fields --------------------------------------------------------------------------

Variant TppItemModelPipeline::GetFieldValue(const QString &fieldName)
{
    const TppField *field = FieldObjectForFieldName(fieldName);
    if (!field)
        RaiseFieldNotFound(fieldName);
    if (!HasCurrentRecord())
        return Variant::Null();
    const int column = columnIndex(field->FieldName());
    return column < 0 ? Variant::Null() : FSnapshot->value(FCursor.row(), column);
}

QImage TppItemModelPipeline::GetFieldAsPicture(const QString &fieldName)
{
    const Variant value = GetFieldValue(fieldName);
    return value.isNullOrEmpty() ? QImage() : QImage::fromData(value.toBytes());
}

TppDataType TppItemModelPipeline::GetFieldDataType(const QString &fieldName)
{
    const int column = columnIndex(fieldName);
    return column < 0 ? TppCustomDataPipeline::GetFieldDataType(fieldName) : columns().at(column).dataType;
}

TppFieldAlignment TppItemModelPipeline::GetFieldAlignment(const QString &fieldName)
{
    const int column = columnIndex(fieldName);
    return column < 0 ? TppCustomDataPipeline::GetFieldAlignment(fieldName)
                      : ppDefaultAlignmentFor(columns().at(column).dataType);
}

bool TppItemModelPipeline::GetFieldNames(QStringList &fieldNames)
{
    if (!FModel && !FSnapshot)
        return TppCustomDataPipeline::GetFieldNames(fieldNames);
    fieldNames.clear();
    for (const Column &column : columns())
        fieldNames.append(column.name);
    return !fieldNames.isEmpty();
}
