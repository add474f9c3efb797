// tools/QueryParameters.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/Variant.h"

#include <QList>
#include <QString>

class TComponent;

// A value for the :NAME placeholders of a module's queries, given on the command line as NAME=VALUE
// or NAME:TYPE=VALUE. A query's parameters carry no type of their own, so the value is bound as text
// unless a data type is named (NAME:dtInteger=5, NAME:dtDate=2026-12-01); SQLite compares text with a
// numeric column as a number, so text serves for most filters.
struct QueryParameterValue
{
    QString name;
    TppDataType dataType = dtString;
    QString valueText;
    Variant value; // valueText read as dataType

    // Raises Exception when text is not NAME=VALUE or NAME:TYPE=VALUE with a known type, or when the
    // value cannot be read as that type: all of it is the command line's fault, found before printing.
    static QueryParameterValue Parse(const QString &text);
    // Parses each text; a name given twice raises, since only one of the values could be bound.
    static QList<QueryParameterValue> ParseAll(const QStringList &texts);
};

// Binds each value to the parameter of that name (compared without regard to case) of every query the
// module holds. Raises Exception for a name no query has.
void ppBindQueryParameters(TComponent *module, const QList<QueryParameterValue> &values);
