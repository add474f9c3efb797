// Host/data/MemDataSet.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/data/DataSet.h"

// A data set whose columns are defined in code and whose records live in memory, fully editable. The
// records stay while the set is closed; a new column gives every record a null value for it.
class VANDREL_HOST_EXPORT TMemDataSet : public TDataSet
{
    Q_OBJECT

public:
    explicit TMemDataSet(TComponent *owner = nullptr);
    ~TMemDataSet() override;

    // Only while closed. Raises for an empty or duplicate name.
    TField *AddField(const QString &fieldName, TFieldType dataType, int size = 0, bool required = false);
    // Drops every column and every record; only while closed.
    void ClearFields();

    // Appends and posts one record, the values in field order; fewer values leave the rest null.
    void AppendRecord(const QList<Variant> &values);
    // Deletes every record.
    void EmptyDataSet();

    bool CanModify() const override { return true; }

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override { }
    bool IsCursorOpen() const override { return FCursorOpen; }
    int InternalRecordCount() const override { return static_cast<int>(FRecords.size()); }
    Variant InternalGetFieldValue(int recordIndex, int fieldIndex) const override;
    qint64 InternalRecordId(int recordIndex) const override { return FRecords.at(recordIndex).id; }
    void InternalSetFieldValue(int recordIndex, int fieldIndex, const Variant &value) override;
    int InternalAddRecord(const QList<Variant> &values, int beforeRecordIndex) override;
    void InternalDelete(int recordIndex) override;

private:
    struct Record
    {
        qint64 id;
        QList<Variant> values;
    };

    QList<Record> FRecords;
    qint64 FNextRecordId = 1;
    bool FCursorOpen = false;
};
