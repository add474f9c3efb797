// Host/core/Variant.cpp
//
// Conversions, arithmetic and comparison of the engine's field values.
#include "Host/core/Variant.h"

#include "Host/core/DateTimePicture_p.h"
#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The general format of a double: 15 significant digits, trailing zeros dropped, an exponent only
// for very large or very small magnitudes, written "1.5E-5".
QString floatToString(double value, QChar decimalSeparator)
{
    // NaN and the infinities are caught first because std::to_chars would spell them in lower case
    // ("nan", "inf"). The loop below would then copy those letters as they stand.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0.0)
        value = 0.0; // a negative zero prints as zero
    char buffer[64];
    // In general format with precision 15, to_chars switches to scientific notation when the
    // decimal exponent is below -4 or at least 15. So 0.0001 prints plainly and 0.00001 prints as
    // "1e-05". Trailing zeros are already dropped.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text;
    text.reserve(result.ptr - buffer);
    for (const char *p = buffer; p != result.ptr; ++p) {
        // Only the '.' that to_chars writes is swapped for the settings' separator, so the digits
        // themselves never depend on the locale.
        if (*p == '.') {
            text += decimalSeparator;
        } else if (*p == 'e') {
            text += QLatin1Char('E');
            ++p;
            if (*p == '-')
                text += QLatin1Char('-');
            ++p;
            while (p + 1 != result.ptr && *p == '0')
                ++p;
            for (; p != result.ptr; ++p)
                text += QLatin1Char(*p);
            break;
        } else {
            text += QLatin1Char(*p);
        }
    }
    return text;
}

// A number of the variant as long double, so that int64 and double compare without losing digits.
long double numericValue(const Variant &v)
{
    switch (v.type()) {
    case TVarType::Int32:
    case TVarType::Int64:
        // Booleans never reach here through compare, since compare handles them with the integers
        // before calling this.
        return static_cast<long double>(v.toInt64());
    case TVarType::Currency:
        return static_cast<long double>(v.toCurrency().raw()) / Currency::Scale;
    default:
        return static_cast<long double>(v.toDouble());
    }
}

bool isInteger(const Variant &v)
{
    // Booleans count as integers, so compare orders a boolean against an integer through toInt64,
    // where true is -1.
    return v.type() == TVarType::Int32 || v.type() == TVarType::Int64 || v.type() == TVarType::Boolean;
}

// The currency nearest to numerator / denominator ten-thousandths, halves to even as fromDouble rounds.
// Worked in 128-bit integers: a double holds about 15 digits, a currency up to 19.
Currency exactCurrencyQuotient(__int128 numerator, __int128 denominator)
{
    // The denominator is made positive so that the sign of the numerator alone decides which way
    // to round. For example, 14 / -4 becomes -14 / 4.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // C++ division truncates toward zero, and the remainder takes the numerator's sign. Example:
    // 14 / 4 gives quotient 3 and remainder 2. Twice the remainder equals the denominator and 3 is
    // odd, so the result is 4. With 10 / 4, the quotient 2 is even and stays 2. With -14 / 4, -3
    // becomes -4.
    __int128 quotient = numerator / denominator;
    const __int128 remainder = numerator % denominator;
    const __int128 twiceRemainder = (remainder < 0 ? -remainder : remainder) * 2;
    if (twiceRemainder > denominator || (twiceRemainder == denominator && (quotient & 1) != 0))
        quotient += numerator < 0 ? -1 : 1;
    // The 128-bit quotient is checked against the qint64 range before narrowing, so an overflow
    // raises instead of wrapping.
    if (quotient < std::numeric_limits<qint64>::min() || quotient > std::numeric_limits<qint64>::max())
        throw Exception(QStringLiteral("Currency value out of range"));
    return Currency::fromRaw(static_cast<qint64>(quotient));
}

} // namespace

bool ppTryStrToFloat(const QString &text, double &value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QByteArray latin;
    latin.reserve(trimmed.size());
    // Both the settings' decimal separator and '.' are accepted as the decimal point. With ',' as
    // separator, "1,5" and "1.5" both read 1.5. With '.' as separator, "1,5" is rejected rather
    // than read as fifteen.
    const QChar decimalSeparator = FormatSettings().DecimalSeparator;
    for (const QChar c : trimmed) {
        if (c == decimalSeparator || c == QLatin1Char('.'))
            latin += '.';
        else if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
                 || c == QLatin1Char('-') || c == QLatin1Char('e') || c == QLatin1Char('E'))
            latin += static_cast<char>(c.unicode());
        else
            return false; // no hex, no "inf", no "nan": only what a person types as a number
    }
    // The loop rejects every other character, so latin is never empty here. Dereferencing begin is
    // therefore within the buffer.
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    // from_chars reads a '-' but not a '+'; skipping the '+' must not let a second sign through ("+-1").
    if (*begin == '+' && ++begin != end && *begin == '-')
        return false;
    // The whole text must be consumed, and the value must be finite. A magnitude beyond the double
    // range makes from_chars report out of range, so "1e999" fails.
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

Variant Variant::Null()
{
    Variant v;
    v.FValue = NullTag {};
    return v;
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case TVarType::Int32:
    case TVarType::Int64:
    case TVarType::Double:
    case TVarType::Currency:
        return true;
    default:
        return false;
    }
}

QString Variant::typeName() const
{
    switch (type()) {
    case TVarType::Empty:
        return QStringLiteral("Empty");
    case TVarType::Null:
        return QStringLiteral("Null");
    case TVarType::Boolean:
        return QStringLiteral("Boolean");
    case TVarType::Int32:
        return QStringLiteral("Integer");
    case TVarType::Int64:
        return QStringLiteral("Int64");
    case TVarType::Double:
        return QStringLiteral("Double");
    case TVarType::Currency:
        return QStringLiteral("Currency");
    case TVarType::DateTime:
        return QStringLiteral("Date");
    case TVarType::String:
        return QStringLiteral("String");
    }
    return QString();
}

void Variant::throwCannotConvert(const char *targetType) const
{
    throw Exception(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                        .arg(typeName(), QLatin1String(targetType)));
}

QString Variant::toString() const
{
    // Empty and Null both print as an empty string, so text alone cannot tell them apart.
    switch (type()) {
    case TVarType::Empty:
    case TVarType::Null:
        return QString();
    case TVarType::Boolean:
        return as<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case TVarType::Int32:
        return QString::number(as<qint32>());
    case TVarType::Int64:
        return QString::number(as<qint64>());
    case TVarType::Double:
        // A double prints in the general form with the current decimal separator. For example, 1.5
        // prints "1,5" where the separator is ','.
        return floatToString(as<double>(), FormatSettings().DecimalSeparator);
    case TVarType::Currency:
        return as<Currency>().toString();
    case TVarType::DateTime:
        // Dates print through the date-time picture "c".
        return FormatDateTimePicture(QStringLiteral("c"), as<TDateTime>());
    case TVarType::String:
        return as<QString>();
    }
    return QString();
}

double Variant::toDouble() const
{
    switch (type()) {
    case TVarType::Empty:
        return 0.0;
    case TVarType::Boolean:
        return as<bool>() ? -1.0 : 0.0; // the class library's true is -1
    case TVarType::Int32:
        return as<qint32>();
    case TVarType::Int64:
        return static_cast<double>(as<qint64>());
    case TVarType::Double:
        return as<double>();
    case TVarType::Currency:
        return as<Currency>().toDouble();
    case TVarType::DateTime:
        return as<TDateTime>().value;
    // A string reads as a number only if ppTryStrToFloat accepts all of it. Otherwise, as for
    // Null, the conversion raises.
    case TVarType::String: {
        double value = 0.0;
        if (ppTryStrToFloat(as<QString>(), value))
            return value;
        break;
    }
    case TVarType::Null:
        break;
    }
    throwCannotConvert("Double");
}

Currency Variant::toCurrency() const
{
    switch (type()) {
    case TVarType::Empty:
        return Currency();
    case TVarType::Currency:
        return as<Currency>();
    case TVarType::Int32:
    // Whole numbers are scaled to ten-thousandths with an overflow check. Anything beyond about
    // 922 trillion raises rather than wrapping.
    case TVarType::Int64: {
        const qint64 whole = toInt64();
        qint64 raw = 0;
        if (__builtin_mul_overflow(whole, Currency::Scale, &raw))
            throw Exception(QStringLiteral("Currency value out of range"));
        return Currency::fromRaw(raw);
    }
    case TVarType::String: {
        // The exact decimal parse is tried first, so "0.1" becomes exactly 1000 ten-thousandths.
        // Only text it rejects, such as "1E3", goes through a double.
        Currency exact;
        if (Currency::tryParse(as<QString>(), exact, FormatSettings().DecimalSeparator))
            return exact;
        double value = 0.0;
        if (ppTryStrToFloat(as<QString>(), value))
            return Currency::fromDouble(value);
        break;
    }
    case TVarType::Null:
        break;
    default:
        return Currency::fromDouble(toDouble());
    }
    throwCannotConvert("Currency");
}

qint64 Variant::toInt64() const
{
    switch (type()) {
    case TVarType::Int32:
        return as<qint32>();
    case TVarType::Int64:
        return as<qint64>();
    case TVarType::Boolean:
        return as<bool>() ? -1 : 0;
    case TVarType::Empty:
        return 0;
    case TVarType::Null:
        throwCannotConvert("Int64");
    case TVarType::String: {
        bool ok = false;
        // An integer parse is tried before the double one. This keeps all digits of values beyond
        // a double's 15, such as "9007199254740993".
        const qint64 value = as<QString>().trimmed().toLongLong(&ok);
        if (ok)
            return value;
        break;
    }
    default:
        break;
    }
    // Strings that are not whole numbers, doubles, currencies and dates end here. For example,
    // "2.5" and 2.5 both give 2, and 3.5 gives 4.
    const double value = std::nearbyint(toDouble()); // halves to even, as the class library rounds
    // 2^63 itself is outside qint64, hence the strict upper bound. The negated form also rejects
    // NaN, which fails both comparisons.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        throwCannotConvert("Int64");
    return static_cast<qint64>(value);
}

qint32 Variant::toInt32() const
{
    const qint64 value = toInt64();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throwCannotConvert("Integer");
    return static_cast<qint32>(value);
}

bool Variant::toBool() const
{
    switch (type()) {
    case TVarType::Boolean:
        return as<bool>();
    case TVarType::Empty:
        return false;
    case TVarType::Null:
        throwCannotConvert("Boolean");
    case TVarType::String: {
        // "True" and "False" are matched in any case and with surrounding spaces. Any other text
        // must read as a number, where zero is false and anything else is true.
        const QString text = as<QString>().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        double value = 0.0;
        if (ppTryStrToFloat(text, value))
            return value != 0.0;
        throwCannotConvert("Boolean");
    }
    case TVarType::Currency:
        // The raw value is tested, so even 0.0001 is true.
        return as<Currency>().raw() != 0;
    default:
        // Integers, doubles and dates are true when non-zero, so a date of day 0 is false.
        return toDouble() != 0.0;
    }
}

TDateTime Variant::toDateTime() const
{
    switch (type()) {
    case TVarType::DateTime:
        return as<TDateTime>();
    case TVarType::Null:
        throwCannotConvert("Date");
    case TVarType::String: {
        const QString text = as<QString>().trimmed();
        // ISO text with milliseconds is tried first, then without, then a bare ISO date
        // (midnight). Last, the text is read as a number of days.
        for (const Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
            const QDateTime dateTime = QDateTime::fromString(text, format);
            if (dateTime.isValid())
                return DateTimeFromQDateTime(dateTime);
        }
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return DateTimeFromQDate(date);
        double days = 0.0;
        if (ppTryStrToFloat(text, days))
            return TDateTime(days);
        throwCannotConvert("Date");
    }
    default:
        return TDateTime(toDouble());
    }
}

Variant operator+(const Variant &a, const Variant &b)
{
    // Null wins over everything, and Empty then acts as zero. So Null + Empty is Null and Empty +
    // 5 is 5, with 5 keeping its own type.
    if (a.isNull() || b.isNull())
        return Variant::Null();
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    if (a.type() == TVarType::String && b.type() == TVarType::String)
        return Variant(a.as<QString>() + b.as<QString>());

    // Mixed with a string, the string must read as a number.
    if (a.type() == TVarType::String || b.type() == TVarType::String)
        return Variant(a.toDouble() + b.toDouble());

    // A date plus a number stays a date. Two dates add to a plain double, since a sum of two
    // points in time is no date.
    if (a.type() == TVarType::DateTime || b.type() == TVarType::DateTime) {
        if (a.type() == TVarType::DateTime && b.type() == TVarType::DateTime)
            return Variant(a.toDouble() + b.toDouble());
        return Variant(TDateTime(a.toDouble() + b.toDouble()));
    }
    // The order of these checks decides the result type. A double beats a currency, so currency +
    // double is a double. Currency plus an integer or boolean stays currency.
    if (a.type() == TVarType::Double || b.type() == TVarType::Double)
        return Variant(a.toDouble() + b.toDouble());
    if (a.type() == TVarType::Currency || b.type() == TVarType::Currency)
        return Variant(a.toCurrency() + b.toCurrency());

    // Integers (booleans among them) stay integers, widening instead of overflowing.
    if (a.type() == TVarType::Int32 && b.type() == TVarType::Int32) {
        // Two Int32 values that overflow fall through to Int64. For example, 2147483647 + 1 gives
        // the Int64 2147483648. An Int64 overflow gives a double. Booleans reach the Int64 sum, so
        // true + true is -2.
        qint32 sum = 0;
        if (!__builtin_add_overflow(a.as<qint32>(), b.as<qint32>(), &sum))
            return Variant(sum);
    }
    qint64 sum = 0;
    if (!__builtin_add_overflow(a.toInt64(), b.toInt64(), &sum))
        return Variant(sum);
    return Variant(static_cast<double>(a.toInt64()) + static_cast<double>(b.toInt64()));
}

Variant operator/(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return Variant::Null();
    // The divisor is converted first for every type, so a non-numeric string divisor raises before
    // any division. Zero raises whether it comes as an integer, a double, a currency or the string
    // "0".
    const double divisor = b.toDouble();
    if (divisor == 0.0)
        throw Exception(QStringLiteral("Division by zero"));
    if (a.type() == TVarType::Currency) {
        const qint64 dividend = a.as<Currency>().raw();
        // Currency divided by currency scales the dividend once more so that the quotient is in
        // ten-thousandths. Example: 1.0000 / 3.0000 is 10000 * 10000 / 30000, which rounds to
        // 3333, that is 0.3333.
        if (b.type() == TVarType::Currency)
            return Variant(exactCurrencyQuotient(static_cast<__int128>(dividend) * Currency::Scale,
                                                 b.as<Currency>().raw()));
        // Currency divided by an integer stays exact and stays currency. Every other pairing gives
        // a double.
        if (b.type() == TVarType::Int32 || b.type() == TVarType::Int64)
            return Variant(exactCurrencyQuotient(dividend, b.toInt64()));
    }
    return Variant(a.toDouble() / divisor);
}

int Variant::compare(const Variant &a, const Variant &b)
{
    // Null sorts before Empty, and both sort before any value. Two Nulls or two Empties are equal.
    const bool aMissing = a.isNullOrEmpty();
    const bool bMissing = b.isNullOrEmpty();
    if (aMissing || bMissing) {
        if (aMissing && bMissing)
            return a.type() == b.type() ? 0 : (a.isNull() ? -1 : 1); // Null sorts before Empty
        return aMissing ? -1 : 1;
    }
    if (a.type() == TVarType::String && b.type() == TVarType::String) {
        // Strings compare case-sensitively by UTF-16 code units, and the result is reduced to -1,
        // 0 or 1.
        const int order = a.as<QString>().compare(b.as<QString>(), Qt::CaseSensitive);
        return (order > 0) - (order < 0);
    }
    if (a.type() == TVarType::Boolean && b.type() == TVarType::Boolean)
        return static_cast<int>(a.as<bool>()) - static_cast<int>(b.as<bool>());
    if (isInteger(a) && isInteger(b)) {
        const qint64 x = a.toInt64(), y = b.toInt64();
        return (x > y) - (x < y);
    }
    // A currency against a double, a date or a numeric string compares as the double it converts to:
    // the currency 0.1 equals the double 0.1, which the long doubles below would tell apart.
    if ((a.type() == TVarType::Currency) != (b.type() == TVarType::Currency)
        && !isInteger(a.type() == TVarType::Currency ? b : a)) {
        const double x = a.toDouble(), y = b.toDouble();
        return (x > y) - (x < y);
    }
    const long double x = numericValue(a), y = numericValue(b);
    return (x > y) - (x < y);
}

// ---- Qt's values ----------------------------------------------------------------------------------

namespace {

TDateTime timeOfDay(const QTime &time)
{
    // A time becomes the fraction of a day, so 12:00 is 43200000 / 86400000 = 0.5.
    return TDateTime(time.msecsSinceStartOfDay() / 86400000.0);
}

} // namespace

// An invalid QDate, QTime or QDateTime becomes Null rather than day 0.
Variant::Variant(const QDate &value) : Variant(value.isValid() ? Variant(DateTimeFromQDate(value)) : Null())
{
}

Variant::Variant(const QTime &value) : Variant(value.isValid() ? Variant(timeOfDay(value)) : Null()) { }

Variant::Variant(const QDateTime &value)
    : Variant(value.isValid() ? Variant(DateTimeFromQDateTime(value)) : Null())
{
}

Variant Variant::fromBytes(const QByteArray &bytes)
{
    // Each byte becomes one character, so toBytes gives the same bytes back for any text whose
    // characters are all below 256.
    return Variant(QString::fromLatin1(bytes));
}

Variant Variant::fromQVariant(const QVariant &value)
{
    // Both an invalid QVariant and a null one of any type become Null.
    if (!value.isValid() || value.isNull())
        return Null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return Variant(qint32(value.toInt()));
    // UInt and Long may exceed the Int32 range, so they are stored as Int64.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Variant(qint64(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        // Past the largest signed value it is kept as near as a double can.
        return whole <= qulonglong(std::numeric_limits<qint64>::max()) ? Variant(qint64(whole))
                                                                       : Variant(double(whole));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return Variant(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QChar:
        return Variant(value.toString());
    case QMetaType::QByteArray:
        return fromBytes(value.toByteArray());
    case QMetaType::QDate:
        return Variant(value.toDate());
    case QMetaType::QTime:
        return Variant(value.toTime());
    case QMetaType::QDateTime:
        return Variant(value.toDateTime());
    default:
        // Types outside this list raise, naming the Qt type, rather than being printed as text.
        throw Exception(QStringLiteral("A report cannot print a value of type %1")
                            .arg(QString::fromLatin1(value.typeName())));
    }
}

QVariant Variant::toQVariant() const
{
    switch (type()) {
    case TVarType::Empty:
    case TVarType::Null:
        return {};
    case TVarType::Boolean:
        return QVariant(as<bool>());
    case TVarType::Int32:
        return QVariant(int(as<qint32>()));
    case TVarType::Int64:
        return QVariant(qlonglong(as<qint64>()));
    case TVarType::Double:
        return QVariant(as<double>());
    case TVarType::Currency:
        // A currency leaves as a double, so digits beyond about 15 significant ones are not kept.
        return QVariant(toDouble());
    case TVarType::DateTime:
        return QVariant(toQDateTime());
    case TVarType::String:
        return QVariant(as<QString>());
    }
    return {};
}

QDate Variant::toQDate() const
{
    // Null and Empty give an invalid QDate, QTime or QDateTime. Any other value goes through
    // toDateTime and may raise there.
    return isNullOrEmpty() ? QDate() : QDateTimeFromDateTime(toDateTime()).date();
}

QTime Variant::toQTime() const
{
    return isNullOrEmpty() ? QTime() : QDateTimeFromDateTime(toDateTime()).time();
}

QDateTime Variant::toQDateTime() const
{
    return isNullOrEmpty() ? QDateTime() : QDateTimeFromDateTime(toDateTime());
}

QByteArray Variant::toBytes() const
{
    const QString text = toString();
    // Text that fits one byte per character is written as Latin-1. Any wider character makes the
    // whole text UTF-8.
    const bool oneBytePerCharacter
        = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    return oneBytePerCharacter ? text.toLatin1() : text.toUtf8();
}
