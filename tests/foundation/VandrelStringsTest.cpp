// tests/foundation/VandrelStringsTest.cpp — the string table and its translation.
#include "Source/VandrelStrings.h"

#include <QSet>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// For each id from 0 to the count: its name starts with "rs", appears once, has a non-empty
// default text, and VandrelFindString maps the name back to that id.
TEST(VandrelStrings, TableHoldsEveryNamedTextOnce)
{
    // Pinned, so adding or dropping a string has to update this number.
    EXPECT_EQ(VandrelStringCount, 357); // the set's texts and the merge's length error
    QSet<QString> names;
    for (int i = 0; i < VandrelStringCount; ++i) {
        const auto id = static_cast<TQxStringId>(i);
        const QString name = QString::fromLatin1(VandrelStringName(id));
        EXPECT_TRUE(name.startsWith(QLatin1String("rs"))) << name.toStdString();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        EXPECT_FALSE(VandrelDefaultStr(id).isEmpty()) << name.toStdString();
        TQxStringId found;
        // ASSERT, because found holds no value when the lookup fails.
        ASSERT_TRUE(VandrelFindString(name, found));
        EXPECT_EQ(found, id);
    }
    TQxStringId unused;
    // The lowercase form of a real name is not found: lookup keeps case.
    EXPECT_FALSE(VandrelFindString(QStringLiteral("rschqhundred"), unused)); // names keep their case
}

TEST(VandrelStrings, TextsAreExact)
{
    const struct
    {
        TQxResourceString entry;
        const char *text;
    } cases[] = {
        {rsToolPage, "Vandrel"},
        {rsCalendarToolPage, "VandrelCalendar"},
        {rsDBRichTextToolHint, "QxDBRichText"},
        {rsRichTextToolHint, "QxARichText"},
        {rsUVisible, "Enabled"},
        {rsUAlternateTransparent, "Alternate Transparent Setting"},
        {rsError, "ERROR: "},
        {rsPBPOnPage, " left on page"},
        {rsMFErrInfiniteRecursion, "Cannot embed merge field in itself"},
        {rsNotWhileOpen, "Cannot set while open."},
        {rsCDSInvalidSpecs, "Day Name field and/or lookup field invalid."},
        {rsBGNone, "<Report/Sub-Report>"},
        {rsPSInsideFrame, "Thin"},
        {rsCLCustom, "(custom)"},
        {rsDTLongInt, "LongInt"},
        {rsSPCurrentDateTime, "Current Date & Time"},
        {rsSPQxVersion, "Vandrel Version"},
        {rsChqFourty, "Fourty"},
        {rsChqFourtyNine, "Fourty-Nine"},
        {rsChqSeventyThree, "Seventy-Three"},
        {rsChqHundreds, "Hundred"},
        {rsChqTrillions, "Trillion"},
        {rsChqLastSegSep, "And"},
        {rsFnChqWords, "CWords"},
    };
    // Converting an entry to QString gives its current text; name() labels any failure.
    for (const auto &c : cases)
        EXPECT_EQ(QString(c.entry), QString::fromUtf8(c.text)) << c.entry.name();
}

TEST(VandrelStrings, TranslationReplacesTextsAtTheMomentOfUse)
{
    // The returned list names each key the table lacks; the other keys apply.
    const QStringList unknown = VandrelSetTranslation({
        {QStringLiteral("rsUProperties"), QStringLiteral("Eigenschaften")},
        {QStringLiteral("rsError"), QStringLiteral("FEHLER: ")},
        {QStringLiteral("rsNoSuchEntry"), QStringLiteral("x")},
    });
    // The texts are captured while the translation is active, then the translation is cleared
    // before any check, so later tests see the defaults again.
    const QString properties = rsUProperties;
    const QString error = rsError;
    const QString untouched = rsUForcePageBreak;
    // The default text ignores the translation in force.
    const QString defaultText = VandrelDefaultStr(TQxStringId::rsUProperties);
    VandrelClearTranslation();

    EXPECT_EQ(unknown, QStringList {QStringLiteral("rsNoSuchEntry")});
    EXPECT_EQ(properties, QStringLiteral("Eigenschaften"));
    EXPECT_EQ(error, QStringLiteral("FEHLER: "));
    EXPECT_EQ(untouched, QStringLiteral("Force Page Break"));
    EXPECT_EQ(defaultText, QStringLiteral("Properties"));
    // After clearing, the same entry converts to its default again.
    EXPECT_EQ(QString(rsUProperties), QStringLiteral("Properties"));
}

} // namespace
