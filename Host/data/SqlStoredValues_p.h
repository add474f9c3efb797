// Host/data/SqlStoredValues_p.h
//
// What SQLite (or a server) stored, as the data sets' field types read it: numbers at their width, text,
// dates from ISO text or day counts, and, for a column whose declared type says nothing, what its values
// are. One place for the SQL data sets' conversions, so that a table, a query and a sorted result read a
// value alike.
#pragma once
#include "Host/core/Variant.h"
#include "Host/data/DataSet.h"
#include "Host/data/SqlDataSet.h"

#include <QVariant>

namespace sql_stored {

bool fitsInt32(qint64 value);
// A whole number as the narrowest Variant that holds it.
Variant smallestInteger(qint64 value);
bool isIntegerStorage(const QVariant &raw);
// The value as SQLite stored it: integer, real, text, or a blob as one character per byte.
Variant storedVariant(const QVariant &raw);
// The stored value as the column's field type reads it; a value that does not convert (text in a number
// column) is kept as it is rather than lost.
Variant fieldValueFromStored(const QVariant &raw, TFieldType type);

// What a column's stored values are, gathered as the rows arrive: decides the type of a column whose
// declared type does not.
struct StoredKinds
{
    bool anyInteger = false, anyReal = false, anyText = false, anyBlob = false, beyond32Bits = false;

    void add(const QVariant &raw)
    {
        if (raw.isNull())
            return;
        if (isIntegerStorage(raw))
            addInteger(raw.toLongLong());
        else if (raw.typeId() == QMetaType::Double)
            anyReal = true;
        else if (raw.typeId() == QMetaType::QByteArray)
            anyBlob = true;
        else
            anyText = true;
    }
    void addInteger(qint64 value)
    {
        anyInteger = true;
        beyond32Bits = beyond32Bits || !fitsInt32(value);
    }

    TSqlColumnType columnType() const
    {
        if (anyBlob)
            return {DataSetEnums::ftBlob, 0};
        if (anyText || (!anyInteger && !anyReal))
            return {DataSetEnums::ftString, 0};
        if (anyReal)
            return {DataSetEnums::ftFloat, 0};
        return {beyond32Bits ? DataSetEnums::ftLargeint : DataSetEnums::ftInteger, 0};
    }
};

} // namespace sql_stored
