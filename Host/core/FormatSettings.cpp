// Host/core/FormatSettings.cpp
//
// The process-wide locale and its key=value override file.
#include "Host/core/FormatSettings.h"

#include "Host/core/Exception.h"

#include <QFile>
#include <QTextStream>

#include <functional>
#include <map>

TFormatSettings &FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}

namespace {

using Assign = std::function<bool(TFormatSettings &, const QString &)>;

Assign text(QString TFormatSettings::*member)
{
    return [member](TFormatSettings &s, const QString &v) {
        s.*member = v;
        return true;
    };
}

Assign character(QChar TFormatSettings::*member)
{
    return [member](TFormatSettings &s, const QString &v) {
        if (v.size() != 1)
            return false;
        s.*member = v[0];
        return true;
    };
}

Assign names(QStringList TFormatSettings::*member, int count)
{
    return [member, count](TFormatSettings &s, const QString &v) {
        QStringList list = v.split(QLatin1Char(','));
        if (list.size() != count)
            return false;
        for (QString &name : list)
            name = name.trimmed();
        s.*member = list;
        return true;
    };
}

const std::map<QString, Assign> &assignments()
{
    static const std::map<QString, Assign> table = {
        {QStringLiteral("ShortDateFormat"), text(&TFormatSettings::ShortDateFormat)},
        {QStringLiteral("LongDateFormat"), text(&TFormatSettings::LongDateFormat)},
        {QStringLiteral("ShortTimeFormat"), text(&TFormatSettings::ShortTimeFormat)},
        {QStringLiteral("LongTimeFormat"), text(&TFormatSettings::LongTimeFormat)},
        {QStringLiteral("TimeAMString"), text(&TFormatSettings::TimeAMString)},
        {QStringLiteral("TimePMString"), text(&TFormatSettings::TimePMString)},
        {QStringLiteral("CurrencyString"), text(&TFormatSettings::CurrencyString)},
        {QStringLiteral("DateSeparator"), character(&TFormatSettings::DateSeparator)},
        {QStringLiteral("TimeSeparator"), character(&TFormatSettings::TimeSeparator)},
        {QStringLiteral("DecimalSeparator"), character(&TFormatSettings::DecimalSeparator)},
        {QStringLiteral("ThousandSeparator"), character(&TFormatSettings::ThousandSeparator)},
        {QStringLiteral("CurrencyFormat"),
         [](TFormatSettings &s, const QString &v) {
             bool ok = false;
             const int format = v.toInt(&ok);
             if (!ok || format < 0 || format > 3)
                 return false;
             s.CurrencyFormat = format;
             return true;
         }},
        {QStringLiteral("CurrencyDecimals"),
         [](TFormatSettings &s, const QString &v) {
             bool ok = false;
             const int decimals = v.toInt(&ok);
             if (!ok || decimals < 0 || decimals > 4)
                 return false;
             s.CurrencyDecimals = decimals;
             return true;
         }},
        {QStringLiteral("ShortMonthNames"), names(&TFormatSettings::ShortMonthNames, 12)},
        {QStringLiteral("LongMonthNames"), names(&TFormatSettings::LongMonthNames, 12)},
        {QStringLiteral("ShortDayNames"), names(&TFormatSettings::ShortDayNames, 7)},
        {QStringLiteral("LongDayNames"), names(&TFormatSettings::LongDayNames, 7)},
    };
    return table;
}

} // namespace

void ReadFormatSettingsFile(const QString &path, TFormatSettings &settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Cannot read locale file '%1': %2").arg(path, file.errorString()));

    // Apply to a copy so that a bad line leaves the caller's settings as they were.
    TFormatSettings updated = settings;
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw Exception(QStringLiteral("%1:%2: expected Name=value").arg(path).arg(lineNumber));
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1); // blanks may matter in a picture or separator
        const auto found = assignments().find(name);
        if (found == assignments().end())
            throw Exception(
                QStringLiteral("%1:%2: unknown setting '%3'").arg(path).arg(lineNumber).arg(name));
        if (!found->second(updated, value))
            throw Exception(
                QStringLiteral("%1:%2: bad value '%3' for %4").arg(path).arg(lineNumber).arg(value, name));
    }
    settings = updated;
}

ScopedFormatSettings::ScopedFormatSettings() : FSaved(FormatSettings()) { }

ScopedFormatSettings::~ScopedFormatSettings()
{
    FormatSettings() = FSaved;
}
