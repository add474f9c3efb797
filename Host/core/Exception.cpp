// Host/core/Exception.cpp
#include "Host/core/Exception.h"

// Encodes once, so what() returns a pointer that lives as long as the exception.
Exception::Exception(const QString &message) : FMessage(message), FUtf8(message.toUtf8()) { }
