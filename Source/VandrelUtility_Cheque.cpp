// Source/VandrelUtility_Cheque.cpp
//
// Cheque amounts: in English words for the amount line and in figures padded with a fill character
// for the amount box, so that nothing can be written in front of or behind either.
#include "Source/VandrelUtility.h"

#include "Host/core/FormatSettings.h"
#include "Source/VandrelStrings.h"

#include <array>
#include <optional>

using namespace VandrelEnums;

namespace {

// Long runs of fill or zeros are never meant; these caps keep a mistyped option from eating memory.
constexpr qint32 maxFillCount = 1000;
// Used only through qMin in QxChequeAmount, so a negative minimumDigits just adds no zeros; the
// fill counts are clamped with qBound instead.
constexpr qint32 maxMinimumDigits = 1000;

// Built once by chequeWords. numbers is indexed directly by a value of 0 to 99, and scales[i +
// pluralScale] holds the plural of scales[i].
struct ChequeWordTables
{
    std::array<QString, 100> numbers; // the word for 0 ... 99
    std::array<QString, 10> scales; // Hundred, Thousand, Million, Billion, Trillion; then the plurals
};

// The words are read from the string table when first needed and kept for the life of the library.
std::optional<ChequeWordTables> &wordTables()
{
    // Empty until chequeWords first runs. VandrelUtilityFinalization resets it, so a later call
    // reads the string table again.
    static std::optional<ChequeWordTables> tables;
    return tables;
}

// Returns the cached tables, filling them from the resource strings on the first call. The arrays
// below must keep their order: groupWords and QxNumberToChequeWords index them by value and by
// scale position.
const ChequeWordTables &chequeWords()
{
    auto &tables = wordTables();
    if (tables)
        return *tables;

    const TQxResourceString numberWords[100] = {
        rsChqZero,        rsChqOne,        rsChqTwo,          rsChqThree,        rsChqFour,
        rsChqFive,        rsChqSix,        rsChqSeven,        rsChqEight,        rsChqNine,
        rsChqTen,         rsChqEleven,     rsChqTwelve,       rsChqThirteen,     rsChqFourteen,
        rsChqFifteen,     rsChqSixteen,    rsChqSeventeen,    rsChqEighteen,     rsChqNineteen,
        rsChqTwenty,      rsChqTwentyOne,  rsChqTwentyTwo,    rsChqTwentyThree,  rsChqTwentyFour,
        rsChqTwentyFive,  rsChqTwentySix,  rsChqTwentySeven,  rsChqTwentyEight,  rsChqTwentyNine,
        rsChqThirty,      rsChqThirtyOne,  rsChqThirtyTwo,    rsChqThirtyThree,  rsChqThirtyFour,
        rsChqThirtyFive,  rsChqThirtySix,  rsChqThirtySeven,  rsChqThirtyEight,  rsChqThirtyNine,
        rsChqFourty,      rsChqFourtyOne,  rsChqFourtyTwo,    rsChqFourtyThree,  rsChqFourtyFour,
        rsChqFourtyFive,  rsChqFourtySix,  rsChqFourtySeven,  rsChqFourtyEight,  rsChqFourtyNine,
        rsChqFifty,       rsChqFiftyOne,   rsChqFiftyTwo,     rsChqFiftyThree,   rsChqFiftyFour,
        rsChqFiftyFive,   rsChqFiftySix,   rsChqFiftySeven,   rsChqFiftyEight,   rsChqFiftyNine,
        rsChqSixty,       rsChqSixtyOne,   rsChqSixtyTwo,     rsChqSixtyThree,   rsChqSixtyFour,
        rsChqSixtyFive,   rsChqSixtySix,   rsChqSixtySeven,   rsChqSixtyEight,   rsChqSixtyNine,
        rsChqSeventy,     rsChqSeventyOne, rsChqSeventyTwo,   rsChqSeventyThree, rsChqSeventyFour,
        rsChqSeventyFive, rsChqSeventySix, rsChqSeventySeven, rsChqSeventyEight, rsChqSeventyNine,
        rsChqEighty,      rsChqEightyOne,  rsChqEightyTwo,    rsChqEightyThree,  rsChqEightyFour,
        rsChqEightyFive,  rsChqEightySix,  rsChqEightySeven,  rsChqEightyEight,  rsChqEightyNine,
        rsChqNinety,      rsChqNinetyOne,  rsChqNinetyTwo,    rsChqNinetyThree,  rsChqNinetyFour,
        rsChqNinetyFive,  rsChqNinetySix,  rsChqNinetySeven,  rsChqNinetyEight,  rsChqNinetyNine,
    };
    // Singulars first, then plurals in the same order, so adding pluralScale (5) to a scale index
    // gives its plural.
    const TQxResourceString scaleWords[10] = {
        rsChqHundred,  rsChqThousand,  rsChqMillion,  rsChqBillion,  rsChqTrillion,
        rsChqHundreds, rsChqThousands, rsChqMillions, rsChqBillions, rsChqTrillions,
    };

    // The cache is assigned only once both arrays are complete, so tables is either empty or fully
    // filled.
    ChequeWordTables built;
    for (int i = 0; i < 100; ++i)
        built.numbers[i] = numberWords[i];
    for (int i = 0; i < 10; ++i)
        built.scales[i] = scaleWords[i];
    tables = std::move(built);
    return *tables;
}

// Offset from a singular scale word to its plural in ChequeWordTables::scales.
constexpr int pluralScale = 5;

// Words for a group of one to three digits, followed by its scale word: "Four Hundred Five Thousand".
// Without a scale word the words end with a blank; a group of zeros gives nothing.
QString groupWords(QStringView digits, const QString &scale)
{
    const ChequeWordTables &tables = chequeWords();
    QString words;
    // A three-digit group gives its hundreds first. For "405", numbers[4] is followed by the
    // plural entry scales[5], since only a hundreds digit of 1 takes scales[0]. The view then
    // shrinks to "05".
    if (digits.size() == 3) {
        const int hundreds = digits[0].unicode() - '0';
        if (hundreds != 0) {
            words += tables.numbers[hundreds] + QLatin1Char(' ')
                + tables.scales[hundreds == 1 ? 0 : pluralScale] + QLatin1Char(' ');
        }
        digits = digits.mid(1);
    }
    // The last one or two digits index numbers directly, so "05" reads numbers[5]. "00" adds
    // nothing, so "400" ends after the hundreds words. A whole of 0 arrives as "0" and reads
    // numbers[0].
    if (digits != u"00")
        words += tables.numbers[digits.toInt()];
    // Trimming drops the hundreds' trailing blank before the scale is appended. With an empty
    // scale the result ends in a single blank.
    if (!words.isEmpty())
        words = words.trimmed() + QLatin1Char(' ') + scale;
    return words;
}

// Returned rather than thrown by both public functions, so the caller prints it in place of the
// amount.
QString negativeAmountText()
{
    return QString(rsError) + QString(rsChqErrNegAmt);
}

// tcFirstUpper keeps the table's own capitals. tcUCFirstOnly lower-cases everything and raises
// only an ASCII first letter.
QString applyCase(const QString &words, tQxChqTextCase textCase)
{
    switch (textCase) {
    case tcFirstUpper:
        return words;
    case tcAllUpper:
        return words.toUpper();
    case tcAllLower:
        return words.toLower();
    case tcUCFirstOnly: {
        QString text = words.toLower();
        if (!text.isEmpty() && text[0] >= QLatin1Char('a') && text[0] <= QLatin1Char('z'))
            text[0] = QChar(text[0].unicode() - ('a' - 'A'));
        return text;
    }
    }
    return words;
}

} // namespace

QString QxNumberToChequeWords(Currency amount, bool fractionAsNumber, tQxChqTextCase textCase,
                              const QString &prefix, const QString &suffix)
{
    if (amount.raw() < 0)
        return negativeAmountText();

    qint64 whole = amount.wholePart();
    // Cents round halves to even; 99.5 cents and more carry into the whole part, since a cheque
    // reading "100 Cents" is wrong.
    const qint64 fraction = amount.fractionRaw();
    // fraction counts hundredths of a cent. For example, 4550 gives 45 cents with remainder 50,
    // and 45 being odd it becomes 46; 4450 stays 44. Likewise, 9950 rounds to 100 and carries into
    // whole.
    qint64 cents = fraction / 100;
    const qint64 remainder = fraction % 100;
    if (remainder > 50 || (remainder == 50 && cents % 2 == 1))
        ++cents;
    if (cents == 100) {
        ++whole;
        cents = 0;
    }

    QString digits = QString::number(whole);
    // The check follows the carry, so a carry that adds a sixteenth digit also throws.
    if (digits.size() > 15)
        throw VandrelException(rsNumberTooLarge);

    const ChequeWordTables &tables = chequeWords();
    QString words;
    // Each entry peels off the digits above digitsBelow as one group with its scale. For 1234567,
    // "1" goes with scales[2], then "234" with scales[1], leaving "567" for the final call.
    static constexpr struct
    {
        int digitsBelow;
        int scale;
    } groups[] = {{12, 4}, {9, 3}, {6, 2}, {3, 1}};
    for (const auto &group : groups) {
        if (digits.size() <= group.digitsBelow)
            continue;
        const qsizetype length = digits.size() - group.digitsBelow;
        const QStringView head = QStringView(digits).left(length);
        // Only the group's last digit decides the number: a head of "1", "21" or "101" takes the
        // singular scale word, and any other head takes the plural.
        const bool singular = head.back() == QLatin1Char('1');
        const QString part = groupWords(head, tables.scales[group.scale + (singular ? 0 : pluralScale)]);
        // An all-zero group, such as the middle "000" of 1000000, adds nothing, not even its scale
        // word.
        if (!part.isEmpty())
            words += part + QLatin1Char(' ');
        // Removing the group's digits makes the next comparison see only the lower digits.
        digits.remove(0, length);
    }
    words += groupWords(digits, QString());
    if (words.trimmed().isEmpty())
        words = tables.numbers[0] + QLatin1Char(' ');
    // Guarantees exactly one blank before the unit words in both branches below.
    if (!words.endsWith(QLatin1Char(' ')))
        words += QLatin1Char(' ');

    // In this form the plural unit name is always used, and the cents are padded to two digits, so
    // 5 cents reads "05 / 100".
    if (fractionAsNumber) {
        words += QString(rsChqLastSegSep) + QStringLiteral(" %1 / 100 ").arg(cents, 2, 10, QLatin1Char('0'))
            + QString(rsChqUnitNameP);
    } else {
        // The unit name is singular only for a whole of exactly 1. The cents follow in figures,
        // and zero cents read numbers[0] with the plural fraction name.
        words += QString(whole == 1 ? rsChqUnitNameS : rsChqUnitNameP) + QLatin1Char(' ')
            + QString(rsChqLastSegSep) + QLatin1Char(' ');
        if (cents != 0)
            words += QString::number(cents) + QLatin1Char(' ')
                + QString(cents == 1 ? rsChqFracNameS : rsChqFracNameP);
        else
            words += tables.numbers[0] + QLatin1Char(' ') + QString(rsChqFracNameP);
    }

    // Case changes the words only; prefix and suffix are added as given. Trimming removes the
    // trailing blank left by the steps above.
    return prefix + applyCase(words, textCase).trimmed() + suffix;
}

// Builds the text in this order: whole digits padded to minimumDigits, leading zeros turned to
// fill, separators, fill on both sides with the decimal part, then the locale's currency symbol.
QString QxChequeAmount(Currency amount, QChar fill, qint32 fillBefore, qint32 fillAfter, qint32 minimumDigits,
                       bool thousandsSeparators, bool currencySymbol, bool symbolNextToDigits)
{
    if (amount.raw() < 0)
        return negativeAmountText();

    const TFormatSettings &settings = FormatSettings();
    const qint64 whole = amount.wholePart();
    const qint64 cents = amount.fractionRaw() / 100; // a cheque never shows more than it is worth

    QString r = QString::number(whole);
    const qint32 digits = qMin(minimumDigits, maxMinimumDigits);
    // A whole of 5 with minimumDigits 4 becomes "0005", and the loop below turns it into "***5"
    // when fill is '*'.
    if (r.size() < digits)
        r = r.rightJustified(digits, QLatin1Char('0'));

    // Leading zeros become fill, all but the last digit.
    for (qsizetype i = 0; i + 1 < r.size() && r[i] == QLatin1Char('0'); ++i)
        r[i] = fill;

    if (thousandsSeparators) {
        // Inside the fill a separator would leave a gap, so the fill takes its place.
        qsizetype point = r.size() - 3;
        // Inserts run right to left, so earlier positions stay valid. With minimumDigits 7, 1234
        // becomes "***1234", then "***1,234", then "****1,234", because the left insert lands in
        // fill.
        for (qsizetype n = (r.size() - 1) / 3; n > 0; --n, point -= 3)
            r.insert(point, r[point - 1] == fill ? fill : settings.ThousandSeparator);
    }

    // Negative counts give no fill, and counts above maxFillCount are capped.
    const QString before(qBound(0, fillBefore, maxFillCount), fill);
    const QString after(qBound(0, fillAfter, maxFillCount), fill);
    r = before + r + settings.DecimalSeparator + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'))
        + after;

    if (!currencySymbol)
        return r;

    // CurrencyFormat 0 and 2 put the symbol first and 1 and 3 put it last; 2 and 3 add a blank
    // between symbol and amount. Any other value places it last without a blank.
    const int format = settings.CurrencyFormat;
    const bool symbolFirst = format == 0 || format == 2;
    QString symbol = settings.CurrencyString;
    if (format == 2)
        symbol += QLatin1Char(' ');
    else if (format == 3)
        symbol.prepend(QLatin1Char(' '));

    if (symbolFirst) {
        qsizetype at = 0;
        // The symbol skips the leading fill to touch the digits, so "****1.00****" becomes
        // "****$1.00****". If the whole text were fill, it stays at the edge.
        if (symbolNextToDigits) {
            while (at < r.size() && r[at] == fill)
                ++at;
            if (at == r.size())
                at = 0;
        }
        r.insert(at, symbol);
    } else {
        // Mirror of the branch above: the symbol moves back past trailing fill to sit just after
        // the decimals.
        qsizetype at = r.size();
        if (symbolNextToDigits) {
            while (at > 0 && r[at - 1] == fill)
                --at;
            if (at == 0)
                at = r.size();
        }
        r.insert(at, symbol);
    }
    return r;
}

// Nothing to prepare; the word tables are filled lazily by chequeWords.
void VandrelUtilityInitialization() { }

// Releases the cached words; chequeWords fills them again if called afterwards.
void VandrelUtilityFinalization()
{
    wordTables().reset();
}
