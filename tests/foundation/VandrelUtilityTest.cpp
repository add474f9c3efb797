// tests/foundation/VandrelUtilityTest.cpp — measurement conversion, data type sizes, property names.
#include "Source/VandrelUtility.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(VandrelUtility, ConvertsTwipsAndThousandthsOfAMillimetre)
{
    EXPECT_EQ(qxTWIPToMMThou(1440), 25400);
    EXPECT_EQ(qxMMThouToTWIP(25400), 1440);
    EXPECT_EQ(qxTWIPToMMThou(0), 0);
    EXPECT_EQ(qxMMThouToTWIP(0), 0);
    EXPECT_EQ(qxTWIPToMMThou(720), 12700);
    EXPECT_EQ(qxMMThouToTWIP(12700), 720);
    EXPECT_EQ(qxTWIPToMMThou(-1440), -25400);
    // A tab stop every half inch survives the round trip through the stored unit.
    for (int twips = 0; twips <= 14400; twips += 720)
        EXPECT_EQ(qxMMThouToTWIP(qxTWIPToMMThou(twips)), twips) << twips;
}

TEST(VandrelUtility, SizeOfDataType)
{
    const struct
    {
        TppDataType type;
        int bytes;
    } cases[] = {
        {dtBoolean, 1}, {dtChar, 1},     {dtInteger, 4}, {dtSingle, 4},   {dtLongint, 4},   {dtDate, 8},
        {dtTime, 8},    {dtDateTime, 8}, {dtDouble, 8},  {dtCurrency, 8}, {dtExtended, 10}, {dtString, 0},
        {dtVariant, 0}, {dtBLOB, 0},     {dtMemo, 0},    {dtGraphic, 0},  {dtNotKnown, 0},  {dtLargeInt, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SizeOfDataType(c.type), c.bytes) << c.type;
}

TEST(VandrelUtility, IndexOfBoolPropNameIgnoresAsciiCaseOnly)
{
    const struct
    {
        const char *name;
        int index;
    } cases[] = {
        {"wordwrap", 14},  {"WORDWRAP", 14}, {"WordWrap", 14},  {" WordWrap", -1},
        {"WordWrap ", -1}, {"", -1},         {"Autosize", 0},   {"overridefontcolor", 20},
        {"Visible", 13},   {"Enabled", -1},  {"Word Wrap", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IndexOfBoolPropName(QString::fromLatin1(c.name)), c.index) << '"' << c.name << '"';
    // The Kelvin sign folds to 'k' in Unicode, but property names compare ASCII letters only.
    EXPECT_EQ(IndexOfBoolPropName(QStringLiteral("\u212AeepTogether")), -1);
}

} // namespace
