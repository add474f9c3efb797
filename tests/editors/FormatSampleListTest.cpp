// tests/editors/FormatSampleListTest.cpp — the format samples' left column: an entry's own sample, or for
// a bare format what the format makes of a value of the type, so that formats differing only in the sign
// or the precision can be told apart at a glance.
#include "Source/editors/VandrelFormatSampleList.h"
#include "tests/support/GuiTestApplication.h"

#include <gtest/gtest.h>

namespace {

// The sample shown beside format in a list filled for dataType; a failure when no entry has the format.
QString shownFor(TppDataType dataType, const QString &format)
{
    TVandrelFormatSampleList list;
    list.Fill(nullptr, dataType);
    for (int row = 0; row < list.count(); ++row) {
        if (TVandrelFormatSampleList::FormatOf(list.item(row)->text()) == format)
            return list.ShownSample(row);
    }
    ADD_FAILURE() << "no entry " << format.toStdString();
    return {};
}

TEST(FormatSampleList, EachFormatShowsWhatItPrints)
{
    ensureGuiTestApplication();
    const struct
    {
        TppDataType dataType;
        const char *format;
        const char *shown;
    } cases[] = {
        {dtInteger, "#,0;-#,0", "-1,234"},
        {dtInteger, "#,0;(#,0)", "(1,234)"},
        {dtLongint, "0", "-1234"},
        {dtExtended, "0.0000", "-1234.5678"},
        {dtDouble, "0.00E+00", "-1.23E+03"},
        {dtCurrency, "#,0.00;(#,0.00)", "(1,234.56)"},
        {dtDate, "yyyy-mm-dd", "2026-09-14"},
        {dtDateTime, "mmmm d, yyyy h:nn am/pm", "September 14, 2026 4:05 pm"},
        {dtTime, "hh:nn:ss", "16:05:30"},
        {dtBoolean, "Yes;No", "Yes"},
        // Entries with a sample of their own keep it.
        {dtInteger, "&Case U", "ABCDEF"},
        // A mask shows nothing of its own.
        {dtString, "000-00-0000;0;_", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownFor(c.dataType, QLatin1String(c.format)), QLatin1String(c.shown))
            << c.format << " for type " << int(c.dataType);
}

} // namespace
