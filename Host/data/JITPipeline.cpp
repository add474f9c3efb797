// Host/data/JITPipeline.cpp
//
// The pipeline over a record count and a value callback: the cursor is a plain record number, so
// moving costs nothing and a value read is one hash lookup and one call.
#include "Host/data/JITPipeline.h"

#include "Host/core/Exception.h"

TppJITPipeline::TppJITPipeline(TComponent *owner) : TppCustomDataPipeline(owner) { }

void TppJITPipeline::SetRecordCount(int recordCount)
{
    FRecordCount = qMax(recordCount, 0);
    FPosition = qMin(FPosition, FRecordCount);
}

TppField *TppJITPipeline::DefineField(const QString &fieldName, TppDataType dataType, int size)
{
    TppField *field = FindField(fieldName);
    if (!field) {
        field = new TppField(this);
        field->SetFieldName(fieldName);
    }
    field->SetDataType(dataType);
    field->SetSize(size);
    field->SetAlignment(ppDefaultAlignmentFor(dataType));
    return field;
}

void TppJITPipeline::OpenDataSet()
{
    if (OnGetRecordCount)
        SetRecordCount(OnGetRecordCount());
    FPosition = 0;
    TppCustomDataPipeline::OpenDataSet();
}

void TppJITPipeline::CloseDataSet()
{
    FPosition = -1;
    TppCustomDataPipeline::CloseDataSet();
}

void TppJITPipeline::TraverseBy(int count)
{
    // One step beyond either end is as far as the cursor goes.
    const qint64 target = qint64(FPosition) + count;
    FPosition = static_cast<int>(qBound(qint64(-1), target, qint64(FRecordCount)));
}

TppBookmark TppJITPipeline::GetBookmark()
{
    FBookmarks.insert(++FLastBookmark, Mark {FPosition, RecordState()});
    return FLastBookmark;
}

void TppJITPipeline::GotoBookmark(TppBookmark bookmark)
{
    const auto mark = FBookmarks.constFind(bookmark);
    if (mark == FBookmarks.constEnd())
        throw Exception(QStringLiteral("Bookmark not found in pipeline '%1'").arg(UserName()));
    if (!GetActive())
        return;
    FPosition = qBound(-1, mark->position, FRecordCount);
    RestoreRecordState(mark->state);
}

void TppJITPipeline::FreeBookmark(TppBookmark bookmark)
{
    FBookmarks.remove(bookmark);
}

Variant TppJITPipeline::GetFieldValue(const QString &fieldName)
{
    const TppField *field = FieldObjectForFieldName(fieldName);
    if (!field)
        RaiseFieldNotFound(fieldName);
    if (!GetActive() || FPosition < 0 || FPosition >= FRecordCount || !OnGetFieldValue)
        return Variant::Null();
    return OnGetFieldValue(field->FieldName(), FPosition);
}
