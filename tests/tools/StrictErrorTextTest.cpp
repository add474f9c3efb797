// tests/tools/StrictErrorTextTest.cpp — `print --strict` quotes an error text alone, not the author's
// words the text prints after the failing reference; without --strict the print is written and the same
// list is a warning.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/ProgramRun.h"

namespace {

using namespace testing_support;

class StrictErrorTextTest : public DemoDatabaseTest
{
};

TEST_F(StrictErrorTextTest, TheTextAfterAFailingReferenceIsNotQuotedAsPartOfTheError)
{
    const QString letter = QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_LETTER_MODULE)));
    const QString reference = QStringLiteral("{Letters.OrderCount} orders y");
    ASSERT_TRUE(letter.contains(reference));
    const struct
    {
        const char *replacement;
        const char *finding; // the line naming the merge field that failed
        const char *after; // the author's words after it, which are no part of the error
    } cases[] = {
        {"{Letters.Prize} orders y",
         "  page 1, component Body, pipeline Letters, field Prize: ERROR: Unknown field name\n",
         "orders you placed"},
        // A merge field without a pipeline reads the report's.
        {"{prize} units left, see page 2, y",
         "  page 1, component Body, pipeline Letters, field prize: ERROR: Unknown field name\n",
         "units left"},
    };
    for (const auto &c : cases) {
        QString module = letter;
        module.replace(reference, QLatin1String(c.replacement));
        writeFile(path("prize.rtm"), module.toUtf8());
        QFile::remove(path("prize.pdf"));

        const ProgramRun strict
            = runVandrel({QStringLiteral("print"), path("prize.rtm"), QStringLiteral("--db"), FDatabase,
                          QStringLiteral("--out"), path("prize.pdf"), QStringLiteral("--pages"),
                          QStringLiteral("1"), QStringLiteral("--strict")});
        EXPECT_EQ(strict.exitCode, 1) << c.replacement;
        EXPECT_TRUE(strict.err.contains(QLatin1String(c.finding))) << strict.err.toStdString();
        EXPECT_FALSE(strict.err.contains(QLatin1String(c.after))) << strict.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("prize.pdf")));

        const ProgramRun lenient = runVandrel(
            {QStringLiteral("print"), path("prize.rtm"), QStringLiteral("--db"), FDatabase,
             QStringLiteral("--out"), path("prize.pdf"), QStringLiteral("--pages"), QStringLiteral("1")});
        EXPECT_EQ(lenient.exitCode, 0) << lenient.err.toStdString();
        EXPECT_TRUE(lenient.err.startsWith(QStringLiteral("WARNING: The report printed 1 error text:\n")))
            << lenient.err.toStdString();
        EXPECT_TRUE(lenient.err.contains(QLatin1String(c.finding))) << lenient.err.toStdString();
        const QString printed = pdfPages(path("prize.pdf")).value(0).simplified();
        EXPECT_TRUE(printed.contains(QStringLiteral("ERROR: Unknown field name"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QLatin1String(c.after))) << "the page prints the author's words";
    }
}

} // namespace
