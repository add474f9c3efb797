// tests/fuzz/RtfFuzz.cpp — feeds arbitrary bytes to the RTF reader.
//
// Any input must either read into a document or raise Exception: never crash, hang, leak or trip a
// sanitizer. What was read must write back as RTF that reads again to the same text.
#include "Host/core/Exception.h"
#include "Host/text/RtfReader.h"
#include "Host/text/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString paragraphs(const QTextDocument &document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        text += block.text() + u'\n';
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    try {
        TppRtfReader::Read(rtf, &document);
    } catch (const Exception &) {
        return 0;
    }
    const QByteArray written = TppRtfWriter::Write(&document);
    QTextDocument again;
    try {
        TppRtfReader::Read(written, &again);
    } catch (const Exception &e) {
        std::fprintf(stderr, "written RTF does not read back: %s\n%s\n", e.what(), written.constData());
        std::abort();
    }
    if (paragraphs(again) != paragraphs(document)) {
        std::fprintf(stderr, "written RTF reads back to other text:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}
