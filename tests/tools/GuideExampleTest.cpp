// tests/tools/GuideExampleTest.cpp — the template guide's example is real: docs/templates.md shows the
// example module and C++ program as they are in docs/examples, the module prints what its data says,
// the C++ entry points the guide names print the same pages, and the example printing from a Qt model
// prints its rows.
#include "Host/core/Currency.h"
#include "Host/core/DataType.h"
#include "Source/VandrelUtility.h"

#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString docs = QStringLiteral(VANDREL_SOURCE_DIR "/docs/");
const QString exampleModule = docs + QStringLiteral("examples/large-orders.rtm");

// The fenced blocks of one language in a Markdown text.
QStringList fencedBlocks(const QString &markdown, const QString &language)
{
    QStringList blocks;
    const QRegularExpression fence(QStringLiteral("```%1\\n(.*?)```").arg(language),
                                   QRegularExpression::DotMatchesEverythingOption);
    auto matches = fence.globalMatch(markdown);
    while (matches.hasNext())
        blocks.append(matches.next().captured(1));
    return blocks;
}

// Money as the report prints it with '#,0.00'.
QString money(qint64 cents)
{
    return QLocale(QLocale::English).toString(cents / 100)
        + QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

class GuideExampleTest : public DemoDatabaseTest
{
protected:
    ProgramRun printExample(const QString &minAmount, const QString &pdf) const
    {
        return runVandrel({QStringLiteral("print"), exampleModule, QStringLiteral("--db"), FDatabase,
                           QStringLiteral("--param"), QStringLiteral("MinAmount=") + minAmount,
                           QStringLiteral("--out"), pdf, QStringLiteral("--strict")});
    }
};

TEST(GuideExample, TheGuideShowsTheExampleFilesAsTheyAre)
{
    const QString guide = QString::fromUtf8(fileBytes(docs + QStringLiteral("templates.md")));
    const QStringList templates = fencedBlocks(guide, QStringLiteral("text"));
    ASSERT_FALSE(templates.isEmpty());
    EXPECT_TRUE(templates.contains(QString::fromUtf8(fileBytes(exampleModule))))
        << "the whole example module";
    const QString program
        = QString::fromUtf8(fileBytes(docs + QStringLiteral("examples/PrintLargeOrders.cpp")));
    const QStringList code = fencedBlocks(guide, QStringLiteral("cpp"));
    ASSERT_FALSE(code.isEmpty());
    for (const QString &block : code)
        EXPECT_TRUE(program.contains(block)) << block.toStdString();
}

TEST_F(GuideExampleTest, TheExampleModulePrintsEachCitysLargeOrders)
{
    const ProgramRun run = printExample(QStringLiteral("400"), path("large.pdf"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList pages = pdfPages(path("large.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    const QString text = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(pages.first().startsWith(QLatin1String("Large orders by city")));

    // Each order line, its amount in words, and each city's total, in the report's order.
    const auto orders = queryRows(FDatabase,
                                  QStringLiteral("SELECT City, Customer, OrderNo, Amount FROM OrderListing "
                                                 "WHERE Amount >= 400 ORDER BY City, Customer, OrderNo"));
    ASSERT_GT(orders.size(), 10);
    qsizetype position = 0;
    QString city;
    qint64 cityCents = 0;
    const auto expectCityTotal = [&] {
        const QRegularExpression total(
            QStringLiteral("City total\\s+%1").arg(QRegularExpression::escape(money(cityCents))));
        const QRegularExpressionMatch match = total.match(text, position);
        ASSERT_TRUE(match.hasMatch()) << city.toStdString() << " " << money(cityCents).toStdString();
        position = match.capturedEnd();
    };
    for (const auto &order : orders) {
        if (order.at(0).toString() != city) {
            if (!city.isEmpty())
                expectCityTotal();
            city = order.at(0).toString();
            cityCents = 0;
            position = text.indexOf(city, position);
            ASSERT_GE(position, 0) << city.toStdString();
        }
        const QString line = QStringLiteral("%1").arg(order.at(2).toInt(), 6, 10, QLatin1Char('0'));
        const QString words = QxFormat(QStringLiteral("&CWords N,FU,'',''"), dtCurrency,
                                       Variant(Currency::parse(order.at(3).toString())));
        const qsizetype at = text.indexOf(line, position);
        ASSERT_GE(at, 0) << line.toStdString();
        const qsizetype wordsAt = text.indexOf(words, at);
        ASSERT_GE(wordsAt, 0) << words.toStdString();
        EXPECT_TRUE(text.mid(at, wordsAt - at).contains(order.at(1).toString())) << line.toStdString();
        position = wordsAt + words.size();
        cityCents += qRound64(order.at(3).toDouble() * 100);
    }
    expectCityTotal();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Large orders\\s+%1").arg(orders.size()))));
}

TEST_F(GuideExampleTest, TheGuidesCppEntryPointsPrintTheSameReport)
{
    ASSERT_EQ(printExample(QStringLiteral("250"), path("command.pdf")).exitCode, 0);
    QProcess process;
    process.setProcessEnvironment(vandrelEnvironment());
    process.start(QStringLiteral(VANDREL_GUIDE_EXAMPLE),
                  {exampleModule, FDatabase, QStringLiteral("250"), path("program.pdf")});
    const ProgramRun run = finishRun(process, 180000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList pages = pdfPages(path("program.pdf"));
    EXPECT_GT(pages.size(), 1);
    EXPECT_EQ(pages, pdfPages(path("command.pdf")));
}

TEST(ModelExample, PrintsTheRowsOfItsModel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("model.pdf"));
    QProcess process;
    process.setProcessEnvironment(vandrelEnvironment());
    process.start(QStringLiteral(VANDREL_MODEL_EXAMPLE),
                  {docs + QStringLiteral("examples/model-orders.rtm"), pdf});
    const ProgramRun run = finishRun(process, 180000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = pdfPages(pdf).join(QLatin1Char('\n'));
    // Each order by its merge fields and amount, in the model's order, and their total.
    const QRegularExpression lines(QStringLiteral("Orders from the application\\s+"
                                                  "March 1, 2026\\s+Ann Archer\\s+1,250.00\\s+"
                                                  "March 4, 2026\\s+Bob Baker\\s+89.90\\s+"
                                                  "March 9, 2026\\s+Cy Carter\\s+420.50\\s+"
                                                  "Total\\s+1,760.40"));
    EXPECT_TRUE(text.contains(lines)) << text.toStdString();
}

} // namespace
