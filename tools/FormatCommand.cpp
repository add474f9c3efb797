// tools/FormatCommand.cpp
//
// The "format" command: reads a value written on the command line as the named data type and prints it
// through QxFormat, so display formats and format options can be tried without a report.
#include "tools/FormatCommand.h"

#include "Host/core/DataType.h"
#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"
#include "Host/core/Variant.h"
#include "Source/VandrelUtility.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

const char usage[] = "usage: vandrel format [--type TYPE] [--null] [--locale-file FILE] FORMAT [VALUE]";

[[noreturn]] void fail(const QString &message)
{
    throw Exception(message);
}

double parseDouble(const QString &text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    double value = 0.0;
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    if (latin.isEmpty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        fail(QStringLiteral("'%1' is not a number").arg(text));
    return value;
}

qint64 parseInteger(const QString &text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("'%1' is not a whole number").arg(text));
    if (value < minimum || value > maximum)
        fail(QStringLiteral("%1 is out of range for the type").arg(text));
    return value;
}

TDateTime parseDateTime(const QString &text, TppDataType dataType)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(\d{4})-(\d{1,2})-(\d{1,2}))?(?:[ T]?(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    const bool hasDate = match.hasMatch() && match.capturedLength(1) > 0;
    const bool hasTime = match.hasMatch() && match.capturedLength(4) > 0;
    if (!hasDate && !hasTime)
        fail(QStringLiteral("'%1' is not a date (YYYY-MM-DD), a date-time (YYYY-MM-DD hh:mm[:ss]) or a time "
                            "(hh:mm[:ss])")
                 .arg(text));
    if (!hasDate && dataType != dtTime)
        fail(QStringLiteral("'%1' has no date").arg(text));

    const auto part = [&](int index) { return match.captured(index).toInt(); };
    const TDateTime date = hasDate ? EncodeDate(part(1), part(2), part(3)) : TDateTime();
    if (!hasTime)
        return date;
    const int ms = match.capturedLength(7) ? match.captured(7).leftJustified(3, QLatin1Char('0')).toInt() : 0;
    const TDateTime time = EncodeTime(part(4), part(5), part(6), ms);
    return TDateTime(date.value + time.value);
}

Variant parseValue(const QString &text, TppDataType dataType)
{
    switch (dataType) {
    case dtBoolean:
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return Variant(true);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return Variant(false);
        fail(QStringLiteral("'%1' is not a boolean (true or false)").arg(text));
    case dtInteger:
    case dtLongint:
        return Variant(static_cast<qint32>(parseInteger(text, INT32_MIN, INT32_MAX)));
    case dtLargeInt:
        return Variant(parseInteger(text, INT64_MIN, INT64_MAX));
    case dtSingle:
    case dtDouble:
    case dtExtended:
        return Variant(parseDouble(text));
    case dtCurrency: {
        Currency exact;
        if (Currency::tryParse(text, exact))
            return Variant(exact);
        return Variant(Currency::fromDouble(parseDouble(text)));
    }
    case dtDate:
    case dtTime:
    case dtDateTime:
        return Variant(parseDateTime(text, dataType));
    default:
        return Variant(text);
    }
}

struct FormatRequest
{
    TppDataType dataType = dtString;
    bool null = false;
    QString localeFile;
    QStringList positional;
};

FormatRequest parseArguments(const QStringList &arguments)
{
    FormatRequest request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const auto optionValue = [&]() -> QString {
            if (i + 1 >= arguments.size())
                fail(QStringLiteral("%1 needs a value\n%2").arg(argument, QLatin1String(usage)));
            return arguments[++i];
        };
        if (argument == QLatin1String("--")) {
            request.positional += arguments.mid(i + 1);
            break;
        }
        if (argument == QLatin1String("--type")) {
            const QString name = optionValue();
            if (!ppDataTypeFromName(name, request.dataType))
                fail(QStringLiteral("unknown data type '%1' (dtString, dtInteger, dtDouble, dtCurrency, "
                                    "dtDate, dtDateTime, dtBoolean ...)")
                         .arg(name));
        } else if (argument == QLatin1String("--null")) {
            request.null = true;
        } else if (argument == QLatin1String("--locale-file")) {
            request.localeFile = optionValue();
        } else if (argument.startsWith(QLatin1String("--"))) {
            fail(QStringLiteral("unknown option '%1'\n%2").arg(argument, QLatin1String(usage)));
        } else {
            request.positional.append(argument);
        }
    }
    if (request.positional.isEmpty() || request.positional.size() > 2)
        fail(QLatin1String(usage));
    if (request.null && request.positional.size() == 2)
        fail(QStringLiteral("--null and a VALUE cannot both be given"));
    return request;
}

} // namespace

int runFormatCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    try {
        const FormatRequest request = parseArguments(arguments);
        ScopedFormatSettings restoreSettings;
        if (!request.localeFile.isEmpty())
            ReadFormatSettingsFile(request.localeFile, FormatSettings());

        Variant value;
        if (request.null)
            value = Variant::Null();
        else if (request.positional.size() == 2)
            value = parseValue(request.positional[1], request.dataType);

        out << QxFormat(request.positional[0], request.dataType, value) << '\n';
        out.flush();
        return 0;
    } catch (const Exception &error) {
        err << "ERROR: " << error.Message() << '\n';
        err.flush();
        return 1;
    }
}
