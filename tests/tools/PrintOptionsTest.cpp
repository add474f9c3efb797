// tests/tools/PrintOptionsTest.cpp — `vandrel print` and `render` options, run as a user runs them and
// read back from what they wrote: page ranges, PNG pages named by report page at a chosen resolution,
// query parameters, the locale file, --strict, the summary line and the progress on a terminal.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A fixture that prints the whole demo listing once before each test and keeps that print's page
// texts as the reference for the narrower prints the tests compare against it.
class PrintOptionsTest : public DemoDatabaseTest
{
protected:
    // A fatal failure here stops the test body from running, so no test runs against a reference
    // print that is missing or too short.
    void SetUp() override
    {
        // The base setup runs first because print() reads FDatabase and path() resolves into the
        // folder it provides.
        DemoDatabaseTest::SetUp();
        ASSERT_EQ(print({QStringLiteral("--out"), path("all.pdf")}).exitCode, 0);
        // pdfPages gives one text per PDF page, so later comparisons are text against text, not
        // bytes against bytes.
        FAllPages = pdfPages(path("all.pdf"));
        // The page-range cases name pages up to 5, and "4-" expects exactly pages 4 and 5, so the
        // reference must reach page 5.
        ASSERT_GE(FAllPages.size(), 5);
    }

    // The demo listing (or module) printed with these arguments.
    ProgramRun print(const QStringList &arguments, const QString &module = demoModule()) const
    {
        // Every print runs "print <module> --db <database>" followed by the test's own arguments,
        // so the tests vary only what comes after the database.
        return runVandrel(QStringList {QStringLiteral("print"), module, QStringLiteral("--db"), FDatabase}
                          + arguments);
    }

    // Report page n is at index n - 1; with the cases below, page 3 is FAllPages.at(2).
    QStringList FAllPages;
};

// Each case's --pages values must yield exactly the listed report pages, in report order, each
// once, and a summary line with the matching count.
TEST_F(PrintOptionsTest, SeveralPageRangesPassOnThosePagesInReportOrder)
{
    const struct
    {
        QStringList pages; // one --pages each
        QList<int> expected;
    } cases[] = {
        {{"1,3-4"}, {1, 3, 4}}, {{"2", "4-5"}, {2, 4, 5}},
        {{"4-"}, {4, 5}},       {{"3,1"}, {1, 3}}, // the report prints in its own order
        {{"2,2-3"}, {2, 3}}, // a page named twice prints once
        {{"5,900-"}, {5}},
    };
    // Every case writes to the same range.pdf, so each check reads only what that case's run just
    // wrote.
    for (const auto &c : cases) {
        QStringList arguments {QStringLiteral("--out"), path("range.pdf")};
        for (const QString &pages : c.pages)
            arguments += {QStringLiteral("--pages"), pages};
        const ProgramRun run = print(arguments);
        ASSERT_EQ(run.exitCode, 0) << c.pages.join(' ').toStdString() << run.err.toStdString();
        QStringList expected;
        // This maps report pages to reference texts: the case "3,1" expects {1, 3}, which becomes
        // FAllPages.at(0) then FAllPages.at(2).
        for (int page : c.expected)
            expected.append(FAllPages.at(page - 1));
        EXPECT_EQ(pdfPages(path("range.pdf")), expected) << c.pages.join(' ').toStdString();
        // The time after " in " differs from run to run, so it is copied from the run's own output
        // and everything before it must match exactly. The count picks the noun's form: "5,900-"
        // gives one page and "Wrote 1 page", while the other cases give "pages".
        EXPECT_EQ(run.out,
                  QStringLiteral("Wrote %1 page%2 to %3 in ")
                          .arg(c.expected.size())
                          .arg(c.expected.size() == 1 ? "" : "s")
                          .arg(path("range.pdf"))
                      + run.out.section(QStringLiteral(" in "), 1))
            << run.out.toStdString();
    }
}

// The whole standard output must be the single summary line: page count, output path, time with
// one decimal, then a newline and nothing more.
TEST_F(PrintOptionsTest, SummaryLineSaysPagesFileAndTime)
{
    const ProgramRun run = print({QStringLiteral("--out"), path("listing.pdf")});
    ASSERT_EQ(run.exitCode, 0);
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^Wrote (\\d+) pages to (.+) in (\\d+\\.\\d) s\\n$"))
              .match(run.out);
    ASSERT_TRUE(match.hasMatch()) << run.out.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), FAllPages.size());
    EXPECT_EQ(match.captured(2), path("listing.pdf"));
    // The time check is only a sanity bound of 180 seconds, not a speed test.
    EXPECT_LT(match.captured(3).toDouble(), 180.0);
    EXPECT_EQ(run.err, QString()); // nothing else when no terminal watches
}

// A PNG output becomes one file per printed page, named by report page rather than by output
// position, at the size and recorded density that --dpi asks for.
TEST_F(PrintOptionsTest, PngPagesAreNamedByReportPageAtTheChosenResolution)
{
    const struct
    {
        const char *dpi;
        int width;
        int height;
    } resolutions[] = {{"75", 621, 877}, {"150", 1241, 1754}}; // A4 upright, rounded up
    for (const auto &r : resolutions) {
        const ProgramRun run
            = print({QStringLiteral("--out"), path("page.png"), QStringLiteral("--pages"),
                     QStringLiteral("2,4"), QStringLiteral("--dpi"), QString::fromLatin1(r.dpi)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Only the part before " in " is compared. For several PNG files the summary names the
        // first and the last file joined by " ... ".
        EXPECT_EQ(run.out.section(QStringLiteral(" in "), 0, 0),
                  QStringLiteral("Wrote 2 pages to %1 ... %2").arg(path("page-2.png"), path("page-4.png")));
        for (const char *name : {"page-2.png", "page-4.png"}) {
            const QImage image(path(name));
            ASSERT_FALSE(image.isNull()) << name;
            EXPECT_NEAR(image.width(), r.width, 1) << name << " at " << r.dpi;
            EXPECT_NEAR(image.height(), r.height, 1) << name << " at " << r.dpi;
            // QImage keeps density in dots per metre as an integer: 75 dpi is 75 / 0.0254, about
            // 2952.76, hence the tolerance of 1.
            EXPECT_NEAR(image.dotsPerMeterX(), QString::fromLatin1(r.dpi).toDouble() / 0.0254, 1) << name;
            const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
            EXPECT_NE(grey, QImage(grey.size(), QImage::Format_Grayscale8)) << name; // something was drawn
        }
        // Pages outside the range get no file, even though their names would fit the pattern.
        EXPECT_FALSE(QFile::exists(path("page-1.png")));
        EXPECT_FALSE(QFile::exists(path("page-3.png")));
    }
    // Page 2 drawn on its own is page 2 drawn with the others.
    const QImage alone = QImage(path("page-2.png"));
    // alone holds the last loop run, at 150 dpi. QImage equality needs the same size and pixels,
    // so this also requires that a print without --dpi draws page 2 as that run did.
    ASSERT_EQ(print({QStringLiteral("--out"), path("whole.png")}).exitCode, 0);
    EXPECT_EQ(QImage(path("whole-2.png")), alone);

    // A later job under the same name leaves no page of the earlier one beside its own; copies of a
    // page are told apart.
    const ProgramRun again = print({QStringLiteral("--out"), path("page.png"), QStringLiteral("--pages"),
                                    QStringLiteral("3"), QStringLiteral("--copies"), QStringLiteral("2")});
    // This rerun reuses page.png, so it must clear page-2.png and page-4.png left by the loop.
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QStringList pageFiles
        = QDir(FDir.path()).entryList({QStringLiteral("page*")}, QDir::Files | QDir::Hidden);
    // Exactly these two names means the earlier pages are gone and the second copy of page 3 got a
    // "-copy2" suffix instead of overwriting the first.
    EXPECT_EQ(pageFiles, (QStringList {QStringLiteral("page-3-copy2.png"), QStringLiteral("page-3.png")}));
    EXPECT_EQ(QImage(path("page-3.png")), QImage(path("page-3-copy2.png")));
}

// --param values must reach the module's queries by parameter name. The printed "Orders" figure is
// checked against a count made directly in the database.
TEST_F(PrintOptionsTest, ParametersAreBoundToTheQueriesByName)
{
    const QString module = parameterModule();
    // The city is pasted into the SQL text as a literal. Only the fixed city names of the cases
    // below ever pass through it.
    const auto ordersOf = [&](const QString &city, int minimum) {
        return queryRows(
                   FDatabase,
                   QStringLiteral("SELECT COUNT(*) FROM OrderListing WHERE City = '%1' AND Amount >= %2")
                       .arg(city)
                       .arg(minimum))
            .value(0)
            .value(0)
            .toInt();
    };
    // Each case gives the --param arguments as a user types them, and the city and minimum amount
    // the printed report should then be filtered by.
    const struct
    {
        QStringList parameters;
        const char *city;
        int minimum;
    } cases[] = {
        {{"City=Nassau", "MinAmount=300"}, "Nassau", 300}, // text, compared with the column as a number
        {{"city=Kingston", "MINAMOUNT:dtCurrency=100"}, "Kingston", 100}, // names in any case, typed
        {{"City:dtString=Victoria", "MinAmount:dtInteger=250"}, "Victoria", 250},
    };
    for (const auto &c : cases) {
        QStringList arguments {QStringLiteral("--out"), path("parameters.pdf")};
        for (const QString &parameter : c.parameters)
            arguments += {QStringLiteral("--param"), parameter};
        const ProgramRun run = print(arguments, module);
        ASSERT_EQ(run.exitCode, 0) << c.city << run.err.toStdString();
        // The pages are joined into one text so that a pattern can match wherever the report
        // places the total.
        const QString text = pdfPages(path("parameters.pdf")).join(QLatin1Char('\n'));
        const int expected = ordersOf(QString::fromLatin1(c.city), c.minimum);
        // Each case must select at least one order, so the check really tests a filter and does
        // not merely match a report with no rows.
        ASSERT_GT(expected, 0);
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Grand total"))));
        // The required whitespace after the number keeps, say, an expected 12 from matching a
        // printed 123.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Orders\\s+%1\\s").arg(expected))))
            << c.city << " " << expected << "\n"
            << text.toStdString();
        // No other city may appear, which shows the city filter took effect. Honolulu is never
        // asked for, so it must never show.
        for (const char *other : {"Nassau", "Kingston", "Victoria", "Honolulu"}) {
            if (qstrcmp(other, c.city) != 0) {
                EXPECT_FALSE(text.contains(QLatin1String(other))) << c.city << " shows " << other;
            }
        }
    }

    // Missing or unknown parameters exit with 1. A typed value that cannot be parsed is a
    // command-line error and exits with 2.
    const struct
    {
        QStringList parameters;
        const char *message;
        int exitCode = 1; // 2: the command line itself is wrong
    } failures[] = {
        {{"City=Nassau"}, "No value for parameter 'MinAmount'"},
        {{"City=Nassau", "MinAmount:dtInteger=lots"}, "--param MinAmount: 'lots' is not a whole number", 2},
        {{"City=Nassau", "MinAmount=1", "Country=Bahamas"},
         "No query of the module has a parameter 'Country' (they take City, MinAmount)"},
    };
    for (const auto &f : failures) {
        QStringList arguments {QStringLiteral("--out"), path("failed.pdf")};
        for (const QString &parameter : f.parameters)
            arguments += {QStringLiteral("--param"), parameter};
        const ProgramRun run = print(arguments, module);
        EXPECT_EQ(run.exitCode, f.exitCode) << f.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(f.message))) << run.err.toStdString();
        // Every failure must leave no output file behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(path("failed.pdf")));
    }
}

// A parameter given without a type must be bound as a number when its text reads as one.
TEST_F(PrintOptionsTest, AnUntypedNumberIsBoundAsANumber)
{
    // ":AnyCity = 0" compares the parameter with a number, not with a column: bound as text it would
    // never hold.
    QString text = QString::fromUtf8(fileBytes(parameterModule()));
    const QString filter = QStringLiteral("WHERE City = :City AND Amount >= :MinAmount");
    // If the module's filter ever changes, this stops the test rather than letting the replace
    // below silently do nothing.
    ASSERT_TRUE(text.contains(filter));
    text.replace(filter, QStringLiteral("WHERE (:AnyCity = 0 OR City = :City) AND Amount >= :MinAmount"));
    // The rewritten query goes to a copy in the test folder, so the shared module stays as it was.
    writeFile(path("anycity.rtm"), text.toUtf8());
    // Each case states its expected rows as a WHERE clause, counted straight from the database.
    const auto ordersOf = [&](const QString &where) {
        return queryRows(FDatabase, QStringLiteral("SELECT COUNT(*) FROM OrderListing WHERE ") + where)
            .value(0)
            .value(0)
            .toInt();
    };
    // Trace of the first case: AnyCity=0 bound as the number 0 makes ":AnyCity = 0" true, so
    // City=Nowhere is ignored and MinAmount 0 keeps every order, the same rows as "1 = 1".
    const struct
    {
        QStringList parameters;
        const char *where;
    } cases[] = {
        {{"AnyCity=0", "City=Nowhere", "MinAmount=0"}, "1 = 1"},
        {{"AnyCity=1", "City=Nassau", "MinAmount=0"}, "City = 'Nassau'"},
        {{"AnyCity=0", "City=Nowhere", "MinAmount=250.5"}, "Amount >= 250.5"},
        // Text when asked for: '0' is no number, so only the city's orders print.
        {{"AnyCity:dtString=0", "City=Nassau", "MinAmount=0"}, "City = 'Nassau'"},
    };
    for (const auto &c : cases) {
        QStringList arguments {QStringLiteral("--out"), path("anycity.pdf")};
        for (const QString &parameter : c.parameters)
            arguments += {QStringLiteral("--param"), parameter};
        const ProgramRun run = print(arguments, path("anycity.rtm"));
        ASSERT_EQ(run.exitCode, 0) << c.where << run.err.toStdString();
        const int expected = ordersOf(QString::fromLatin1(c.where));
        // A zero count would make the "Orders" match meaningless, so each expected filter must
        // select something.
        ASSERT_GT(expected, 0);
        const QString printed = pdfPages(path("anycity.pdf")).join(QLatin1Char('\n'));
        EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Orders\\s+%1\\s").arg(expected))))
            << c.where << " " << expected << "\n"
            << printed.toStdString();
    }
}

// PNG prints must not touch other files that happen to share the output name's pattern, except
// pages a previous print wrote and work files a killed print left.
TEST_F(PrintOptionsTest, PngPrintsRemoveOnlyThePagesTheyWroteAndWhatAKilledPrintLeft)
{
    // The user's own files under the names page images take.
    const auto usersScan = [](int n) { return QStringLiteral("the user's scan %1").arg(n).toUtf8(); };
    for (int n = 1; n <= 12; ++n)
        writeFile(path(QStringLiteral("scan-%1.png").arg(n)), usersScan(n));
    // The very low 20 dpi keeps each page image small and quick to write.
    const auto printScans = [&](const char *pages) {
        const ProgramRun run
            = print({QStringLiteral("--out"), path("scan.png"), QStringLiteral("--pages"),
                     QString::fromLatin1(pages), QStringLiteral("--dpi"), QStringLiteral("20")});
        EXPECT_EQ(run.exitCode, 0) << pages << ": " << run.err.toStdString();
    };
    // Checks that every user file from scan-<from> up to scan-12 still holds its original bytes.
    const auto expectUsersScans = [&](int from, const char *after) {
        for (int n = from; n <= 12; ++n)
            EXPECT_EQ(fileBytes(path(QStringLiteral("scan-%1.png").arg(n))), usersScan(n))
                << n << " " << after;
    };

    // Page 1 takes the name scan-1.png, so only that file may change. From scan-2 on the user's
    // files must stay.
    printScans("1");
    EXPECT_FALSE(QImage(path("scan-1.png")).isNull());
    expectUsersScans(2, "a print of page 1");
    printScans("1-3");
    expectUsersScans(4, "a print of pages 1-3");
    // A later print removes the pages the earlier one wrote and it does not write again.
    printScans("2");
    // scan-1 and scan-3 came from the previous print, not from the user, so this print removes
    // them.
    EXPECT_FALSE(QFile::exists(path("scan-1.png")));
    EXPECT_FALSE(QImage(path("scan-2.png")).isNull());
    EXPECT_FALSE(QFile::exists(path("scan-3.png")));
    expectUsersScans(4, "a print of page 2");

    // A print killed while it writes leaves its temporary files; the next print to the name clears them.
    const QRegularExpression workFile(QStringLiteral(R"(^\.scan-\d+\.png-(earlier-)?p\d+-)"));
    const auto workFiles = [&] {
        QStringList found;
        for (const QString &name : QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden))
            if (workFile.match(name).hasMatch())
                found.append(name);
        return found;
    };
    // The program is started directly rather than through runVandrel so it can be killed mid-run.
    // Fifty copies at 100 dpi keep it writing long enough.
    QProcess killed;
    killed.setProcessEnvironment(vandrelEnvironment());
    killed.start(QStringLiteral(VANDREL_PROGRAM),
                 {QStringLiteral("print"), demoModule(), QStringLiteral("--db"), FDatabase,
                  QStringLiteral("--out"), path("scan.png"), QStringLiteral("--copies"), QStringLiteral("50"),
                  QStringLiteral("--dpi"), QStringLiteral("100")});
    ASSERT_TRUE(killed.waitForStarted());
    // Polls every 10 ms, up to 6000 times (about a minute), until at least two work files exist.
    for (int wait = 0; wait < 6000 && workFiles().size() < 2; ++wait)
        QThread::msleep(10);
    // On Unix QProcess::kill sends SIGKILL, so the program gets no chance to remove its own work
    // files.
    killed.kill();
    killed.waitForFinished();
    ASSERT_GE(workFiles().size(), 2) << "the print ended before it wrote two pages";

    // This run must clear every work file of the killed one, while leaving the user's scans from 4
    // on as they were.
    printScans("1");
    EXPECT_EQ(workFiles(), QStringList());
    EXPECT_FALSE(QImage(path("scan-1.png")).isNull());
    expectUsersScans(4, "a print after a killed one");
}

TEST_F(PrintOptionsTest, LocaleFileChangesHowTheReportFormats)
{
    // The locale file swaps separators: a comma for decimals and a full stop for thousands.
    writeFile(path("de.locale"), "DecimalSeparator=,\nThousandSeparator=.\n");
    const ProgramRun run = print(
        {QStringLiteral("--out"), path("de.pdf"), QStringLiteral("--locale-file"), path("de.locale")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The reference print's grand total has the form 12,345.67. The captures 12, 345 and 67 must
    // then appear as "12.345,67" in the German print.
    const QRegularExpression us(QStringLiteral("Grand total\\s+(\\d{1,3}),(\\d{3})\\.(\\d\\d)"));
    const QRegularExpressionMatch usTotal = us.match(FAllPages.last());
    ASSERT_TRUE(usTotal.hasMatch()) << FAllPages.last().toStdString();
    EXPECT_TRUE(pdfPages(path("de.pdf"))
                    .last()
                    .contains(QStringLiteral("%1.%2,%3")
                                  .arg(usTotal.captured(1), usTotal.captured(2), usTotal.captured(3))))
        << pdfPages(path("de.pdf")).last().toStdString();
}

TEST_F(PrintOptionsTest, StrictRefusesOutputWithErrorTextsAndSaysWhere)
{
    // Two faults go into a copy of the letter module: an unknown field, Town, and an unknown
    // pipeline, Firm. The assertions make sure both placeholders exist, so the replacements really
    // change the module.
    QString letter = QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_LETTER_MODULE)));
    ASSERT_TRUE(letter.contains(QLatin1String("{Letters.City:&Case U}")));
    ASSERT_TRUE(letter.contains(QLatin1String("{Company.Phone}")));
    letter.replace(QLatin1String("{Letters.City:&Case U}"), QLatin1String("{Letters.Town:&Case U}"));
    letter.replace(QLatin1String("{Company.Phone}"), QLatin1String("{Firm.Phone}"));
    writeFile(path("faulty.rtm"), letter.toUtf8());

    // Without --strict the letters print with the error texts in them.
    const ProgramRun lenient = print(
        {QStringLiteral("--out"), path("lenient.pdf"), QStringLiteral("--pages"), QStringLiteral("1-2")},
        path("faulty.rtm"));
    ASSERT_EQ(lenient.exitCode, 0) << lenient.err.toStdString();
    // Without --strict the run succeeds and the error text is printed on the page.
    EXPECT_TRUE(pdfPages(path("lenient.pdf")).value(0).contains(QLatin1String("ERROR: Unknown field name")));

    // An existing file at the output path must survive a refused strict print unchanged.
    writeFile(path("strict.pdf"), "an earlier output");
    const ProgramRun strict = print({QStringLiteral("--out"), path("strict.pdf"), QStringLiteral("--pages"),
                                     QStringLiteral("1-2"), QStringLiteral("--strict")},
                                    path("faulty.rtm"));
    // Two pages with two faulty fields each give four lines, each naming page, component, pipeline
    // and field. Nothing goes to standard output.
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_EQ(strict.out, QString());
    EXPECT_EQ(strict.err,
              QStringLiteral(
                  "ERROR: The report printed 4 error texts, so nothing was written:\n"
                  "  page 1, component SenderAddress, pipeline Firm, field Phone: ERROR: Unknown data "
                  "pipeline name\n"
                  "  page 1, component Address, pipeline Letters, field Town: ERROR: Unknown field name\n"
                  "  page 2, component SenderAddress, pipeline Firm, field Phone: ERROR: Unknown data "
                  "pipeline name\n"
                  "  page 2, component Address, pipeline Letters, field Town: ERROR: Unknown field name\n"));
    EXPECT_EQ(fileBytes(path("strict.pdf")), QByteArray("an earlier output"));

    // A data-aware component is named with its own pipeline and field; the same error printed for
    // several records of a page is one line that counts them.
    QString example
        = QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_SOURCE_DIR "/docs/examples/large-orders.rtm")));
    // The Amount field shown in words is pointed at Customer instead, so every record's
    // AmountInWords prints an error text.
    const QString wordsField = QStringLiteral("DataPipeline = OrderPipeline\n        DataField = 'Amount'\n"
                                              "        DisplayFormat = '&CWords");
    ASSERT_TRUE(example.contains(wordsField));
    example.replace(wordsField,
                    QString(wordsField).replace(QLatin1String("'Amount'"), QLatin1String("'Customer'")));
    writeFile(path("words.rtm"), example.toUtf8());
    // Counting the orders with Amount of at least 600, the same bound as MinAmount=600, gives the
    // number of records the error repeats for. More than one record is needed so the "(N times)"
    // grouping is exercised.
    const int orders
        = queryRows(FDatabase, QStringLiteral("SELECT COUNT(*) FROM OrderListing WHERE Amount >= 600"))
              .value(0)
              .value(0)
              .toInt();
    ASSERT_GT(orders, 1);
    const ProgramRun words = print({QStringLiteral("--out"), path("words.pdf"), QStringLiteral("--param"),
                                    QStringLiteral("MinAmount=600"), QStringLiteral("--pages"),
                                    QStringLiteral("1"), QStringLiteral("--strict")},
                                   path("words.rtm"));
    EXPECT_EQ(words.exitCode, 1);
    // All those records must land on page 1 as one line, with the header count equal to the "(N
    // times)" count.
    const QRegularExpressionMatch listed
        = QRegularExpression(
              QStringLiteral("^ERROR: The report printed (\\d+) error texts, so nothing was written:\n"
                             "  page 1, component AmountInWords, pipeline OrderPipeline, field Customer: "
                             "ERROR: [^\n]*\\((\\d+) times\\)\n$"))
              .match(words.err);
    ASSERT_TRUE(listed.hasMatch()) << words.err.toStdString();
    EXPECT_EQ(listed.captured(1), listed.captured(2));
    EXPECT_EQ(listed.captured(1).toInt(), orders);
    EXPECT_FALSE(QFile::exists(path("words.pdf")));

    // An error text inside a rich text counts too, named by the field its text asks for.
    QString richLetter = QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_RICH_LETTER_MODULE)));
    // Inside the rich text the field's braces appear backslash-escaped, so both the search and the
    // replacement use that form.
    ASSERT_TRUE(richLetter.contains(QLatin1String("\\{Letters.City\\}")));
    richLetter.replace(QLatin1String("\\{Letters.City\\}"), QLatin1String("\\{Letters.Town\\}"));
    writeFile(path("richfaulty.rtm"), richLetter.toUtf8());
    const ProgramRun rich = print({QStringLiteral("--out"), path("rich.pdf"), QStringLiteral("--pages"),
                                   QStringLiteral("1"), QStringLiteral("--strict")},
                                  path("richfaulty.rtm"));
    EXPECT_EQ(rich.exitCode, 1) << rich.err.toStdString();
    // With a single error text the header says "1 error text", without a plural.
    EXPECT_EQ(rich.err,
              QStringLiteral("ERROR: The report printed 1 error text, so nothing was written:\n"
                             "  page 1, component Body, pipeline Letters, field Town: ERROR: Unknown "
                             "field name\n"))
        << rich.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("rich.pdf")));

    // A report without error texts prints as ever.
    const ProgramRun clean = print({QStringLiteral("--out"), path("clean.pdf"), QStringLiteral("--strict")},
                                   QStringLiteral(VANDREL_LETTER_MODULE));
    EXPECT_EQ(clean.exitCode, 0) << clean.err.toStdString();
    EXPECT_FALSE(pdfPages(path("clean.pdf")).isEmpty());
}

// Progress appears only when standard output is a terminal; under script(1) it must show both
// passes, then clear the line before the summary.
TEST_F(PrintOptionsTest, ATerminalSeesThePassAndPage)
{
    // script(1) gives the program a terminal; what it shows comes back on our standard output.
    QProcess process;
    process.setProcessEnvironment(vandrelEnvironment());
    const QStringList command {QStringLiteral(VANDREL_PROGRAM),
                               QStringLiteral("print"),
                               demoModule(),
                               QStringLiteral("--db"),
                               FDatabase,
                               QStringLiteral("--out"),
                               path("watched.pdf")};
    // With script, -q suppresses its own messages, -e passes on the command's exit code, -c gives
    // the command, and the transcript goes to /dev/null.
    process.start(QStringLiteral("script"),
                  {QStringLiteral("-qec"), command.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
    const ProgramRun run = finishRun(process, 180000);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    const int pages = int(FAllPages.size());
    // The first pass is checked only for "page 1"; from the second pass on, each page is shown as
    // "page n of N", N being the total.
    EXPECT_TRUE(run.out.contains(QLatin1String("pass 1: page 1"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("pass 2: page 1 of %1").arg(pages))) << run.out.toStdString();
    // A carriage return followed by ESC[K moves to the start of the line and erases it, so the
    // summary replaces the last progress text.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\r\x1b[KWrote %1 pages to").arg(pages)))
        << run.out.toStdString();
    // Being watched must not change what is written.
    EXPECT_EQ(pdfPages(path("watched.pdf")), FAllPages);
}

TEST_F(PrintOptionsTest, RenderPrintsTheChosenPagesOfAnArchive)
{
    // Writing to a .vra path makes the print produce an archive, which render then reads back
    // without the database.
    ASSERT_EQ(print({QStringLiteral("--out"), path("listing.vra")}).exitCode, 0);
    const ProgramRun run
        = runVandrel({QStringLiteral("render"), path("listing.vra"), QStringLiteral("--out"),
                      path("rendered.pdf"), QStringLiteral("--pages"), QStringLiteral("2,5")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Indexes 1 and 4 are report pages 2 and 5.
    EXPECT_EQ(pdfPages(path("rendered.pdf")), (QStringList {FAllPages.at(1), FAllPages.at(4)}));
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Wrote 2 pages to %1 in ").arg(path("rendered.pdf"))));

    const ProgramRun images = runVandrel(
        {QStringLiteral("render"), path("listing.vra"), QStringLiteral("--out"), path("rendered.png"),
         QStringLiteral("--pages"), QStringLiteral("3"), QStringLiteral("--dpi"), QStringLiteral("50")});
    ASSERT_EQ(images.exitCode, 0) << images.err.toStdString();
    // A4 at 50 dpi is 210 / 25.4 * 50 = 413.39, rounded up to 414.
    EXPECT_EQ(QImage(path("rendered-3.png")).width(), 414);
}

TEST_F(PrintOptionsTest, PrintersAreListedAndAnUnknownOneIsRefused)
{
    const ProgramRun list = runVandrel({QStringLiteral("print"), QStringLiteral("--list-printers")});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    // One printer a line; with none installed the program says so.
    if (list.out.isEmpty()) {
        EXPECT_EQ(list.err, QStringLiteral("No printers are installed\n"));
    }
    const ProgramRun unknown = print({QStringLiteral("--printer"), QStringLiteral("No Such Printer")});
    // An unknown printer is a command-line error, so the run exits with 2, as the malformed
    // --param did.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.startsWith(QLatin1String("ERROR: There is no printer named 'No Such Printer'")));
}

} // namespace
