// Host/data/JITPipeline.cpp
//
// The pipeline over a record count and a value callback: the cursor is a plain record number, so
// moving costs nothing and a value read is one hash lookup and one call.
#include "Host/data/JITPipeline.h"


TppJITPipeline::TppJITPipeline(TComponent *owner) : TppCustomDataPipeline(owner) { }

void TppJITPipeline::SetRecordCount(int recordCount)
{
    // A negative count becomes 0. The cursor is pulled back to at most the new count, so a row
    // past the end stays at EOF: row 7 with a count of 5 becomes 5, and -1 stays -1.
    FRecordCount = qMax(recordCount, 0);
    FCursor.setRow(qMin(FCursor.row(), FRecordCount));
}

TppField *TppJITPipeline::DefineField(const QString &fieldName, TppDataType dataType, int size)
{
    // A second call with the same name finds the existing field and redefines its type, size and
    // alignment instead of adding a duplicate.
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
    // The callback runs before the cursor and the base open, so the count it gives is the one they
    // see.
    if (OnGetRecordCount)
        SetRecordCount(OnGetRecordCount());
    FCursor.setRow(0);
    TppCustomDataPipeline::OpenDataSet();
}

void TppJITPipeline::CloseDataSet()
{
    FCursor.setRow(-1);
    TppCustomDataPipeline::CloseDataSet();
}

TppBookmark TppJITPipeline::GetBookmark()
{
    return FCursor.bookmark(RecordState());
}

void TppJITPipeline::GotoBookmark(TppBookmark bookmark)
{
    const auto mark = FCursor.mark(bookmark, UserName());
    if (!GetActive())
        return;
    FCursor.moveTo(mark, FRecordCount);
    RestoreRecordState(mark.state);
}

void TppJITPipeline::FreeBookmark(TppBookmark bookmark)
{
    FCursor.freeBookmark(bookmark);
}

Variant TppJITPipeline::GetFieldValue(const QString &fieldName)
{
    const TppField *field = FieldObjectForFieldName(fieldName);
    if (!field)
        RaiseFieldNotFound(fieldName);
    // Returns Null when the pipeline is closed, the cursor is outside the records or no callback
    // is set. The callback gets the defined field's own name, not the string the caller used.
    if (!GetActive() || CheckBOF() || CheckEOF() || !OnGetFieldValue)
        return Variant::Null();
    return OnGetFieldValue(field->FieldName(), FCursor.row());
}
