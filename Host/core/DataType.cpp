// Host/core/DataType.cpp
#include "Host/core/DataType.h"

#include <array>

namespace {
// Entry i names the enumerator whose ordinal is i, so this list must follow the order of
// TppDataType exactly.
constexpr std::array<const char *, ppDataTypeCount> dataTypeNames = {
    "dtBoolean", "dtDate",     "dtTime",     "dtDateTime", "dtInteger",  "dtSingle",
    "dtDouble",  "dtExtended", "dtCurrency", "dtChar",     "dtString",   "dtVariant",
    "dtLongint", "dtBLOB",     "dtMemo",     "dtGraphic",  "dtNotKnown", "dtLargeInt",
};
} // namespace

QString ppDataTypeName(TppDataType dataType)
{
    // Guards the index, so an out-of-range value, such as one cast from a stored ordinal, yields
    // an empty string instead of reading past the table.
    if (dataType < 0 || dataType >= ppDataTypeCount)
        return QString();
    return QString::fromLatin1(dataTypeNames[dataType]);
}

bool ppDataTypeFromName(const QString &name, TppDataType &dataType)
{
    // The first case-insensitive match wins; when no name matches, dataType keeps whatever value
    // it had.
    for (int i = 0; i < ppDataTypeCount; ++i) {
        if (name.compare(QLatin1String(dataTypeNames[i]), Qt::CaseInsensitive) == 0) {
            dataType = static_cast<TppDataType>(i);
            return true;
        }
    }
    return false;
}

bool ppIsNumericType(TppDataType dataType)
{
    switch (dataType) {
    case dtInteger:
    case dtSingle:
    case dtDouble:
    case dtExtended:
    case dtCurrency:
    case dtLongint:
    case dtLargeInt:
        return true;
    default:
        return false;
    }
}

bool ppIsDateTimeType(TppDataType dataType)
{
    return dataType == dtDate || dataType == dtTime || dataType == dtDateTime;
}

bool ppIsTextType(TppDataType dataType)
{
    // BLOB counts as text here, while dtGraphic and dtVariant do not.
    return dataType == dtChar || dataType == dtString || dataType == dtMemo || dataType == dtBLOB;
}
