// tests/foundation/VandrelTypesTest.cpp — the shared enumerations, sets and global tables.
#include "Source/VandrelTypes.h"
#include "Source/VandrelRT.h"

#include <QMetaEnum>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace VandrelEnums;

namespace {

TEST(VandrelTypes, BoolPropertyNamesAreFilledWhenTheLibraryStarts)
{
    // Listed in ordinal order, so expected[i] is the name at index i.
    const char *expected[] = {
        "Autosize",
        "KeepTogether",
        "MergeEnabled",
        "ParentHeight",
        "ParentWidth",
        "ReprintOnOverflow",
        "ReprintOnSubsequent",
        "ShiftWithParent",
        "ShowMergeFields",
        "Stretch",
        "StretchWithParent",
        "SuppressRepeatedValues",
        "Transparent",
        "Visible",
        "WordWrap",
        "PrintOnOddPages",
        "PrintOnEvenPages",
        "AlternateTransparent",
        "OverrideFontName",
        "OverrideFontSize",
        "OverrideFontColor",
    };
    for (int i = 0; i < QxBoolPropertyCount; ++i)
        EXPECT_EQ(QxBoolPropNames[i], QString::fromLatin1(expected[i])) << i;
}

TEST(VandrelTypes, UnitEndReleasesTheNamesAndStartRestoresThem)
{
    // Ending the units empties the names; calling end and start twice each checks both are
    // idempotent.
    VandrelRTEndUnits();
    const QString afterEnd = QxBoolPropNames[bpWordWrap];
    VandrelRTEndUnits(); // a second end does nothing
    VandrelRTStartUnits();
    VandrelRTStartUnits(); // nor does a second start
    EXPECT_TRUE(afterEnd.isEmpty());
    // The test finishes started, so later tests still find the names filled.
    EXPECT_EQ(QxBoolPropNames[bpWordWrap], QStringLiteral("WordWrap"));
}

TEST(VandrelTypes, PrintableTypesAreTheFirstFifteen)
{
    // Ordinals 0 through dtMemo (14) are printable: fifteen types.
    for (int type = 0; type < ppDataTypeCount; ++type)
        EXPECT_EQ(QxPrintableTypes.contains(static_cast<TppDataType>(type)), type <= dtMemo)
            << ppDataTypeName(static_cast<TppDataType>(type)).toStdString();
    // Bits 0 to 14 set give 0x7FFF.
    EXPECT_EQ(QxPrintableTypes.raw(), 0x7FFFu); // bit n for ordinal n, as templates store it
}

TEST(VandrelTypes, EnumerationsKeepTheirOrdinalsAndNames)
{
    // Pinned because sets store one bit per ordinal and templates store the raw bits.
    EXPECT_EQ(bpWordWrap, 14);
    EXPECT_EQ(bpOverrideFontColor, 20);
    EXPECT_EQ(dtOutOfMonth, 1);
    EXPECT_EQ(wdSaturday, 6);
    EXPECT_EQ(tcUCFirstOnly, 3);
    EXPECT_EQ(dtLargeInt, 17);
    EXPECT_EQ(dtMemo, 14);
    // QMetaEnum works only for enums registered with Qt's meta-object system, so this also checks
    // that registration.
    const QMetaEnum zero = QMetaEnum::fromType<tQxZeroBehaviors>();
    EXPECT_STREQ(zero.valueToKey(zbSuppress), "zbSuppress");
    const QMetaEnum traversal = QMetaEnum::fromType<tQxCalendarTraversalMethod>();
    EXPECT_EQ(traversal.keyToValue("tmList"), tmList);
}

TEST(VandrelTypes, SetsStoreOneBitPerOrdinal)
{
    tQxBoolProperties set {bpAutosize, bpWordWrap};
    set.include(bpOverrideFontColor);
    set.exclude(bpAutosize);
    // Start with bits 0 and 14, add 20, drop 0: (1<<14)|(1<<20) = 0x104000.
    EXPECT_EQ(set.raw(), (1u << 14) | (1u << 20));
    EXPECT_TRUE(set.contains(bpWordWrap));
    EXPECT_FALSE(set.contains(bpAutosize));
    // With 21 members (bits 0 to 20), fromRaw keeps only (1<<21)-1.
    EXPECT_EQ(tQxBoolProperties::fromRaw(0xFFFFFFFFu).raw(),
              (1u << 21) - 1); // bits past the last member drop
}

TEST(VandrelTypes, VersionAndDefaults)
{
    EXPECT_EQ(QxVersion(), QStringLiteral("1.3"));
    EXPECT_TRUE(QxSearchDataModules);
    const VandrelException error(QStringLiteral("Invalid Assignment"));
    // Read through the base type, both Message() and what() give the text passed in.
    const Exception &base = error;
    EXPECT_EQ(base.Message(), QStringLiteral("Invalid Assignment"));
    EXPECT_STREQ(base.what(), "Invalid Assignment");
}

} // namespace
