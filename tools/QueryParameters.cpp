// tools/QueryParameters.cpp
//
// --param values bound to a module's queries before it prints. Values are bound, never written into
// the statement, so a value cannot change what a query does.
#include "tools/QueryParameters.h"

#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/model/Component.h"
#include "tools/ValueText.h"

#include <QRegularExpression>
#include <QStringList>

// Throws on text that does not match, converts a typed value through ppValueFromText, and leaves
// an untyped one to UntypedValue, so every command-line mistake in a --param surfaces here before
// anything is bound.
QueryParameterValue QueryParameterValue::Parse(const QString &text)
{
    // The name starts with a letter or underscore, the optional type is word characters after ':',
    // and everything after the first '=' is the value, line breaks included: "A=b=c" gives name A
    // and value "b=c", and "Cust:dtInteger=42" gives type dtInteger and text "42".
    static const QRegularExpression pattern(QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*)(?::(\w+))?=(.*)$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        throw Exception(QStringLiteral("--param takes NAME=VALUE or NAME:TYPE=VALUE, not '%1'").arg(text));
    QueryParameterValue value;
    value.name = match.captured(1);
    value.valueText = match.captured(3);
    if (match.capturedLength(2) > 0 && !ppDataTypeFromName(match.captured(2), value.dataType))
        throw Exception(QStringLiteral("--param %1: unknown data type '%2' (dtString, dtInteger, dtDouble, "
                                       "dtCurrency, dtDate, dtDateTime, dtBoolean ...)")
                            .arg(value.name, match.captured(2)));
    // Without a named type, dataType stays dtString even when UntypedValue returns a number.
    if (match.capturedLength(2) == 0) {
        value.value = UntypedValue(value.valueText);
        return value;
    }
    try {
        value.value = ppValueFromText(value.valueText, value.dataType);
    } catch (const Exception &error) {
        throw Exception(QStringLiteral("--param %1: %2").arg(value.name, error.Message()));
    }
    return value;
}

Variant QueryParameterValue::UntypedValue(const QString &valueText)
{
    // Only a number's own spelling: "007" or "1.50" may be a code or a text column's value, and would
    // not read back the same from the number.
    static const QRegularExpression integer(QStringLiteral(R"(^-?(0|[1-9][0-9]{0,17})$)"));
    // Up to 15 digits before the point and a fractional part that ends in 1-9, so "2.50" and "2."
    // fail this pattern and stay text.
    static const QRegularExpression decimal(QStringLiteral(R"(^-?(0|[1-9][0-9]{0,14})\.[0-9]{0,14}[1-9]$)"));
    // "-0" matches the integer pattern, but the number 0 writes itself as "0", so it stays text.
    if (valueText == QLatin1String("-0"))
        return valueText;
    // The 18-digit cap keeps every match within qint64, so toLongLong cannot overflow here.
    if (integer.match(valueText).hasMatch())
        return Variant(valueText.toLongLong());
    if (decimal.match(valueText).hasMatch()) {
        const double number = valueText.toDouble();
        // Keeps the number only if writing it back with 15 significant digits gives the same text:
        // "0.1" stays a number, while "0.00001" writes back as "1e-05" and stays text.
        if (QString::number(number, 'g', 15) == valueText)
            return Variant(number);
    }
    return valueText;
}

QList<QueryParameterValue> QueryParameterValue::ParseAll(const QStringList &texts)
{
    QList<QueryParameterValue> values;
    for (const QString &text : texts) {
        QueryParameterValue value = Parse(text);
        // Names are compared ignoring case, so Cust=1 together with CUST=2 raises.
        for (const QueryParameterValue &earlier : std::as_const(values)) {
            if (earlier.name.compare(value.name, Qt::CaseInsensitive) == 0)
                throw Exception(
                    QStringLiteral("--param %1 is given twice; give each parameter once").arg(value.name));
        }
        values.append(value);
    }
    return values;
}

void ppBindQueryParameters(TComponent *module, const QList<QueryParameterValue> &values)
{
    const QList<TSqlQuery *> queries = module->findChildren<TSqlQuery *>();
    for (const QueryParameterValue &value : values) {
        bool bound = false;
        // Every query with the name gets the value, not only the first, so queries sharing a
        // parameter see the same value.
        for (TSqlQuery *query : queries) {
            if (TParam *parameter = query->FindParam(value.name)) {
                parameter->SetValue(value.value);
                bound = true;
            }
        }
        if (bound)
            continue;
        // Gathered only for the error message: each parameter name appears once, in the spelling
        // first met, across all queries.
        QStringList known;
        for (const TSqlQuery *query : queries) {
            for (int i = 0; i < query->ParamCount(); ++i)
                if (!known.contains(query->Params(i).Name(), Qt::CaseInsensitive))
                    known.append(query->Params(i).Name());
        }
        throw Exception(QStringLiteral("No query of the module has a parameter '%1' (%2)")
                            .arg(value.name,
                                 known.isEmpty()
                                     ? QStringLiteral("its queries take none")
                                     : QStringLiteral("they take ") + known.join(QStringLiteral(", "))));
    }
}
