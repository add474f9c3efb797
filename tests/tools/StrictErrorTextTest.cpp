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
    QString letter = QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_LETTER_MODULE)));
    ASSERT_TRUE(letter.contains(QLatin1String("{Letters.OrderCount} orders y")));
    letter.replace(QLatin1String("{Letters.OrderCount} orders y"), QLatin1String("{Letters.Prize} orders y"));
    writeFile(path("prize.rtm"), letter.toUtf8());

    const ProgramRun strict
        = runVandrel({QStringLiteral("print"), path("prize.rtm"), QStringLiteral("--db"), FDatabase,
                      QStringLiteral("--out"), path("prize.pdf"), QStringLiteral("--pages"),
                      QStringLiteral("1"), QStringLiteral("--strict")});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_TRUE(strict.err.contains(QStringLiteral(
        "  page 1, component Body, pipeline Letters, field Prize: ERROR: Unknown field name\n")))
        << strict.err.toStdString();
    EXPECT_FALSE(strict.err.contains(QStringLiteral("orders you placed"))) << strict.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("prize.pdf")));

    const ProgramRun lenient = runVandrel({QStringLiteral("print"), path("prize.rtm"), QStringLiteral("--db"),
                                           FDatabase, QStringLiteral("--out"), path("prize.pdf"),
                                           QStringLiteral("--pages"), QStringLiteral("1")});
    EXPECT_EQ(lenient.exitCode, 0) << lenient.err.toStdString();
    EXPECT_TRUE(lenient.err.startsWith(QStringLiteral("WARNING: The report printed ")))
        << lenient.err.toStdString();
    EXPECT_TRUE(lenient.err.contains(
        QStringLiteral("  page 1, component Body, pipeline Letters, field Prize: ERROR: Unknown field name")))
        << lenient.err.toStdString();
    EXPECT_TRUE(pdfPages(path("prize.pdf")).value(0).contains(QStringLiteral("ERROR: Unknown field name")));
}

} // namespace
