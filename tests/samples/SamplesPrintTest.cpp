// tests/samples/SamplesPrintTest.cpp — the sample database the build writes, and every template stored in
// it printed by the vandrel program from its row, as a user prints it; the pages are read back as text.
#include "Samples/SampleModules.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The path comes from a build definition, so every test here reads the one database the build
// wrote rather than a copy of it.
const QString sampleDatabase = QStringLiteral(QXA_SAMPLES_DATABASE);

// The template's pages as text, printed from its row of qxaReports.
QStringList printStored(const QTemporaryDir &dir, const QString &type, const QString &name)
{
    // The PDF lives inside the test's temporary directory, so each print gets its own file and it
    // goes away with the directory.
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    // The template is read from the sample database's qxaReports table through its ReportName and
    // Report columns, and the Type filter keeps only rows of the asked kind; the pages are read
    // back only after the program exits.
    const ProgramRun run = runVandrel({QStringLiteral("print"), name, QStringLiteral("--template-table"),
                                       sampleDatabase + QStringLiteral(":qxaReports:ReportName:Report"),
                                       QStringLiteral("--template-filter"), QStringLiteral("Type=") + type,
                                       QStringLiteral("--strict"), QStringLiteral("--out"), pdf});
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; the program's error output is attached so a failed print shows why.
    EXPECT_EQ(run.exitCode, 0) << name.toStdString() << ": " << run.err.toStdString();
    // On failure an empty list comes back, so the caller's page-count checks fail rather than
    // anything reading a PDF that was never written.
    return run.exitCode == 0 ? pdfPages(pdf) : QStringList();
}

} // namespace

TEST(SampleDatabase, HoldsTheStoredTemplatesOfBothKindsAndTheRowsOfNovemberAndDecember2000)
{
    // Each entry is "kind/name", built the same way as the stored rows below so the two lists can
    // be compared whole.
    QStringList expected;
    for (const TqxaSampleTemplateFile &file : qxaSampleTemplateFiles())
        expected.append(qxaSampleTypeName(file.kind) + QLatin1Char('/') + file.reportName);
    QStringList stored;
    for (const QList<QVariant> &row :
         queryRows(sampleDatabase, QStringLiteral("SELECT Type, ReportName FROM qxaReports")))
        stored.append(row.at(0).toString() + QLatin1Char('/') + row.at(1).toString());
    // Both lists are sorted so the order the rows come back in does not matter; as lists, not
    // sets, a duplicated row would still show up as a difference.
    stored.sort();
    expected.sort();
    EXPECT_EQ(stored, expected);
    // These spot checks keep the test from passing when both lists are empty, which the equality
    // alone would allow.
    EXPECT_TRUE(stored.contains(QStringLiteral("Standard/System Pipeline Info")));
    EXPECT_TRUE(stored.contains(QStringLiteral("Calendars/Calendar 8 1/2 x 14")));

    const QList<QList<QVariant>> range = queryRows(
        sampleDatabase, QStringLiteral("SELECT MIN(Date), MAX(Date), COUNT(*) FROM qxaOrderHeaders"));
    // An aggregate query without GROUP BY always gives one row.
    ASSERT_EQ(range.size(), 1);
    // Dates are compared as text, which works because ISO yyyy-MM-dd strings sort the same way as
    // the dates they hold; together the two checks bound every order to November and December
    // 2000.
    EXPECT_GE(range[0][0].toString(), QStringLiteral("2000-11-01"));
    EXPECT_LE(range[0][1].toString(), QStringLiteral("2000-12-31"));
    // An order's total is its lines, the tax and the shipping, to the cent.
    const QList<QList<QVariant>> wrongTotals = queryRows(
        sampleDatabase,
        QStringLiteral(
            "SELECT h.OrderNo FROM qxaOrderHeaders h WHERE ROUND(h.SubTotal - (SELECT SUM(d.Extension) "
            "FROM qxaOrderDetails d WHERE d.OrderNo = h.OrderNo), 2) <> 0 "
            "OR ROUND(h.Total - h.SubTotal - h.Taxes - h.Shipping, 2) <> 0"));
    // ROUND(…, 2) keeps floating-point noise below a cent from counting as a wrong total.
    EXPECT_TRUE(wrongTotals.isEmpty());
}

TEST(SampleTemplatesPrinted, SystemPipelineInfoListsTheSystemFieldsAndPagesItsFooter)
{
    const QTemporaryDir dir;
    const QStringList pages
        = printStored(dir, QStringLiteral("Standard"), QStringLiteral("System Pipeline Info"));
    // The system-information report is expected to fit on one page.
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.first();
    EXPECT_TRUE(page.contains(QStringLiteral("Vandrel Version:")));
    EXPECT_TRUE(page.contains(QStringLiteral("1.3")));
    EXPECT_TRUE(page.contains(QStringLiteral("Report Name:")));
    EXPECT_TRUE(page.contains(QStringLiteral("SystemReport")));
    // An English locale is used so the month name does not depend on the machine's locale; for
    // example, 5 March 2024 gives "March 5, 2024".
    EXPECT_TRUE(page.contains(
        QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy"))))
        << "the current date, merged with its format";
    EXPECT_TRUE(page.contains(QStringLiteral("rich text takes merge fields too")));
    EXPECT_FALSE(page.contains(QStringLiteral("This note is not printed"))) << "the hidden note";
    // Any reference left as "{ppSystemInfo…" would mean a merge field went unreplaced.
    EXPECT_FALSE(page.contains(QStringLiteral("{ppSystemInfo"))) << "every reference merged";
    EXPECT_TRUE(page.contains(QStringLiteral("Page 1 of 1")));
    // simplified() collapses the line breaks and runs of spaces that PDF text extraction leaves
    // between a label and its value.
    EXPECT_TRUE(page.simplified().contains(QStringLiteral("Template Name: System Pipeline Info")))
        << "the name of the row the report was read from";
}

TEST(SampleTemplatesPrinted, OrderInvoicesPrintOnePagePerOrderOfThirdToSixthNovemberWithTheChequeAmount)
{
    const QTemporaryDir dir;
    const QStringList pages = printStored(dir, QStringLiteral("Standard"), QStringLiteral("Order Invoices"));
    // BETWEEN includes both ends, and ordering by OrderNo matches the order the invoices print in;
    // totals come back as whole cents, so 123.45 becomes 12345.
    const QList<QList<QVariant>> orders
        = queryRows(sampleDatabase,
                    QStringLiteral("SELECT OrderNo, CAST(ROUND(Total * 100) AS INTEGER) FROM qxaOrderHeaders "
                                   "WHERE Date BETWEEN '2000-11-03' AND '2000-11-06' ORDER BY OrderNo"));
    ASSERT_EQ(pages.size(), orders.size());
    // An empty selection would make the loop below check nothing.
    ASSERT_FALSE(orders.isEmpty());
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const QString page = pages.at(i);
        EXPECT_TRUE(
            page.contains(QStringLiteral("Invoice %1").arg(orders[i][0].toInt(), 6, 10, QLatin1Char('0'))));
        EXPECT_TRUE(page.contains(QLatin1Char('$') + moneyText(orders[i][1].toLongLong())));
        EXPECT_TRUE(page.contains(QStringLiteral("Dollars And"))) << "the total in words";
        EXPECT_TRUE(page.contains(QLatin1Char('*'))) << "the cheque amount's fill";
    }
    // The first order's total in words, as the cheque writes it.
    const qint64 cents = orders[0][1].toLongLong();
    // The cents are the remainder after dividing by 100, printed without padding: 12345 cents
    // expects "And 45 Cents", and 12305 expects "And 5 Cents".
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("And %1 Cents").arg(cents % 100)));
}

TEST(SampleTemplatesPrinted, OrderLettersMergeTheLetterOfEachOrder)
{
    const QTemporaryDir dir;
    const QStringList pages = printStored(dir, QStringLiteral("Standard"), QStringLiteral("Order Letters"));
    ASSERT_FALSE(pages.isEmpty());
    for (const QString &page : pages) {
        // A leftover "{Order" would be an unmerged field on that page.
        EXPECT_FALSE(page.contains(QStringLiteral("{Order"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Vandrel Dive Supply")));
    }
    // The joined text is checked, so the phrase only has to appear on one of the pages.
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("has left our warehouse today")));
}

TEST(SampleTemplatesPrinted, ClientListNamesEachClientWithItsCodedKind)
{
    const QTemporaryDir dir;
    const QString text
        = printStored(dir, QStringLiteral("Standard"), QStringLiteral("Client List")).join(QString());
    for (const QList<QVariant> &client :
         queryRows(sampleDatabase, QStringLiteral("SELECT Name FROM qxaClients")))
        EXPECT_TRUE(text.contains(client[0].toString())) << client[0].toString().toStdString();
    // These labels must be in the printed text, since only the coded values are stored for each
    // client.
    for (const char *kind : {"Retail store", "Dive school", "Resort", "Club", "Excellent", "Cash only"})
        EXPECT_TRUE(text.contains(QLatin1String(kind))) << kind;
}

TEST(SampleTemplatesPrinted, VendorInvoicesTotalEachVendorInFiguresAndWords)
{
    const QTemporaryDir dir;
    const QString text
        = printStored(dir, QStringLiteral("Standard"), QStringLiteral("Vendor Invoices")).join(QString());
    const QList<QList<QVariant>> totals
        = queryRows(sampleDatabase,
                    QStringLiteral("SELECT CAST(ROUND(SUM(Amount) * 100) AS INTEGER) FROM qxaVendorInvoices "
                                   "GROUP BY VendorId"));
    // Amounts are summed per vendor in whole cents; the sample data is expected to hold exactly
    // eight vendors.
    ASSERT_EQ(totals.size(), 8);
    for (const QList<QVariant> &total : totals)
        EXPECT_TRUE(text.contains(moneyText(total[0].toLongLong()))) << total[0].toLongLong();
    EXPECT_TRUE(text.contains(QStringLiteral("Dollars And")));
}

TEST(SampleTemplatesPrinted, CalendarsPrintNovemberAndDecember2000WithTheirDateNames)
{
    // Each template gets its own temporary directory, so the second print does not write over the
    // first one's file.
    for (const char *name : {"Calendar 8 1/2 x 14", "Order Calendar"}) {
        const QTemporaryDir dir;
        const QStringList pages = printStored(dir, QStringLiteral("Calendars"), QLatin1String(name));
        ASSERT_EQ(pages.size(), 2) << name;
        EXPECT_TRUE(pages[0].contains(QStringLiteral("November 2000"))) << name;
        EXPECT_TRUE(pages[1].contains(QStringLiteral("December 2000"))) << name;
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Thanksgiving"))) << name;
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Christmas Day"))) << name;
    }
}

TEST(SampleTemplatesPrinted, OrderCalendarShowsTheOrdersOfTheirDays)
{
    const QTemporaryDir dir;
    const QStringList pages = printStored(dir, QStringLiteral("Calendars"), QStringLiteral("Order Calendar"));
    ASSERT_EQ(pages.size(), 2);
    // The first order of each day, in the month's page.
    const QList<QList<QVariant>> firsts = queryRows(
        sampleDatabase, QStringLiteral("SELECT MIN(OrderNo), Date FROM qxaOrderHeaders GROUP BY Date"));
    for (const QList<QVariant> &first : firsts) {
        // Dates are ISO text, so the "2000-11" prefix picks November's page; every other date goes
        // to December's page, which the bounds checked in the first test allow.
        const int page = first[1].toString().startsWith(QLatin1String("2000-11")) ? 0 : 1;
        EXPECT_TRUE(pages[page].contains(first[0].toString())) << first[0].toInt();
    }
}
