// tests/tools/DemoModulesTest.cpp — the sample modules for invoices, customers with their orders and
// orders by status, printed by the program from a fresh demo database and read back from the PDF: the
// figures they print are the ones the database computes itself, each under the right heading.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// What the modules' coded fields print for the numbers the database keeps.
const QStringList statusNames = {QStringLiteral("Open"), QStringLiteral("Packed"), QStringLiteral("Shipped"),
                                 QStringLiteral("Delivered"), QStringLiteral("Cancelled")}; // from 1
const QStringList payMethodNames = {QStringLiteral("Bank transfer"), QStringLiteral("Credit card"),
                                    QStringLiteral("Cheque"), QStringLiteral("Cash on delivery")}; // from 0
constexpr int cancelled = 5;

// Each run of white space as one space, so that a printed row reads as one line of words.
QString words(const QString &text)
{
    return text.simplified();
}

QString escaped(const QString &text)
{
    return QRegularExpression::escape(text);
}

QString dateText(const QVariant &isoDate)
{
    return QLocale(QLocale::English)
        .toString(QDate::fromString(isoDate.toString(), Qt::ISODate), QStringLiteral("MMMM d, yyyy"));
}

// One order as the database holds it.
struct Order
{
    int orderNo = 0;
    int custNo = 0;
    QString date;
    qint64 cents = 0;
    int status = 0;
};

class DemoModulesTest : public DemoDatabaseTest
{
protected:
    // The module printed to a PDF of the test's folder, read back page by page; strict, so that a
    // merge field or code that printed an error text fails the run.
    QStringList print(const char *module, const char *pdf)
    {
        const ProgramRun run
            = runVandrel({QStringLiteral("print"), QString::fromUtf8(module), QStringLiteral("--db"),
                          FDatabase, QStringLiteral("--out"), path(pdf), QStringLiteral("--strict")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return pdfPages(path(pdf));
    }

    QList<Order> orders(const QString &where = QStringLiteral("1 = 1"),
                        const QString &orderBy = QStringLiteral("CustNo, OrderNo")) const
    {
        QList<Order> result;
        const auto rows = queryRows(FDatabase,
                                    QStringLiteral("SELECT OrderNo, CustNo, OrderDate, "
                                                   "CAST(ROUND(Amount * 100) AS INTEGER), Status "
                                                   "FROM Orders WHERE %1 ORDER BY %2")
                                        .arg(where, orderBy));
        for (const auto &row : rows) {
            result.append(Order {row.at(0).toInt(), row.at(1).toInt(), dateText(row.at(2)),
                                 row.at(3).toLongLong(), row.at(4).toInt()});
        }
        return result;
    }

    // CustNo to the customer's row: Customer, Street, PostCode, City, Country, PayMethod.
    QMap<int, QList<QVariant>> customers() const
    {
        QMap<int, QList<QVariant>> result;
        const auto rows
            = queryRows(FDatabase,
                        QStringLiteral("SELECT CustNo, Customer, Street, PostCode, City, Country, PayMethod "
                                       "FROM Customers ORDER BY CustNo"));
        for (const auto &row : rows)
            result.insert(row.at(0).toInt(), row.mid(1));
        return result;
    }

    // The amount as `vandrel format` spells it with the invoice's format option.
    static QString amountInWords(qint64 cents)
    {
        const ProgramRun run
            = runVandrel({QStringLiteral("format"), QStringLiteral("--type"), QStringLiteral("dtCurrency"),
                          QStringLiteral("&CWords N,FU,'',''"), QString::number(cents / 100.0, 'f', 2)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out.trimmed();
    }
};

// The order numbers a text shows, in the order it shows them, matched by pattern.
QList<int> numbersIn(const QString &text, const QString &pattern)
{
    QList<int> numbers;
    auto matches = QRegularExpression(pattern).globalMatch(text);
    while (matches.hasNext())
        numbers.append(matches.next().captured(1).toInt());
    return numbers;
}

TEST_F(DemoModulesTest, EachCustomerGetsAnInvoiceOnPagesNumberedOfItsOwn)
{
    const QStringList pages = print(VANDREL_INVOICE_MODULE, "invoice.pdf");
    const QMap<int, QList<QVariant>> customerRows = customers();

    // The page header names the invoice each page belongs to; the pages of one invoice follow each other.
    const QRegularExpression reference(QStringLiteral("Invoice 2026-(\\d{4}) - "));
    QList<int> invoiceOrder;
    QMap<int, QStringList> invoicePages;
    for (const QString &page : pages) {
        const QRegularExpressionMatch match = reference.match(page);
        ASSERT_TRUE(match.hasMatch()) << page.toStdString();
        const int custNo = match.captured(1).toInt();
        if (invoiceOrder.isEmpty() || invoiceOrder.last() != custNo)
            invoiceOrder.append(custNo);
        invoicePages[custNo].append(page);
    }
    EXPECT_EQ(invoiceOrder, customerRows.keys()); // one run of pages each, in customer order

    const QList<Order> billed = orders(QStringLiteral("Status <> %1").arg(cancelled));
    int longest = 0;
    for (auto invoice = invoicePages.cbegin(); invoice != invoicePages.cend(); ++invoice) {
        const int custNo = invoice.key();
        const QStringList &own = invoice.value();
        const QList<QVariant> &customer = customerRows.value(custNo);
        SCOPED_TRACE(customer.at(0).toString().toStdString());
        longest = std::max(longest, int(own.size()));
        for (int page = 1; page <= own.size(); ++page) {
            EXPECT_TRUE(own.at(page - 1).contains(QStringLiteral("Page %1 of %2").arg(page).arg(own.size())))
                << page;
        }

        // The address block and the way of paying on the first page.
        const QString first = words(own.first());
        const QStringList addressLines
            = {customer.at(0).toString(), customer.at(1).toString(),
               customer.at(3).toString() + QLatin1Char(' ') + customer.at(2).toString(),
               customer.at(4).toString().toUpper(), payMethodNames.at(customer.at(5).toInt())};
        for (const QString &line : addressLines)
            EXPECT_TRUE(first.contains(line)) << line.toStdString() << " in " << first.toStdString();

        // Every order not cancelled, numbered from 1, and no other.
        const QString text = words(own.join(QLatin1Char('\n')));
        qint64 cents = 0;
        QList<int> expectedLines;
        int item = 0;
        for (const Order &order : billed) {
            if (order.custNo != custNo)
                continue;
            expectedLines.append(order.orderNo);
            cents += order.cents;
            const QRegularExpression line(QStringLiteral("\\b%1 %2 %3 %4\\b")
                                              .arg(++item)
                                              .arg(order.orderNo, 6, 10, QLatin1Char('0'))
                                              .arg(escaped(order.date), escaped(moneyText(order.cents))));
            EXPECT_TRUE(line.match(text).hasMatch()) << order.orderNo;
        }
        EXPECT_EQ(numbersIn(text, QStringLiteral("\\b(00\\d{4})\\b")), expectedLines);
        EXPECT_TRUE(text.contains(QStringLiteral("Orders invoiced %1 Total due $%2")
                                      .arg(expectedLines.size())
                                      .arg(moneyText(cents))))
            << text.toStdString();
        const QString inWords = amountInWords(cents);
        EXPECT_TRUE(inWords.endsWith(QLatin1String("Cents"))) << inWords.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("In words: %1").arg(inWords))) << text.toStdString();
    }
    EXPECT_GE(longest, 2); // the longest invoices go on over a second page
}

TEST_F(DemoModulesTest, EachCustomersOrdersPrintUnderThatCustomerWithTheirTotals)
{
    const QStringList pages = print(VANDREL_CUSTOMERS_MODULE, "customers.pdf");
    ASSERT_GE(pages.size(), 2);
    for (int page = 1; page <= pages.size(); ++page)
        EXPECT_TRUE(pages.at(page - 1).contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages.size())));

    // The text from one customer's heading to the next one's holds that customer's orders and no other.
    const QString all = words(pages.join(QLatin1Char('\n')));
    const QMap<int, QList<QVariant>> customerRows = customers();
    const QList<Order> allOrders = orders();
    QList<qsizetype> starts;
    for (auto customer = customerRows.cbegin(); customer != customerRows.cend(); ++customer) {
        const qsizetype start = all.indexOf(
            QStringLiteral("%1 Customer no. %2").arg(customer.value().at(0).toString()).arg(customer.key()),
            starts.isEmpty() ? 0 : starts.last());
        ASSERT_GE(start, 0) << customer.key();
        starts.append(start);
    }
    starts.append(all.size());
    int index = 0;
    for (auto customer = customerRows.cbegin(); customer != customerRows.cend(); ++customer, ++index) {
        const QList<QVariant> &row = customer.value();
        SCOPED_TRACE(row.at(0).toString().toStdString());
        const QString section = all.mid(starts.at(index), starts.at(index + 1) - starts.at(index));
        EXPECT_TRUE(section.contains(
            QStringLiteral("%1, %2 %3, %4")
                .arg(row.at(1).toString(), row.at(3).toString(), row.at(2).toString(), row.at(4).toString())))
            << section.toStdString();
        QList<int> expected;
        qint64 cents = 0;
        for (const Order &order : allOrders) {
            if (order.custNo != customer.key())
                continue;
            expected.append(order.orderNo);
            cents += order.cents;
            const QString line
                = QStringLiteral("%1 %2 %3 %4")
                      .arg(order.orderNo)
                      .arg(order.date, statusNames.at(order.status - 1), moneyText(order.cents));
            EXPECT_TRUE(section.contains(line)) << line.toStdString();
        }
        EXPECT_EQ(numbersIn(section, QStringLiteral("\\b(5\\d{3})\\b")), expected);
        // The child's summary counts this customer's orders only, not a running total.
        EXPECT_TRUE(
            section.contains(QStringLiteral("Orders %1 Total %2").arg(expected.size()).arg(moneyText(cents))))
            << section.toStdString();
    }
}

TEST_F(DemoModulesTest, OrdersListUnderTheirStatusWithCodesPrintedAsNames)
{
    const QStringList pages = print(VANDREL_ORDER_STATUS_MODULE, "status.pdf");
    ASSERT_GE(pages.size(), 2);
    for (int page = 1; page <= pages.size(); ++page)
        EXPECT_TRUE(pages.at(page - 1).contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages.size())));

    const QString all = words(pages.join(QLatin1Char('\n')));
    const QMap<int, QList<QVariant>> customerRows = customers();
    // Every order, in status order, each row naming its customer's way of paying; each status's heading
    // before its first order and its footer after its last.
    qsizetype position = 0;
    int status = 0;
    int count = 0;
    qint64 cents = 0;
    qint64 allCents = 0;
    const auto closeStatus = [&] {
        const QString footer = QStringLiteral("Orders %1 Total %2").arg(count).arg(moneyText(cents));
        const qsizetype at = all.indexOf(footer, position);
        ASSERT_GE(at, 0) << statusNames.at(status - 1).toStdString() << ": " << footer.toStdString();
        position = at + footer.size();
    };
    const QList<Order> byStatus = orders(QStringLiteral("1 = 1"), QStringLiteral("Status, OrderNo"));
    ASSERT_EQ(byStatus.size(), vdDemoOrderCount);
    for (const Order &order : byStatus) {
        if (order.status != status) {
            if (status != 0)
                closeStatus();
            status = order.status;
            count = 0;
            cents = 0;
            const qsizetype heading = all.indexOf(statusNames.at(status - 1) + QLatin1Char(' '), position);
            ASSERT_GE(heading, 0) << status;
            position = heading;
        }
        ++count;
        cents += order.cents;
        allCents += order.cents;
        const QList<QVariant> &customer = customerRows.value(order.custNo);
        const QString line = QStringLiteral("%1 %2 %3 %4 %5")
                                 .arg(order.orderNo)
                                 .arg(order.date, customer.at(0).toString(),
                                      payMethodNames.at(customer.at(5).toInt()), moneyText(order.cents));
        const qsizetype at = all.indexOf(line, position);
        ASSERT_GE(at, 0) << line.toStdString();
        position = at + line.size();
    }
    closeStatus();
    EXPECT_EQ(status, cancelled); // every status has orders, the last one too
    EXPECT_TRUE(all.indexOf(QStringLiteral("All orders %1 %2").arg(vdDemoOrderCount).arg(moneyText(allCents)),
                            position)
                >= 0)
        << all.right(200).toStdString();
}

} // namespace
