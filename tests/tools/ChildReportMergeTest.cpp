// tests/tools/ChildReportMergeTest.cpp — a text with merge fields inside a subreport's child report
// merges them as one in the main report does: the child prints while the report it lies in prints.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

using namespace testing_support;

class ChildReportMergeTest : public DemoDatabaseTest
{
};

TEST_F(ChildReportMergeTest, MergeFieldsInAChildReportTakeTheirValues)
{
    // The customers' orders come from a child report: a merge-field text joins its detail band.
    QString module = QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_CUSTOMERS_MODULE)));
    const QString detail
        = QStringLiteral("          object OrderDetail: TppDetailBand\n            Height = 5000\n");
    ASSERT_TRUE(module.contains(detail));
    module.replace(detail,
                   detail
                       + QStringLiteral("            object OrderMerge: TQxText\n"
                                        "              Left = 130000\n              Width = 40000\n"
                                        "              Height = 5000\n"
                                        "              Caption = 'Order {Orders.OrderNo}'\n"
                                        "              MergeEnabled = True\n            end\n"));
    writeFile(path("customers.rtm"), module.toUtf8());
    const ProgramRun run = runVandrel({QStringLiteral("print"), path("customers.rtm"), QStringLiteral("--db"),
                                       FDatabase, QStringLiteral("--out"), path("customers.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QString text = pdfPages(path("customers.pdf")).join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("{Orders"))) << "a reference printed as it was written";
    const QList<QList<QVariant>> orders
        = queryRows(FDatabase, QStringLiteral("SELECT OrderNo FROM Orders ORDER BY OrderNo LIMIT 3"));
    ASSERT_EQ(orders.size(), 3);
    for (const QList<QVariant> &order : orders)
        EXPECT_TRUE(text.contains(QStringLiteral("Order %1").arg(order.first().toInt())))
            << order.first().toInt();
}
