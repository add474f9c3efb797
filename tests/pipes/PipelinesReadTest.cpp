// tests/pipes/PipelinesReadTest.cpp — pipelines that are not the report's own but that its components
// read: each is opened for the run, read on its current record, and closed after the run.
#include "Source/components/VandrelControls.h"

#include "Host/data/DBPipeline.h"
#include "Host/data/MemDataSet.h"
#include "Host/report/Group.h"
#include "tests/support/PrintedReport.h"

using namespace DataSetEnums;
using namespace testing_support;

namespace {

// Fixture that builds, around a customer report, a company table and an orders table read through
// pipelines that are not the report's own.
class PipelinesReadTest : public PrintedReportTest
{
protected:
    // Builds an in-memory table owned by the fixture: string fields get width 40 and the rest 0;
    // it is opened to append the rows and closed again, so it starts the run inactive.
    TMemDataSet *table(const QString &name, const QList<QPair<QString, TFieldType>> &fields,
                       const QList<QList<Variant>> &rows)
    {
        auto *dataSet = new TMemDataSet(&FOwner);
        dataSet->SetName(name + QStringLiteral("Table"));
        for (const auto &[fieldName, type] : fields)
            dataSet->AddField(fieldName, type, type == ftString ? 40 : 0);
        dataSet->Open();
        for (const QList<Variant> &row : rows)
            dataSet->AppendRecord(row);
        dataSet->Close();
        return dataSet;
    }

    // Each pipeline reads its table through its own data source, owned by the fixture as well.
    TppDBPipeline *pipelineOver(TMemDataSet *dataSet, const QString &name)
    {
        auto *source = new TDataSource(&FOwner);
        source->SetDataSet(dataSet);
        auto *pipeline = new TppDBPipeline(&FOwner);
        pipeline->SetName(name);
        pipeline->SetDataSource(source);
        return pipeline;
    }

    // A letter per customer: a letter head from a one-row company table, and the customer's order
    // number from a second pipeline, neither of them the report's.
    TppReport *letters()
    {
        FCustomerTable = table(QStringLiteral("Customers"), {{"CustNo", ftInteger}, {"Name", ftString}},
                               {{1, "Ann's Diving"}, {2, "Bob's Boats"}});
        FCompanyTable = table(QStringLiteral("Company"), {{"Name", ftString}, {"Phone", ftString}},
                              {{"Vandrel Dive Supplies", "555-0142"}});
        FOrderTable = table(QStringLiteral("Orders"), {{"No", ftInteger}, {"CustNo", ftInteger}},
                            {{5031, 1}, {5032, 2}});
        auto *customers = pipelineOver(FCustomerTable, QStringLiteral("Customers"));
        FCompany = pipelineOver(FCompanyTable, QStringLiteral("Company"));
        FOrders = pipelineOver(FOrderTable, QStringLiteral("Orders"));
        // Orders follows the customers pipeline on CustNo, so each customer's record picks that
        // customer's order: 1 gives 5031 and 2 gives 5032.
        FOrders->SetMasterDataPipeline(customers);
        FOrders->SetMasterFieldLinks(QStringLiteral("CustNo"));

        auto *report = new TppReport(&FOwner);
        report->SetName(QStringLiteral("Letters"));
        report->SetDataPipeline(customers);
        auto *header = addBand<TppHeaderBand>(report, 20 * mm);
        auto *head = addText<TQxText>(header, 0, 1 * mm, 150 * mm, 6 * mm);
        // The merge fields name the Company pipeline, which the report does not drive, so they
        // read its current record.
        head->SetCaption(QStringLiteral("From {Company.Name}, telephone {Company.Phone}"));
        head->SetMergeEnabled(true);
        addDBText(header, FCompany, QStringLiteral("Phone"), 0)->SetTop(10 * mm);
        auto *detail = addBand<TppDetailBand>(report, 20 * mm);
        auto *body = addText<TQxText>(detail, 0, 1 * mm, 150 * mm, 6 * mm);
        // An unqualified field such as {Name} reads the report's own pipeline; the format 000000
        // pads 5031 to 005031.
        body->SetCaption(QStringLiteral("Dear {Name}: order {Orders.No:000000}"));
        body->SetMergeEnabled(true);
        auto *group = new TppGroup(report);
        // Breaking on CustNo with a new page gives one page per customer, two pages in all.
        group->SetBreakName(QStringLiteral("CustNo"));
        group->SetDataPipeline(customers);
        group->SetNewPage(true);
        return report;
    }

    TMemDataSet *FCustomerTable = nullptr;
    TMemDataSet *FCompanyTable = nullptr;
    TMemDataSet *FOrderTable = nullptr;
    TppDBPipeline *FCompany = nullptr;
    TppDBPipeline *FOrders = nullptr;
};

} // namespace

TEST_F(PipelinesReadTest, ALetterHeadAndAnOrderNumberComeFromPipelinesOfTheirOwn)
{
    TppReport *report = letters();
    FOrderTable->Open(); // an open table that is not the report's: it stays open after the run
    const PrintedPdf pdf = print(report);
    ASSERT_EQ(pdf.pageCount(), 2);
    const struct
    {
        const char *customer;
        const char *order;
    } expected[] = {
        {"Ann's Diving", "005031"},
        {"Bob's Boats", "005032"},
    };
    for (int page = 1; page <= 2; ++page) {
        const QString text = pdf.text(page).simplified();
        EXPECT_TRUE(text.contains(QLatin1String("From Vandrel Dive Supplies, telephone 555-0142")))
            << text.toStdString();
        // The phone number shows twice: once in the merged head line and once from the data-aware
        // text.
        EXPECT_EQ(text.count(QLatin1String("555-0142")), 2) << text.toStdString(); // data-aware too
        EXPECT_TRUE(text.contains(
            QStringLiteral("Dear %1: order %2")
                .arg(QLatin1String(expected[page - 1].customer), QLatin1String(expected[page - 1].order))))
            << text.toStdString();
        // No field reference may fail and print an error text instead of a value.
        EXPECT_FALSE(text.contains(QLatin1String("ERROR"))) << text.toStdString();
    }
    // Each pipeline is closed after the run; the company table, which the run opened, is closed again.
    EXPECT_FALSE(FCompany->Active());
    EXPECT_FALSE(FOrders->Active());
    EXPECT_FALSE(FCompanyTable->Active());
    EXPECT_TRUE(FOrderTable->Active());
}

TEST_F(PipelinesReadTest, APipelineOpenBeforeTheRunStaysOpenOnItsRecord)
{
    TppReport *report = letters();
    // Opened before the run, so the run must leave it open and on its record instead of closing
    // it.
    FCompany->Open();
    print(report);
    EXPECT_TRUE(FCompany->Active());
    EXPECT_EQ(FCompany->GetFieldValue(QStringLiteral("Name")).toString(),
              QLatin1String("Vandrel Dive Supplies"));
}
