// Host/core/Variant.h
#pragma once
#include "Host/core/Currency.h"
#include "Host/core/DateTime.h"
#include "Host/core/HostExport.h"

#include <QString>
#include <QVariant>

#include <variant>

enum class TVarType { Empty, Null, Boolean, Int32, Int64, Double, Currency, DateTime, String };

// A field value of any engine type. Empty is "never assigned"; Null is "no value" (a database null).
// Conversions and operators follow the class library: a value converts when it can be read as the
// target type and raises Exception otherwise ("Could not convert variant of type (String) into type
// (Double)"); Null takes part in no arithmetic (the result is Null) and sorts before every value.
class VANDREL_HOST_EXPORT Variant
{
public:
    Variant() = default; // Empty
    // Each holds value as the type it has; a char string is read as UTF-8.
    Variant(bool value) : FValue(value) { }
    Variant(qint32 value) : FValue(value) { }
    Variant(qint64 value) : FValue(value) { }
    Variant(double value) : FValue(value) { }
    Variant(Currency value) : FValue(value) { }
    Variant(TDateTime value) : FValue(value) { }
    Variant(const QString &value) : FValue(value) { }
    Variant(const char *value) : FValue(QString::fromUtf8(value)) { }
    // Qt's dates and times as date-times: a date at midnight, a time of day on day 0. An invalid one is
    // Null.
    Variant(const QDate &value);
    Variant(const QTime &value);
    Variant(const QDateTime &value);

    // The Null value: no value, as a database null.
    static Variant Null();

    // Binary data (a BLOB, an image's file bytes) as the engine carries it: a string of one character
    // per byte, as data sets hand out their blob fields. toBytes gives the bytes back.
    static Variant fromBytes(const QByteArray &bytes);

    // An application's value: a QVariant holding a bool, a whole or floating number, text (a QString or
    // QChar), bytes (a QByteArray, as fromBytes), a QDate, QTime or QDateTime. A null or invalid
    // QVariant is Null; any other type raises Exception naming it, since a report could not print it.
    //
    // A QDateTime is read as the clock in its own zone shows it (its date() and time()): UTC 14:05 is
    // 14:05 on any machine, as a date-time stored in a database prints as stored. The engine's
    // date-times keep no zone; an application that wants local time converts first (toLocalTime()).
    static Variant fromQVariant(const QVariant &value);
    // The value for Qt: bool, int, qlonglong, double (a currency too), QDateTime in local time with
    // the same clock reading, QString (bytes too: the engine cannot tell them from text, toBytes can
    // read them back); Empty and Null give an invalid QVariant.
    QVariant toQVariant() const;

    // Which type the value holds.
    TVarType type() const { return static_cast<TVarType>(FValue.index()); }
    // Whether the value is Null.
    bool isNull() const { return type() == TVarType::Null; }
    // Whether the value was never assigned (Empty).
    bool isEmpty() const { return type() == TVarType::Empty; }
    // Whether the value is Null or Empty: no value either way.
    bool isNullOrEmpty() const { return isNull() || isEmpty(); }
    bool isNumeric() const; // an integer, double or currency (not a date, not a numeric string)
    // The type's name as conversion errors give it ("String", "Double").
    QString typeName() const;

    // Null and Empty give the empty string; booleans "True"/"False"; numbers and dates use FormatSettings.
    QString toString() const;
    // Each converts the value to its type as the class library does, raising Exception when it cannot be read
    // as one.
    double toDouble() const;
    Currency toCurrency() const;
    qint64 toInt64() const;
    qint32 toInt32() const;
    bool toBool() const;
    TDateTime toDateTime() const;
    // These are toDateTime split for Qt; Null and Empty give invalid ones.
    QDate toQDate() const;
    QTime toQTime() const;
    QDateTime toQDateTime() const;
    // The bytes a string of one character per byte holds (fromBytes); text with characters beyond one
    // byte comes back as UTF-8. Null and Empty give no bytes; other values their text (toString).
    QByteArray toBytes() const;

    friend VANDREL_HOST_EXPORT Variant operator+(const Variant &a, const Variant &b);
    friend VANDREL_HOST_EXPORT Variant operator/(const Variant &a, const Variant &b);
    friend bool operator<(const Variant &a, const Variant &b) { return compare(a, b) < 0; }
    friend bool operator>(const Variant &a, const Variant &b) { return compare(a, b) > 0; }
    friend bool operator==(const Variant &a, const Variant &b) { return compare(a, b) == 0; }

    // -1, 0 or 1. Numbers (and dates, booleans) compare by value, strings by character code, a string
    // with a number as numbers; a string that is not a number raises Exception.
    static int compare(const Variant &a, const Variant &b);

private:
    struct NullTag
    {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    std::variant<std::monostate, NullTag, bool, qint32, qint64, double, Currency, TDateTime, QString> FValue;

    template<typename T> const T &as() const { return std::get<T>(FValue); }
    [[noreturn]] void throwCannotConvert(const char *targetType) const;
};

// Reads a number written with the locale's decimal separator (or '.'), as StrToFloat does:
// blanks around it allowed, sign, digits, decimals, exponent. False when the text is not a number.
VANDREL_HOST_EXPORT bool ppTryStrToFloat(const QString &text, double &value);
