// tests/host/ReportWizardLayoutTest.cpp — the wizard's report, built for the demo database, printed to
// PDF and read back: records under their group, the group totals, the page count, the paper.
#include "Host/report/ReportWizardLayout.h"
#include "Demo/DemoDatabase.h"
#include "Host/core/Exception.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/support/GroupedText.h"
#include "tests/support/PrintedReport.h"

#include <QMultiMap>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace ppPageEnums;
using namespace testing_support;

namespace {

// Each test gets a fresh demo database file in FDir. Expected results come from that file through
// a separate Qt connection named "expected", so they do not depend on the report's own data
// access.
class ReportWizardLayoutTest : public PrintedReportTest
{
protected:
    void SetUp() override
    {
        PrintedReportTest::SetUp();
        FDatabase = FDir.filePath(QStringLiteral("demo.db"));
        vdCreateDemoDatabase(FDatabase);
    }
    // The connection from expectedRows has gone out of scope by now. Removing it by name lets the
    // next test add an "expected" connection again without clashing.
    void TearDown() override { QSqlDatabase::removeDatabase(QStringLiteral("expected")); }

    // A table-based spec grouped by City with a count per group, shared by several tests as a
    // starting point.
    TppReportWizardSpec customersByCity() const
    {
        TppReportWizardSpec spec;
        spec.DatabaseName = FDatabase;
        spec.TableName = QStringLiteral("Customers");
        spec.Fields = QStringList {"Customer", "City", "Street"};
        spec.GroupField = QStringLiteral("City");
        spec.TotalsKind = TppReportWizardSpec::Totals::Count;
        spec.Title = QStringLiteral("Customers by City");
        return spec;
    }

    PrintedPdf printModule(TComponent *module, const QString &name = QStringLiteral("wizard.pdf"))
    {
        // The wizard's module holds the report as a child object. EXPECT is used rather than
        // ASSERT because this function returns a value.
        auto *report = module->findChild<TppReport *>();
        EXPECT_NE(report, nullptr);
        return printToPdf(report, FDir.filePath(name));
    }

    // Rows of the demo database, read with plain SQL apart from the report: column 0 → column 1.
    QMultiMap<QString, QString> expectedRows(const QString &sql) const
    {
        // Adds the "expected" connection, so it is meant to be called at most once per test;
        // TearDown removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("expected"));
        db.setDatabaseName(FDatabase);
        EXPECT_TRUE(db.open());
        QMultiMap<QString, QString> rows;
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql));
        while (query.next())
            rows.insert(query.value(0).toString(), query.value(1).toString());
        return rows;
    }

    QString FDatabase;
};

TEST_F(ReportWizardLayoutTest, TableGroupedByCityPrintsEachCustomerUnderItsCityWithTheCount)
{
    const std::unique_ptr<TComponent> module = ppBuildWizardModule(customersByCity());
    const PrintedPdf pdf = printModule(module.get());
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.text(1);
    EXPECT_TRUE(text.contains(QStringLiteral("Customers by City")));
    // "Page 1 of 1" shows the page number and the total page count are both printed.
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
    // The column captions, from the field names.
    for (const char *caption : {"Customer", "City", "Street"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(caption))) << caption;

    const QMultiMap<QString, QString> customersOfCity
        = expectedRows(QStringLiteral("SELECT City, Customer FROM Customers"));
    expectEachMemberUnderItsGroupWithCount(text, customersOfCity, QStringLiteral("Count"));
}

TEST_F(ReportWizardLayoutTest, QueryGroupedOnAFieldItDoesNotSortByStillPrintsEachGroupOnceWithItsSums)
{
    // The orders come in order number, the customers mixed: the report must bring each customer's
    // orders together itself.
    TppReportWizardSpec spec;
    spec.DatabaseName = FDatabase;
    // Rows come sorted by order number, so one customer's orders are not adjacent. The report has
    // to gather them into a single group per customer.
    spec.SQL = QStringLiteral("SELECT OrderNo, Customer, Amount FROM OrderListing WHERE City = 'Kingston' "
                              "ORDER BY OrderNo");
    spec.Fields = QStringList {"OrderNo", "Customer", "Amount"};
    spec.GroupField = QStringLiteral("Customer");
    spec.TotalsKind = TppReportWizardSpec::Totals::Sums;
    spec.SumFields = QStringList {"Amount"};
    const std::unique_ptr<TComponent> module = ppBuildWizardModule(spec);
    const PrintedPdf pdf = printModule(module.get());
    const QString text = pdf.allText();

    const QMultiMap<QString, QString> totals
        = expectedRows(QStringLiteral("SELECT Customer, printf('%.2f', SUM(Amount)) FROM OrderListing WHERE "
                                      "City = 'Kingston' GROUP BY Customer"));
    // The demo data has three customers with orders in Kingston.
    ASSERT_EQ(totals.size(), 3);
    const GroupLines groups = linesUnderHeadings(text, totals.uniqueKeys());
    // Equal keys mean a heading was found for each customer from the SQL and no other group
    // heading appeared.
    ASSERT_EQ(groups.keys(), totals.uniqueKeys()) << text.toStdString();
    for (const QString &customer : totals.uniqueKeys()) {
        // Commas are dropped as digit separators before converting, so "1,234.50" becomes 1234.5.
        const double printed
            = totalAfter(groups[customer], QStringLiteral("Total")).remove(QLatin1Char(',')).toDouble();
        // A tolerance of 0.005 accepts any difference smaller than half of the last printed
        // decimal place.
        EXPECT_NEAR(printed, totals.value(customer).toDouble(), 0.005) << customer.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pdf.pageCount()))) << text.toStdString();
}

TEST_F(ReportWizardLayoutTest, LandscapePrintsOnWidePaperAndSpreadsTheColumnsOverIt)
{
    TppReportWizardSpec spec = customersByCity();
    spec.Fields = QStringList {"Customer", "City", "Street", "Country"};
    spec.Orientation = poLandscape;
    const std::unique_ptr<TComponent> module = ppBuildWizardModule(spec);
    const PrintedPdf pdf = printModule(module.get());
    ASSERT_GE(pdf.pageCount(), 1);
    // A 36 dpi image is enough to compare the sides of the page.
    const QImage page = pdf.image(1, 36);
    EXPECT_GT(page.width(), page.height());
    // The last of four columns starts three quarters across the printable width: beyond the edge of
    // the paper held upright.
    const double portraitWidthPoints = 210 / 25.4 * 72;
    EXPECT_GT(pdf.wordBox(1, QStringLiteral("Country")).left(), portraitWidthPoints);
    // Checks a value in the Country column as well as its caption.
    EXPECT_GT(pdf.wordBox(1, QStringLiteral("Jamaica")).left(), portraitWidthPoints);
}

TEST_F(ReportWizardLayoutTest, ModuleSurvivesWritingAndReadingBack)
{
    // Three specs cover count totals on a table, sums on an added CustNo column, and an ungrouped
    // SQL query.
    TppReportWizardSpec withSums = customersByCity();
    withSums.TotalsKind = TppReportWizardSpec::Totals::Sums;
    withSums.Fields.append(QStringLiteral("CustNo"));
    withSums.SumFields = QStringList {"CustNo"};
    TppReportWizardSpec query = withSums;
    query.TableName.clear();
    query.SQL = QStringLiteral("SELECT * FROM Customers");
    query.GroupField.clear();
    for (const TppReportWizardSpec &spec : {customersByCity(), withSums, query}) {
        const std::unique_ptr<TComponent> module = ppBuildWizardModule(spec);
        const QString text = ppWriteComponent(module.get());
        const std::unique_ptr<TComponent> copy(ppReadComponent(text));
        // Writing the copy that was read back must give the same text, so nothing is lost or added
        // by a round trip.
        EXPECT_EQ(ppWriteComponent(copy.get()), text);
        EXPECT_FALSE(text.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
    }
}

TEST_F(ReportWizardLayoutTest, RefusesASpecThatCannotMakeAReport)
{
    const struct
    {
        const char *what;
        // Each spoil turns a valid spec into one with a single fault.
        std::function<void(TppReportWizardSpec &)> spoil;
        const char *message;
    } cases[] = {
        {"no fields", [](TppReportWizardSpec &s) { s.Fields.clear(); }, "at least one field"},
        {"no table or query", [](TppReportWizardSpec &s) { s.TableName = QStringLiteral("  "); }, "table or"},
        {"sum of an unprinted field",
         [](TppReportWizardSpec &s) {
             s.TotalsKind = TppReportWizardSpec::Totals::Sums;
             s.SumFields = QStringList {"CustNo"};
         },
         "'CustNo' is summed but not printed"},
        {"sums of nothing", [](TppReportWizardSpec &s) { s.TotalsKind = TppReportWizardSpec::Totals::Sums; },
         "fields to sum"},
    };
    for (const auto &c : cases) {
        // Every case starts from the valid spec, so exactly one fault is present.
        TppReportWizardSpec spec = customersByCity();
        c.spoil(spec);
        try {
            // If building wrongly succeeds, the returned module is freed at once.
            ppBuildWizardModule(spec);
            ADD_FAILURE() << c.what << ": built";
        } catch (const Exception &error) {
            EXPECT_TRUE(error.Message().contains(QString::fromLatin1(c.message)))
                << c.what << ": " << error.Message().toStdString();
        }
    }
}

} // namespace
