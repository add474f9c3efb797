// tests/host/PdfNumberTest.cpp — numbers as the PDF writer puts them in content streams: no exponent,
// no trailing zeros, no negative zero, and read back as ppPdfRounded says.
#include "Host/output/PdfFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PdfNumber, WritesShortestFixedText)
{
    const struct
    {
        double number;
        int decimals;
        const char *text;
    } cases[] = {
        {0.0, 3, "0"},
        {-0.0, 3, "0"},
        {-0.0004, 3, "0"},
        {1.0, 3, "1"},
        {12.5, 3, "12.5"},
        {-12.5, 3, "-12.5"},
        {0.05, 3, "0.05"},
        {0.0049, 2, "0"},
        {0.006, 2, "0.01"},
        {-0.006, 2, "-0.01"},
        {841.88976, 3, "841.89"},
        {595.2756, 4, "595.2756"},
        {1.23456789, 5, "1.23457"},
        {100.0, 0, "100"},
        {99.6, 0, "100"},
        {1000000.25, 2, "1000000.25"},
        {std::numeric_limits<double>::infinity(), 3, "0"},
        {std::nan(""), 3, "0"},
        {1e20, 3, "100000000000000000000"},
    };
    for (const auto &c : cases) {
        QByteArray text;
        ppPdfAppendNumber(text, c.number, c.decimals);
        EXPECT_EQ(text.toStdString(), c.text) << c.number << " to " << c.decimals;
        EXPECT_DOUBLE_EQ(ppPdfRounded(c.number, c.decimals), std::isfinite(c.number) ? text.toDouble() : 0.0)
            << c.number;
    }
}
