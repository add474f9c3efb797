// tools/QueryParameters.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/Variant.h"

#include <QList>
#include <QString>

class TComponent;

// A value for the :NAME placeholders of a module's queries, given on the command line as NAME=VALUE
// or NAME:TYPE=VALUE. A query's parameters carry no type of their own, so without a named type the
// value's text decides: a number written as the number writes itself (0, 42, -7, 2.5: no sign "+", no
// leading zero, no trailing zero after the point) is bound as that number, anything else as text.
// SQLite compares a parameter with a literal or an expression (":Cust = 0") by type, so the number must
// be bound as one; compared with a text column the number reads as the same text, so nothing that
// matched as text stops matching there. NAME:dtString=VALUE binds text whatever it looks like.
struct QueryParameterValue
{
    QString name;
    TppDataType dataType = dtString; // as named; dtString when no type is named
    QString valueText;
    Variant value; // valueText read as dataType

    // Raises Exception when text is not NAME=VALUE or NAME:TYPE=VALUE with a known type, or when the
    // value cannot be read as that type: all of it is the command line's fault, found before printing.
    static QueryParameterValue Parse(const QString &text);
    // The value of an untyped VALUE: a number when the text is one as written above, else the text.
    static Variant UntypedValue(const QString &valueText);
    // Parses each text; a name given twice raises, since only one of the values could be bound.
    static QList<QueryParameterValue> ParseAll(const QStringList &texts);
};

// Binds each value to the parameter of that name (compared without regard to case) of every query the
// module holds. Raises Exception for a name no query has.
void ppBindQueryParameters(TComponent *module, const QList<QueryParameterValue> &values);
