// Host/core/Currency.cpp
//
// Conversions and checked arithmetic of the fixed-point currency value.
#include "Host/core/Currency.h"

#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"

#include <cmath>
#include <limits>

namespace {
constexpr int maxFractionDigits = 4;

[[noreturn]] void throwOutOfRange()
{
    throw Exception(QStringLiteral("Currency value out of range"));
}
} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw Exception(QStringLiteral("Cannot convert a value that is not a finite number to currency"));
    // Example: a scaled value of 2.5 becomes 2 and 3.5 becomes 4.
    const double scaled = std::nearbyint(value * Scale); // the default rounding mode: halves to even
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        throwOutOfRange();
    return fromRaw(static_cast<qint64>(scaled));
}

// Whole and fraction digits are gathered into one integer of ten-thousandths, then padded to four
// decimals.
bool Currency::tryParse(QStringView text, Currency &result, QChar decimalSeparator)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;

    bool negative = false;
    qsizetype i = 0;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }

    // Accumulate as a negative magnitude so that the most negative value parses too.
    constexpr qint64 minRaw = std::numeric_limits<qint64>::min();
    qint64 magnitude = 0;
    int wholeDigits = 0, fractionDigits = 0;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the first separator starts the fraction; a second one fails the digit test.
        if (!inFraction && (c == decimalSeparator || c == QLatin1Char('.'))) {
            inFraction = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (inFraction && ++fractionDigits > maxFractionDigits)
            return false;
        if (!inFraction)
            ++wholeDigits;
        const int digit = c.unicode() - '0';
        // Rejects the digit when magnitude * 10 - digit would fall below minRaw; integer division
        // truncates towards zero, which rounds this bound up as the test needs.
        if (magnitude < (minRaw + digit) / 10)
            return false;
        magnitude = magnitude * 10 - digit;
    }
    // Rejects text with no digits, such as "-" or ".".
    if (wholeDigits + fractionDigits == 0)
        return false;
    // Example: "12.5" leaves magnitude -125 with one fraction digit, and three multiplications
    // give -125000, the raw value of 12.5.
    for (int f = fractionDigits; f < maxFractionDigits; ++f) {
        if (magnitude < minRaw / 10)
            return false;
        magnitude *= 10;
    }
    // Negating minRaw does not fit a qint64, so "922337203685477.5808" parses only with a leading
    // '-'.
    if (!negative && magnitude == minRaw)
        return false;
    result = fromRaw(negative ? magnitude : -magnitude);
    return true;
}

Currency Currency::parse(QStringView text, QChar decimalSeparator)
{
    Currency result;
    if (!tryParse(text, result, decimalSeparator))
        throw Exception(QStringLiteral("'%1' is not a valid currency value").arg(text.toString()));
    return result;
}

QString Currency::toString(QChar decimalSeparator) const
{
    // Work on the magnitude as unsigned so the most negative value has a magnitude too.
    const bool negative = FRaw < 0;
    // Unsigned negation turns minRaw into 2^63 without overflow.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(FRaw) : static_cast<quint64>(FRaw);
    QString text = QString::number(magnitude / Scale);
    quint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        // Example: raw -123450 gives whole 12 and fraction 3450, which is trimmed to "345", so the
        // result is "-12.345"; raw 5 gives "0.0005".
        QString digits = QString::number(fraction).rightJustified(maxFractionDigits, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += decimalSeparator + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString Currency::toString() const
{
    return toString(FormatSettings().DecimalSeparator);
}

Currency operator+(Currency a, Currency b)
{
    qint64 sum = 0;
    // The compiler builtin reports when the exact sum does not fit a qint64 instead of wrapping.
    if (__builtin_add_overflow(a.FRaw, b.FRaw, &sum))
        throwOutOfRange();
    return Currency::fromRaw(sum);
}

Currency operator-(Currency a, Currency b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a.FRaw, b.FRaw, &difference))
        throwOutOfRange();
    return Currency::fromRaw(difference);
}
