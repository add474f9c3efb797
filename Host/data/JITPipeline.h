// Host/data/JITPipeline.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/RowCursor.h"

#include <functional>

// A pipeline whose records exist only as a count and whose values are asked for "just in time" from
// code: programs that compute their data and tests use it instead of a database. Its fields are the
// ones DefineField creates.
class VANDREL_HOST_EXPORT TppJITPipeline : public TppCustomDataPipeline
{
    Q_OBJECT
    Q_PROPERTY(int RecordCount READ RecordCount WRITE SetRecordCount)

public:
    explicit TppJITPipeline(TComponent *owner = nullptr);

    // Records the pipeline offers; OnGetRecordCount, when assigned, replaces it each time it opens.
    int RecordCount() const { return FRecordCount; }
    void SetRecordCount(int recordCount);

    // Adds a field with this name, or redefines the field that already has it.
    TppField *DefineField(const QString &fieldName, TppDataType dataType, int size = 0);

    // Gives the record count each time the pipeline opens, in place of RecordCount.
    std::function<int()> OnGetRecordCount;
    // The value of a field in a record; recordIndex counts from 0 over all records, whatever the master.
    std::function<Variant(const QString &fieldName, int recordIndex)> OnGetFieldValue;

    TppBookmark GetBookmark() override;
    void GotoBookmark(TppBookmark bookmark) override;
    void FreeBookmark(TppBookmark bookmark) override;
    // Raises for an unknown field; Null without a current record or without OnGetFieldValue.
    Variant GetFieldValue(const QString &fieldName) override;

    // The record under the cursor, counted from 0 over all records; -1 before the first.
    int CurrentRecord() const { return FCursor.row(); }

protected:
    bool CheckBOF() override { return FRecordCount == 0 || FCursor.row() < 0; }
    bool CheckEOF() override { return FRecordCount == 0 || FCursor.row() >= FRecordCount; }
    void OpenDataSet() override;
    void CloseDataSet() override;
    void GotoFirstRecord() override { FCursor.setRow(0); }
    void GotoLastRecord() override { FCursor.setRow(FRecordCount - 1); }
    void TraverseBy(int count) override { FCursor.moveBy(count, FRecordCount); }
    int GetRecordCount() override { return FRecordCount; }

private:
    int FRecordCount = 0;
    TppRowCursor<TppRecordState> FCursor;
};
