// Source/VandrelUtility_Format.cpp
//
// Display formats and format options: the small "&" command language that decorates the result of a
// nested display format, and the list of formats a designer offers.
#include "Source/VandrelUtility.h"

#include "Host/core/Exception.h"
#include "Host/model/DisplayFormat.h"
#include "Source/VandrelStrings.h"

using namespace VandrelEnums;

namespace {

// Options nest by recursion; a format is never meant to nest this deep, and a stack must not overflow.
constexpr int maxOptionDepth = 64;

// Blank in the class library's sense: blanks and control characters only.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > u' ')
            return false;
    }
    // An empty text counts as blank, so an option adds no decoration when its nested format yields
    // nothing.
    return true;
}

// Drops the first and last characters without checking that they are quotes: "'ab'" gives "ab",
// and any text of two characters or fewer gives empty.
QString unquoted(const QString &quoted)
{
    return quoted.size() <= 2 ? QString() : quoted.mid(1, quoted.size() - 2);
}

// Removes only one blank, so a nested format that itself starts with blanks keeps all but the
// first.
void removeOneLeadingBlank(QString &text)
{
    if (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
}

// Only the letters A to Z change case: the code is for amounts and codes, not for prose.
QString asciiCase(QString text, bool upper)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (upper && u >= u'a' && u <= u'z')
            c = QChar(u - (u'a' - u'A'));
        else if (!upper && u >= u'A' && u <= u'Z')
            c = QChar(u + (u'a' - u'A'));
    }
    return text;
}

bool isYes(const QString &parameter)
{
    // Only a lone Y in either case, blanks aside, is yes; the callers treat an empty parameter as
    // yes before asking.
    return parameter.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

int numberOrZero(const QString &parameter)
{
    bool ok = false;
    const int value = parameter.trimmed().toInt(&ok);
    // Text that is not a whole number gives 0, so a mistyped count removes that fill.
    return ok ? value : 0;
}

// Reads up to count comma-separated parameters; a missing one is returned empty, and so are all after it.
QStringList readParameters(QString &rest, int count)
{
    QStringList parameters;
    for (int i = 0; i < count; ++i)
        parameters.append(rest.isEmpty() ? QString() : NextToken(rest, QLatin1Char(',')));
    return parameters;
}

QString chequeAmount(QString rest, const Variant &value)
{
    const QStringList p = readParameters(rest, 7);
    // Empty parameters default to '*' fill, four fill characters on each side, no minimum digits,
    // and yes for separators, symbol and symbol beside digits. A fill of two or more characters
    // takes the second, so "'#'" gives '#'.
    const QChar fill = p[0].isEmpty() ? QLatin1Char('*') : (p[0].size() >= 2 ? p[0][1] : p[0][0]);
    return QxChequeAmount(value.toCurrency(), fill, p[1].isEmpty() ? 4 : numberOrZero(p[1]),
                          p[2].isEmpty() ? 4 : numberOrZero(p[2]), p[3].isEmpty() ? 0 : numberOrZero(p[3]),
                          p[4].isEmpty() || isYes(p[4]), p[5].isEmpty() || isYes(p[5]),
                          p[6].isEmpty() || isYes(p[6]));
}

tQxChqTextCase chequeTextCase(const QString &code)
{
    const QString upper = code.trimmed().toUpper();
    if (upper == QLatin1String("FU"))
        return tcFirstUpper;
    if (upper == QLatin1String("UC"))
        return tcAllUpper;
    if (upper == QLatin1String("LC"))
        return tcAllLower;
    // Any other code, a typo included, gives tcUCFirstOnly; an empty code never reaches here,
    // since chequeWords maps it to tcAllUpper.
    return tcUCFirstOnly;
}

QString chequeWords(QString rest, const Variant &value)
{
    const QStringList p = readParameters(rest, 4);
    const QString stars = QStringLiteral("****");
    // Empty parameters mean fraction as number, upper case and "****" on both sides.
    return QxNumberToChequeWords(
        value.toCurrency(), p[0].isEmpty() || isYes(p[0]), p[1].isEmpty() ? tcAllUpper : chequeTextCase(p[1]),
        p[2].isEmpty() ? stars : unquoted(p[2]), p[3].isEmpty() ? stars : unquoted(p[3]));
}

// decorate and formatAtDepth call each other, depth rising by one at each nested format.
QString formatAtDepth(const QString &displayFormat, TppDataType dataType, const Variant &value, int depth);

// An option that adds text around a nested result, and only when that result is not blank.
QString decorate(const QString &nestedFormat, TppDataType dataType, const Variant &value, int depth,
                 const QString &before, const QString &after)
{
    const QString result = formatAtDepth(nestedFormat, dataType, value, depth + 1);
    return isBlank(result) ? result : before + result + after;
}

// Only formats starting with "&" are parsed. Each option takes its keyword and parameters off rest
// and formats what remains one level deeper. For example, "&OptSuffix ' kg',0.0" formats with
// "0.0", then appends " kg".
QString formatAtDepth(const QString &displayFormat, TppDataType dataType, const Variant &value, int depth)
{
    if (displayFormat.isEmpty())
        return value.toString();
    if (!displayFormat.startsWith(QLatin1Char('&')))
        return ppFormat(displayFormat, dataType, value);
    // depth starts at 0 in QxFormat, so the 64th nested option throws.
    if (depth >= maxOptionDepth)
        throw Exception(
            QStringLiteral("Display format nests more than %1 format options").arg(maxOptionDepth));

    QString rest = displayFormat.mid(1);
    // The keyword ends at the first blank and matches in any case: for "&Case U,f", keyword is
    // "CASE" and rest becomes "U,f".
    const QString keyword = NextToken(rest, QLatin1Char(' ')).toUpper();

    if (keyword == QLatin1String("OPTSPACE"))
        return decorate(rest, dataType, value, depth, QString(), QStringLiteral(" "));
    if (keyword == QLatin1String("OPTNEWLINE"))
        return decorate(rest, dataType, value, depth, QString(), QStringLiteral("\r\n"));
    if (keyword == QLatin1String("OPTPREFIX") || keyword == QLatin1String("OPTSUFFIX")) {
        const QString text = unquoted(NextToken(rest, QLatin1Char(',')));
        removeOneLeadingBlank(rest);
        return keyword == QLatin1String("OPTPREFIX")
            ? decorate(rest, dataType, value, depth, text, QString())
            : decorate(rest, dataType, value, depth, QString(), text);
    }
    if (keyword == QLatin1String("CASE")) {
        const QString code = NextToken(rest, QLatin1Char(','));
        removeOneLeadingBlank(rest);
        const QString result = formatAtDepth(rest, dataType, value, depth + 1);
        // The code is compared exactly as read, so "u" or "U " leaves the result unchanged.
        if (code == QLatin1String("U"))
            return asciiCase(result, true);
        if (code == QLatin1String("L"))
            return asciiCase(result, false);
        return result;
    }
    // The cheque options end the chain: their parameters take the whole rest, and no nested format
    // follows.
    if (keyword == QLatin1String("CAMOUNT"))
        return chequeAmount(rest, value);
    if (keyword == QLatin1String("CWORDS"))
        return chequeWords(rest, value);

    // An unknown or missing keyword is dropped and the rest is an ordinary display format.
    return ppFormat(rest, dataType, value);
}

TQxDesignMessageHandler &designMessageHandler()
{
    static TQxDesignMessageHandler handler;
    return handler;
}

} // namespace

// Quotes stay in the returned token, and trailing blanks are kept. For example, with separator ','
// the text "'a,b',c" gives "'a,b'" and leaves "c".
QString NextToken(QString &text, QChar separator)
{
    qsizetype start = 0;
    while (start < text.size() && (text[start] == separator || text[start] == QLatin1Char(' ')))
        ++start;
    text.remove(0, start);

    bool quoted = false;
    qsizetype end = 0;
    for (; end < text.size(); ++end) {
        const QChar c = text[end];
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == separator)
            break;
    }
    const QString token = text.left(end);
    // end + 1 also drops the separator. qMin keeps the count in range when the token ran to the
    // end of the text.
    text.remove(0, qMin(end + 1, text.size()));
    return token;
}

QString QxFormat(const QString &displayFormat, TppDataType dataType, const Variant &value)
{
    return formatAtDepth(displayFormat, dataType, value, 0);
}

void QxSetDesignMessageHandler(TQxDesignMessageHandler handler)
{
    // An empty handler turns the designer's list off again, and the engine's formats are used.
    designMessageHandler() = std::move(handler);
}

void QxFillFormatList(QObject *component, TppDataType dataType, TStrings *list)
{
    // A null list is ignored. Otherwise the list is cleared, so entries never pile up across
    // calls.
    if (!list)
        return;
    list->BeginUpdate();
    list->Clear();

    if (designMessageHandler())
        designMessageHandler()(component, ppDesignMessageFormatList, ppDesignMessageFormatListParam, *list);
    // The engine's formats are used only when no handler is installed or the handler added
    // nothing.
    if (list->isEmpty())
        ppGetDisplayFormats(dataType, *list);

    const QString separator(QxFormatSampleSeparator);
    // The cheque samples come from the amount 1 run through the same functions the options call,
    // so they show the current string table and locale.
    if (dataType == dtSingle || dataType == dtDouble || dataType == dtExtended || dataType == dtCurrency) {
        const Currency one = Currency::fromWhole(1);
        list->Add(QxNumberToChequeWords(one, false, tcUCFirstOnly, QStringLiteral("*"), QStringLiteral("*"))
                  + separator + QStringLiteral("&CWords"));
        list->Add(QxChequeAmount(one, QLatin1Char('*'), 4, 4, 0, true, true, true) + separator
                  + QStringLiteral("&CAmount"));
    }

    const struct
    {
        TQxResourceString sample;
        const char *keyword;
    } options[] = {
        {rsOptSpaceSample, "OptSpace"},
        {rsOptNewLineSample, "OptNewLine"},
        {rsOptPrefixSample, "OptPrefix"},
        {rsOptSuffixSample, "OptSuffix"},
    };
    // Each entry reads sample, QxFormatSampleSeparator, then the option with no nested format.
    for (const auto &option : options)
        list->Add(QString(option.sample) + separator + QLatin1Char('&') + QLatin1String(option.keyword));
    list->Add(QStringLiteral("ABCDEF") + separator + QStringLiteral("&Case U"));
    list->Add(QStringLiteral("abcdef") + separator + QStringLiteral("&Case L"));

    list->EndUpdate();
}
