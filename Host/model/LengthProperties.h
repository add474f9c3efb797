// Host/model/LengthProperties.h
#pragma once
#include "Host/core/HostExport.h"

#include <QMetaObject>

// Which published int properties hold lengths in thousandths of a millimetre. To the meta-object system
// a length is an int like any count, so a class names its length properties in a "ppLengths" class info
// (names separated by commas), and a subclass adds its own in another:
//
//     Q_CLASSINFO("ppLengths", "Left,Top,Width,Height")
//
// Designers show and take such values in the report's unit instead of as raw thousandths.
VANDREL_HOST_EXPORT bool ppIsLengthProperty(const QMetaObject *metaObject, const char *propertyName);
