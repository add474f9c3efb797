// Host/model/DisplayFormat.cpp
//
// The engine's display formatting: picks the picture language for a data type and hands the value
// to it, and lists the pictures a designer offers.
#include "Host/model/DisplayFormat.h"

#include "Host/core/DateTimePicture_p.h"
#include "Host/core/EditMask_p.h"
#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"
#include "Host/core/NumberPicture_p.h"

namespace {

// "Yes;No" prints "Yes" for true and "No" for false. A picture without a semicolon, such as
// "Paid", prints "Paid" for true and nothing for false. Two semicolons, as in "a;b;c", raise
// Exception.
QString formatBoolean(const QString &picture, bool value)
{
    const qsizetype separator = picture.indexOf(QLatin1Char(';'));
    if (separator < 0)
        return value ? picture : QString();
    if (picture.indexOf(QLatin1Char(';'), separator + 1) >= 0)
        throw Exception(
            QStringLiteral("Invalid boolean display format '%1': use \"text for true;text for false\"")
                .arg(picture));
    return value ? picture.left(separator) : picture.mid(separator + 1);
}

// Chooses the picture routine by the type the value actually holds, not by the field's declared
// type. A Currency value keeps its exact digits, integers and booleans go through the integer
// routine, and everything else goes through a double.
QString formatNumber(const QString &picture, const Variant &value)
{
    switch (value.type()) {
    case TVarType::Currency:
        return FormatCurrencyPicture(picture, value.toCurrency());
    case TVarType::Int32:
    case TVarType::Int64:
    case TVarType::Boolean:
        return FormatIntegerPicture(picture, value.toInt64());
    case TVarType::String: {
        // Text read from a database keeps all its digits when it is a currency amount.
        Currency exact;
        // Parses with the current format settings' decimal separator. Text that is not a currency
        // amount falls back to the double routine, where digits beyond a double's precision can be
        // lost.
        if (Currency::tryParse(value.toString(), exact, FormatSettings().DecimalSeparator))
            return FormatCurrencyPicture(picture, exact);
        return FormatFloatPicture(picture, value.toDouble());
    }
    default:
        return FormatFloatPicture(picture, value.toDouble());
    }
}

// Reached only for dtVariant fields, whose type is known only once a value arrives. Strings and
// any other held type go through the edit mask.
QString formatVariant(const QString &picture, const Variant &value)
{
    switch (value.type()) {
    case TVarType::Boolean:
        return formatBoolean(picture, value.toBool());
    case TVarType::Int32:
    case TVarType::Int64:
    case TVarType::Double:
    case TVarType::Currency:
        return formatNumber(picture, value);
    case TVarType::DateTime:
        return FormatDateTimePicture(picture, value.toDateTime());
    default:
        return FormatMaskText(picture, value.toString());
    }
}

} // namespace

QString ppFormat(const QString &displayFormat, TppDataType dataType, const Variant &value)
{
    // Null or empty values print nothing before the format is even examined, so they never raise a
    // format error.
    if (value.isNullOrEmpty())
        return QString();
    if (displayFormat.isEmpty())
        return value.toString();

    // The type groups are tested in this order. A type that matches none of them, and is neither
    // Boolean nor Variant, prints as plain text and ignores the format.
    if (ppIsNumericType(dataType))
        return formatNumber(displayFormat, value);
    if (ppIsDateTimeType(dataType))
        return FormatDateTimePicture(displayFormat, value.toDateTime());
    if (ppIsTextType(dataType))
        return FormatMaskText(displayFormat, value.toString());
    if (dataType == dtBoolean)
        return formatBoolean(displayFormat, value.toBool());
    if (dataType == dtVariant)
        return formatVariant(displayFormat, value);
    return value.toString();
}

void ppGetDisplayFormats(TppDataType dataType, TStrings &formats)
{
    QStringList pictures;
    const QString symbol = QLatin1Char('"') + FormatSettings().CurrencyString + QLatin1Char('"');
    switch (dataType) {
    case dtBoolean:
        pictures = {"True;False", "Yes;No", "Y;N", "T;F"};
        break;
    case dtDate:
        pictures = {"m/d/yy",       "mm/dd/yy",   "mm/dd/yyyy",         "mmm d, yyyy",
                    "mmmm d, yyyy", "d-mmm-yyyy", "dddd, mmmm d, yyyy", "yyyy-mm-dd"};
        break;
    case dtTime:
        pictures = {"h:nn am/pm", "h:nn:ss am/pm", "hh:nn", "hh:nn:ss"};
        break;
    case dtDateTime:
        pictures = {"m/d/yy h:nn am/pm",
                    "mm/dd/yyyy hh:nn:ss",
                    "mmmm d, yyyy h:nn am/pm",
                    "yyyy-mm-dd hh:nn:ss",
                    "m/d/yy",
                    "mmmm d, yyyy",
                    "h:nn am/pm"};
        break;
    case dtInteger:
    case dtLongint:
    case dtLargeInt:
        pictures = {"#,0;-#,0", "#,0;(#,0)", "0", "#,0"};
        break;
    case dtSingle:
    case dtDouble:
    case dtExtended:
        pictures = {"#,0.00;-#,0.00", "#,0.00;(#,0.00)", "0.00", "0.0000", "#,0.####", "0.00E+00"};
        break;
    case dtCurrency:
        // With a currency string of "$", the first picture reads "$"#,0.00;-"$"#,0.00, with the
        // symbol in double quotes before each section.
        pictures = {symbol + "#,0.00;-" + symbol + "#,0.00", symbol + "#,0.00;(" + symbol + "#,0.00)",
                    "#,0.00;-#,0.00", "#,0.00;(#,0.00)", "0.00"};
        break;
    case dtChar:
    case dtString:
        pictures = {"(000) 000-0000;0;_", "000-00-0000;0;_", "00000-9999;0;_"};
        break;
    // A type with no offered pictures still clears the list, leaving it empty rather than
    // unchanged.
    default:
        break;
    }

    formats.BeginUpdate();
    formats.Clear();
    for (const QString &picture : pictures)
        formats.Add(picture);
    formats.EndUpdate();
}
