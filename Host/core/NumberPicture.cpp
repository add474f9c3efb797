// Host/core/NumberPicture.cpp
// Prints floating-point and currency values through "#,0.00;(#,0.00);'nil'" display pictures. Every
// value is turned into decimal digits first so rounding happens on what the reader sees, never on the
// binary fraction.
#include "Host/core/NumberPicture_p.h"

#include "Host/core/Exception.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr int MaxSections = 3;
// A double is trusted to 15 significant digits; more would print binary noise.
constexpr int SignificantDigits = 15;
// Outside this range of decimal-point positions the general format switches to an exponent.
constexpr int LargestPlainPointPosition = 15;
constexpr int SmallestPlainPointPosition = -3;
constexpr int CurrencyDecimals = 4;

// A magnitude as 0.d1 d2 ... dn x 10^pointPosition: the first digit is non-zero and trailing zeros
// are dropped, so a value without digits is zero.
struct DecimalDigits
{
    char digits[24] = {};
    int count = 0;
    int pointPosition = 0;
    bool negative = false;

    bool isZero() const { return count == 0; }
    char digitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

void dropTrailingZeros(DecimalDigits &number)
{
    while (number.count > 0 && number.digits[number.count - 1] == '0')
        --number.count;
}

DecimalDigits decimalDigitsOf(double value)
{
    DecimalDigits number;
    number.negative = value < 0;
    if (value == 0)
        return number;
    // "d.dddddddddddddde+xx": the shortest text that carries a double's trustworthy digits.
    char text[32];
    const char *end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                    SignificantDigits - 1)
                          .ptr;
    const char *cursor = text;
    while (cursor < end && *cursor != 'e') {
        if (*cursor != '.')
            number.digits[number.count++] = *cursor;
        ++cursor;
    }
    const char *exponentText = cursor + 1;
    if (exponentText < end && *exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, end, exponent);
    number.pointPosition = exponent + 1;
    dropTrailingZeros(number);
    return number;
}

// The digits of raw / 10^decimals, exactly.
DecimalDigits decimalDigitsOfScaled(qint64 raw, int decimals)
{
    DecimalDigits number;
    number.negative = raw < 0;
    // Unsigned negation keeps the most negative amount defined.
    const std::uint64_t magnitude
        = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    if (magnitude == 0)
        return number;
    number.count = int(std::to_chars(number.digits, number.digits + sizeof number.digits, magnitude).ptr
                       - number.digits);
    number.pointPosition = number.count - decimals;
    dropTrailingZeros(number);
    return number;
}

DecimalDigits decimalDigitsOf(Currency value)
{
    return decimalDigitsOfScaled(value.raw(), CurrencyDecimals);
}

void addOneInLastPlace(DecimalDigits &number)
{
    int index = number.count - 1;
    // The nines turn into zeros, which are trailing and so simply dropped.
    while (index >= 0 && number.digits[index] == '9')
        --index;
    if (index < 0) {
        number.digits[0] = '1';
        number.count = 1;
        ++number.pointPosition;
        return;
    }
    ++number.digits[index];
    number.count = index + 1;
}

// Keeps the first `keep` digits, rounding half away from zero on the first digit dropped.
void roundToDigits(DecimalDigits &number, int keep)
{
    if (keep >= number.count)
        return;
    if (keep < 0) {
        number.count = 0;
        return;
    }
    const bool roundsUp = number.digits[keep] >= '5';
    number.count = keep;
    if (roundsUp)
        addOneInLastPlace(number);
    dropTrailingZeros(number);
}

// What one section asks for, gathered while the picture is read.
struct SectionLayout
{
    int begin = 0;
    int end = 0;
    int integerPlaceholders = 0;
    int firstForcedInteger = -1; // among the integer placeholders, the first '0'
    int fractionPlaceholders = 0;
    int forcedFractionDigits = 0; // up to and including the last '0' after the point
    bool groupsThousands = false;
    int exponentAt = -1; // index of the 'E' in the picture
    bool exponentAlwaysSigned = false;
    int exponentDigits = 0;

    bool isEmpty() const { return begin == end; }
    bool isScientific() const { return exponentAt >= 0; }
    int forcedIntegerDigits() const
    {
        return firstForcedInteger < 0 ? 0 : integerPlaceholders - firstForcedInteger;
    }
    int mantissaIntegerDigits() const { return std::max(1, integerPlaceholders); }
};

struct PictureLayout
{
    SectionLayout sections[MaxSections];
    int count = 1;

    const SectionLayout &positive() const { return sections[0]; }
    const SectionLayout *negative() const { return usableSection(1); }
    const SectionLayout *zero() const { return usableSection(2); }

private:
    const SectionLayout *usableSection(int index) const
    {
        return index < count && !sections[index].isEmpty() ? &sections[index] : nullptr;
    }
};

[[noreturn]] void throwInvalidPicture(const QString &picture, const char *reason)
{
    throw Exception(QStringLiteral("Invalid display format '%1': %2").arg(picture, QLatin1String(reason)));
}

bool isQuote(char16_t c)
{
    return c == u'\'' || c == u'"';
}

int closingQuoteIndex(const QString &picture, int openingIndex)
{
    const int closing = int(picture.indexOf(picture[openingIndex], openingIndex + 1));
    if (closing < 0)
        throwInvalidPicture(picture, "a quoted text is not closed");
    return closing;
}

bool startsExponent(const QString &picture, int index)
{
    const char16_t marker = picture[index].unicode();
    if (marker != u'E' && marker != u'e')
        return false;
    if (index + 1 >= picture.size())
        return false;
    const char16_t sign = picture[index + 1].unicode();
    return sign == u'+' || sign == u'-';
}

// Records the exponent starting at `index` and returns the index of its last character.
int readExponent(const QString &picture, int index, SectionLayout &section)
{
    section.exponentAt = index;
    section.exponentAlwaysSigned = picture[index + 1] == u'+';
    int cursor = index + 2;
    while (cursor < picture.size() && picture[cursor] == u'0')
        ++cursor;
    section.exponentDigits = cursor - (index + 2);
    if (section.exponentDigits == 0)
        throwInvalidPicture(picture, "the exponent has no '0' digits after its sign");
    return cursor - 1;
}

void addDigitPlaceholder(SectionLayout &section, bool forced, bool afterPoint)
{
    if (afterPoint) {
        ++section.fractionPlaceholders;
        if (forced)
            section.forcedFractionDigits = section.fractionPlaceholders;
        return;
    }
    if (forced && section.firstForcedInteger < 0)
        section.firstForcedInteger = section.integerPlaceholders;
    ++section.integerPlaceholders;
}

// One pass over the whole picture, so a bad picture fails whatever value it is given.
PictureLayout readPicture(const QString &picture)
{
    PictureLayout layout;
    SectionLayout *section = &layout.sections[0];
    bool afterPoint = false;
    bool afterExponent = false;
    for (int i = 0; i < picture.size(); ++i) {
        const char16_t c = picture[i].unicode();
        if (isQuote(c)) {
            i = closingQuoteIndex(picture, i);
        } else if (c == u';') {
            section->end = i;
            if (layout.count == MaxSections)
                throwInvalidPicture(picture, "it has more than three sections");
            section = &layout.sections[layout.count++];
            section->begin = i + 1;
            afterPoint = afterExponent = false;
        } else if (afterExponent) {
            // Everything after the exponent is printed as it stands.
        } else if (c == u'0' || c == u'#') {
            addDigitPlaceholder(*section, c == u'0', afterPoint);
        } else if (c == u'.') {
            if (afterPoint)
                throwInvalidPicture(picture, "a section has two decimal points");
            afterPoint = true;
        } else if (c == u',') {
            section->groupsThousands = section->groupsThousands || !afterPoint;
        } else if (startsExponent(picture, i)) {
            i = readExponent(picture, i, *section);
            afterExponent = true;
        }
    }
    section->end = int(picture.size());
    return layout;
}

using OutputBuffer = QVarLengthArray<QChar, 96>;

// The value as one section shows it: rounded to its decimals and, for scientific sections, normalised
// to its integer digits.
struct ShownNumber
{
    DecimalDigits digits;
    int exponent = 0;
};

ShownNumber shownThrough(const SectionLayout &section, const DecimalDigits &value)
{
    ShownNumber shown {value, 0};
    if (!section.isScientific()) {
        roundToDigits(shown.digits, shown.digits.pointPosition + section.fractionPlaceholders);
        return shown;
    }
    const int integerDigits = section.mantissaIntegerDigits();
    roundToDigits(shown.digits, integerDigits + section.fractionPlaceholders);
    if (!shown.digits.isZero()) {
        shown.exponent = shown.digits.pointPosition - integerDigits;
        shown.digits.pointPosition = integerDigits;
    }
    return shown;
}

class SectionWriter
{
public:
    SectionWriter(const QString &picture, const SectionLayout &section, const ShownNumber &shown,
                  const TFormatSettings &settings)
        : FText(picture.constData()), FSection(section), FDigits(shown.digits), FExponent(shown.exponent),
          FDecimalSeparator(settings.DecimalSeparator), FThousandSeparator(settings.ThousandSeparator)
    {
        const int wholeDigits = FDigits.isZero() ? 0 : std::max(0, FDigits.pointPosition);
        FIntegerDigitsToPrint = std::max(wholeDigits, section.forcedIntegerDigits());
        const int significantFractionDigits = FDigits.count - FDigits.pointPosition;
        FFractionDigitsToPrint = std::min(section.fractionPlaceholders,
                                          std::max(section.forcedFractionDigits, significantFractionDigits));
    }

    QString write(bool leadingMinus)
    {
        if (leadingMinus)
            FOut.append(QLatin1Char('-'));
        for (int i = FSection.begin; i < FSection.end; ++i)
            i = writeElementAt(i);
        return QString(FOut.constData(), FOut.size());
    }

private:
    // Returns the index of the last picture character the element used.
    int writeElementAt(int index)
    {
        const QChar character = FText[index];
        const char16_t c = character.unicode();
        if (index == FSection.exponentAt)
            return writeExponent(index);
        if (isQuote(c))
            return copyQuotedText(index);
        if (FAfterExponent)
            FOut.append(character);
        else if (c == u'0' || c == u'#')
            FAfterPoint ? writeFractionPlaceholder() : writeIntegerPlaceholder();
        else if (c == u'.')
            writeDecimalPoint();
        else if (c != u',' || FAfterPoint)
            FOut.append(character);
        return index;
    }

    int copyQuotedText(int openingIndex)
    {
        int index = openingIndex + 1;
        for (; index < FSection.end && FText[index] != FText[openingIndex]; ++index)
            FOut.append(FText[index]);
        return index;
    }

    // Whole-part digit `position` counts from the units, which are position 0.
    void writeWholeDigit(int position)
    {
        FOut.append(QLatin1Char(FDigits.digitAt(FDigits.pointPosition - 1 - position)));
        if (FSection.groupsThousands && position > 0 && position % 3 == 0 && !FThousandSeparator.isNull())
            FOut.append(FThousandSeparator);
    }

    void writeWholeDigits(int highest, int lowest)
    {
        for (int position = highest; position >= lowest; --position)
            writeWholeDigit(position);
    }

    // Placeholders stand right-aligned against the point; the leftmost one also takes the digits
    // the picture has no room for.
    void writeIntegerPlaceholder()
    {
        const int position = FSection.integerPlaceholders - 1 - FIntegerPlaceholdersSeen++;
        const bool leftmost = position == FSection.integerPlaceholders - 1;
        const int highest = leftmost ? FIntegerDigitsToPrint - 1 : position;
        if (position < FIntegerDigitsToPrint)
            writeWholeDigits(highest, position);
        FWholeDigitsWritten = true;
    }

    // A section without integer placeholders still shows the whole part, just before the point
    // or the exponent.
    void writePendingWholeDigits()
    {
        if (FWholeDigitsWritten)
            return;
        writeWholeDigits(FIntegerDigitsToPrint - 1, 0);
        FWholeDigitsWritten = true;
    }

    void writeDecimalPoint()
    {
        FAfterPoint = true;
        writePendingWholeDigits();
        if (FFractionDigitsToPrint > 0)
            FOut.append(FDecimalSeparator);
    }

    void writeFractionPlaceholder()
    {
        const int index = FFractionPlaceholdersSeen++;
        if (index < FFractionDigitsToPrint)
            FOut.append(QLatin1Char(FDigits.digitAt(FDigits.pointPosition + index)));
    }

    int writeExponent(int markerIndex)
    {
        writePendingWholeDigits();
        FAfterExponent = true;
        FOut.append(FText[markerIndex]);
        if (FExponent < 0)
            FOut.append(QLatin1Char('-'));
        else if (FSection.exponentAlwaysSigned)
            FOut.append(QLatin1Char('+'));
        char digits[16];
        const int length
            = int(std::to_chars(digits, digits + sizeof digits, std::abs(FExponent)).ptr - digits);
        for (int padding = length; padding < FSection.exponentDigits; ++padding)
            FOut.append(QLatin1Char('0'));
        for (int i = 0; i < length; ++i)
            FOut.append(QLatin1Char(digits[i]));
        return markerIndex + 1 + FSection.exponentDigits;
    }

    const QChar *FText;
    const SectionLayout &FSection;
    const DecimalDigits &FDigits;
    const int FExponent;
    const QChar FDecimalSeparator;
    const QChar FThousandSeparator;
    int FIntegerDigitsToPrint = 0;
    int FFractionDigitsToPrint = 0;
    int FIntegerPlaceholdersSeen = 0;
    int FFractionPlaceholdersSeen = 0;
    bool FWholeDigitsWritten = false;
    bool FAfterPoint = false;
    bool FAfterExponent = false;
    OutputBuffer FOut;
};

void appendDigits(OutputBuffer &out, const DecimalDigits &number, int from, int to)
{
    for (int index = from; index < to; ++index)
        out.append(QLatin1Char(number.digitAt(index)));
}

void appendExponent(OutputBuffer &out, int exponent)
{
    out.append(QLatin1Char('E'));
    char text[16];
    const char *end = std::to_chars(text, text + sizeof text, exponent).ptr;
    for (const char *cursor = text; cursor < end; ++cursor)
        out.append(QLatin1Char(*cursor));
}

// The plain form used when a picture gives no layout: every trustworthy digit, no grouping, and an
// exponent ("1.5E20", "2E-5") only for magnitudes the plain form would drown in zeros.
QString generalFormat(const DecimalDigits &number, QChar decimalSeparator)
{
    if (number.isZero())
        return QStringLiteral("0");
    OutputBuffer out;
    if (number.negative)
        out.append(QLatin1Char('-'));
    const int point = number.pointPosition;
    if (point > LargestPlainPointPosition || point < SmallestPlainPointPosition) {
        appendDigits(out, number, 0, 1);
        if (number.count > 1) {
            out.append(decimalSeparator);
            appendDigits(out, number, 1, number.count);
        }
        appendExponent(out, point - 1);
    } else if (point <= 0) {
        out.append(QLatin1Char('0'));
        out.append(decimalSeparator);
        appendDigits(out, number, point, number.count);
    } else {
        appendDigits(out, number, 0, point);
        if (number.count > point) {
            out.append(decimalSeparator);
            appendDigits(out, number, point, number.count);
        }
    }
    return QString(out.constData(), out.size());
}

QString formatThroughPicture(const QString &picture, const DecimalDigits &value,
                             const TFormatSettings &settings)
{
    if (picture.isEmpty())
        return generalFormat(value, settings.DecimalSeparator);
    // A report writes every value of a column through the one picture: it is read once, until
    // another comes. One per thread, so formatting needs no lock.
    thread_local QString lastPicture;
    thread_local PictureLayout lastLayout;
    if (picture != lastPicture) {
        lastLayout = readPicture(picture);
        lastPicture = picture;
    }
    const PictureLayout &layout = lastLayout;
    const SectionLayout *section
        = value.negative && layout.negative() ? layout.negative() : &layout.positive();
    // An empty positive section (";(0)") leaves the layout to the general format.
    if (section->isEmpty())
        return generalFormat(value, settings.DecimalSeparator);
    bool leadingMinus = value.negative && section == &layout.positive();
    ShownNumber shown = shownThrough(*section, value);
    if (shown.digits.isZero()) {
        // Whatever its sign, a value that rounds away prints as a plain zero.
        section = layout.zero() ? layout.zero() : &layout.positive();
        shown = ShownNumber {};
        leadingMinus = false;
    }
    if (section->isEmpty())
        return generalFormat(DecimalDigits {}, settings.DecimalSeparator);
    return SectionWriter(picture, *section, shown, settings).write(leadingMinus);
}

QString nonFiniteName(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString FormatFloatPicture(const QString &picture, double value, const TFormatSettings &settings)
{
    if (!std::isfinite(value))
        throw Exception(
            QStringLiteral("Cannot print %1 through display format '%2': it is not a finite number")
                .arg(nonFiniteName(value), picture));
    return formatThroughPicture(picture, decimalDigitsOf(value), settings);
}

QString FormatCurrencyPicture(const QString &picture, Currency value, const TFormatSettings &settings)
{
    return formatThroughPicture(picture, decimalDigitsOf(value), settings);
}

QString FormatIntegerPicture(const QString &picture, qint64 value, const TFormatSettings &settings)
{
    return formatThroughPicture(picture, decimalDigitsOfScaled(value, 0), settings);
}
