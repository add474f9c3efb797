// tests/components/ComponentBaseTest.cpp
//
// The component base on its own: what counts as zero, the page-cache record, the layout switches that
// exclude each other, and the editor and menu hooks.
#include "Source/components/VandrelControls.h"

#include "Host/core/Currency.h"
#include "Host/core/DateTime.h"

#include <gtest/gtest.h>

TEST(ZeroValue, CountsNullEmptyAndZeroOfEveryKindButNotTheDigitZeroAsText)
{
    const struct
    {
        Variant value;
        bool zero;
        const char *what;
    } cases[] = {
        {Variant(), true, "empty"},
        {Variant::Null(), true, "null"},
        {Variant(0), true, "integer 0"},
        {Variant(qint64(0)), true, "int64 0"},
        {Variant(0.0), true, "double 0"},
        {Variant(Currency::parse(u"0.00")), true, "currency 0"},
        {Variant(TDateTime(0.0)), true, "date 0"},
        {Variant(false), true, "false"},
        {Variant(QString()), true, "empty string"},
        {Variant(QStringLiteral("0")), false, "the digit 0 as text"},
        {Variant(QStringLiteral(" ")), false, "a blank"},
        {Variant(1), false, "integer 1"},
        {Variant(-0.5), false, "double -0.5"},
        {Variant(Currency::parse(u"0.01")), false, "one cent"},
        {Variant(true), false, "true"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QxIsZeroValue(c.value), c.zero) << c.what;
}
