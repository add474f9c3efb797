// Host/text/RtfTokenizer_p.h
//
// Splits RTF into its pieces of syntax: group braces, control words with their parameters, control
// symbols, \'hh bytes, runs of plain text and \bin data. It knows no meaning; malformed syntax raises
// Exception naming the line.
#pragma once
#include <QByteArray>
#include <QString>

struct RtfToken
{
    enum Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, Binary };

    Kind kind = End;
    QByteArray word; // ControlWord: its letters; ControlSymbol: its one character
    bool hasParameter = false;
    int parameter = 0;
    QByteArray bytes; // Text: the plain bytes (line ends dropped); Binary: the data; HexByte: one byte
};

class RtfTokenizer
{
public:
    // Control words are at most this long, and parameters fit a signed 32-bit number.
    static constexpr int MaxWordLength = 32;

    explicit RtfTokenizer(const QByteArray &rtf) : FRtf(rtf) { }

    RtfToken next();

    // True when only blanks and NUL bytes are left, which some writers put after the last '}'.
    bool atTrailer() const;

    int line() const { return FLine; }
    [[noreturn]] void fail(const QString &message) const;

private:
    RtfToken readControl();
    void skipLineEnds();

    const QByteArray &FRtf;
    qsizetype FPos = 0;
    int FLine = 1;
};
