// Host/text/RtfCodePages_p.h
//
// The code pages RTF text arrives in: which page a font's character set means, and bytes of a page
// turned into Unicode. Windows-1252 is built in, so the Western text nearly every word processor writes
// reads the same on every Qt build; other pages go through QStringDecoder where Qt offers them.
#pragma once
#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

namespace RtfCodePages {

inline constexpr int Windows1252 = 1252;

// The code page of an RTF \fcharset value; defaultCodePage for the ANSI and default sets and for sets
// that name no page of their own.
int codePageOfCharset(int charset, int defaultCodePage);

// The Windows-1252 byte of c, or -1 when that page has no such character.
int windows1252Byte(QChar c);

// Turns bytes of one code page into text. A page this Qt build cannot decode reads as Windows-1252,
// so Western letters survive; the \uN forms writers put beside such bytes carry the exact characters.
class Decoder
{
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    QString decode(const QByteArray &bytes, int codePage);

private:
    QStringDecoder *decoderFor(int codePage);

    std::map<int, std::unique_ptr<QStringDecoder>> FDecoders; // null: Qt has no such page
};

} // namespace RtfCodePages
