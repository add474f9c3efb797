// tests/foundation/ChequeAmountTest.cpp — amounts in figures, padded with fill for the cheque's amount box.
#include "Host/core/FormatSettings.h"
#include "Source/VandrelUtility.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the arguments for QxChequeAmount in call order, then the exact text it
// must return.
struct AmountCase
{
    const char *amount;
    char fill;
    // before and after add fill outside the whole amount; digits is the minimum count of integer
    // digits, so "12" with digits 7 gets five fill digits plus the two grouping separators among
    // them, seven fill characters.
    int before, after, digits;
    // hug keeps the currency symbol beside the figures, inside the padding; with hug false it sits
    // outside, as "$*****1,234.50" shows.
    bool group, symbol, hug;
    const char *expected;
};

// Parses the row's amount with Currency::parse and passes every other field through unchanged.
QString amountText(const AmountCase &c)
{
    return QxChequeAmount(Currency::parse(QString::fromLatin1(c.amount)), QLatin1Char(c.fill), c.before,
                          c.after, c.digits, c.group, c.symbol, c.hug);
}

TEST(ChequeAmount, PadsFiguresWithFill)
{
    ScopedFormatSettings locale;
    FormatSettings() = TFormatSettings(); // "$", ".", ",", symbol first
    const AmountCase cases[] = {
        {"1.00", '*', 4, 4, 0, true, true, true, "****$1.00****"},
        // Inside the fill a separator becomes fill.
        {"1234.5", '*', 0, 0, 8, true, true, true, "*****$1,234.50"},
        {"1234.567", '#', 2, 2, 0, false, false, false, "##1234.56##"},
        {"1234.5", '*', 0, 0, 8, true, true, false, "$*****1,234.50"},
        {"1234567.89", '*', 1, 1, 0, true, true, true, "*$1,234,567.89*"},
        {"0", '*', 0, 0, 0, true, false, false, "0.00"},
        {"0", '*', 0, 0, 4, true, false, false, "****0.00"},
        {"12", '-', 0, 0, 7, true, false, false, "-------12.00"},
        // Cents are truncated, never rounded up.
        {"1.005", '*', 0, 0, 0, false, false, false, "1.00"},
        {"1.015", '*', 0, 0, 0, false, false, false, "1.01"},
        {"9.9999", '*', 0, 0, 0, false, false, false, "9.99"},
        // Fill counts of zero or less add nothing.
        {"5", '*', -3, 0, 0, false, true, true, "$5.00"},
    };
    // The streamed amount and expected text name the failing row, since one loop checks all of
    // them.
    for (const auto &c : cases)
        EXPECT_EQ(amountText(c), QString::fromLatin1(c.expected)) << c.amount << " " << c.expected;
}

// CurrencyFormat 0 to 3 puts the symbol before, after, before with a space, after with a space;
// the space moves with the symbol when hug is false.
TEST(ChequeAmount, PlacesTheSymbolByTheLocalesCurrencyFormat)
{
    ScopedFormatSettings locale;
    FormatSettings() = TFormatSettings();
    FormatSettings().CurrencyString = QStringLiteral("EUR");
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    FormatSettings().ThousandSeparator = QLatin1Char('.');
    const struct
    {
        int format;
        bool hug;
        const char *expected;
    } cases[] = {
        {0, true, "**EUR1.234,50**"},  {0, false, "EUR**1.234,50**"},  {1, true, "**1.234,50EUR**"},
        {1, false, "**1.234,50**EUR"}, {2, true, "**EUR 1.234,50**"},  {2, false, "EUR **1.234,50**"},
        {3, true, "**1.234,50 EUR**"}, {3, false, "**1.234,50** EUR"},
    };
    for (const auto &c : cases) {
        FormatSettings().CurrencyFormat = c.format;
        // Two fill characters each side with grouping on, so "1234.5" reads 1.234,50 under the
        // swapped separators.
        EXPECT_EQ(QxChequeAmount(Currency::parse(u"1234.5"), QLatin1Char('*'), 2, 2, 0, true, true, c.hug),
                  QString::fromLatin1(c.expected))
            << "format " << c.format << " hug " << c.hug;
    }
}

TEST(ChequeAmount, NegativeAmountGivesErrorText)
{
    // The expected text holds no symbol or separator, so this test leaves FormatSettings alone.
    EXPECT_EQ(QxChequeAmount(Currency::parse(u"-1"), QLatin1Char('*'), 4, 4, 0, true, true, true),
              QStringLiteral("ERROR: Negative amounts not allowed"));
}

TEST(ChequeAmount, HugeCountsAreCappedInsteadOfExhaustingMemory)
{
    const QString text = QxChequeAmount(Currency::parse(u"1"), QLatin1Char('*'), 2000000000, 2000000000,
                                        2000000000, true, false, false);
    // Bounds only the length; the exact cap is left open.
    EXPECT_LT(text.size(), 10000);
    EXPECT_TRUE(text.contains(QStringLiteral("1.00"))) << text.left(40).toStdString();
}

} // namespace
