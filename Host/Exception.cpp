// Host/Exception.cpp
#include "Host/Exception.h"

// Stores the message and its UTF-8 encoding, both made once here.
Exception::Exception(const QString &message) : FMessage(message), FUtf8(message.toUtf8()) { }
