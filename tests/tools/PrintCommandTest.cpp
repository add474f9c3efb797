// tests/tools/PrintCommandTest.cpp — `vandrel print`, `render` and `demo-db` run as a user runs them:
// the demo listing printed from the sample database and read back from the PDF, PNG and archive
// outputs, and the failures that must leave earlier output alone and the database unchanged.
#include "Demo/DemoDatabase.h"
#include "Host/output/ImageDevice.h"

#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/PdfRuns.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

using namespace testing_support;

namespace {

// Starts the program with these arguments and hands back its exit code and captured output and
// error text, so each case below checks what a user running the command would see.
ProgramRun vandrel(const QStringList &arguments)
{
    return runVandrel(arguments);
}

// What one city's orders add up to, computed by the database itself.
struct CityTotal
{
    // The City as the Customers table holds it, which the listing must also print as the group's
    // heading.
    QString city;
    int orders = 0;
    // The city's order amounts in whole cents, so totals compare exactly with no floating-point
    // sum drifting by a cent.
    qint64 cents = 0;
};

// Each order amount is rounded to cents before summing: an amount of 12.5 becomes 1250 and is
// added as an integer. Rows are grouped by city and sorted by city name, the order the listing's
// groups are expected to follow.
QList<CityTotal> cityTotals(const QString &databasePath)
{
    QList<CityTotal> totals;
    // The inner JOIN drops any order whose CustNo matches no customer; the later check that the
    // counts sum to vdDemoOrderCount shows none is dropped.
    const auto rows = queryRows(
        databasePath,
        QStringLiteral("SELECT c.City, COUNT(*), SUM(CAST(ROUND(o.Amount * 100) AS INTEGER)) FROM Orders o "
                       "JOIN Customers c ON c.CustNo = o.CustNo GROUP BY c.City ORDER BY c.City"));
    // Each row holds the city, the number of its orders and the cents total, in the SELECT's
    // column order.
    for (const auto &row : rows)
        totals.append(CityTotal {row.at(0).toString(), row.at(1).toInt(), row.at(2).toLongLong()});
    return totals;
}

// "Orders 52 Total 12,345.67" as the group footer prints it, any spacing between the words.
QRegularExpression footerLine(const QString &ordersCaption, int orders, const QString &totalCaption,
                              qint64 cents)
{
    // The captions are escaped so their characters match literally, and \s+ lets any run of blanks
    // or line breaks that pdftotext puts between the words match. For ("Orders", 52, "Total",
    // 1234567) it matches "Orders 52 Total 12,345.67". The last arg fills %3 and %4 together.
    return QRegularExpression(
        QStringLiteral("%1\\s+%2\\s+%3\\s+%4")
            .arg(QRegularExpression::escape(ordersCaption))
            .arg(orders)
            .arg(QRegularExpression::escape(totalCaption), QRegularExpression::escape(moneyText(cents))));
}

// Tests run against the fixture's demo database FDatabase and write into its temporary folder
// through path().
class PrintCommandTest : public DemoDatabaseTest
{
protected:
    // The demo listing printed to output; extra arguments follow.
    ProgramRun printListing(const QString &output, const QStringList &extra = {}) const
    {
        // The --out file's extension decides what is written: the tests below use .pdf, .png and
        // .vra, and a .txt output is refused.
        return vandrel(QStringList {QStringLiteral("print"), demoModule(), QStringLiteral("--db"), FDatabase,
                                    QStringLiteral("--out"), output}
                       + extra);
    }
};

// The PDF's figures are checked against totals the database computes itself, not against the view
// the report reads.
TEST_F(PrintCommandTest, ListingShowsEachCitysTotalsAsTheDatabaseComputesThem)
{
    const ProgramRun run = printListing(path("listing.pdf"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Nothing is written to standard error on success, since no terminal watches the run.
    EXPECT_EQ(run.err, QString()); // no progress lines when nobody watches

    const QStringList pages = pdfPages(path("listing.pdf"));
    // At least three pages, so the "Page n of N" footer is checked on more than a single page.
    ASSERT_GE(pages.size(), 3);
    for (int page = 1; page <= pages.size(); ++page)
        EXPECT_TRUE(pages.at(page - 1).contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages.size())))
            << page;
    EXPECT_TRUE(pages.first().contains(QLatin1String("Orders by City")));

    // Each city's footer, in the listing's order, after that city's heading.
    const QString all = pages.join(QLatin1Char('\n'));
    const QList<CityTotal> totals = cityTotals(FDatabase);
    ASSERT_EQ(totals.size(), 4);
    // The search position moves forward past each matched footer, so a city name that also appears
    // earlier in the text cannot satisfy a later city's check.
    qsizetype position = 0;
    int orders = 0;
    qint64 cents = 0;
    for (const CityTotal &total : totals) {
        // Each heading is looked up from the previous footer's end, and each footer from that
        // heading on, so both the order of the groups and which footer follows which heading are
        // checked.
        const qsizetype heading = all.indexOf(total.city, position);
        const QRegularExpressionMatch footer
            = footerLine(QStringLiteral("Orders"), total.orders, QStringLiteral("Total"), total.cents)
                  .match(all, heading);
        ASSERT_GE(heading, 0) << total.city.toStdString();
        ASSERT_TRUE(footer.hasMatch())
            << total.city.toStdString() << " " << moneyText(total.cents).toStdString();
        // The next city is searched for only after this footer.
        position = footer.capturedEnd();
        orders += total.orders;
        cents += total.cents;
    }
    // The per-city counts must add up to every demo order, so no order went missing from the
    // grouping.
    EXPECT_EQ(orders, vdDemoOrderCount);
    // The grand total line, with its summed count and cents, must appear on the last page.
    EXPECT_TRUE(footerLine(QStringLiteral("Orders"), orders, QStringLiteral("Grand total"), cents)
                    .match(pages.last())
                    .hasMatch())
        << pages.last().toStdString();
}

// The expected text of each page comes from a full print made first, so the cases compare against
// pages already known.
TEST_F(PrintCommandTest, PageRangeAndCopiesSendOnlyThosePages)
{
    ASSERT_EQ(printListing(path("all.pdf")).exitCode, 0);
    const QStringList all = pdfPages(path("all.pdf"));
    ASSERT_GE(all.size(), 3);

    // "2-2" and "2" both mean the second page alone. "2-3" with two copies must give the pages
    // collated as 2, 3, 2, 3. "1-9999" reaches past the end and yields every page, while a range
    // starting beyond the last page is an error, as the failure cases show.
    const struct
    {
        const char *pages;
        const char *copies;
        QStringList expected;
    } cases[] = {
        {"2-2", "1", {all.at(1)}},
        {"2", "1", {all.at(1)}},
        {"2-3", "2", {all.at(1), all.at(2), all.at(1), all.at(2)}},
        {"1-9999", "1", all},
    };
    for (const auto &c : cases) {
        // Every case writes to the same file, so each run must fully replace the output of the one
        // before.
        const ProgramRun run = printListing(path("range.pdf"),
                                            {QStringLiteral("--pages"), QString::fromLatin1(c.pages),
                                             QStringLiteral("--copies"), QString::fromLatin1(c.copies)});
        ASSERT_EQ(run.exitCode, 0) << c.pages << run.err.toStdString();
        EXPECT_EQ(pdfPages(path("range.pdf")), c.expected) << c.pages << " x" << c.copies;
    }
}

// The page count comes from a PDF print of the same listing, so the PNG run must write exactly
// that many images.
TEST_F(PrintCommandTest, PngOutputWritesOneImagePerPage)
{
    ASSERT_EQ(printListing(path("listing.pdf")).exitCode, 0);
    // This count is also used after the loop to make sure no extra image file follows the last
    // page.
    const int pageCount = static_cast<int>(pdfPages(path("listing.pdf")).size());

    const ProgramRun run = printListing(path("listing.png"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (int page = 1; page <= pageCount; ++page) {
        // The image device's own naming rule gives the file name of page N, so the test does not
        // spell out the naming scheme.
        const QImage image(TppImageDevice::PageFileName(path("listing.png"), page));
        ASSERT_FALSE(image.isNull()) << page;
        // A4 upright at the device's 150 pixels per inch.
        EXPECT_NEAR(image.width(), 1240, 2) << page;
        EXPECT_NEAR(image.height(), 1754, 2) << page;
        // Something was drawn: the page is not one plain colour.
        EXPECT_NE(
            image.convertToFormat(QImage::Format_Grayscale8).copy(0, 0, image.width(), image.height() / 4),
            QImage(image.width(), image.height() / 4, QImage::Format_Grayscale8))
            << page;
    }
    // No file is written for a page after the last one.
    EXPECT_FALSE(QFile::exists(TppImageDevice::PageFileName(path("listing.png"), pageCount + 1)));
}

// Printing to .vra writes an archive, and render turns that archive into a PDF later, with no
// module or database involved.
TEST_F(PrintCommandTest, ArchiveRenderedLaterPrintsTheSameText)
{
    ASSERT_EQ(printListing(path("direct.pdf")).exitCode, 0);
    const ProgramRun archived = printListing(path("listing.vra"));
    ASSERT_EQ(archived.exitCode, 0) << archived.err.toStdString();
    const ProgramRun rendered = vandrel(
        {QStringLiteral("render"), path("listing.vra"), QStringLiteral("--out"), path("rendered.pdf")});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err.toStdString();
    const QStringList direct = pdfPages(path("direct.pdf"));
    ASSERT_FALSE(direct.isEmpty());
    // The rendered pages must read back page for page as the direct print does.
    EXPECT_EQ(pdfPages(path("rendered.pdf")), direct);
}

TEST_F(PrintCommandTest, FailuresSayWhyAndLeaveAnEarlierOutputAsItWas)
{
    // This module names a class that does not exist, so reading it must fail with that class's
    // name.
    writeFile(path("bad.rtm"), "object Module: TDataModule\n  object Thing: TNoSuchClass\n  end\nend\n");
    // A module that loads but contains no report.
    writeFile(path("noreport.rtm"), "object Module: TDataModule\nend\n");
    QDir().mkdir(path("lonely"));
    // The copy keeps the module's relative database name, so with no --db the program looks for
    // demo.db beside the copy and does not find it.
    QFile::copy(demoModule(), path("lonely/listing.rtm")); // its relative demo.db is not beside it

    const QString module = demoModule();
    // The exit code is 1 when the command was understood but could not be carried out, and 2 when
    // the command line itself is refused. Each message is a fragment that the error text must
    // contain.
    const struct
    {
        QStringList arguments;
        const char *message;
        int exitCode = 1; // 2 for a command line the command cannot follow
    } cases[] = {
        {{"print", path("absent.rtm"), "--db", FDatabase, "--out", path("out.pdf")}, "absent.rtm' not found"},
        {{"print", path("bad.rtm"), "--db", FDatabase, "--out", path("out.pdf")},
         "Class TNoSuchClass not found"},
        {{"print", path("noreport.rtm"), "--db", FDatabase, "--out", path("out.pdf")}, "holds no report"},
        {{"print", module, "--db", path("absent.db"), "--out", path("out.pdf")}, "absent.db' not found"},
        {{"print", path("lonely/listing.rtm"), "--out", path("out.pdf")}, "demo.db' not found"},
        {{"print", module, "--db", FDatabase, "--out", path("no/such/folder/out.pdf")}, "does not exist"},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--pages", "99-120"},
         "no page 99-120"},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--pages", "99-120,200"},
         "no page 99-120,200"},
        {{"print", module, "--db", FDatabase, "--out", path("out.txt")}, "Cannot tell what to write", 2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--pages", "3-2"},
         "ends before it starts",
         2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--pages", "1,x"}, "not 'x'", 2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--copies", "0"},
         "--copies takes a whole number from 1",
         2},
        {{"print", module, "--db", FDatabase},
         "--out FILE or --printer NAME is needed\nusage: vandrel print",
         2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--printer", "x"}, "cannot both", 2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--dpi", "300"},
         "PNG output only",
         2},
        {{"print", module, "--db", FDatabase, "--out", path("out.png"), "--dpi", "0"}, "--dpi takes", 2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--param", "=1"}, "NAME=VALUE", 2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--param", "a:dtNone=1"},
         "unknown data type 'dtNone'",
         2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--param", "a:dtCurrency=12x"},
         "--param a: ",
         2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--param", "a:dtDate=2026-13-45"},
         "--param a: ",
         2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--param", "Min=1", "--param",
          "min=2"},
         "--param min is given twice",
         2},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--param", "City=Paris"},
         "No query of the module has a parameter 'City'"},
        {{"print", module, "--db", FDatabase, "--out", path("out.pdf"), "--locale-file",
          path("absent.locale")},
         "Cannot read locale file"},
        {{"print", module, "--db", FDatabase, "--printer", "NoSuchPrinter"},
         "no printer named 'NoSuchPrinter'",
         2},
        {{"render", path("absent.vra"), "--out", path("out.pdf")}, "absent.vra"},
        {{"render", FDatabase, "--out", path("out.pdf")}, "demo.db"},
        {{"render", path("x.vra"), "--out", path("out.vra")}, "use .pdf, .png\n", 2},
    };
    // Before each case a known earlier output is written to out.pdf and the folder's file list is
    // recorded; a failing run must change neither.
    const QByteArray earlier("an earlier output");
    for (const auto &c : cases) {
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        writeFile(path("out.pdf"), earlier);
        // Only files are listed, so the "lonely" folder is ignored. Because out.pdf is written
        // first, it is part of the recorded list too.
        const QStringList before = QDir(FDir.path()).entryList(QDir::Files);
        const ProgramRun run = vandrel(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        // Every failure, usage error or not, begins its message with "ERROR: ".
        EXPECT_TRUE(run.err.startsWith(QLatin1String("ERROR: "))) << what << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << what << "\n" << run.err.toStdString();
        // A failure prints nothing to standard output.
        EXPECT_EQ(run.out, QString()) << what;
        EXPECT_EQ(fileBytes(path("out.pdf")), earlier) << what;
        // No new or half-written file may be left in the folder, including a temporary one.
        EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), before) << what; // nothing else written
    }
}

// Both modules are refused: one whose query would delete rows, and one that would create a
// database file.
TEST_F(PrintCommandTest, AModuleCanNeitherChangeTheDatabaseNorCreateFiles)
{
    // This block must appear word for word in the demo module; the ASSERT below checks it, so the
    // replacement really changes the module and is not silently a no-op.
    const QString table = QStringLiteral("  object Orders: TSqlTable\n"
                                         "    Database = Database\n"
                                         "    TableName = 'OrderListing'\n"
                                         "    IndexFieldNames = 'City;Customer;OrderNo'\n"
                                         "  end\n");
    // Each case edits the demo module's text and writes it under its own name in the test folder.
    const QString text = demoModuleText();
    ASSERT_TRUE(text.contains(table));
    // The first case turns the table into a DELETE that also returns rows, so it looks like a
    // query yielding data. The second case drops --db so the module's own DatabaseName applies,
    // and asks for the file to be created if it is missing.
    const struct
    {
        const char *name;
        QString moduleText;
        QStringList extraArguments;
    } cases[] = {
        {"deleting.rtm",
         QString(text).replace(table,
                               QStringLiteral("  object Orders: TSqlQuery\n"
                                              "    Database = Database\n"
                                              "    SQL = 'DELETE FROM Orders RETURNING OrderNo'\n"
                                              "  end\n")),
         {QStringLiteral("--db"), FDatabase}},
        {"creating.rtm",
         QString(text).replace(QStringLiteral("DatabaseName = 'demo.db'"),
                               QStringLiteral("DatabaseName = 'created.db'\n    CreateIfMissing = True")),
         {}},
    };
    for (const auto &c : cases) {
        writeFile(path(c.name), c.moduleText.toUtf8());
        const ProgramRun run = vandrel(
            QStringList {QStringLiteral("print"), path(c.name), QStringLiteral("--out"), path("out.pdf")}
            + c.extraArguments);
        // Here out.pdf is never written in advance, so its absence shows the refused print wrote
        // nothing.
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.err.startsWith(QLatin1String("ERROR: "))) << c.name << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.pdf"))) << c.name;
    }
    // The database the second module named must not have been created beside it.
    EXPECT_FALSE(QFile::exists(path("created.db")));
    // The DELETE must not have removed any order: the fixture's count is unchanged.
    EXPECT_EQ(queryRows(FDatabase, QStringLiteral("SELECT COUNT(*) FROM Orders")).value(0).value(0).toInt(),
              vdDemoOrderCount);
}

// The demo-db command must rebuild exactly the fixture's rows. The comparisons are made in a fixed
// order, so equal lists mean equal contents.
TEST_F(PrintCommandTest, DemoDatabaseCommandWritesTheSameRowsEveryTime)
{
    const ProgramRun run = vandrel({QStringLiteral("demo-db"), path("again.db")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString everything = QStringLiteral("SELECT * FROM OrderListing ORDER BY OrderNo");
    // Every row of OrderListing, ordered by OrderNo, must equal the fixture's.
    const auto rows = queryRows(path("again.db"), everything);
    EXPECT_EQ(rows.size(), vdDemoOrderCount);
    EXPECT_EQ(rows, queryRows(FDatabase, everything));
    // Both base tables are compared as well, not only the listing built from them.
    for (const char *table :
         {"SELECT * FROM Customers ORDER BY CustNo", "SELECT * FROM Orders ORDER BY OrderNo"})
        EXPECT_EQ(queryRows(path("again.db"), QString::fromUtf8(table)),
                  queryRows(FDatabase, QString::fromUtf8(table)))
            << table;
    // Every customer has an address to write on an invoice.
    EXPECT_EQ(queryRows(FDatabase,
                        QStringLiteral("SELECT COUNT(*) FROM Customers WHERE Street <> '' AND "
                                       "PostCode <> '' AND Country <> '' AND PayMethod BETWEEN 0 AND 3"))
                  .value(0)
                  .value(0)
                  .toInt(),
              vdDemoCustomerCount);
    // The demo data spans four cities, the four groups the listing test expects.
    EXPECT_EQ(
        queryRows(FDatabase, QStringLiteral("SELECT COUNT(DISTINCT City), COUNT(*) FROM Customers")).value(0),
        (QList<QVariant> {4, vdDemoCustomerCount}));
}

} // namespace

// The letters module must print one page per customer, in CustNo order, with that customer's own
// figures merged in.
TEST_F(PrintCommandTest, FormLettersMergeEachCustomersFiguresIntoTheirOwnPage)
{
    const ProgramRun run
        = vandrel({QStringLiteral("print"), QStringLiteral(VANDREL_LETTER_MODULE), QStringLiteral("--db"),
                   FDatabase, QStringLiteral("--out"), path("letters.pdf")});
    // A customer with no orders still gets a row through the LEFT JOIN: COUNT(o.OrderNo) is 0
    // there and the SUM is NULL.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Computed here from the tables, not from the view the letters read.
    const QList<QList<QVariant>> customers = queryRows(
        FDatabase,
        QStringLiteral(
            "SELECT c.Customer, c.City, COUNT(o.OrderNo), SUM(CAST(ROUND(o.Amount * 100) AS INTEGER)) "
            "FROM Customers c LEFT JOIN Orders o ON o.CustNo = c.CustNo GROUP BY c.CustNo ORDER BY "
            "c.CustNo"));
    const QStringList pages = pdfPages(path("letters.pdf"));
    // One page per customer row, so the i-th page is matched with the i-th customer by CustNo.
    ASSERT_EQ(pages.size(), customers.size());
    for (int i = 0; i < pages.size(); ++i) {
        // pdftotext may break a line anywhere a blank is: compare with single blanks.
        const QString page = pages.at(i).simplified();
        const QString customer = customers.at(i).at(0).toString();
        EXPECT_TRUE(page.contains(QStringLiteral("Dear friends at %1,").arg(customer))) << page.toStdString();
        // The city is expected in capitals on the page.
        EXPECT_TRUE(page.contains(customers.at(i).at(1).toString().toUpper())) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("for the %1 orders").arg(customers.at(i).at(2).toInt())));
        EXPECT_TRUE(
            page.contains(QStringLiteral("stands at $") + moneyText(customers.at(i).at(3).toLongLong())))
            << page.toStdString();
        // Each letter numbers its page within the whole print, not within the customer's letter.
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
        // No brace from the letter's text may reach the printed page.
        EXPECT_FALSE(page.contains(QLatin1Char('{'))) << page.toStdString();
    }
}

// Text checks as above, then the styled runs read from the PDF show which words were drawn bold
// and in which colour.
TEST_F(PrintCommandTest, RichTextLettersPrintEachValueInTheBoldAndColourOfItsReference)
{
    const ProgramRun run
        = vandrel({QStringLiteral("print"), QStringLiteral(VANDREL_RICH_LETTER_MODULE),
                   QStringLiteral("--db"), FDatabase, QStringLiteral("--out"), path("richletters.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QList<QList<QVariant>> customers = queryRows(
        FDatabase,
        QStringLiteral(
            "SELECT c.Customer, COUNT(o.OrderNo), SUM(CAST(ROUND(o.Amount * 100) AS INTEGER)) "
            "FROM Customers c LEFT JOIN Orders o ON o.CustNo = c.CustNo GROUP BY c.CustNo ORDER BY "
            "c.CustNo"));
    const QStringList pages = pdfPages(path("richletters.pdf"));
    ASSERT_EQ(pages.size(), customers.size());
    // Runs are read once for the whole file and then filtered per page; their page numbers start
    // at 1, hence i + 1.
    const QList<PdfRun> runs = pdfRuns(path("richletters.pdf"));
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = pages.at(i).simplified();
        const QString customer = customers.at(i).at(0).toString();
        const QString count = QString::number(customers.at(i).at(1).toInt());
        const QString balance = QStringLiteral("$") + moneyText(customers.at(i).at(2).toLongLong());
        EXPECT_TRUE(page.contains(QStringLiteral("Dear %1,").arg(customer))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("for the %1 orders").arg(count))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("stands at ") + balance)) << page.toStdString();
        EXPECT_FALSE(page.contains(QLatin1Char('{'))) << page.toStdString();

        // Only this page's runs, so a customer's name on another page cannot satisfy this page's
        // check.
        QList<PdfRun> onPage;
        for (const PdfRun &r : runs)
            if (r.page == i + 1)
                onPage.append(r);
        // The name in the address above is plain; the one the letter's reference asked for is bold.
        EXPECT_TRUE(pdfRunHolding(onPage, QStringLiteral("Dear ")).boldText.contains(customer))
            << customer.toStdString();
        // The order count must be a run of its own, holding only the number, drawn bold in
        // #004dbb.
        EXPECT_TRUE(std::any_of(onPage.begin(), onPage.end(),
                                [&](const PdfRun &r) {
                                    return r.text.trimmed() == count && r.color == QStringLiteral("#004dbb")
                                        && r.boldText.contains(count);
                                }))
            << "the order count " << count.toStdString() << " in bold blue";
        // The balance, including its dollar sign, must be bold and drawn in #c00000.
        PdfRun balanceRun = pdfRunHolding(onPage, balance);
        EXPECT_EQ(balanceRun.color, QStringLiteral("#c00000")) << balance.toStdString();
        EXPECT_TRUE(balanceRun.boldText.contains(balance));
    }
}

// Without --package the set is found beside the program. A named package is used as given, a
// library that is not a package is refused, and a missing file is reported by name.
TEST_F(PrintCommandTest, TheComponentSetComesFromThePackageBesideTheProgramOrTheOneNamed)
{
    const QString letters = QStringLiteral(VANDREL_LETTER_MODULE);
    const struct
    {
        QStringList extra;
        int exitCode;
        const char *message;
    } cases[] = {
        {{}, 0, ""}, // found in lib/vandrel/packages beside the program
        {{QStringLiteral("--package"), QStringLiteral(VANDREL_PACKAGE)}, 0, ""},
        {{QStringLiteral("--package"), QStringLiteral(VANDREL_HOST_LIBRARY)}, 1, "is not a Vandrel package"},
        {{QStringLiteral("--package"), path("none.so")}, 1, "none.so' not found"},
    };
    for (const auto &c : cases) {
        const std::string what = c.extra.join(QLatin1Char(' ')).toStdString();
        // The earlier output is removed, so a successful case cannot pass on a file left by a
        // previous run.
        QFile::remove(path("letters.pdf"));
        const ProgramRun run = vandrel(QStringList {QStringLiteral("print"), letters, QStringLiteral("--db"),
                                                    FDatabase, QStringLiteral("--out"), path("letters.pdf")}
                                       + c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << what << run.err.toStdString();
        // An empty message fragment is always contained, so successful cases check only the exit
        // code here.
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << what << run.err.toStdString();
        // Only successful runs must leave a readable PDF with at least one page.
        if (c.exitCode == 0) {
            EXPECT_FALSE(pdfPages(path("letters.pdf")).isEmpty()) << what;
        }
    }
}

// The dynamic loader's trace on standard error shows which shared libraries each run actually
// loaded.
TEST_F(PrintCommandTest, PrintingToAFileLoadsNoWindowOrPrinterLibraryAndTheSetOnlyWhenNamed)
{
    // The dynamic loader names every library it loads when asked to.
    QProcessEnvironment environment = vandrelEnvironment();
    // Setting LD_DEBUG=files asks the glibc loader to log each library file it opens to standard
    // error.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    // A listing of the host's own components alone.
    writeFile(path("host-listing.rtm"),
              "object HostModule: TDataModule\n"
              "  object Database: TSqlDatabase\n    DatabaseName = 'demo.db'\n  end\n"
              "  object Orders: TSqlTable\n    Database = Database\n"
              "    TableName = 'OrderListing'\n  end\n"
              "  object OrderSource: TDataSource\n    DataSet = Orders\n  end\n"
              "  object OrderPipeline: TppDBPipeline\n    DataSource = OrderSource\n  end\n"
              "  object Listing: TppReport\n    DataPipeline = OrderPipeline\n"
              "    object Detail: TppDetailBand\n      Height = 5000\n"
              "      object Customer: TppDBText\n        Width = 60000\n"
              "        Height = 5000\n        DataPipeline = OrderPipeline\n"
              "        DataField = 'Customer'\n      end\n    end\n  end\nend\n");
    // This module uses only the host's own classes, so reading it needs no component set.
    const ProgramRun run
        = runVandrelIn(environment,
                       {QStringLiteral("print"), path("host-listing.rtm"), QStringLiteral("--db"), FDatabase,
                        QStringLiteral("--out"), path("listing.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The host library must appear in the trace; otherwise the trace is not working and the
    // absence checks below would prove nothing.
    ASSERT_TRUE(run.err.contains(QLatin1String("libvandrel_host.so"))) << "the loader named no library";
    // The listing holds the host's components only: the component set, and the widgets it links, stay
    // unloaded.
    for (const char *library : {"libvandrel_windows", "libvandrel_designer", "libvandrel_preview",
                                "libvandrel_printer", "libQt6PrintSupport", "libVandrelRT", "libQt6Widgets"})
        EXPECT_FALSE(run.err.contains(QLatin1String(library))) << library;
    // The host-only listing must still print a real PDF.
    EXPECT_FALSE(pdfPages(path("listing.pdf")).isEmpty());

    // The letters name the set's components: the set is loaded as the module is read.
    const ProgramRun letters
        = runVandrelIn(environment,
                       {QStringLiteral("print"), QStringLiteral(VANDREL_LETTER_MODULE),
                        QStringLiteral("--db"), FDatabase, QStringLiteral("--out"), path("letters.pdf")});
    // The letters module names classes from the set, so the same trace must now show the set being
    // loaded.
    ASSERT_EQ(letters.exitCode, 0) << letters.err.toStdString();
    // libVandrelRT, which the first run must not load, appears once the module names the set's
    // components.
    EXPECT_TRUE(letters.err.contains(QLatin1String("libVandrelRT")));
    EXPECT_FALSE(pdfPages(path("letters.pdf")).isEmpty());
}
