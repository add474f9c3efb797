// Host/model/DisplayFormat.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/core/DataType.h"
#include "Host/core/Variant.h"
#include "Host/model/Strings.h"

#include <QString>

// Formats a field value for printing with a display format chosen by the field's data type:
//   numbers      a number picture ("#,0.00;(#,0.00)", see NumberPicture.h)
//   dates, times a date-time picture ("mmmm d, yyyy", see DateTimePicture.h)
//   booleans     "text for true;text for false" ("Yes;No"); one section prints nothing for false
//   strings      an edit mask ("(000) 000-0000;0;_", see EditMask.h)
//   variants     by the type of the value they hold
// An empty format prints the value as the class library converts it to text; a null or empty value
// prints nothing. A value that cannot be read as the data type, or a format that cannot be read,
// raises Exception with a message that names it.
VANDREL_HOST_EXPORT QString ppFormat(const QString &displayFormat, TppDataType dataType, const Variant &value);

// Replaces the list with the display formats offered for a data type, most common first.
VANDREL_HOST_EXPORT void ppGetDisplayFormats(TppDataType dataType, TStrings &formats);
