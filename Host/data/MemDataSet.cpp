// Host/data/MemDataSet.cpp
//
// Records kept in memory for data sets built in code.
#include "Host/data/MemDataSet.h"

TMemDataSet::TMemDataSet(TComponent *owner) : TDataSet(owner) { }

TMemDataSet::~TMemDataSet()
{
    // Closing here lets the base data set finish with the records while they still exist.
    Close();
}

TField *TMemDataSet::AddField(const QString &fieldName, TFieldType dataType, int size, bool required)
{
    if (Active())
        RaiseError(QStringLiteral("Cannot add a field to an open data set"));
    // Existing records get a Null for the new column, so each record's values stay aligned with
    // the field indexes. The new field is always the last one.
    QList<TFieldDef> definitions = FieldDefs();
    definitions.append(TFieldDef {fieldName.trimmed(), dataType, size, required});
    SetFieldDefs(definitions);
    for (Record &record : FRecords)
        record.values.append(Variant::Null());
    return Fields(FieldCount() - 1);
}

void TMemDataSet::ClearFields()
{
    SetFieldDefs({});
    FRecords.clear();
}

void TMemDataSet::AppendRecord(const QList<Variant> &values)
{
    // Too many values raise before any record is appended, as 3 values for 2 fields do; fewer
    // values are allowed.
    if (values.size() > FieldCount())
        RaiseError(QStringLiteral("%1 values given for %2 fields").arg(values.size()).arg(FieldCount()));
    Append();
    try {
        for (qsizetype i = 0; i < values.size(); ++i)
            Fields(static_cast<int>(i))->SetValue(values[i]);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TMemDataSet::EmptyDataSet()
{
    // A pending edit is cancelled first, and Resync makes the cursor reflect the empty list.
    Cancel();
    FRecords.clear();
    Resync();
}

void TMemDataSet::InternalOpen()
{
    FCursorOpen = true;
}

void TMemDataSet::InternalClose()
{
    FCursorOpen = false;
}

Variant TMemDataSet::InternalGetFieldValue(int recordIndex, int fieldIndex) const
{
    // A field index past this record's values gives Null; the record index must be valid.
    return FRecords.at(recordIndex).values.value(fieldIndex, Variant::Null());
}

void TMemDataSet::InternalSetFieldValue(int recordIndex, int fieldIndex, const Variant &value)
{
    FRecords[recordIndex].values[fieldIndex] = value;
}

int TMemDataSet::InternalAddRecord(const QList<Variant> &values, int beforeRecordIndex)
{
    // A negative index appends at the end. Ids only ever increase, so one is never reused after a
    // delete.
    const int index = beforeRecordIndex < 0 ? static_cast<int>(FRecords.size()) : beforeRecordIndex;
    FRecords.insert(index, Record {FNextRecordId++, values});
    return index;
}

void TMemDataSet::InternalDelete(int recordIndex)
{
    FRecords.removeAt(recordIndex);
}
