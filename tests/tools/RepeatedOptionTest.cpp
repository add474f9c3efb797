// tests/tools/RepeatedOptionTest.cpp — an option that takes one value, given twice, is a usage error
// naming it (which one was meant?); the options that add up may be repeated.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/ProgramRun.h"

namespace {

using namespace testing_support;

class RepeatedOptionTest : public DemoDatabaseTest
{
};

TEST_F(RepeatedOptionTest, ASingleValuedOptionGivenTwiceIsAUsageError)
{
    const QString first = path("first.pdf"), second = path("second.pdf");
    const struct
    {
        QStringList arguments;
        const char *named;
    } cases[] = {
        {{QStringLiteral("print"), demoModule(), QStringLiteral("--db"), FDatabase, QStringLiteral("--out"),
          first, QStringLiteral("--out"), second},
         "--out is given more than once"},
        {{QStringLiteral("print"), demoModule(), QStringLiteral("--db"), FDatabase, QStringLiteral("--db"),
          FDatabase, QStringLiteral("--out"), first},
         "--db is given more than once"},
        {{QStringLiteral("format"), QStringLiteral("--type"), QStringLiteral("dtDate"),
          QStringLiteral("--type"), QStringLiteral("dtTime"), QStringLiteral("hh:nn"),
          QStringLiteral("12:30")},
         "--type is given more than once"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = runVandrel(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.named))) << run.err.toStdString();
    }
    // Nothing was written by a refused command.
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));

    // Page ranges add up.
    const ProgramRun ranges
        = runVandrel({QStringLiteral("print"), demoModule(), QStringLiteral("--db"), FDatabase,
                      QStringLiteral("--out"), first, QStringLiteral("--pages"), QStringLiteral("1"),
                      QStringLiteral("--pages"), QStringLiteral("3")});
    EXPECT_EQ(ranges.exitCode, 0) << ranges.err.toStdString();
    EXPECT_EQ(pdfPages(first).size(), 2);
}

} // namespace
