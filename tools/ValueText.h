// tools/ValueText.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/Variant.h"

#include <QString>

// Reads a value written on the command line as the given data type: numbers in C notation, dates as
// YYYY-MM-DD, date-times as YYYY-MM-DD hh:mm[:ss], times as hh:mm[:ss], booleans as true or false, and
// any other type as the text itself. Raises Exception saying what the text is not.
Variant ppValueFromText(const QString &text, TppDataType dataType);
