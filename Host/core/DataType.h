// Host/core/DataType.h
#pragma once
#include "Host/core/HostExport.h"
#include <QString>

// The type of every field and value the engine handles, in the engine's own order: templates store
// these ordinals and sets of them, so the order never changes.
enum TppDataType {
    dtBoolean,
    dtDate,
    dtTime,
    dtDateTime,
    dtInteger,
    dtSingle,
    dtDouble,
    dtExtended,
    dtCurrency,
    dtChar,
    dtString,
    dtVariant,
    dtLongint,
    dtBLOB,
    dtMemo,
    dtGraphic,
    dtNotKnown,
    dtLargeInt,
};

inline constexpr int ppDataTypeCount = dtLargeInt + 1;

// "dtCurrency" for dtCurrency; the names templates and the command line use.
VANDREL_HOST_EXPORT QString ppDataTypeName(TppDataType dataType);
// The data type named, ignoring case; false when no type has that name.
VANDREL_HOST_EXPORT bool ppDataTypeFromName(const QString &name, TppDataType &dataType);

VANDREL_HOST_EXPORT bool ppIsNumericType(TppDataType dataType);
VANDREL_HOST_EXPORT bool ppIsDateTimeType(TppDataType dataType);
VANDREL_HOST_EXPORT bool ppIsTextType(TppDataType dataType);
