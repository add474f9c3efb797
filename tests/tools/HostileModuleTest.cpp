// tests/tools/HostileModuleTest.cpp — `vandrel print`, `render`, `demo-db` given modules, databases and
// archives that try to change data, never end, or cannot print, and outputs that cannot be written or
// are interrupted: each is refused with a clear error, the databases stay as they were and no earlier
// output is replaced.
#include "Demo/DemoDatabase.h"
#include "Host/output/ArchiveDevice.h"
#include "Host/output/ImageDevice.h"

#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace testing_support;

namespace {

class HostileModuleTest : public DemoDatabaseTest
{
protected:
    static QString listingText() { return demoModuleText(); }

    // The demo listing with one piece replaced; the piece must be there.
    static QString listingWith(const QString &from, const QString &to)
    {
        const QString text = listingText();
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        return QString(text).replace(from, to);
    }

    QString writeModule(const QString &name, const QString &text) const
    {
        writeFile(path(name), text.toUtf8());
        return path(name);
    }

    // Prints module from the demo database to output (in the test's folder); extra arguments follow.
    ProgramRun print(const QString &module, const QString &output = QStringLiteral("out.pdf"),
                     const QStringList &extra = {}) const
    {
        return runVandrel(QStringList {QStringLiteral("print"), module, QStringLiteral("--db"), FDatabase,
                                       QStringLiteral("--out"), path(output)}
                          + extra);
    }

    int orderCount(const QString &database) const
    {
        return queryRows(database, QStringLiteral("SELECT COUNT(*) FROM Orders")).value(0).value(0).toInt();
    }

    // Files in the folder, hidden ones included: a temporary file left behind shows here.
    QStringList filesInFolder() const
    {
        return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// Whether the process has a file in folder open, named or unnamed.
bool holdsFileIn(qint64 pid, const QString &folder)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &descriptor : descriptors.entryInfoList(QDir::Files | QDir::System)) {
        if (descriptor.symLinkTarget().startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

const QString ordersTable = QStringLiteral("  object Orders: TSqlTable\n"
                                           "    Database = Database\n"
                                           "    TableName = 'OrderListing'\n"
                                           "    IndexFieldNames = 'City;Customer;OrderNo'\n"
                                           "  end\n");

} // namespace

TEST_F(HostileModuleTest, LoadingAModuleRunsNothingAndCreatesNoDatabase)
{
    // The module names a database of its own while --db points the report elsewhere; what it stores as
    // open or connected must neither run against its own database nor create one.
    const QString own = path(QStringLiteral("own.db"));
    vdCreateDemoDatabase(own);
    const QString created = path(QStringLiteral("created.db"));
    const struct
    {
        const char *name;
        QString moduleText;
        int exitCode; // the delete is refused by the read-only connection once printing opens it
    } cases[] = {
        {"active-delete.rtm",
         listingWith(ordersTable,
                     QStringLiteral("  object Orders: TSqlQuery\n"
                                    "    Database = Database\n"
                                    "    SQL = 'DELETE FROM Orders RETURNING OrderNo'\n"
                                    "    Active = True\n"
                                    "  end\n"))
             .replace(QStringLiteral("DatabaseName = 'demo.db'"),
                      QStringLiteral("DatabaseName = '%1'\n    Connected = True").arg(own)),
         1},
        {"connected-create.rtm",
         listingWith(QStringLiteral("DatabaseName = 'demo.db'"),
                     QStringLiteral("DatabaseName = '%1'\n    CreateIfMissing = True\n    Connected = True")
                         .arg(created)),
         0},
    };
    for (const auto &c : cases) {
        const QString module = writeModule(QString::fromLatin1(c.name), c.moduleText);
        const ProgramRun run = print(module);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << run.err.toStdString();
        EXPECT_EQ(orderCount(own), vdDemoOrderCount) << c.name;
        EXPECT_EQ(orderCount(FDatabase), vdDemoOrderCount) << c.name;
        EXPECT_FALSE(QFile::exists(created)) << c.name;
    }
}

TEST_F(HostileModuleTest, OutputThatCannotBeWrittenWholeReplacesNothingAndLeavesNothing)
{
    // Each output is first printed whole to learn its size; then the files may grow to just short of
    // it, so that the very last write fails, as on a disk that fills at the end.
    const QString module = QStringLiteral(VANDREL_DEMO_MODULE);
    const QByteArray earlier("an earlier output");
    for (const char *kind : {"pdf", "vra", "png"}) {
        const QString output = QStringLiteral("out.%1").arg(QLatin1String(kind));
        const ProgramRun whole = print(module, QStringLiteral("whole.%1").arg(QLatin1String(kind)));
        ASSERT_EQ(whole.exitCode, 0) << kind << whole.err.toStdString();
        qint64 largest = 0;
        for (const QString &name : filesInFolder()) {
            if (name.startsWith(QLatin1String("whole")) && name.endsWith(QLatin1String(kind)))
                largest = std::max(largest, QFileInfo(path(name)).size());
        }
        ASSERT_GT(largest, 1024) << kind;

        // The earlier output: one file, or for page images more pages than the new job has.
        QStringList earlierFiles;
        if (QLatin1String(kind) == QLatin1String("png")) {
            for (int page = 1; page <= 40; ++page)
                earlierFiles.append(TppImageDevice::PageFileName(path(output), page));
        } else {
            earlierFiles.append(path(output));
        }
        for (const QString &file : std::as_const(earlierFiles))
            writeFile(file, earlier);
        const QStringList before = filesInFolder();

        const ProgramRun run
            = runVandrelWithFileSizeLimit({QStringLiteral("print"), module, QStringLiteral("--db"), FDatabase,
                                           QStringLiteral("--out"), path(output)},
                                          largest - 64);
        EXPECT_EQ(run.exitCode, 1) << kind << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QLatin1String("ERROR: Cannot write")))
            << kind << run.err.toStdString();
        for (const QString &file : std::as_const(earlierFiles))
            EXPECT_EQ(fileBytes(file), earlier) << kind << " " << file.toStdString();
        EXPECT_EQ(filesInFolder(), before) << kind << ": nothing added, not even a hidden temporary file";
    }
}

TEST_F(HostileModuleTest, AShorterJobLeavesNoPageImagesOfALongerOne)
{
    const QString module = QStringLiteral(VANDREL_DEMO_MODULE);
    ASSERT_EQ(print(module, QStringLiteral("out.png")).exitCode, 0);
    const ProgramRun shorter
        = print(module, QStringLiteral("out.png"), {QStringLiteral("--pages"), QStringLiteral("1-2")});
    ASSERT_EQ(shorter.exitCode, 0) << shorter.err.toStdString();
    // Beside them the hidden list of the pages this job wrote, which the next one reads.
    EXPECT_EQ(filesInFolder(),
              (QStringList {QStringLiteral(".out.png.pages"), QStringLiteral("demo.db"),
                            QStringLiteral("out-1.png"), QStringLiteral("out-2.png")}));
}

TEST_F(HostileModuleTest, AnInterruptedPrintLeavesTheEarlierOutputAndNoTemporaryFiles)
{
    const QByteArray earlier("an earlier output");
    for (const char *kind : {"pdf", "png"}) {
        const QString output = path(QStringLiteral("out.%1").arg(QLatin1String(kind)));
        const QString earlierFile
            = QLatin1String(kind) == QLatin1String("png") ? TppImageDevice::PageFileName(output, 1) : output;
        writeFile(earlierFile, earlier);
        const QStringList before = filesInFolder();

        // Enough copies to be still writing when the signal comes.
        QProcess process;
        process.setProcessEnvironment(vandrelEnvironment());
        process.start(QStringLiteral(VANDREL_PROGRAM),
                      {QStringLiteral("print"), QStringLiteral(VANDREL_DEMO_MODULE), QStringLiteral("--db"),
                       FDatabase, QStringLiteral("--out"), output, QStringLiteral("--copies"),
                       QStringLiteral("2000")});
        // Writing has begun once a file appears in the folder or the program holds one open there (a
        // PDF is written to an unnamed file until it is complete).
        const auto writing
            = [&] { return filesInFolder() != before || holdsFileIn(process.processId(), FDir.path()); };
        ASSERT_TRUE(process.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!writing() && process.state() == QProcess::Running && waited.elapsed() < 120000)
            QThread::msleep(2);
        ASSERT_TRUE(writing()) << kind << ": the output was never started";
        process.terminate(); // SIGTERM
        const ProgramRun run = finishRun(process, 120000);

        EXPECT_EQ(run.exitCode, -2) << kind << ": it ends by the signal " << run.err.toStdString();
        EXPECT_EQ(fileBytes(earlierFile), earlier) << kind;
        EXPECT_EQ(filesInFolder(), before) << kind;
    }
}

TEST_F(HostileModuleTest, WhatCannotPrintIsRefusedAtOnceWithAClearError)
{
    const QString printerSetup = QStringLiteral("    PassSetting = psTwoPass\n");
    const auto withSetup = [&](const char *settings) {
        return listingWith(printerSetup, printerSetup + QString::fromLatin1(settings));
    };
    const QString detail = QStringLiteral("    object Detail: TppDetailBand\n      Height = 5000\n");
    const QString orderNo = QStringLiteral("      object OrderNoText: TppDBText\n        Left = 0\n");
    const struct
    {
        const char *name;
        QString moduleText;
        QStringList extra;
        const char *message;
    } cases[] = {
        {"negative-margin",
         withSetup("    PrinterSetup.MarginLeft = -5000\n"),
         {},
         "PrinterSetup.MarginLeft of -5 mm cannot print"},
        {"tiny-paper",
         withSetup("    PrinterSetup.PaperWidth = 1\n    PrinterSetup.PaperHeight = 1\n"),
         {},
         "paper of 0.001 x 0.001 mm cannot print"},
        {"no-room",
         withSetup("    PrinterSetup.MarginTop = 150000\n    PrinterSetup.MarginBottom = 150000\n"),
         {},
         "the margins leave no printable area"},
        {"flat-detail",
         listingWith(detail, QStringLiteral("    object Detail: TppDetailBand\n      Height = 0\n")),
         {},
         "Band 'Detail': a detail band needs a height above 0"},
        {"negative-detail",
         listingWith(detail, QStringLiteral("    object Detail: TppDetailBand\n      Height = -5000\n")),
         {},
         "Band 'Detail': a height of -5 mm cannot print"},
        {"far-component",
         listingWith(orderNo,
                     QStringLiteral("      object OrderNoText: TppDBText\n        Left = 2147483000\n")),
         {},
         "Component 'OrderNoText': Left 2147483,"},
        {"many-columns",
         listingWith(detail, detail + QStringLiteral("      Columns = 2000\n")),
         {},
         "Band 'Detail': 2000 columns"},
        {"endless-copies",
         withSetup("    PrinterSetup.Copies = 2147483647\n"),
         {},
         "2147483647 copies cannot print"},
        {"copies-beyond-the-page-limit",
         listingText(),
         {QStringLiteral("--copies"), QStringLiteral("90000")},
         "would print more than 100000 pages in all its copies"},
    };
    for (const auto &c : cases) {
        const QString module = writeModule(QStringLiteral("%1.rtm").arg(QLatin1String(c.name)), c.moduleText);
        writeFile(path(QStringLiteral("out.pdf")), "an earlier output");
        const ProgramRun run = print(module, QStringLiteral("out.pdf"), c.extra);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.err.startsWith(QLatin1String("ERROR: "))) << c.name << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << c.name << "\n" << run.err.toStdString();
        EXPECT_EQ(fileBytes(path(QStringLiteral("out.pdf"))), QByteArray("an earlier output")) << c.name;
    }
}

namespace {

// Customers, each followed by a subreport listing the first cities; childPipeline names the pipeline
// the child report prints from.
QString customersWithCities(const char *childPipeline)
{
    return QStringLiteral(R"(object Module: TDataModule
  object Database: TSqlDatabase
    DatabaseName = 'demo.db'
  end
  object Customers: TSqlQuery
    Database = Database
    SQL = 'SELECT CustNo, Customer FROM Customers ORDER BY CustNo LIMIT 3'
  end
  object CustomerSource: TDataSource
    DataSet = Customers
  end
  object CustomerPipeline: TppDBPipeline
    DataSource = CustomerSource
  end
  object Cities: TSqlQuery
    Database = Database
    SQL = 'SELECT DISTINCT City FROM Customers ORDER BY City LIMIT 2'
  end
  object CitySource: TDataSource
    DataSet = Cities
  end
  object CityPipeline: TppDBPipeline
    DataSource = CitySource
  end
  object Report: TppReport
    DataPipeline = CustomerPipeline
    object Detail: TppDetailBand
      Height = 20000
      PrintHeight = phDynamic
      object CustomerText: TppDBText
        Left = 0
        Top = 0
        Width = 80000
        Height = 5000
        DataPipeline = CustomerPipeline
        DataField = 'Customer'
      end
      object Sub: TppSubReport
        Left = 10000
        Top = 6000
        Width = 100000
        Height = 10000
        TraverseAllData = True
        object Child: TppChildReport
          DataPipeline = %1
          object ChildDetail: TppDetailBand
            Height = 5000
            object CityText: TppDBText
              Left = 0
              Top = 0
              Width = 60000
              Height = 4500
              DataPipeline = %1
              DataField = 'City'
            end
          end
        end
      end
    end
  end
end
)")
        .arg(QLatin1String(childPipeline));
}

} // namespace

TEST_F(HostileModuleTest, AModuleWithAChildReportPrintsItUnlessItWouldNeverEnd)
{
    const QString fine = writeModule(QStringLiteral("cities.rtm"), customersWithCities("CityPipeline"));
    const ProgramRun run = print(fine);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = pdfPages(path(QStringLiteral("out.pdf"))).join(QLatin1Char('\n'));
    const auto customers
        = queryRows(FDatabase, QStringLiteral("SELECT Customer FROM Customers ORDER BY CustNo LIMIT 3"));
    const auto cities
        = queryRows(FDatabase, QStringLiteral("SELECT DISTINCT City FROM Customers ORDER BY City LIMIT 2"));
    ASSERT_EQ(customers.size(), 3);
    ASSERT_EQ(cities.size(), 2);
    for (const auto &customer : customers)
        EXPECT_EQ(text.count(customer.value(0).toString()), 1) << customer.value(0).toString().toStdString();
    for (const auto &city : cities)
        EXPECT_GE(text.count(city.value(0).toString()), 3) << city.value(0).toString().toStdString();

    // A child moving its parent's own pipeline would start the parent's records over with every print.
    const QString endless
        = writeModule(QStringLiteral("endless.rtm"), customersWithCities("CustomerPipeline"));
    const ProgramRun refused = print(endless);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(
        refused.err.contains(QLatin1String("Subreport 'Sub' cannot print from pipeline 'CustomerPipeline': a "
                                           "report it lies in already prints from it")))
        << refused.err.toStdString();
}

TEST_F(HostileModuleTest, BadInputFilesAndNamesAreRefusedAndNothingIsReplaced)
{
    const QString notADatabase = path(QStringLiteral("notes.txt"));
    writeFile(notADatabase, QByteArray(8192, 'x'));
    const QString emptyArchive = path(QStringLiteral("empty.vra"));
    {
        TppArchiveDevice device;
        device.SetFileName(emptyArchive);
        device.StartJob(QStringLiteral("Nothing"));
        device.EndJob();
    }
    const QString module = QStringLiteral(VANDREL_DEMO_MODULE);
    const struct
    {
        QStringList arguments;
        const char *message;
        int exitCode = 1; // 2 for a command line the command cannot follow
    } cases[] = {
        {{"print", module, "--db", "", "--out", path("out.pdf")}, "--db needs a database file name", 2},
        {{"print", module, "--db", notADatabase, "--out", path("out.pdf")},
         "is not an SQLite database: file is not a database"},
        {{"render", emptyArchive, "--out", path("out.pdf")}, "holds no pages"},
        {{"demo-db", FDatabase}, "exists already"},
    };
    const QByteArray databaseBefore = fileBytes(FDatabase);
    for (const auto &c : cases) {
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        writeFile(path(QStringLiteral("out.pdf")), "an earlier output");
        const QStringList before = filesInFolder();
        const ProgramRun run = runVandrel(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        EXPECT_TRUE(run.err.startsWith(QLatin1String("ERROR: "))) << what << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << what << "\n" << run.err.toStdString();
        EXPECT_EQ(fileBytes(path(QStringLiteral("out.pdf"))), QByteArray("an earlier output")) << what;
        EXPECT_EQ(filesInFolder(), before) << what;
        EXPECT_EQ(fileBytes(FDatabase), databaseBefore) << what;
    }
}
