// Host/text/RtfTokenizer.cpp
//
// The RTF tokenizer. Line ends in RTF are not text, so they are dropped here (after counting them for
// error messages); so are the blanks that end a control word.
#include "Host/text/RtfTokenizer_p.h"

#include "Host/core/Exception.h"

namespace {

// ASCII letters only; control words are made of these.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for a byte that is not a hexadecimal digit.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes below 0x20 other than tab and line ends never appear in RTF a word processor wrote; seeing one
// means the file is binary or damaged.
bool isStrayControl(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && c != '\t' && c != '\r' && c != '\n';
}

} // namespace

// Throws, so it never returns; the message carries the line count reached so far.
void RtfTokenizer::fail(const QString &message) const
{
    throw Exception(QStringLiteral("RTF line %1: %2").arg(FLine).arg(message));
}

// CR LF counts once: the CR is passed without counting because an LF follows, then the LF counts.
// CR CR counts two lines.
void RtfTokenizer::skipLineEnds()
{
    while (FPos < FRtf.size() && (FRtf[FPos] == '\r' || FRtf[FPos] == '\n')) {
        // CR LF, a lone CR and a lone LF each end one line.
        if (FRtf[FPos] == '\n' || FPos + 1 >= FRtf.size() || FRtf[FPos + 1] != '\n')
            ++FLine;
        ++FPos;
    }
}

// True when only blanks, line ends and NUL bytes remain from the current position.
bool RtfTokenizer::atTrailer() const
{
    for (qsizetype i = FPos; i < FRtf.size(); ++i) {
        const char c = FRtf[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0')
            return false;
    }
    return true;
}

RtfToken RtfTokenizer::next()
{
    // Line ends are skipped before every token, so they never reach the text.
    skipLineEnds();
    RtfToken token;
    if (FPos >= FRtf.size())
        return token;

    const char c = FRtf[FPos];
    if (c == '{') {
        ++FPos;
        token.kind = RtfToken::GroupStart;
        return token;
    }
    if (c == '}') {
        ++FPos;
        token.kind = RtfToken::GroupEnd;
        return token;
    }
    if (c == '\\')
        return readControl();

    token.kind = RtfToken::Text;
    const qsizetype start = FPos;
    // A text run stops at a brace, a backslash or a line end; tabs and all bytes from 0x20 up stay
    // in the run.
    while (FPos < FRtf.size()) {
        const char t = FRtf[FPos];
        if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n')
            break;
        if (isStrayControl(t))
            fail(QStringLiteral("byte 0x%1 is not RTF text; the file is binary or damaged")
                     .arg(static_cast<unsigned char>(t), 2, 16, QLatin1Char('0')));
        ++FPos;
    }
    token.bytes = FRtf.mid(start, FPos - start);
    return token;
}

RtfToken RtfTokenizer::readControl()
{
    RtfToken token;
    ++FPos; // the backslash
    if (FPos >= FRtf.size())
        fail(QStringLiteral("the file ends in the middle of a control word"));

    const char first = FRtf[FPos];
    if (!isLetter(first)) {
        ++FPos;
        if (first == '\'') {
            // The bounds checks make digits missing at the end of the file count as not
            // hexadecimal, so the error below is raised.
            const int high = FPos < FRtf.size() ? hexValue(FRtf[FPos]) : -1;
            const int low = FPos + 1 < FRtf.size() ? hexValue(FRtf[FPos + 1]) : -1;
            if (high < 0 || low < 0)
                fail(QStringLiteral("\\' must be followed by two hexadecimal digits"));
            FPos += 2;
            token.kind = RtfToken::HexByte;
            // Example: \'e9 gives the byte 14 * 16 + 9 = 233, 0xE9.
            token.bytes = QByteArray(1, static_cast<char>(high * 16 + low));
            return token;
        }
        if (first == '\r' || first == '\n') {
            // A backslash before a line end is a paragraph mark.
            --FPos;
            skipLineEnds();
            token.kind = RtfToken::ControlWord;
            token.word = "par";
            return token;
        }
        if (isStrayControl(first))
            fail(QStringLiteral("byte 0x%1 is not RTF text; the file is binary or damaged")
                     .arg(static_cast<unsigned char>(first), 2, 16, QLatin1Char('0')));
        // Any other symbol is returned by its one character, for the caller to interpret.
        token.kind = RtfToken::ControlSymbol;
        token.word = QByteArray(1, first);
        return token;
    }

    token.kind = RtfToken::ControlWord;
    const qsizetype start = FPos;
    while (FPos < FRtf.size() && isLetter(FRtf[FPos])) {
        // Checked before each letter is taken, so a word of exactly MaxWordLength letters passes
        // and one more letter fails.
        if (FPos - start >= MaxWordLength)
            fail(QStringLiteral("a control word is longer than %1 letters").arg(MaxWordLength));
        ++FPos;
    }
    token.word = FRtf.mid(start, FPos - start);

    const bool negative = FPos < FRtf.size() && FRtf[FPos] == '-';
    if (negative)
        ++FPos;
    qint64 value = 0;
    const qsizetype digitsStart = FPos;
    while (FPos < FRtf.size() && isDigit(FRtf[FPos])) {
        // Magnitudes up to 2147483648 are accepted while reading so that -2147483648 fits;
        // anything larger fails at once, which also keeps value from growing further.
        value = value * 10 + (FRtf[FPos] - '0');
        if (value > 2147483648LL)
            fail(QStringLiteral("the number of \\%1 is out of range").arg(QString::fromLatin1(token.word)));
        ++FPos;
    }
    if (FPos > digitsStart) {
        if (negative)
            value = -value;
        // After the sign is applied, only a positive 2147483648 is still out of range.
        if (value > 2147483647LL)
            fail(QStringLiteral("the number of \\%1 is out of range").arg(QString::fromLatin1(token.word)));
        token.hasParameter = true;
        token.parameter = static_cast<int>(value);
    } else if (negative) {
        fail(QStringLiteral("\\%1- has no number").arg(QString::fromLatin1(token.word)));
    }
    // Only one blank is taken; a second is text.
    if (FPos < FRtf.size() && FRtf[FPos] == ' ')
        ++FPos; // the blank that ends a control word belongs to it

    // \bin takes exactly parameter bytes raw. The LFs among them are counted so later line numbers
    // stay right.
    if (token.word == "bin") {
        // Binary data follows as raw bytes, however they look.
        if (token.parameter < 0 || token.parameter > FRtf.size() - FPos)
            fail(QStringLiteral("\\bin%1 promises more bytes than the file holds").arg(token.parameter));
        token.kind = RtfToken::Binary;
        token.bytes = FRtf.mid(FPos, token.parameter);
        for (const char b : std::as_const(token.bytes))
            if (b == '\n')
                ++FLine;
        FPos += token.parameter;
    }
    return token;
}
