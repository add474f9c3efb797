// Host/report/Shard.cpp
//
// Which share of a split print a group value belongs to.
#include "Host/report/Shard.h"

#include "Host/core/DateTime.h"
#include "Host/core/Variant.h"

#include <QDateTime>

#include <cmath>

// Any Count of 1 or less puts every value in the single share. Otherwise the remainder of the hash
// picks the share: with Count 3, share Index 2 holds the values whose hash leaves 1.
bool TppShard::Holds(const Variant &value) const
{
    if (Count <= 1)
        return true;
    return KeyHash(KeyText(value)) % quint64(Count) == quint64(Index - 1);
}

QString TppShard::KeyText(const Variant &value)
{
    switch (value.type()) {
    case TVarType::Empty:
    case TVarType::Null:
        return {};
    case TVarType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TVarType::Int32:
    case TVarType::Int64:
        return QString::number(value.toInt64());
    case TVarType::Double:
    case TVarType::Currency:
        // Currency goes through double as well, so a currency value and an equal double or integer
        // share one key text.
        return QString::number(value.toDouble(), 'g', 15);
    case TVarType::DateTime: {
        const TDateTime dateTime = value.toDateTime();
        const QDateTime moment = QDateTimeFromDateTime(dateTime);
        // A value with no fraction of a day writes only its date, so a date and the same date at
        // midnight fall in the same share.
        if (dateTime.value == std::trunc(dateTime.value))
            return moment.date().toString(Qt::ISODate);
        return moment.toString(Qt::ISODateWithMs);
    }
    case TVarType::String:
        return value.toString();
    }
    // Any type not listed above gets empty text, the same key as null.
    return {};
}

quint64 TppShard::KeyHash(const QString &keyText)
{
    // The 64-bit FNV-1a offset basis. Each byte is XORed in and then multiplied by the FNV prime,
    // wrapping modulo 2^64.
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : keyText.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}
