// tests/foundation/QxFormatTest.cpp — display formats, format options and the format list.
#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"
#include "Host/model/DisplayFormat.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelUtility.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Leading separators and blanks are skipped. The token runs to the next separator outside quotes
// and keeps its quotes. The text is left holding what follows that separator, with leading blanks
// removed. Single and double quotes toggle one shared state, so in "'it\"s,'" the double quote
// ends the quoting and the comma after "s" splits. Input with only separators and blanks gives an
// empty token and an empty rest.
TEST(NextToken, TakesTokensOffTheFront)
{
    const struct
    {
        const char *text;
        char separator;
        const char *token;
        const char *rest;
    } cases[] = {
        {"OptSpace #,0", ' ', "OptSpace", "#,0"},
        {"   Case U,x", ' ', "Case", "U,x"},
        {"'a,b',#", ',', "'a,b'", "#"},
        {"\"x,y\",z", ',', "\"x,y\"", "z"},
        {"'it\"s,',z", ',', "'it\"s", "',z"}, // both quote kinds toggle one state
        {",, 4,5", ',', "4", "5"}, // empty parameters are skipped, not kept
        {"last", ',', "last", ""},
        {"", ',', "", ""},
        {"  ,  ", ',', "", ""},
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(NextToken(text, QLatin1Char(c.separator)), QString::fromLatin1(c.token)) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.rest)) << c.text;
    }
}

// Each &Keyword applies to the result of formatting the rest, so "&OptSuffix ' kg',&OptPrefix '~'"
// gives "~5 kg". A null value gives "". The prefix is not added to an empty result, and
// &OptNewLine is not added to a blank one. &Case U wraps the prefix too, giving "NO. 007". With
// nothing after '&', the picture "#,0" is read as an unknown keyword and the value prints
// unformatted.
TEST(QxFormat, FormatOptionsDecorateTheNestedResult)
{
    const struct
    {
        const char *format;
        TppDataType type;
        Variant value;
        const char *expected;
    } cases[] = {
        {"", dtString, Variant::Null(), ""},
        {"", dtInteger, Variant(42), "42"},
        {"&OptSpace", dtString, Variant("abc"), "abc "},
        {"&OptSpace", dtString, Variant(""), ""},
        {"&OptSpace", dtString, Variant("   "), "   "},
        {"&OptSpace", dtString, Variant("\t\r\n"), "\t\r\n"}, // control characters count as blank
        {"&OptNewLine", dtString, Variant("abc"), "abc\r\n"},
        {"&OptNewLine", dtString, Variant(" "), " "},
        {"&OptPrefix 'Tel: ',&OptSpace", dtInteger, Variant(123), "Tel: 123 "},
        {"&OptPrefix 'a,b',#", dtInteger, Variant(7), "a,b7"},
        {"&OptPrefix 'Tel: ',", dtString, Variant(""), ""},
        {"&OptSuffix ' kg', #,0.0", dtDouble, Variant(1234.56), "1,234.6 kg"},
        {"&OptSuffix ' kg',&OptPrefix '~'", dtString, Variant("5"), "~5 kg"},
        {"&Case U", dtString, Variant("mixed Text"), "MIXED TEXT"},
        {"&Case L", dtString, Variant("Mixed TEXT"), "mixed text"},
        {"&Case u", dtString, Variant("mixed Text"), "mixed Text"},
        {"&Case X", dtString, Variant("mixed Text"), "mixed Text"},
        {"&Case U,&OptPrefix 'no. ',000", dtInteger, Variant(7), "NO. 007"},
        {"&Case U", dtString, Variant(QStringLiteral("straße é")), "STRAßE é"}, // A to Z only
        {"&optspace", dtString, Variant("abc"), "abc "}, // keywords ignore case
        {"&XYZ #,0", dtInteger, Variant(1234567), "1,234,567"}, // unknown keyword dropped
        {"& #,0", dtInteger, Variant(1234567), "1234567"}, // the picture is read as the keyword
        {"#,0.00", dtCurrency, Variant(Currency::parse(u"1234.5")), "1,234.50"},
        {"&OptSpace yyyy-mm-dd", dtDate, Variant(EncodeDate(2026, 12, 12)), "2026-12-12 "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QxFormat(QString::fromUtf8(c.format), c.type, c.value), QString::fromUtf8(c.expected))
            << c.format;
}

TEST(QxFormat, ChequeOptionsReadTheirParametersWithDefaults)
{
    // The global format settings are reset to defaults under the ScopedFormatSettings guard, so
    // "$", "," and "." are known.
    ScopedFormatSettings locale;
    FormatSettings() = TFormatSettings();
    const struct
    {
        const char *format;
        const char *value;
        const char *expected;
    } cases[] = {
        {"&CAmount", "1", "****$1.00****"},
        {"&CAmount '#',2,2,0,N,N,N", "1234.567", "##1234.56##"},
        {"&CAmount *,0,0,8", "1234.5", "*****$1,234.50"},
        {"&CAmount -,x,y", "5", "$5.00"}, // parameters that are not numbers read as 0
        {"&CAmount *,1,1,0,y,y,n", "1000", "$*1,000.00*"},
        {"&CAmount *,0,0,0,N,Y,Y trailing text", "5", "$5.00"},
        {"&CWords", "123.45", "****ONE HUNDRED TWENTY-THREE AND 45 / 100 DOLLARS****"},
        {"&CWords N", "123.45", "****ONE HUNDRED TWENTY-THREE DOLLARS AND 45 CENTS****"},
        {"&CWords N,FU,'',''", "123.45", "One Hundred Twenty-Three Dollars And 45 Cents"},
        {"&CWords n,lc,'(',')'", "2", "(two dollars and zero cents)"},
        {"&CWords Y,XX,'*** ',' ***'", "2.5", "*** Two and 50 / 100 dollars ***"},
        {"&cwords N,UC,'Pay, exactly ',' only'", "1", "Pay, exactly ONE DOLLAR AND ZERO CENTS only"},
        {"&CWords", "-3", "ERROR: Negative amounts not allowed"},
        {"&CAmount", "-3", "ERROR: Negative amounts not allowed"},
    };
    for (const auto &c : cases) {
        const Variant value(Currency::parse(QString::fromLatin1(c.value)));
        EXPECT_EQ(QxFormat(QString::fromLatin1(c.format), dtCurrency, value), QString::fromLatin1(c.expected))
            << c.format;
    }
    // Values of other types go through the currency conversion.
    EXPECT_EQ(QxFormat(QStringLiteral("&CAmount"), dtDouble, Variant(2.5)), QStringLiteral("****$2.50****"));
    EXPECT_EQ(QxFormat(QStringLiteral("&CWords N,FU,'',''"), dtString, Variant("7.25")),
              QStringLiteral("Seven Dollars And 25 Cents"));
}

// The exceptions reach the caller in three cases: a null value under cheque options, a non-numeric
// string, and the "0.00'" picture. The try block then checks the conversion message text word for
// word.
TEST(QxFormat, ConversionAndPictureErrorsReachTheCaller)
{
    EXPECT_THROW(QxFormat(QStringLiteral("&CWords"), dtCurrency, Variant::Null()), Exception);
    EXPECT_THROW(QxFormat(QStringLiteral("&CAmount"), dtString, Variant("twelve")), Exception);
    EXPECT_THROW(QxFormat(QStringLiteral("&OptSpace 0.00'"), dtDouble, Variant(1.0)), Exception);
    try {
        QxFormat(QStringLiteral("&CAmount"), dtCurrency, Variant::Null());
        FAIL() << "a null amount must not format";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Could not convert variant of type (Null) into type (Currency)"));
    }
}

TEST(QxFormat, DeeplyNestedOptionsFailCleanly)
{
    QString format;
    for (int i = 0; i < 100000; ++i)
        format += QStringLiteral("&OptSpace ");
    // A hundred thousand nested &OptSpace options make QxFormat throw an Exception. Ten nested
    // prefixes still format, each adding one '-'.
    EXPECT_THROW(QxFormat(format, dtString, Variant("x")), Exception);

    QString nestedWithinLimit;
    for (int i = 0; i < 10; ++i)
        nestedWithinLimit += QStringLiteral("&OptPrefix '-',");
    EXPECT_EQ(QxFormat(nestedWithinLimit, dtString, Variant("x")), QStringLiteral("----------x"));
}

// Entries read "sample text, separator, format". For each entry holding QxFormatSampleSeparator,
// this returns the format after the first separator, and skips entries without it.
QStringList samplesOf(const TStrings &list)
{
    QStringList samples;
    for (int i = 0; i < list.Count(); ++i) {
        const qsizetype separator = list[i].indexOf(QxFormatSampleSeparator);
        if (separator >= 0)
            samples.append(list[i].mid(separator + 1));
    }
    return samples;
}

TEST(QxFillFormatList, OffersEngineFormatsThenOptionSamples)
{
    TStrings list;
    list.Add(QStringLiteral("left over"));
    // The list's earlier content ("left over") is cleared. It is then filled with the engine's
    // formats in their order, followed by the six option samples at the end.
    QxFillFormatList(nullptr, dtString, &list);

    TStrings engineFormats;
    ppGetDisplayFormats(dtString, engineFormats);
    ASSERT_GE(list.Count(), engineFormats.Count() + 6);
    for (int i = 0; i < engineFormats.Count(); ++i)
        EXPECT_EQ(list[i], engineFormats[i]);
    EXPECT_EQ(samplesOf(list),
              (QStringList {"&OptSpace", "&OptNewLine", "&OptPrefix", "&OptSuffix", "&Case U", "&Case L"}));
    EXPECT_EQ(list.IndexOf(QStringLiteral("left over")), -1);
    const int n = list.Count();
    // The last six entries are the option samples. &Case U shows "ABCDEF" and &Case L shows
    // "abcdef" as their sample text.
    EXPECT_EQ(list[n - 6], QString(rsOptSpaceSample) + QxFormatSampleSeparator + QStringLiteral("&OptSpace"));
    EXPECT_EQ(list[n - 2], QStringLiteral("ABCDEF") + QxFormatSampleSeparator + QStringLiteral("&Case U"));
    EXPECT_EQ(list[n - 1], QStringLiteral("abcdef") + QxFormatSampleSeparator + QStringLiteral("&Case L"));
}

TEST(QxFillFormatList, AddsChequeSamplesForFloatingAndCurrencyTypes)
{
    ScopedFormatSettings locale;
    FormatSettings() = TFormatSettings();
    // Floating and currency types get eight samples, two cheque samples ahead of the six option
    // samples, starting with &CWords. Other types get no cheque samples.
    for (const TppDataType type : {dtSingle, dtDouble, dtExtended, dtCurrency}) {
        TStrings list;
        QxFillFormatList(nullptr, type, &list);
        const QStringList samples = samplesOf(list);
        ASSERT_EQ(samples.size(), 8) << ppDataTypeName(type).toStdString();
        EXPECT_EQ(samples.first(), QStringLiteral("&CWords"));
        EXPECT_TRUE(list.IndexOf(QStringLiteral("*One dollar and zero cents*") + QxFormatSampleSeparator
                                 + QStringLiteral("&CWords"))
                    >= 0);
        EXPECT_TRUE(list.IndexOf(QStringLiteral("****$1.00****") + QxFormatSampleSeparator
                                 + QStringLiteral("&CAmount"))
                    >= 0);
    }
    for (const TppDataType type : {dtInteger, dtLongint, dtDate, dtBoolean}) {
        TStrings list;
        QxFillFormatList(nullptr, type, &list);
        EXPECT_FALSE(samplesOf(list).contains(QStringLiteral("&CWords")))
            << ppDataTypeName(type).toStdString();
    }
}

TEST(QxFillFormatList, KeepsTheDesignersOwnFormats)
{
    int messages = 0;
    // While a design message handler is set, it is called once with message 1135 and param 5050.
    // The formats it adds take the place of the engine's formats.
    QxSetDesignMessageHandler([&](QObject *, int message, int param, TStrings &list) {
        ++messages;
        EXPECT_EQ(message, 1135);
        EXPECT_EQ(param, 5050);
        list.Add(QStringLiteral("0.000"));
    });
    TStrings list;
    QxFillFormatList(nullptr, dtDouble, &list);
    // The handler is cleared, so later tests see the engine's formats again.
    QxSetDesignMessageHandler(nullptr);

    EXPECT_EQ(messages, 1);
    ASSERT_GT(list.Count(), 0);
    EXPECT_EQ(list[0], QStringLiteral("0.000"));
    EXPECT_EQ(list.Count(), 1 + 8); // the designer's format, then the cheque and option samples
    // A null list is ignored.
    QxFillFormatList(nullptr, dtDouble, nullptr); // no list: nothing to do, nothing to crash
}

} // namespace
