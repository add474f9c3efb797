// Host/output/PdfFile.cpp
#include "Host/output/PdfFile.h"

#include "Host/core/Exception.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <zlib.h>

namespace {

// Big enough that a page costs the device a handful of writes, small enough to stay in cache.
constexpr qsizetype bufferBytes = 256 * 1024;

} // namespace

namespace {

// Indexed by the decimals count after it is clamped to 0..6, so each index is in range.
constexpr long long powersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
// Beyond this a number is no position or size on any paper; it is written through the slow path.
constexpr double largestScaled = 1e15;

} // namespace

// Rounds to the same grid as ppPdfAppendNumber. For example, 12.34567 with 3 decimals scales to
// 12345.67, rounds to 12346 and returns 12.346. NaN and infinity give 0, and huge values are
// returned as they are.
double ppPdfRounded(double number, int decimals)
{
    if (!std::isfinite(number))
        return 0.0;
    decimals = std::clamp(decimals, 0, 6);
    const double scaled = number * double(powersOfTen[decimals]);
    if (std::abs(scaled) >= largestScaled)
        return number;
    return double(std::llround(scaled)) / double(powersOfTen[decimals]);
}

void ppPdfAppendNumber(QByteArray &out, double number, int decimals)
{
    if (!std::isfinite(number))
        number = 0.0;
    decimals = std::clamp(decimals, 0, 6);
    const double scaled = number * double(powersOfTen[decimals]);
    // The slow path writes the whole number with no decimals; if to_chars fails, nothing is
    // appended.
    if (std::abs(scaled) >= largestScaled) {
        char text[400];
        auto [end, error] = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 0);
        out.append(text, error == std::errc() ? end - text : 0);
        return;
    }
    // Content streams hold millions of numbers: whole-number arithmetic, no allocation. "-0" reads as
    // zero, but a reader comparing files would see a difference that is none, so zero has no sign.
    long long value = std::llround(scaled);
    // Digits are placed from the end of the buffer backwards, fraction first, then the point, then
    // the whole part. For -0.5004 with 3 decimals, rounding gives -500. The fraction 500 loses its
    // trailing zeros to become 5, and the output is "-0.5". An input of -0.0004 rounds to 0, so it
    // is written as "0" with no sign.
    char text[32];
    char *end = text + sizeof text;
    char *begin = end;
    const bool negative = value < 0;
    if (negative)
        value = -value;
    long long whole = value / powersOfTen[decimals];
    long long fraction = value % powersOfTen[decimals];
    int fractionDigits = decimals;
    while (fractionDigits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --fractionDigits;
    }
    if (fractionDigits > 0) {
        for (int digit = 0; digit < fractionDigits; ++digit) {
            *--begin = char('0' + fraction % 10);
            fraction /= 10;
        }
        *--begin = '.';
    }
    do {
        *--begin = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative && value != 0)
        *--begin = '-';
    out.append(begin, end - begin);
}

QByteArray ppPdfLiteralString(const QByteArray &bytes)
{
    QByteArray result;
    result.reserve(bytes.size() + 2);
    result.append('(');
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            result.append('\\');
        // A bare CR inside a literal string would be read back as a line end, so it is written as
        // the \r escape.
        if (c == '\r') {
            result.append("\\r");
            continue;
        }
        result.append(c);
    }
    result.append(')');
    return result;
}

// Non-ASCII text is written as four hex digits per UTF-16 unit. For example, "Café" becomes
// <FEFF00430061006600E9>.
QByteArray ppPdfTextString(const QString &text)
{
    // Printable ASCII reads the same in PDFDocEncoding; anything else goes as UTF-16BE.
    const bool plain = std::all_of(text.cbegin(), text.cend(),
                                   [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (plain)
        return ppPdfLiteralString(text.toLatin1());
    QByteArray result("<FEFF");
    for (const QChar c : text)
        result.append(QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper());
    result.append('>');
    return result;
}

TppPdfFile::TppPdfFile(QIODevice &device) : FDevice(device)
{
    FBuffer.reserve(bufferBytes);
}

// Flushes first if the data would overflow the buffer. Data bigger than the whole buffer goes
// straight to the device. FOffset counts every byte in either case, which keeps object offsets
// exact.
void TppPdfFile::write(const char *data, qsizetype size)
{
    if (FBuffer.size() + size > bufferBytes)
        Flush();
    if (size > bufferBytes) {
        if (FDevice.write(data, size) != size)
            throw Exception(QStringLiteral("Cannot write the PDF file: %1").arg(FDevice.errorString()));
    } else {
        FBuffer.append(data, size);
    }
    FOffset += size;
}

void TppPdfFile::Flush()
{
    if (FBuffer.isEmpty())
        return;
    if (FDevice.write(FBuffer) != FBuffer.size())
        throw Exception(QStringLiteral("Cannot write the PDF file: %1").arg(FDevice.errorString()));
    FBuffer.clear();
}

TppPdfFile &TppPdfFile::operator<<(std::string_view text)
{
    write(text.data(), qsizetype(text.size()));
    return *this;
}

TppPdfFile &TppPdfFile::operator<<(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
    return *this;
}

TppPdfFile &TppPdfFile::operator<<(int number)
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    write(text, end - text);
    return *this;
}

TppPdfFile &TppPdfFile::operator<<(double number)
{
    QByteArray text;
    ppPdfAppendNumber(text, number, 4);
    return *this << text;
}

void TppPdfFile::WriteHeader(std::string_view version)
{
    // The binary comment tells transfer programs that the file is not text.
    *this << "%PDF-" << version << "\n%\xE2\xE3\xCF\xD3\n";
}

// Numbers start at 1, because entry 0 of the cross-reference table is the free-list head; the
// first call returns 1.
int TppPdfFile::ReserveObject()
{
    FObjectOffsets.append(-1);
    return int(FObjectOffsets.size());
}

void TppPdfFile::BeginObject(int id)
{
    Q_ASSERT(id >= 1 && id <= FObjectOffsets.size() && FObjectOffsets[id - 1] < 0);
    // Records where the object starts, for its cross-reference entry.
    FObjectOffsets[id - 1] = FOffset;
    *this << id << " 0 obj\n";
}

void TppPdfFile::EndObject()
{
    *this << "\nendobj\n";
}

void TppPdfFile::WriteStream(int id, std::string_view dictionaryEntries, const QByteArray &data,
                             bool compress)
{
    const QByteArray body = compress ? Deflate(data) : data;
    BeginObject(id);
    *this << "<<" << dictionaryEntries << "/Length " << int(body.size());
    if (compress)
        *this << "/Filter/FlateDecode";
    *this << ">>\nstream\n" << body << "\nendstream";
    EndObject();
}

QByteArray TppPdfFile::Deflate(const QByteArray &data)
{
    // compressBound sizes the output for the worst case; the result is then cut down to the size
    // zlib reports.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray result(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(result.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), Z_BEST_SPEED)
        != Z_OK)
        throw Exception(QStringLiteral("Cannot compress a stream of the PDF file"));
    result.truncate(qsizetype(size));
    return result;
}

// The table has one entry per reserved object plus entry 0, so /Size is the object count plus one.
// startxref points at the "xref" keyword.
void TppPdfFile::WriteTrailer(std::string_view trailerEntries)
{
    const qint64 xrefOffset = FOffset;
    *this << "xref\n0 " << int(FObjectOffsets.size() + 1) << "\n0000000000 65535 f \n";
    char entry[32];
    for (const qint64 offset : FObjectOffsets) {
        Q_ASSERT(offset >= 0); // every reserved object was written
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
        // Each entry is exactly 20 bytes: ten digits, a space, five digits, a space, "n", a space
        // and a newline.
        write(entry, 20);
    }
    *this << "trailer\n<</Size " << int(FObjectOffsets.size() + 1) << trailerEntries << ">>\nstartxref\n"
          << QByteArray::number(xrefOffset) << "\n%%EOF\n";
    // Flushes so that the trailer's last bytes reach the device.
    Flush();
}
