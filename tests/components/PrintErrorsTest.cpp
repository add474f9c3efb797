// tests/components/PrintErrorsTest.cpp — a print run lists the "ERROR: " texts it printed in place of
// values (TppReport::PrintErrors): where each printed, which component and record, the error alone and
// the merge field it stands for; each checked against the PDF the run wrote.
#include "Host/data/JITPipeline.h"
#include "Source/components/VandrelControls.h"
#include "tests/support/PrintedReport.h"

#include <QRegularExpression>

#include <iterator>

using namespace testing_support;

namespace {

const QString unknownField = QStringLiteral("ERROR: Unknown field name");

class PrintErrorsTest : public PrintedReportTest
{
protected:
    // 40 orders; the notes of orders 5 and 38 hold a merge field naming no field of the pipeline.
    TppReport *ordersReport()
    {
        auto *orders = new TppJITPipeline(&FOwner);
        orders->SetName(QStringLiteral("Orders"));
        orders->DefineField(QStringLiteral("OrderNo"), dtInteger);
        orders->DefineField(QStringLiteral("Note"), dtString, 60);
        orders->SetRecordCount(40);
        orders->OnGetFieldValue = [](const QString &field, int index) -> Variant {
            if (field == QLatin1String("OrderNo"))
                return Variant(index + 1);
            return Variant(index == 4 || index == 37 ? QStringLiteral("{Orders.Prize} units left, see page 2")
                                                     : QStringLiteral("in stock"));
        };
        auto *report = new TppReport(&FOwner);
        report->SetName(QStringLiteral("OrdersReport"));
        report->SetDataPipeline(orders);
        auto *detail = addBand<TppDetailBand>(report, 12 * mm);
        named(addText<TQxText>(detail, 0, 0, 100 * mm, 5 * mm), "Number", "No. {Orders.OrderNo}");
        // The value holds the reference: no word of the caption tells where its error ends.
        named(addText<TQxText>(detail, 0, 6 * mm, 180 * mm, 5 * mm), "Note", "{Orders.Note}");
        auto *summary = addBand<TppSummaryBand>(report, 10 * mm);
        named(addText<TQxText>(summary, 0, 0, 180 * mm, 5 * mm), "Stock", "{prize} units left, see page 2");
        return report;
    }

    static TQxText *named(TQxText *text, const char *name, const char *caption)
    {
        text->SetName(QLatin1String(name));
        text->SetCaption(QLatin1String(caption));
        text->SetMergeEnabled(true);
        return text;
    }

    // The page of the PDF that prints order orderNo.
    static int pageOfOrder(const PrintedPdf &pdf, int orderNo)
    {
        const QRegularExpression number(QStringLiteral("No\\. %1\\b").arg(orderNo));
        for (int page = 1; page <= pdf.pageCount(); ++page) {
            if (pdf.text(page).contains(number))
                return page;
        }
        return 0;
    }
};

TEST_F(PrintErrorsTest, ARunListsEachErrorTextWithItsPageComponentRecordAndField)
{
    TppReport *report = ordersReport();
    const PrintedPdf pdf = print(report);
    ASSERT_GE(pdf.pageCount(), 2);
    const int lastPage = pdf.pageCount();

    const struct
    {
        int pageNo;
        const char *component;
        int recordNo;
        const char *field;
    } expected[] = {
        {pageOfOrder(pdf, 5), "Note", 5, "Prize"},
        {pageOfOrder(pdf, 38), "Note", 38, "Prize"},
        {lastPage, "Stock", 0, "prize"}, // the summary prints past the last record
    };
    const QList<TppPrintError> &errors = report->PrintErrors();
    ASSERT_EQ(errors.size(), qsizetype(std::size(expected)));
    EXPECT_EQ(report->PrintErrorCount(), 3);
    for (int i = 0; i < errors.size(); ++i) {
        const TppPrintError &error = errors.at(i);
        const auto &want = expected[i];
        EXPECT_EQ(error.PageNo, want.pageNo) << want.component << " " << want.recordNo;
        EXPECT_EQ(error.CopyNo, 1);
        EXPECT_EQ(error.ComponentName, QLatin1String(want.component));
        EXPECT_EQ(error.Component, findOwned(&FOwner, QLatin1String(want.component)));
        EXPECT_EQ(error.PipelineName, QStringLiteral("Orders"));
        EXPECT_EQ(error.RecordNo, want.recordNo);
        // The error alone, not the author's words that printed after it.
        EXPECT_EQ(error.Text, unknownField);
        EXPECT_EQ(error.ReferencePipelineName, QStringLiteral("Orders"));
        EXPECT_EQ(error.ReferenceFieldName, QLatin1String(want.field));
        // What the list says is what the page shows.
        EXPECT_TRUE(pdf.text(error.PageNo).contains(unknownField + QStringLiteral(" units left, see page 2")))
            << pdf.text(error.PageNo).toStdString();
    }
    EXPECT_EQ(pdf.allText().count(unknownField), 3);
}

TEST_F(PrintErrorsTest, EveryCopyCountsAndTheNextRunStartsAnew)
{
    TppReport *report = ordersReport();
    report->PrinterSetup()->SetCopies(2);
    const PrintedPdf twice = print(report, QStringLiteral("twice.pdf"));
    ASSERT_EQ(report->PrintErrors().size(), 6);
    EXPECT_EQ(twice.allText().count(unknownField), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(report->PrintErrors().at(i).CopyNo, i < 3 ? 1 : 2) << i;

    report->PrinterSetup()->SetCopies(1);
    qobject_cast<TQxText *>(findOwned(&FOwner, QStringLiteral("Note")))->SetMergeEnabled(false);
    qobject_cast<TQxText *>(findOwned(&FOwner, QStringLiteral("Stock")))->SetCaption(QStringLiteral("done"));
    const PrintedPdf clean = print(report, QStringLiteral("clean.pdf"));
    EXPECT_FALSE(clean.allText().contains(QLatin1String("ERROR")));
    EXPECT_TRUE(report->PrintErrors().isEmpty());
    EXPECT_EQ(report->PrintErrorCount(), 0);
}

} // namespace
