// tests/foundation/ChequeWordsTest.cpp — amounts written out in words for the cheque line.
#include "Source/VandrelStrings.h"
#include "Source/VandrelUtility.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace VandrelEnums;

namespace {

// Parses the amount text as a Currency and hands it to QxNumberToChequeWords with the remaining
// arguments. Each case below can then be read as input text and expected line. The defaults give
// the dollars-and-cents layout in first-upper case with no prefix or suffix.
QString words(const char *amount, bool fractionAsNumber = false, tQxChqTextCase textCase = tcFirstUpper,
              const QString &prefix = QString(), const QString &suffix = QString())
{
    return QxNumberToChequeWords(Currency::parse(QString::fromLatin1(amount)), fractionAsNumber, textCase,
                                 prefix, suffix);
}

// With fractionAsNumber false, the cents follow "And" as digits plus "Cents". With it true, they
// become "NN / 100" ahead of the unit name. Singular words appear only at exactly one: "1.00"
// gives "Dollar" and "0.01" gives "Cent". Zero cents read "Zero Cents" in the word layout but "00
// / 100" in the fraction layout. The fraction is padded to two digits, so "12345678901.5" ends in
// "50 / 100".
TEST(ChequeWords, SpellsAmounts)
{
    const struct
    {
        const char *amount;
        bool fractionAsNumber;
        const char *expected;
    } cases[] = {
        {"123.45", false, "One Hundred Twenty-Three Dollars And 45 Cents"},
        {"123.45", true, "One Hundred Twenty-Three And 45 / 100 Dollars"},
        {"1.00", false, "One Dollar And Zero Cents"},
        {"0.01", false, "Zero Dollars And 1 Cent"},
        {"0.00", false, "Zero Dollars And Zero Cents"},
        {"0.00", true, "Zero And 00 / 100 Dollars"},
        {"1000000", false, "One Million Dollars And Zero Cents"},
        {"40", false, "Fourty Dollars And Zero Cents"},
        {"2001015", false, "Two Million One Thousand Fifteen Dollars And Zero Cents"},
        {"11.11", false, "Eleven Dollars And 11 Cents"},
        {"21.21", false, "Twenty-One Dollars And 21 Cents"},
        {"100", false, "One Hundred Dollars And Zero Cents"},
        {"101", false, "One Hundred One Dollars And Zero Cents"},
        {"999", false, "Nine Hundred Ninety-Nine Dollars And Zero Cents"},
        {"1000", false, "One Thousand Dollars And Zero Cents"},
        {"100000", false, "One Hundred Thousand Dollars And Zero Cents"},
        {"1000001", false, "One Million One Dollars And Zero Cents"},
        {"12345678901.5", true,
         "Twelve Billion Three Hundred Fourty-Five Million Six Hundred Seventy-Eight Thousand Nine Hundred "
         "One "
         "And 50 / 100 Dollars"},
        // The largest currency value: fifteen digits, up to the trillions.
        {"922337203685477.5807", false,
         "Nine Hundred Twenty-Two Trillion Three Hundred Thirty-Seven Billion Two Hundred Three Million Six "
         "Hundred Eighty-Five Thousand Four Hundred Seventy-Seven Dollars And 58 Cents"},
    };
    // Each failure message carries the amount text, so the failing row can be found.
    for (const auto &c : cases)
        EXPECT_EQ(words(c.amount, c.fractionAsNumber), QString::fromLatin1(c.expected)) << c.amount;
}

TEST(ChequeWords, RoundsCentsHalfToEvenAndNeverPrintsAHundredCents)
{
    const struct
    {
        const char *amount;
        const char *expected;
    } cases[] = {
        {"1.005", "One Dollar And Zero Cents"},
        {"1.015", "One Dollar And 2 Cents"},
        {"1.0051", "One Dollar And 1 Cent"},
        {"1.9949", "One Dollar And 99 Cents"},
        // 99.5 cents and more carry into the dollars.
        {"1.995", "Two Dollars And Zero Cents"},
        {"0.9999", "One Dollar And Zero Cents"},
        {"999.9951", "One Thousand Dollars And Zero Cents"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(words(c.amount), QString::fromLatin1(c.expected)) << c.amount;
    // The fraction layout carries the same way: 9.996 rounds to 10.00, so the words say "Ten" and
    // the fraction "00 / 100".
    EXPECT_EQ(words("9.996", true), QStringLiteral("Ten And 00 / 100 Dollars"));
}

// tcUCFirstOnly capitalises only the first letter of the whole text, so even "Twenty-one" keeps a
// lower-case "one". tcAllUpper and tcAllLower change every letter of the words.
TEST(ChequeWords, AppliesLetterCaseThenPrefixAndSuffix)
{
    EXPECT_EQ(words("2.50", false, tcUCFirstOnly), QStringLiteral("Two dollars and 50 cents"));
    EXPECT_EQ(words("2.50", false, tcAllUpper), QStringLiteral("TWO DOLLARS AND 50 CENTS"));
    EXPECT_EQ(words("2.50", false, tcAllLower), QStringLiteral("two dollars and 50 cents"));
    EXPECT_EQ(words("21", true, tcUCFirstOnly), QStringLiteral("Twenty-one and 00 / 100 dollars"));
    // The words are trimmed; prefix and suffix keep their blanks and are not re-cased.
    EXPECT_EQ(words("5", false, tcAllUpper, QStringLiteral("*** "), QStringLiteral(" ***")),
              QStringLiteral("*** FIVE DOLLARS AND ZERO CENTS ***"));
    // "Pay" and "Only" keep their capitals under tcAllLower, so the prefix and suffix are added
    // after the casing is applied.
    EXPECT_EQ(words("5", false, tcAllLower, QStringLiteral("Pay "), QStringLiteral(" Only")),
              QStringLiteral("Pay five dollars and zero cents Only"));
}

// Any negative amount, even -0.01, returns a fixed error text, and the "**" prefix and suffix are
// not added to it.
TEST(ChequeWords, NegativeAmountGivesErrorText)
{
    EXPECT_EQ(words("-0.01", false, tcFirstUpper, QStringLiteral("**"), QStringLiteral("**")),
              QStringLiteral("ERROR: Negative amounts not allowed"));
    // The fraction layout gives the same error text.
    EXPECT_EQ(words("-100", true), QStringLiteral("ERROR: Negative amounts not allowed"));
}

TEST(ChequeWords, WordsComeFromTheStringTableWhenFirstNeeded)
{
    // The tables are built once per library lifetime; restart the unit so the translation is read.
    VandrelUtilityFinalization();
    // Only three entries are overridden: the plural unit name, the word for three, and the
    // separator before the cents. "Cents" therefore keeps its default word.
    VandrelSetTranslation({{QStringLiteral("rsChqUnitNameP"), QStringLiteral("Euros")},
                           {QStringLiteral("rsChqThree"), QStringLiteral("Drei")},
                           {QStringLiteral("rsChqLastSegSep"), QStringLiteral("und")}});
    // This first call after finalization builds the tables from the translation just set.
    const QString translated = words("3.10");
    VandrelClearTranslation();
    // The translation is cleared without finalizing. Per the expectations below, the number word
    // "Drei" stays cached, while the unit name and the separator go back to their defaults.
    const QString stillCached = words("3.10");
    // Finalizing again drops the cached tables, so the next call rebuilds them from the default
    // string table.
    VandrelUtilityFinalization();
    const QString rebuilt = words("3.10");

    EXPECT_EQ(translated, QStringLiteral("Drei Euros und 10 Cents"));
    EXPECT_EQ(stillCached, QStringLiteral("Drei Dollars And 10 Cents")); // number words stay as first loaded
    EXPECT_EQ(rebuilt, QStringLiteral("Three Dollars And 10 Cents"));
}

} // namespace
