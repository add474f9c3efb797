// Host/text/RtfCodePages.cpp
//
// Code page decoding for the RTF reader and the Windows-1252 fallbacks the writer puts beside \uN.
#include "Host/text/RtfCodePages_p.h"

#include <QStringDecoder>

namespace RtfCodePages {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five holes of that range read as the C1
// controls Latin-1 gives them, as Windows itself does.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(Windows1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

// The names Qt knows the pages by, where "windows-N" is not one of them.
QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

} // namespace

int codePageOfCharset(int charset, int defaultCodePage)
{
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default: // 0 ANSI, 1 default, 2 symbol and the rest: the document's page
        return defaultCodePage;
    }
}

int windows1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (Windows1252High[i] == u && u > 0xFF)
            return 0x80 + i;
    }
    return -1;
}

Decoder::Decoder() = default;
Decoder::~Decoder() = default;

QString Decoder::decode(const QByteArray &bytes, int codePage)
{
    if (codePage == Windows1252)
        return decodeWindows1252(bytes);
    QStringDecoder *decoder = decoderFor(codePage);
    if (!decoder)
        return decodeWindows1252(bytes);
    return decoder->decode(bytes);
}

QStringDecoder *Decoder::decoderFor(int codePage)
{
    auto found = FDecoders.find(codePage);
    if (found == FDecoders.end()) {
        // Each run of bytes is whole, so nothing is carried from one run to the next.
        auto decoder = std::make_unique<QStringDecoder>(codecName(codePage).constData(),
                                                        QStringConverter::Flag::Stateless);
        if (!decoder->isValid())
            decoder.reset();
        found = FDecoders.emplace(codePage, std::move(decoder)).first;
    }
    return found->second.get();
}

} // namespace RtfCodePages
