// Host/core/Currency.h
#pragma once
#include "Host/core/HostExport.h"
#include <QString>
#include <QStringView>
#include <QtGlobal>

// Money as the class library keeps it: a signed 64-bit count of ten-thousandths, so amounts add up
// exactly and four decimals survive every round trip through a template or a database.
class VANDREL_HOST_EXPORT Currency
{
public:
    // Raw units per whole unit: a currency holds ten-thousandths.
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    // The currency of raw ten-thousandths.
    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.FRaw = raw;
        return c;
    }
    // The currency of whole units.
    static constexpr Currency fromWhole(qint64 whole) { return fromRaw(whole * Scale); }

    // Rounds to the nearest ten-thousandth, halves to even, as the floating-point unit does.
    // Raises Exception when the value is not finite or lies outside the currency range.
    static Currency fromDouble(double value);

    // Reads "1234.5", "-0.0001", "+12" with '.' or the given decimal separator. Anything else, more
    // than four decimals or a value outside the range raises Exception naming the text.
    static Currency parse(QStringView text, QChar decimalSeparator = QLatin1Char('.'));
    // As parse, but answers false instead of raising.
    static bool tryParse(QStringView text, Currency &result, QChar decimalSeparator = QLatin1Char('.'));

    // The value in ten-thousandths.
    constexpr qint64 raw() const { return FRaw; }
    constexpr qint64 wholePart() const { return FRaw / Scale; } // truncated towards zero
    // The ten-thousandths beyond the whole part, with the value's sign.
    constexpr qint64 fractionRaw() const { return FRaw % Scale; }
    // The value as a floating-point number.
    double toDouble() const { return static_cast<double>(FRaw) / Scale; }

    // As the class library writes a currency: up to four decimals, trailing zeros dropped.
    QString toString(QChar decimalSeparator) const;
    QString toString() const; // with the decimal separator of FormatSettings

    friend constexpr bool operator==(Currency a, Currency b) { return a.FRaw == b.FRaw; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.FRaw <=> b.FRaw; }

    // Raise Exception on overflow instead of wrapping.
    friend VANDREL_HOST_EXPORT Currency operator+(Currency a, Currency b);
    friend VANDREL_HOST_EXPORT Currency operator-(Currency a, Currency b);

private:
    qint64 FRaw = 0;
};
