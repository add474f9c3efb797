// tests/host/SubReportTest.cpp — a customer listing whose detail band holds a subreport of each
// customer's orders (a detail pipeline linked on CustNo), printed to PDF and read back page by page:
// every order once under its own customer, continuation below the page header, the page cache and
// the template round trip.
#include "Host/report/SubReport.h"
#include "Host/data/JITPipeline.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

using namespace ppBandEnums;
using namespace ppReportEnums;
using namespace ppSystemVariableEnums;

namespace {

using namespace testing_support;

constexpr double pointsPerMM = 72 / 25.4;

QString customerName(int customer)
{
    return QStringLiteral("Cust-%1").arg(customer + 1, 2, 10, QLatin1Char('0'));
}

QString orderName(int customer, int order)
{
    return QStringLiteral("Ord-%1-%2")
        .arg(customer + 1, 2, 10, QLatin1Char('0'))
        .arg(order + 1, 2, 10, QLatin1Char('0'));
}

// The customer, order and child title/summary words of a text in the order they appear, one line.
QString listingWords(const QString &text)
{
    QStringList words;
    auto matches
        = QRegularExpression(QStringLiteral("\\b(Cust-\\d+|Ord-\\d+-\\d+|OrdersTitle|OrdersSummary)\\b"))
              .globalMatch(text);
    while (matches.hasNext())
        words.append(matches.next().captured());
    return words.join(QLatin1Char(' '));
}

// The orders of every customer: each customer's orders in turn, numbered in the order they are stored.
struct OrderBook
{
    QList<int> orderCounts; // per customer
    // Orders are stored dealt out round-robin over the customers, so that a customer's orders lie
    // between other customers' and only the link can gather them.
    QList<QPair<int, int>> records; // (customer, order)

    explicit OrderBook(const QList<int> &counts) : orderCounts(counts)
    {
        const int most = counts.isEmpty() ? 0 : *std::max_element(counts.begin(), counts.end());
        for (int order = 0; order < most; ++order) {
            for (int customer = 0; customer < counts.size(); ++customer) {
                if (order < counts.at(customer))
                    records.append({customer, order});
            }
        }
    }

    // What the listing must print, in order.
    QString expectedWords() const
    {
        QStringList words;
        for (int customer = 0; customer < orderCounts.size(); ++customer) {
            words.append(customerName(customer));
            if (orderCounts.at(customer) == 0)
                continue; // no orders: nothing of the child, not even its title
            words.append(QStringLiteral("OrdersTitle"));
            for (int order = 0; order < orderCounts.at(customer); ++order)
                words.append(orderName(customer, order));
            words.append(QStringLiteral("OrdersSummary"));
        }
        return words.join(QLatin1Char(' '));
    }
};

TppLabel *addLabel(TppBand *band, const QString &caption, int leftMMThou = 0)
{
    auto *label = addText<TppLabel>(band, leftMMThou, 1 * mm, 100 * mm, 6 * mm);
    label->SetCaption(caption);
    return label;
}

class SubReportTest : public PrintedReportTest
{
protected:
    // Values are code, which templates do not keep: pipelines read back get them again here.
    static void supplyValues(TppJITPipeline *customers, TppJITPipeline *orders, const OrderBook &book)
    {
        customers->OnGetFieldValue = [](const QString &field, int index) -> Variant {
            if (field == QLatin1String("CustNo"))
                return Variant(qint32(index + 1));
            return Variant(customerName(index));
        };
        orders->OnGetFieldValue = [book](const QString &field, int index) -> Variant {
            const auto [customer, order] = book.records.at(index);
            if (field == QLatin1String("CustNo"))
                return Variant(qint32(customer + 1));
            return Variant(orderName(customer, order));
        };
    }

    // Title, page header "Customer header", one dynamic detail band per customer holding its name and
    // below it the subreport of its orders (child title, one line per order, child summary), footer
    // "Page N of M", summary. Both pipelines belong to the report's data module, and so to its template.
    TppReport *newCustomerListing(const OrderBook &book)
    {
        auto *report = new TppReport(&FOwner);
        report->SetName(QStringLiteral("Customers%1").arg(FOwner.ComponentCount()));
        report->SetPassSetting(psTwoPass);
        auto *customers = new TppJITPipeline(report->DataModule());
        customers->SetName(QStringLiteral("plCustomers"));
        customers->DefineField(QStringLiteral("CustNo"), dtInteger);
        customers->DefineField(QStringLiteral("Name"), dtString, 20);
        customers->SetRecordCount(static_cast<int>(book.orderCounts.size()));
        auto *orders = new TppJITPipeline(report->DataModule());
        orders->SetName(QStringLiteral("plOrders"));
        orders->DefineField(QStringLiteral("CustNo"), dtInteger);
        orders->DefineField(QStringLiteral("OrderNo"), dtString, 20);
        orders->SetRecordCount(static_cast<int>(book.records.size()));
        orders->SetMasterDataPipeline(customers);
        orders->SetMasterFieldLinks(QStringLiteral("CustNo=CustNo"));
        supplyValues(customers, orders, book);
        report->SetDataPipeline(customers);

        addLabel(addBand<TppTitleBand>(report, 10 * mm), QStringLiteral("Customer title"));
        addLabel(addBand<TppHeaderBand>(report, 10 * mm), QStringLiteral("Customer header"));
        auto *detail = addBand<TppDetailBand>(report, 10 * mm, phDynamic);
        addDBText(detail, customers, QStringLiteral("Name"));
        auto *subReport = new TppSubReport(detail);
        subReport->SetName(QStringLiteral("srOrders"));
        subReport->SetBoundsMMThou(20 * mm, 8 * mm, 150 * mm, 2 * mm);
        auto *pageSetDesc = addText<TppSystemVariable>(addBand<TppFooterBand>(report, 10 * mm), 80 * mm,
                                                       1 * mm, 60 * mm, 6 * mm);
        pageSetDesc->SetVarType(vtPageSetDesc);
        addLabel(addBand<TppSummaryBand>(report, 10 * mm), QStringLiteral("End of customers"));

        TppChildReport *child = subReport->ChildReport();
        child->SetName(QStringLiteral("crOrders"));
        child->SetDataPipeline(orders);
        addLabel(addBand<TppTitleBand>(child, 7 * mm), QStringLiteral("OrdersTitle"));
        addDBText(addBand<TppDetailBand>(child, 6 * mm), orders, QStringLiteral("OrderNo"));
        addLabel(addBand<TppSummaryBand>(child, 7 * mm), QStringLiteral("OrdersSummary"));
        return report;
    }
};

// The order counts of the customers the tests list: short and empty ones around one that takes more
// than a page, and listings with no orders at all or orders only at the end.
const QList<int> orderCountCases[] = {
    {3, 0, 60, 2, 0, 5},
    {0, 0, 0},
    {0, 1},
    {130},
};

TEST_F(SubReportTest, EveryOrderPrintsOnceUnderItsOwnCustomerInOrder)
{
    for (const QList<int> &counts : orderCountCases) {
        const OrderBook book(counts);
        std::unique_ptr<TppReport> report(newCustomerListing(book));
        const PrintedPdf pdf = print(report.get());
        ASSERT_GE(pdf.pageCount(), 1);
        const QString all = pdf.allText();
        EXPECT_EQ(listingWords(all), book.expectedWords()) << counts.size() << " customers";
        // The parent's bands around the subreport still print once each, the summary after the last order.
        EXPECT_EQ(all.count(QLatin1String("Customer title")), 1);
        EXPECT_TRUE(pdf.text(pdf.pageCount()).contains(QLatin1String("End of customers")));
        for (int page = 1; page <= pdf.pageCount(); ++page) {
            EXPECT_TRUE(pdf.text(page).contains(QLatin1String("Customer header"))) << page;
            EXPECT_TRUE(
                pdf.text(page).contains(QStringLiteral("Page %1 of %2").arg(page).arg(pdf.pageCount())))
                << page;
        }
    }
}

TEST_F(SubReportTest, OrdersPrintBelowTheirCustomerFromTheSubreportsCorner)
{
    const OrderBook book({2, 3});
    std::unique_ptr<TppReport> report(newCustomerListing(book));
    const PrintedPdf pdf = print(report.get());
    ASSERT_EQ(pdf.pageCount(), 1);
    const double marginLeftPoints = 6.35 * pointsPerMM;
    const QRectF customer = pdf.wordBox(1, customerName(1));
    const QRectF firstOrder = pdf.wordBox(1, orderName(1, 0));
    const QRectF secondOrder = pdf.wordBox(1, orderName(1, 1));
    ASSERT_FALSE(customer.isNull());
    ASSERT_FALSE(firstOrder.isNull());
    ASSERT_FALSE(secondOrder.isNull());
    // Child title (7 mm) then 6 mm per order, from the subreport's top 8 mm into the band.
    EXPECT_NEAR(firstOrder.top() - customer.top(), (8 + 7) * pointsPerMM, 1.0);
    EXPECT_NEAR(secondOrder.top() - firstOrder.top(), 6 * pointsPerMM, 1.0);
    EXPECT_NEAR(customer.left(), marginLeftPoints, 1.0);
    EXPECT_NEAR(firstOrder.left(), marginLeftPoints + 20 * pointsPerMM, 1.0);
    const QRectF lastOrderOfFirst = pdf.wordBox(1, orderName(0, 1));
    ASSERT_FALSE(lastOrderOfFirst.isNull());
    // The next customer's band follows right after the first customer's stretched one: below its last
    // order line (6 mm) and the child's summary (7 mm).
    EXPECT_NEAR(customer.top() - lastOrderOfFirst.top(), (6 + 7) * pointsPerMM, 1.0);
}

TEST_F(SubReportTest, ManyOrdersContinueOnTheNextPageBelowThePageHeader)
{
    const OrderBook book({3, 0, 60, 2, 0, 5});
    std::unique_ptr<TppReport> report(newCustomerListing(book));
    const PrintedPdf pdf = print(report.get());
    ASSERT_GE(pdf.pageCount(), 2);
    // Customer 3's orders begin on page 1 and end on page 2, right below the page header, without
    // the customer's name or the child's title printing again.
    EXPECT_FALSE(pdf.wordBox(1, orderName(2, 0)).isNull());
    EXPECT_FALSE(pdf.wordBox(2, orderName(2, 59)).isNull());
    const QString page2 = listingWords(pdf.text(2));
    EXPECT_TRUE(page2.startsWith(QLatin1String("Ord-03-"))) << page2.toStdString();
    EXPECT_FALSE(page2.contains(QLatin1String("Cust-03")));
    EXPECT_FALSE(page2.contains(QLatin1String("OrdersTitle Ord-03")));
    const QString firstOnPage2 = page2.section(QLatin1Char(' '), 0, 0);
    const QRectF header = pdf.wordBox(2, QStringLiteral("Customer"));
    const QRectF firstOrder = pdf.wordBox(2, firstOnPage2);
    ASSERT_FALSE(header.isNull());
    ASSERT_FALSE(firstOrder.isNull());
    // Page header (10 mm) from the top margin, then the continued orders from the subreport's left.
    EXPECT_NEAR(firstOrder.top() - header.top(), 10 * pointsPerMM, 1.0);
    EXPECT_NEAR(firstOrder.left(), (6.35 + 20) * pointsPerMM, 1.0);
    // Nothing runs into the footer: the last order of page 1 lies above it.
    const QRectF footer = pdf.wordBox(1, QStringLiteral("Page"));
    ASSERT_FALSE(footer.isNull());
    const QStringList page1 = listingWords(pdf.text(1)).split(QLatin1Char(' '));
    EXPECT_LT(pdf.wordBox(1, page1.last()).bottom(), footer.top());
}

TEST_F(SubReportTest, RegeneratedPagesMatchTheFirstGeneration)
{
    for (const QList<int> &counts : orderCountCases) {
        const OrderBook book(counts);
        std::unique_ptr<TppReport> report(newCustomerListing(book));
        const PrintedPdf pdf = print(report.get());
        // Backwards, so that no page can lean on the state the one before it left.
        for (int page = pdf.pageCount(); page >= 1; --page)
            EXPECT_EQ(regenerate(report.get(), page).text(1), pdf.text(page)) << page;
    }
}

TEST_F(SubReportTest, KeepingNoPageStatesPrintsTheSameAndRefusesToRegenerate)
{
    for (const QList<int> &counts : orderCountCases) {
        const OrderBook book(counts);
        std::unique_ptr<TppReport> report(newCustomerListing(book));
        const QStringList kept = print(report.get()).pages();
        report->SetKeepPageStates(false);
        const QStringList dropped
            = printToPdf(report.get(), FDir.filePath(QStringLiteral("dropped.pdf"))).pages();
        EXPECT_EQ(dropped, kept);
        TppPage page;
        EXPECT_EQ(
            errorOf([&] { report->RegeneratePage(1, page); }),
            QStringLiteral("Page 1 cannot be laid out again: the report was printed without keeping its "
                           "page states (KeepPageStates)"));
    }
}

TEST_F(SubReportTest, ReportReadFromItsTemplatePrintsTheSame)
{
    const OrderBook book({3, 0, 60, 2, 0, 5});
    TppReport *original = newCustomerListing(book);
    const QString text = ppWriteComponent(original);
    const PrintedPdf before = print(original, QStringLiteral("before.pdf"));
    delete original;

    std::unique_ptr<TComponent> copy(ppReadComponent(text, &FOwner));
    auto *report = qobject_cast<TppReport *>(copy.get());
    ASSERT_NE(report, nullptr) << text.toStdString();
    auto *customers = qobject_cast<TppJITPipeline *>(report->DataPipeline());
    ASSERT_NE(customers, nullptr) << text.toStdString();
    const QList<TppComponent *> detailObjects = report->DetailBand()->Objects();
    ASSERT_EQ(detailObjects.size(), 2) << text.toStdString();
    auto *subReport = qobject_cast<TppSubReport *>(detailObjects.at(1));
    ASSERT_NE(subReport, nullptr) << text.toStdString();
    ASSERT_NE(subReport->ChildReport(), nullptr);
    EXPECT_EQ(subReport->ChildReport()->Name(), QLatin1String("crOrders"));
    EXPECT_EQ(subReport->ChildReport()->Bands().size(), 3);
    auto *orders = qobject_cast<TppJITPipeline *>(subReport->ChildReport()->DataPipeline());
    ASSERT_NE(orders, nullptr) << text.toStdString();
    EXPECT_EQ(orders->MasterDataPipeline(), customers);
    supplyValues(customers, orders, book);
    EXPECT_EQ(ppWriteComponent(report), text);

    const PrintedPdf after = print(report, QStringLiteral("after.pdf"));
    ASSERT_EQ(after.pageCount(), before.pageCount());
    for (int page = 1; page <= before.pageCount(); ++page)
        EXPECT_EQ(after.text(page), before.text(page)) << page;
}

TEST_F(SubReportTest, ChildTraversingAllDataListsEveryOrderUnderEachCustomer)
{
    // Every customer, with orders or without, lists all orders as they are stored; with 40 orders
    // each the lists continue over pages. The link still holds for the next print without the flag.
    const QList<int> countCases[] = {{2, 0, 3}, {40, 40}};
    for (const QList<int> &counts : countCases) {
        const OrderBook book(counts);
        std::unique_ptr<TppReport> report(newCustomerListing(book));
        auto *subReport = qobject_cast<TppSubReport *>(report->DetailBand()->Objects().at(1));
        ASSERT_NE(subReport, nullptr);
        subReport->SetTraverseAllData(true);

        QStringList allOrders;
        for (const auto &[customer, order] : book.records)
            allOrders.append(orderName(customer, order));
        QStringList expected;
        for (int customer = 0; customer < counts.size(); ++customer) {
            expected << customerName(customer) << QStringLiteral("OrdersTitle") << allOrders
                     << QStringLiteral("OrdersSummary");
        }
        const PrintedPdf pdf = print(report.get());
        EXPECT_EQ(listingWords(pdf.allText()), expected.join(QLatin1Char(' '))) << counts.size();
        for (int page = pdf.pageCount(); page >= 1; --page)
            EXPECT_EQ(listingWords(regenerate(report.get(), page).text(1)).toStdString(),
                      listingWords(pdf.text(page)).toStdString())
                << page;

        TppDataPipeline *orders = subReport->ChildReport()->DataPipeline();
        EXPECT_EQ(orders->MasterFieldLinks(), QStringLiteral("CustNo=CustNo"));
        subReport->SetTraverseAllData(false);
        EXPECT_EQ(listingWords(print(report.get(), QStringLiteral("linked.pdf")).allText()),
                  book.expectedWords());
    }
}

TEST_F(SubReportTest, CountInTheChildSummaryIsThatCustomersOwn)
{
    // Each print of the child starts its calculations again: with the link a customer's count is its
    // own orders, with every record traversed it is all of them each time, never a running total. The
    // regenerated pages agree, the customer of 60 orders continuing over pages among them.
    const OrderBook book({3, 0, 60, 2, 0, 5});
    for (const bool traverseAll : {false, true}) {
        std::unique_ptr<TppReport> report(newCustomerListing(book));
        auto *subReport = qobject_cast<TppSubReport *>(report->DetailBand()->Objects().at(1));
        ASSERT_NE(subReport, nullptr);
        subReport->SetTraverseAllData(traverseAll);
        TppChildReport *child = subReport->ChildReport();
        auto *count = addText<TppDBCalc>(child->SummaryBand(), 110 * mm, 1 * mm, 30 * mm, 6 * mm);
        count->SetDataPipeline(child->DataPipeline());
        count->SetDataField(QStringLiteral("OrderNo"));
        count->SetCalcType(ppCalcEnums::ctCount);

        QStringList expected;
        for (const int orders : book.orderCounts) {
            if (orders > 0 || traverseAll) // without orders of its own a linked child prints nothing
                expected.append(QString::number(traverseAll ? book.records.size() : orders));
        }
        const auto counts = [](const QString &text) {
            QStringList found;
            auto matches = QRegularExpression(QStringLiteral("OrdersSummary\\s+(\\d+)")).globalMatch(text);
            while (matches.hasNext())
                found.append(matches.next().captured(1));
            return found;
        };
        const PrintedPdf pdf = print(report.get());
        ASSERT_GE(pdf.pageCount(), 2);
        EXPECT_EQ(counts(pdf.allText()), expected) << traverseAll;
        QString regenerated;
        for (int page = 1; page <= pdf.pageCount(); ++page)
            regenerated += regenerate(report.get(), page).text(1) + QLatin1Char('\n');
        EXPECT_EQ(counts(regenerated), expected) << traverseAll;
    }
}

} // namespace
