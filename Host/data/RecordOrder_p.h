// Host/data/RecordOrder_p.h
//
// The order a data set's view sorts its records in (IndexFieldNames), shared by the view and by the SQL
// data sets that keep their rows in that order, so that both sort alike.
#pragma once
#include "Host/core/Variant.h"

#include <QStringList>

// The names in "City;Name", trimmed, empty parts left out.
QStringList ppSplitFieldNames(const QString &fieldNames);

// A strict total order for sorting, whatever mix of types a column holds: nulls, then numbers, dates
// and booleans by value, then text by character code (UTF-16 code unit, case first), as SQLite orders
// its values. Negative, zero or positive.
int ppCompareForOrder(const Variant &a, const Variant &b);

// The first difference of two rows of keys, count keys each, in the order above.
int ppCompareKeys(const Variant *a, const Variant *b, qsizetype count);
