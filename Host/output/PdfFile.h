// Host/output/PdfFile.h
#pragma once
#include "Host/core/HostExport.h"

#include <QByteArray>
#include <QList>

#include <string_view>

class QIODevice;

// The low level of our own PDF writer: numbered objects written one after another through one buffer
// to a device, their offsets kept for the cross-reference table written at the end. Streams are
// compressed with zlib at its fastest level: a report's content is mostly repeated operators and
// numbers, where the fastest level already gets most of the gain at a fraction of the time.
class TppPdfFile
{
public:
    explicit TppPdfFile(QIODevice &device);
    TppPdfFile(const TppPdfFile &) = delete;
    TppPdfFile &operator=(const TppPdfFile &) = delete;

    // The header; call once, before anything else.
    void WriteHeader(std::string_view version);
    // A new object number, to refer to before the object is written.
    int ReserveObject();
    // Starts object id ("id 0 obj"); EndObject closes it. Each reserved object is written exactly once.
    void BeginObject(int id);
    void EndObject();
    // A whole stream object: dictionary entries (without << >>, /Length and /Filter) and the data,
    // compressed when compress is true.
    void WriteStream(int id, std::string_view dictionaryEntries, const QByteArray &data,
                     bool compress = true);

    TppPdfFile &operator<<(std::string_view text);
    TppPdfFile &operator<<(const char *text) { return *this << std::string_view(text); }
    TppPdfFile &operator<<(const QByteArray &bytes);
    TppPdfFile &operator<<(int number);
    TppPdfFile &operator<<(double number);

    // The cross-reference table and trailer; trailerEntries are added to /Size.
    void WriteTrailer(std::string_view trailerEntries);
    // Hands the buffered bytes to the device. Raises Exception when the device takes fewer than given.
    void Flush();

    static QByteArray Deflate(const QByteArray &data);

private:
    void write(const char *data, qsizetype size);

    QIODevice &FDevice;
    QByteArray FBuffer;
    qint64 FOffset = 0; // bytes written, flushed or not
    QList<qint64> FObjectOffsets; // by object number - 1; -1 until written
};

// Numbers as PDF content wants them: at most `decimals` decimals, no exponent, no trailing zeros.
VANDREL_HOST_EXPORT void ppPdfAppendNumber(QByteArray &out, double number, int decimals = 3);
// The number a reader reads back from what ppPdfAppendNumber writes.
VANDREL_HOST_EXPORT double ppPdfRounded(double number, int decimals);
// A PDF string literal: ( ) and \ escaped.
QByteArray ppPdfLiteralString(const QByteArray &bytes);
// Text in a PDF text string: printable ASCII as a literal string, anything else UTF-16BE with its
// byte-order mark as a hex string.
QByteArray ppPdfTextString(const QString &text);
