// tests/tools/BurstPrintTest.cpp — print --burst writes one file per value of a group, holding exactly
// that value's pages of the whole print with page numbers of its own; --shard K/N prints disjoint
// shares of the values; file names from the data stay safe; a failure writes no file at all.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// "Page 3 of 7" as the invoices' footers print it.
const QRegularExpression pageOfPages(QStringLiteral("Page (\\d+) of (\\d+)"));

// Replaces every "Page N of M" with "Page # of #" and collapses whitespace, so a page from the
// whole print and the same page from a burst file compare equal although their numbers differ:
// "Page 3 of 7  Invoice" becomes "Page # of # Invoice".
QString withoutPageOfPages(QString text)
{
    return text.replace(pageOfPages, QStringLiteral("Page # of #")).simplified();
}

// Each test prints the demo invoices with `vandrel print` against the database in FDatabase and
// writes into the test's own folder through path().
class BurstPrintTest : public DemoDatabaseTest
{
protected:
    // The demo invoices with "Page N of M" counted through the whole job rather than per invoice, so
    // that a burst file's numbers restarting is the burst's doing; replace changes more of the module.
    QString invoiceModule(const QList<QPair<QString, QString>> &replace = {})
    {
        // Starts from the invoice module at VANDREL_INVOICE_MODULE and writes a changed copy into
        // the test's folder, so the module itself is never changed.
        QString text = QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_INVOICE_MODULE)));
        // The group counters become master-report counters, so the whole print numbers its pages
        // across every invoice; a burst file that still starts at "Page 1" then shows that
        // bursting reset the count.
        text.replace(
            QStringLiteral("{ppSystemInfo.Page Number In Group} of {ppSystemInfo.Page Total Of Group}"),
            QStringLiteral("{ppSystemInfo.Page Number In Master Report} of "
                           "{ppSystemInfo.Page Total Of Master Report}"));
        // Each replacement's from text must be present; one that matched nothing would leave the
        // module unchanged without any sign.
        for (const auto &[from, to] : replace) {
            EXPECT_TRUE(text.contains(from)) << from.toStdString();
            text.replace(from, to);
        }
        // Copies the logo from the module's folder next to the written invoice.rtm. On a second
        // call the copy is already there; QFile::copy does not overwrite it, and its result is
        // ignored.
        const QString logo
            = QFileInfo(QStringLiteral(VANDREL_INVOICE_MODULE)).dir().filePath("invoice-logo.svg");
        QFile::copy(logo, path("invoice-logo.svg"));
        // Every call rewrites invoice.rtm, so the latest call's replacements decide what the next
        // print reads.
        writeFile(path("invoice.rtm"), text.toUtf8());
        return path("invoice.rtm");
    }

    // Runs "print <module> --db <database>" followed by options; the ProgramRun carries the exit
    // code and the out and err texts.
    ProgramRun print(const QString &module, const QStringList &options)
    {
        return runVandrel(QStringList {QStringLiteral("print"), module, QStringLiteral("--db"), FDatabase}
                          + options);
    }

    // A new folder of the test's, and every entry it holds afterwards (hidden ones too).
    QString folder(const char *name)
    {
        // mkpath also succeeds when the folder already exists.
        EXPECT_TRUE(QDir(FDir.path()).mkpath(QString::fromUtf8(name)));
        return path(name);
    }
    static QStringList entries(const QString &folder)
    {
        // Lists files and folders, hidden ones included, sorted by name and without "." and "..".
        // A name that came out as a dot file is therefore still counted.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // The customers the invoices print, in their order.
    QList<QList<QVariant>> invoicedCustomers()
    {
        // Customers with at least one order whose Status is not 5, each listed once, ordered by
        // CustNo. The tests take this to be the set and the order of the invoices.
        return queryRows(FDatabase,
                         QStringLiteral("SELECT DISTINCT c.CustNo, c.Customer FROM Customers c JOIN "
                                        "Orders o ON o.CustNo = c.CustNo WHERE o.Status <> 5 "
                                        "ORDER BY c.CustNo"));
    }
};

TEST_F(BurstPrintTest, EachFileHoldsItsValuesPagesOfTheWholePrintNumberedOnItsOwn)
{
    const QString module = invoiceModule();
    // The unburst print is the reference that the burst files are compared with.
    const ProgramRun whole = print(module, {QStringLiteral("--out"), path("whole.pdf")});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    const QStringList wholePages = pdfPages(path("whole.pdf"));

    const QString out = folder("invoices");
    // The name pattern takes its parts from the group's fields; one file per customer is expected,
    // such as "1001-<customer>.pdf".
    const ProgramRun burst
        = print(module,
                {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"),
                 out + QStringLiteral("/{CustNo}-{Customer}.pdf")});
    ASSERT_EQ(burst.exitCode, 0) << burst.err.toStdString();

    const QList<QList<QVariant>> customers = invoicedCustomers();
    ASSERT_GE(customers.size(), 3);
    // The program reports how many files it wrote on its standard output.
    EXPECT_TRUE(burst.out.contains(QStringLiteral("to %1 files").arg(customers.size())))
        << burst.out.toStdString();
    EXPECT_EQ(entries(out).size(), customers.size()) << entries(out).join(' ').toStdString();

    // In customer order the files hold the whole print's pages, page for page.
    QStringList burstPages;
    // Walking the customers in CustNo order puts the files' pages end to end in the whole print's
    // order.
    for (const QList<QVariant> &customer : customers) {
        const QString file
            = QStringLiteral("%1/%2-%3.pdf").arg(out, customer[0].toString(), customer[1].toString());
        const QStringList pages = pdfPages(file);
        ASSERT_FALSE(pages.isEmpty()) << file.toStdString();
        for (int page = 0; page < pages.size(); ++page) {
            // Page N of M counts this file's pages only; the invoice is the file's customer's.
            const QRegularExpressionMatch match = pageOfPages.match(pages[page]);
            ASSERT_TRUE(match.hasMatch()) << pages[page].toStdString();
            // Numbers restart in each file. A customer with two pages shows "Page 1 of 2" and then
            // "Page 2 of 2", whatever its place in the whole print.
            EXPECT_EQ(match.captured(1).toInt(), page + 1) << file.toStdString();
            EXPECT_EQ(match.captured(2).toInt(), pages.size()) << file.toStdString();
            EXPECT_TRUE(
                pages[page].contains(QStringLiteral("Invoice 2026-%1 - ").arg(customer[0].toString())));
            burstPages.append(withoutPageOfPages(pages[page]));
        }
    }
    QStringList expected;
    for (const QString &page : wholePages)
        expected.append(withoutPageOfPages(page));
    // With the numbers blanked, the files' pages joined together equal the whole print: no page is
    // lost, repeated or moved.
    EXPECT_EQ(burstPages, expected);
    // The whole print counts through the job: its last page is "Page N of N" for all of them.
    EXPECT_TRUE(wholePages.constLast().contains(QStringLiteral("Page %1 of %1").arg(wholePages.size())));
    // If every invoice fit on one page, each file would read "Page 1 of 1" and the restart check
    // above would prove little.
    EXPECT_GT(wholePages.size(), customers.size()); // some invoices run over more than one page
}

TEST_F(BurstPrintTest, ShardsTogetherPrintEveryValueOnce)
{
    const QString module = invoiceModule();
    const QList<QList<QVariant>> customers = invoicedCustomers();
    QStringList expected;
    for (const QList<QVariant> &customer : customers)
        expected.append(customer[0].toString() + QStringLiteral(".pdf"));
    // The expected names are "<CustNo>.pdf", sorted as strings so that they compare with the
    // sorted list of written names.
    expected.sort();

    // Bursting, every share into the same folder: no file twice, none missing.
    const QString out = folder("shared");
    QStringList written;
    // The group is named in lower case here and the field is qualified by its pipeline; both forms
    // must be accepted.
    for (int share = 1; share <= 3; ++share) {
        // The entries before and after each run tell which files that share wrote.
        const QStringList before = entries(out);
        const ProgramRun run
            = print(module,
                    {QStringLiteral("--burst"), QStringLiteral("customergroup"), QStringLiteral("--shard"),
                     QStringLiteral("%1/3").arg(share), QStringLiteral("--out"),
                     out + QStringLiteral("/{Invoices.CustNo}.pdf")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList after = entries(out);
        for (const QString &name : after) {
            if (!before.contains(name))
                written.append(name);
        }
        // No single share may write every customer's file.
        EXPECT_LT(after.size() - before.size(), customers.size())
            << "share " << share << " printed everything";
    }
    written.sort();
    // Together the shares wrote each expected name and nothing more.
    EXPECT_EQ(written, expected);

    // Without bursting, each share is one PDF; together their invoices are every customer's once.
    QStringList invoiced;
    for (int share = 1; share <= 3; ++share) {
        // The share's output is one PDF, so it is named in the test's folder rather than from a
        // pattern.
        const QString pdf = path(QStringLiteral("share-%1.pdf").arg(share).toUtf8().constData());
        const ProgramRun run = print(module,
                                     {QStringLiteral("--shard-group"), QStringLiteral("CustomerGroup"),
                                      QStringLiteral("--shard"), QStringLiteral("%1/3").arg(share),
                                      QStringLiteral("--out"), pdf});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Consecutive pages of one invoice count once. A customer printed in two shares would be
        // listed twice, and the sorted list would then differ from expected.
        QString previous;
        for (const QString &page : pdfPages(pdf)) {
            const QRegularExpressionMatch match
                = QRegularExpression(QStringLiteral("Invoice 2026-(\\d+) - ")).match(page);
            ASSERT_TRUE(match.hasMatch());
            if (match.captured(1) != previous)
                invoiced.append(match.captured(1) + QStringLiteral(".pdf"));
            previous = match.captured(1);
        }
    }
    invoiced.sort();
    EXPECT_EQ(invoiced, expected);
}

TEST_F(BurstPrintTest, NamesFromTheDataStayOneSafeFileInTheFolder)
{
    const QList<QList<QVariant>> customers = invoicedCustomers();
    // Each case renames one customer in CustNo order, and the customer after them gets the long
    // name.
    ASSERT_GE(customers.size(), 7);
    // Each customer name and the file it must become. Separators and a tab turn into "_", leading
    // and trailing spaces and dots are dropped, a name left empty becomes "unnamed", and a second
    // name equal to an earlier one, ignoring case, gets "-2".
    const struct
    {
        const char *customer;
        QString file;
    } cases[] = {
        {"../x", QStringLiteral("_x.pdf")},
        {"a/b\\c", QStringLiteral("a_b_c.pdf")},
        {"", QStringLiteral("unnamed.pdf")},
        {"..", QStringLiteral("unnamed-2.pdf")}, // nothing is left of it either
        {" .hidden\tname. ", QStringLiteral("hidden_name.pdf")},
        {"Same", QStringLiteral("Same.pdf")},
        {"same", QStringLiteral("same-2.pdf")}, // a clash, whatever the case
    };
    QStringList statements;
    int row = 0;
    // The names go straight into the SQL text, which works because none of them holds a quote.
    for (const auto &c : cases)
        statements.append(QStringLiteral("UPDATE Customers SET Customer = '%1' WHERE CustNo = %2")
                              .arg(QString::fromUtf8(c.customer), customers[row++][0].toString()));
    // A long name is cut to a sensible length.
    statements.append(QStringLiteral("UPDATE Customers SET Customer = '%1' WHERE CustNo = %2")
                          .arg(QString(300, QLatin1Char('L')), customers[row][0].toString()));
    executeStatements(FDatabase, statements);

    const QString out = folder("named");
    const ProgramRun run = print(invoiceModule(),
                                 {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"),
                                  QStringLiteral("--out"), out + QStringLiteral("/{Customer}.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList names = entries(out);
    // One file per customer means no name collapsed onto another.
    EXPECT_EQ(names.size(), customers.size()) << names.join(QLatin1Char('|')).toStdString();
    for (const auto &c : cases)
        EXPECT_TRUE(names.contains(c.file))
            << c.customer << " -> " << names.join(QLatin1Char('|')).toStdString();
    // The 300-letter name is cut to 120 letters.
    EXPECT_TRUE(names.contains(QString(120, QLatin1Char('L')) + QStringLiteral(".pdf")));
    // Nothing went beside the folder.
    EXPECT_FALSE(QFile::exists(path("x.pdf")));
    // Neither "x.pdf" nor "_x.pdf" may appear in the parent folder, where "../x" would otherwise
    // have led.
    EXPECT_FALSE(QFile::exists(path("_x.pdf")));
    // Every file written is a PDF with at least one page.
    for (const QString &name : names)
        EXPECT_FALSE(pdfPages(out + QLatin1Char('/') + name).isEmpty()) << name.toStdString();
}

TEST_F(BurstPrintTest, AFailureWritesNoFileAndSaysWhy)
{
    // An error text in every invoice's header: a strict print fails once every file is written.
    const QString failing = invoiceModule({{QStringLiteral("Caption = '2026-{Invoices.CustNo}'"),
                                            QStringLiteral("Caption = '2026-{Invoices.NoSuchField}'")}});
    // An earlier 1001.pdf stands in the folder; each failing run must leave it exactly as it was
    // and add nothing beside it.
    const QString out = folder("failed");
    writeFile(out + QStringLiteral("/1001.pdf"), "an earlier file");
    // Runtime failures exit with 1 and say why on the error output: an unknown field, an unknown
    // pipeline, the strict print failing on the broken caption, and a folder that does not exist.
    const struct
    {
        QStringList options;
        int exitCode;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--out"), out + QStringLiteral("/{NoSuchField}.pdf")}, 1, "NoSuchField"},
        {{QStringLiteral("--out"), out + QStringLiteral("/{Nowhere.CustNo}.pdf")},
         1,
         "no pipeline 'Nowhere'"},
        {{QStringLiteral("--out"), out + QStringLiteral("/{CustNo}.pdf"), QStringLiteral("--strict")},
         1,
         "nothing was written"},
        {{QStringLiteral("--out"), path("missing") + QStringLiteral("/{CustNo}.pdf")}, 1, "does not exist"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = print(
            failing, QStringList {QStringLiteral("--burst"), QStringLiteral("CustomerGroup")} + c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_EQ(entries(out).join(QLatin1Char(' ')), QStringLiteral("1001.pdf")) << c.message;
        EXPECT_EQ(fileBytes(out + QStringLiteral("/1001.pdf")), QByteArray("an earlier file"));
    }
    // Bursting by a name that is not a group fails and lists the groups the module has.
    const ProgramRun group = print(failing,
                                   {QStringLiteral("--burst"), QStringLiteral("Customers"),
                                    QStringLiteral("--out"), out + QStringLiteral("/{CustNo}.pdf")});
    EXPECT_EQ(group.exitCode, 1);
    EXPECT_TRUE(group.err.contains(QStringLiteral("its groups: CustomerGroup"))) << group.err.toStdString();
    // None of the runs created the missing folder.
    EXPECT_FALSE(QDir(path("missing")).exists());

    // What the command line itself gets wrong is a usage error.
    const QString pattern = out + QStringLiteral("/{CustNo}.pdf");
    // Errors in the command line exit with 2. The cases are a pattern without a field, a PNG
    // output, --pages or --copies with --burst, an unclosed brace, a field in a folder part,
    // --shard or --shard-group alone, and a shard number that is out of range or not a number.
    const QList<QStringList> usage {
        {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"),
         out + QStringLiteral("/all.pdf")},
        {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"),
         out + QStringLiteral("/{CustNo}.png")},
        {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"), pattern,
         QStringLiteral("--pages"), QStringLiteral("1")},
        {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"), pattern,
         QStringLiteral("--copies"), QStringLiteral("2")},
        {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"),
         out + QStringLiteral("/{CustNo.pdf")},
        {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"),
         out + QStringLiteral("/{CustNo}/x.pdf")},
        {QStringLiteral("--shard"), QStringLiteral("1/3"), QStringLiteral("--out"), path("one.pdf")},
        {QStringLiteral("--shard-group"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"),
         path("one.pdf")},
        {QStringLiteral("--shard"), QStringLiteral("0/3"), QStringLiteral("--burst"),
         QStringLiteral("CustomerGroup"), QStringLiteral("--out"), pattern},
        {QStringLiteral("--shard"), QStringLiteral("4/3"), QStringLiteral("--burst"),
         QStringLiteral("CustomerGroup"), QStringLiteral("--out"), pattern},
        {QStringLiteral("--shard"), QStringLiteral("two"), QStringLiteral("--burst"),
         QStringLiteral("CustomerGroup"), QStringLiteral("--out"), pattern},
    };
    for (const QStringList &options : usage) {
        const ProgramRun run = print(failing, options);
        EXPECT_EQ(run.exitCode, 2) << options.join(' ').toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("ERROR: "))) << run.err.toStdString();
    }
    // After every usage error the folder still holds only the earlier file, and no one.pdf was
    // written.
    EXPECT_EQ(entries(out).join(QLatin1Char(' ')), QStringLiteral("1001.pdf"));
    EXPECT_FALSE(QFile::exists(path("one.pdf")));

    // A run that succeeds replaces the earlier file with its own, and leaves nothing else behind.
    const ProgramRun replacing = print(
        invoiceModule(),
        {QStringLiteral("--burst"), QStringLiteral("CustomerGroup"), QStringLiteral("--out"), pattern});
    // The unchanged module prints without error. The file count equals the customer count, so
    // 1001.pdf was replaced rather than joined by another file, and its first page is now that
    // customer's invoice.
    ASSERT_EQ(replacing.exitCode, 0) << replacing.err.toStdString();
    EXPECT_EQ(entries(out).size(), invoicedCustomers().size())
        << entries(out).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(
        pdfPages(out + QStringLiteral("/1001.pdf")).value(0).contains(QStringLiteral("Invoice 2026-1001")));
}

} // namespace
