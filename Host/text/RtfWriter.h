// Host/text/RtfWriter.h
#pragma once
#include "Host/core/HostExport.h"

#include <QByteArray>

class QTextDocument;

// Writes a rich text document as RTF that TppRtfReader and word processors read back: the same subset
// of formatting the reader understands (fonts, sizes, colours, highlight, bold, italic, underline,
// strike, super- and subscript, protected runs; paragraph alignment, indents, spacing, line spacing, tab
// stops and bullets — every list item is written as a bulleted paragraph; tabs and line breaks), lengths
// taken as points. The output is 7-bit ASCII: characters beyond it are written as \uN with a
// Windows-1252 fallback for older readers.
class VANDREL_HOST_EXPORT TppRtfWriter
{
public:
    // The document as RTF.
    static QByteArray Write(const QTextDocument *document);
};
