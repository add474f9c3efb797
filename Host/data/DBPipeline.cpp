// Host/data/DBPipeline.cpp
//
// The pipeline over a data source: pipeline positions mapped onto the data set's cursor, the data
// set's columns offered as fields, and a data link that notices when someone else moves or closes it.
#include "Host/data/DBPipeline.h"

#include "Host/core/Exception.h"
#include "Host/data/Field.h"
#include "Host/data/ResolvedNames_p.h"

#include <QScopedValueRollback>

#include <memory>

// A field of the data set as asked for by name, and the value it read last. The value is held apart
// from the entry, which the name memo copies about.
struct TppDBPipeline::Column
{
    struct Reading
    {
        Variant value;
        // Where value was read: the data set's stamp (0 for not yet) and its record number then.
        quint64 valueStamp = 0;
        int recNo = 0;
    };

    TField *field = nullptr;
    std::shared_ptr<Reading> reading = std::make_shared<Reading>();
};

// Hears of the data set on behalf of the pipeline.
class TppDBPipeline::Link : public TDataLink
{
public:
    explicit Link(TppDBPipeline *pipeline) : FPipeline(pipeline) { }

protected:
    void ActiveChanged() override { FPipeline->dataSetActiveChanged(); }
    void DataSetChanged() override { FPipeline->dataSetMovedElsewhere(); }
    void DataSetScrolled(int) override { FPipeline->dataSetMovedElsewhere(); }

private:
    TppDBPipeline *FPipeline;
};

TppDBPipeline::TppDBPipeline(TComponent *owner)
    : TppCustomDataPipeline(owner), FLink(std::make_unique<Link>(this)),
      FColumns(std::make_unique<TppResolvedNames<Column>>())
{
}

TppDBPipeline::~TppDBPipeline()
{
    // While the data set can still be reached: a data set this pipeline opened is closed again.
    Close();
}

TDataSet *TppDBPipeline::DataSet() const
{
    // Through the link, which lets go of a data source that is being freed before anyone else hears.
    return FLink->DataSet();
}

void TppDBPipeline::SetDataSource(TDataSource *dataSource)
{
    if (dataSource == FDataSource)
        return;
    Close();
    FDataSource = dataSource;
    FLink->SetDataSource(dataSource);
    forgetDataSetFields();
    if (dataSource)
        FreeNotification(dataSource);
    // A template being read brings its own fields and names the data source only afterwards.
    if (AutoCreateFields() && !IsLoading())
        FreeFields();
}

void TppDBPipeline::Notification(TComponent *component, TOperation operation)
{
    TppCustomDataPipeline::Notification(component, operation);
    if (operation == opRemove && component == FDataSource) {
        FDataSource = nullptr;
        forgetDataSetFields();
        FOpenedDataSet = false;
        FBookmarks.clear();
    }
}

// ---- Opening and moving ------------------------------------------------------------------------

bool TppDBPipeline::GetActive()
{
    return TppCustomDataPipeline::GetActive() && FLink->Active();
}

void TppDBPipeline::OpenDataSet()
{
    TDataSet *dataSet = DataSet();
    if (!dataSet || !FDataSource->Enabled())
        return; // nothing to open, or a disabled source that passes nothing on
    if (!dataSet->Active()) {
        if (!FOpenDataSource)
            return;
        QScopedValueRollback moving(FMoving, true);
        // A detail opens with its master's first keys, so that a set asking its database fetches
        // only those records, never the whole table first.
        QStringList detailFieldNames;
        QList<Variant> masterValues;
        bool keysKnown = false;
        try {
            keysKnown = MasterKeys(detailFieldNames, masterValues);
        } catch (const Exception &) {
            // A master that cannot tell its keys yet: the detail opens whole, and follows it later.
        }
        if (keysKnown)
            restrictDataSet(*dataSet, detailFieldNames, masterValues);
        dataSet->Open();
        FOpenedDataSet = true;
    }
    RefreshDefaultFields();
    FBeforeStart = FPastEnd = false;
    TppCustomDataPipeline::OpenDataSet();
}

void TppDBPipeline::CloseDataSet()
{
    TppCustomDataPipeline::CloseDataSet();
    FBookmarks.clear(); // data-set bookmarks belong to one opening
    FBeforeStart = FPastEnd = false;
    TDataSet *dataSet = DataSet();
    const bool closeIt = FOpenedDataSet && FCloseDataSource && dataSet;
    FOpenedDataSet = false;
    if (closeIt) {
        QScopedValueRollback moving(FMoving, true);
        dataSet->Close();
        dataSet->SetKeyRestriction({}, {});
    }
}

void TppDBPipeline::MasterKeysChanged(const QStringList &detailFieldNames, const QList<Variant> &masterValues)
{
    // Only a set this pipeline opened is its own to restrict: others may show it whole.
    TDataSet *dataSet = DataSet();
    if (!dataSet || !FOpenedDataSet || !dataSet->Active())
        return;
    QScopedValueRollback moving(FMoving, true);
    restrictDataSet(*dataSet, detailFieldNames, masterValues);
}

void TppDBPipeline::restrictDataSet(TDataSet &dataSet, const QStringList &detailFieldNames,
                                    const QList<Variant> &masterValues)
{
    // The link names this pipeline's fields; the set knows them by its own columns' names.
    QStringList columns;
    for (const QString &name : detailFieldNames) {
        const TppField *field = FindField(name);
        const QString column = field ? field->FieldName() : name;
        if (!dataSet.FindField(column) && dataSet.Active())
            return; // a link to no column: the pipeline says so when it reads the field
        columns.append(column);
    }
    dataSet.SetKeyRestriction(columns, masterValues);
}

bool TppDBPipeline::CheckBOF()
{
    const TDataSet *dataSet = DataSet();
    return !dataSet || dataSet->IsEmpty() || FBeforeStart;
}

bool TppDBPipeline::CheckEOF()
{
    const TDataSet *dataSet = DataSet();
    return !dataSet || dataSet->IsEmpty() || FPastEnd;
}

void TppDBPipeline::GotoFirstRecord()
{
    QScopedValueRollback moving(FMoving, true);
    if (TDataSet *dataSet = DataSet())
        dataSet->First();
    FBeforeStart = FPastEnd = false;
}

void TppDBPipeline::GotoLastRecord()
{
    QScopedValueRollback moving(FMoving, true);
    if (TDataSet *dataSet = DataSet())
        dataSet->Last();
    FBeforeStart = FPastEnd = false;
}

void TppDBPipeline::TraverseBy(int count)
{
    TDataSet *dataSet = DataSet();
    if (!dataSet || count == 0)
        return;
    QScopedValueRollback moving(FMoving, true);
    if (count > 0) {
        // The first step from before the start lands on the first record, where the data set already is.
        if (FBeforeStart) {
            FBeforeStart = false;
            --count;
        }
        if (count > 0 && !FPastEnd && dataSet->MoveBy(count) < count)
            FPastEnd = true;
    } else {
        if (FPastEnd) {
            FPastEnd = false;
            ++count;
        }
        if (count < 0 && !FBeforeStart && dataSet->MoveBy(count) > count)
            FBeforeStart = true;
    }
}

int TppDBPipeline::GetRecordCount()
{
    const TDataSet *dataSet = DataSet();
    return dataSet ? dataSet->RecordCount() : 0;
}

void TppDBPipeline::dataSetMovedElsewhere()
{
    // The data set's own master moved it, or a program did: the pipeline stands on its record now,
    // counted as the data set counts it, and its listeners hear of the move as of any other.
    if (FMoving)
        return;
    FBeforeStart = FPastEnd = false;
    if (GetActive())
        RestoreRecordState({DataSet()->RecNo() - 1});
}

void TppDBPipeline::dataSetActiveChanged()
{
    // Whoever opened, closed or replaced the data set, its fields may be others now.
    forgetDataSetFields();
    if (FMoving)
        return;
    const TDataSet *dataSet = DataSet();
    if (dataSet && dataSet->Active()) {
        RefreshDefaultFields();
    } else {
        // Closed by someone else: no longer ours to close, and its bookmarks are void.
        FOpenedDataSet = false;
        FBookmarks.clear();
    }
}

// ---- Bookmarks ----------------------------------------------------------------------------------

TppBookmark TppDBPipeline::GetBookmark()
{
    Mark mark {TBookmark(), FBeforeStart, FPastEnd, RecordState()};
    if (GetActive())
        mark.dataSetBookmark = DataSet()->GetBookmark();
    FBookmarks.insert(++FLastBookmark, mark);
    return FLastBookmark;
}

void TppDBPipeline::GotoBookmark(TppBookmark bookmark)
{
    const auto mark = FBookmarks.constFind(bookmark);
    if (mark == FBookmarks.constEnd())
        throw Exception(QStringLiteral("Bookmark not found in pipeline '%1'").arg(UserName()));
    if (!GetActive())
        return;
    {
        QScopedValueRollback moving(FMoving, true);
        if (!mark->dataSetBookmark.isNull())
            DataSet()->GotoBookmark(mark->dataSetBookmark);
    }
    FBeforeStart = mark->beforeStart;
    FPastEnd = mark->pastEnd;
    RestoreRecordState(mark->state);
}

void TppDBPipeline::FreeBookmark(TppBookmark bookmark)
{
    FBookmarks.remove(bookmark);
}

// ---- Fields -------------------------------------------------------------------------------------

TppDBPipeline::Column *TppDBPipeline::resolvedColumn(const QString &fieldName) const
{
    // A closed data set may still change its fields without telling anyone: only an open one's are
    // kept.
    if (!FLink->Active())
        return nullptr;
    if (Column *known = FColumns->find(fieldName))
        return known;
    return FColumns->remember(fieldName, Column {DataSet()->FindField(fieldName)});
}

TField *TppDBPipeline::dataSetField(const QString &fieldName) const
{
    const TDataSet *dataSet = DataSet();
    if (!dataSet)
        return nullptr;
    if (const Column *column = resolvedColumn(fieldName))
        return column->field;
    return dataSet->FindField(fieldName);
}

void TppDBPipeline::forgetDataSetFields() const
{
    FColumns->clear();
}

bool TppDBPipeline::GetFieldNames(QStringList &fieldNames)
{
    const TDataSet *dataSet = DataSet();
    if (!dataSet)
        return TppCustomDataPipeline::GetFieldNames(fieldNames);
    fieldNames.clear();
    if (dataSet->FieldCount() > 0) {
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            fieldNames.append(dataSet->Fields(i)->FieldName());
    } else {
        for (const TFieldDef &definition : dataSet->FieldDefs())
            fieldNames.append(definition.Name);
    }
    return !fieldNames.isEmpty();
}

const TFieldDef *TppDBPipeline::dataSetFieldDef(const QString &fieldName) const
{
    const TDataSet *dataSet = DataSet();
    if (!dataSet)
        return nullptr;
    for (const TFieldDef &definition : dataSet->FieldDefs()) {
        if (definition.Name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &definition;
    }
    return nullptr;
}

TppDataType TppDBPipeline::GetFieldDataType(const QString &fieldName)
{
    if (const TField *field = dataSetField(fieldName))
        return field->ReportDataType();
    // A data set that describes its columns before its fields exist.
    if (const TFieldDef *definition = dataSetFieldDef(fieldName))
        return FieldTypeToDataType(definition->DataType, definition->Size);
    return TppCustomDataPipeline::GetFieldDataType(fieldName);
}

TppFieldAlignment TppDBPipeline::GetFieldAlignment(const QString &fieldName)
{
    if (dataSetField(fieldName) || dataSetFieldDef(fieldName))
        return ppDefaultAlignmentFor(GetFieldDataType(fieldName));
    return TppCustomDataPipeline::GetFieldAlignment(fieldName);
}

int TppDBPipeline::GetFieldDisplayWidth(const QString &fieldName)
{
    if (const TField *field = dataSetField(fieldName))
        return field->DisplayWidth();
    return TppCustomDataPipeline::GetFieldDisplayWidth(fieldName);
}

int TppDBPipeline::GetFieldSize(const QString &fieldName)
{
    if (const TField *field = dataSetField(fieldName))
        return field->Size();
    if (const TFieldDef *definition = dataSetFieldDef(fieldName))
        return definition->Size;
    return TppCustomDataPipeline::GetFieldSize(fieldName);
}

QString TppDBPipeline::GetDataSetName()
{
    const TDataSet *dataSet = DataSet();
    return dataSet ? dataSet->Name() : QString();
}

Variant TppDBPipeline::GetFieldValue(const QString &fieldName)
{
    const TppField *field = FieldObjectForFieldName(fieldName);
    if (!field)
        RaiseFieldNotFound(fieldName);
    if (!HasCurrentRecord())
        return Variant::Null();
    Column *kept = resolvedColumn(field->FieldName());
    if (!kept) {
        const TField *unkept = dataSetField(field->FieldName());
        return unkept ? unkept->Value() : Variant::Null();
    }
    const TField *column = kept->field;
    if (!column)
        return Variant::Null();
    const TDataSet *dataSet = column->DataSet();
    const quint64 stamp = dataSet->ValueStamp();
    const int recNo = dataSet->RecNo();
    if (kept->reading->valueStamp == stamp && kept->reading->recNo == recNo)
        return kept->reading->value;
    // Held here: reading may run an application's code that asks for other fields, and the memo may
    // let go of this entry meanwhile.
    const std::shared_ptr<Column::Reading> reading = kept->reading;
    reading->value = column->Value();
    reading->valueStamp = stamp;
    reading->recNo = recNo;
    return reading->value;
}

QImage TppDBPipeline::GetFieldAsPicture(const QString &fieldName)
{
    const TppField *field = FieldObjectForFieldName(fieldName);
    if (!field)
        RaiseFieldNotFound(fieldName);
    if (!HasCurrentRecord())
        return {};
    const TField *column = dataSetField(field->FieldName());
    return column && !column->IsNull() ? QImage::fromData(column->AsBytes()) : QImage();
}
