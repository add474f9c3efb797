// Host/core/FormatSettings.cpp
//
// The process-wide locale and its key=value override file.
#include "Host/core/FormatSettings.h"

#include "Host/core/Exception.h"

#include <QFile>
#include <QTextStream>

#include <functional>
#include <map>

// A function-local static, so the first call builds one instance with the TFormatSettings defaults
// and every caller gets a reference to that same object; a change made through any reference is
// seen by every later formatter.
TFormatSettings &FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}

namespace {

using Assign = std::function<bool(TFormatSettings &, const QString &)>;

// Builds an assigner that stores the value exactly as given, blanks included, and never rejects
// it; the pointer-to-member lets one helper serve every text setting.
Assign text(QString TFormatSettings::*member)
{
    return [member](TFormatSettings &s, const QString &v) {
        s.*member = v;
        return true;
    };
}

// A separator is written into every number and date, and read back by the number and date readers and
// the merge-field scanner: a digit, a brace or the other number separator would make the text mean
// something else.
Assign separator(QChar TFormatSettings::*member)
{
    return [member](TFormatSettings &s, const QString &v) {
        // The value is not trimmed, so " ," is two characters and fails the size check, and "5" or
        // "{" fail on content; two separators set to the same character are not caught here but
        // after the whole file is read.
        if (v.size() != 1 || v[0].isDigit() || v[0] == QLatin1Char('{') || v[0] == QLatin1Char('}'))
            return false;
        s.*member = v[0];
        return true;
    };
}

Assign names(QStringList TFormatSettings::*member, int count)
{
    return [member, count](TFormatSettings &s, const QString &v) {
        // The count is checked before trimming: twelve month names joined by ", " pass with their
        // blanks removed, eleven fail, and an empty name between two commas is kept as an empty
        // string.
        QStringList list = v.split(QLatin1Char(','));
        if (list.size() != count)
            return false;
        for (QString &name : list)
            name = name.trimmed();
        s.*member = list;
        return true;
    };
}

// Name lookup is exact and case-sensitive, so "shortdateformat" is reported as an unknown setting.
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
        {QStringLiteral("DateSeparator"), separator(&TFormatSettings::DateSeparator)},
        {QStringLiteral("TimeSeparator"), separator(&TFormatSettings::TimeSeparator)},
        {QStringLiteral("DecimalSeparator"), separator(&TFormatSettings::DecimalSeparator)},
        {QStringLiteral("ThousandSeparator"), separator(&TFormatSettings::ThousandSeparator)},
        {QStringLiteral("CurrencyFormat"),
         [](TFormatSettings &s, const QString &v) {
             bool ok = false;
             const int format = v.toInt(&ok);
             // The accepted range 0 to 3 matches the four layouts listed beside CurrencyFormat in
             // the header.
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
    // Failing to open throws before anything is read, so settings stay untouched.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Cannot read locale file '%1': %2").arg(path, file.errorString()));

    // Apply to a copy so that a bad line leaves the caller's settings as they were.
    TFormatSettings updated = settings;
    QTextStream in(&file);
    // Blank and '#' lines are counted too, so the reported number is the file's own line.
    int lineNumber = 0;
    int lastSeparatorLine = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Split at the first '=', so "ShortTimeFormat=h=nn" sets the picture "h=nn".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw Exception(QStringLiteral("%1:%2: expected Name=value").arg(path).arg(lineNumber));
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1); // blanks may matter in a picture or separator
        const auto found = assignments().find(name);
        if (found == assignments().end())
            throw Exception(
                QStringLiteral("%1:%2: unknown setting '%3'").arg(path).arg(lineNumber).arg(name));
        // A rejected value stops the whole read; the error quotes the value untrimmed.
        if (!found->second(updated, value))
            throw Exception(
                QStringLiteral("%1:%2: bad value '%3' for %4").arg(path).arg(lineNumber).arg(value, name));
        if (name == QLatin1String("DecimalSeparator") || name == QLatin1String("ThousandSeparator"))
            lastSeparatorLine = lineNumber;
    }
    // Checked once the file is read: a file that swaps the two separators sets them equal half-way.
    if (updated.DecimalSeparator == updated.ThousandSeparator)
        throw Exception(QStringLiteral("%1:%2: DecimalSeparator and ThousandSeparator are both '%3'")
                            .arg(path)
                            .arg(lastSeparatorLine)
                            .arg(updated.DecimalSeparator));
    // Committed only after every line and the separator check passed; a name given twice keeps its
    // last value.
    settings = updated;
}

// Copies the whole current process-wide settings at construction.
ScopedFormatSettings::ScopedFormatSettings() : FSaved(FormatSettings()) { }

ScopedFormatSettings::~ScopedFormatSettings()
{
    // Assigning the copy back undoes every change made since, including what
    // ReadFormatSettingsFile wrote into FormatSettings(); nested instances restore in reverse
    // order as they are destroyed.
    FormatSettings() = FSaved;
}
