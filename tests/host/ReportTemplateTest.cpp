// tests/host/ReportTemplateTest.cpp — a report saved to its template file or table row and loaded back
// in place: what prints afterwards is what was stored, and a load that fails changes nothing.
#include "Host/report/ReportTemplate.h"
#include "Host/core/Exception.h"
#include "Host/data/JITPipeline.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "Host/template/TemplateTable.h"

#include "tests/support/PrintedReport.h"

#include <QFile>
#include <QMetaProperty>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace ppPageEnums;
using namespace ppReportEnums;

namespace {

using namespace testing_support;

// Builds small reports owned by the fixture's owner component and remembers the title label of the
// one built last. changeAfterSaving alters that label, and the tests watch it through a QPointer
// to see whether a load replaced it.
class ReportTemplateTest : public PrintedReportTest
{
protected:
    // A landscape two-pass report over three records of a pipeline of its own: a title and a detail
    // line showing the record's name.
    TppReport *newReport(const QString &title)
    {
        // FOwner is passed as the owner. Tests that build one report per case also delete it
        // themselves, so it is gone before the next case.
        auto *report = new TppReport(&FOwner);
        report->SetName(QStringLiteral("Letters"));
        // Two passes and landscape paper are the stored settings that changeAfterSaving flips. The
        // tests read them back through PassSetting() and the shape of the printed page.
        report->SetPassSetting(psTwoPass);
        report->PrinterSetup()->SetOrientation(poLandscape);
        // The pipeline is created in the report's data module, and after a load from file the test
        // expects the loaded pipeline to have that same owner.
        auto *pipeline = new TppJITPipeline(report->DataModule());
        pipeline->SetName(QStringLiteral("Names"));
        pipeline->DefineField(QStringLiteral("Name"), dtString, 20);
        // Three records match the loop in expectStoredReport, which looks for Name-1 to Name-3.
        pipeline->SetRecordCount(3);
        supplyValues(pipeline);
        report->SetDataPipeline(pipeline);
        // The title band is 10 mm high and holds a 120 mm by 6 mm label 1 mm from its top. FTitle
        // keeps this label so that later code can change its caption or watch it disappear.
        FTitle = addText<TppLabel>(addBand<TppTitleBand>(report, 10 * mm), 0, 1 * mm, 120 * mm, 6 * mm);
        FTitle->SetCaption(title);
        // The detail band prints the Name field once per record.
        addDBText(addBand<TppDetailBand>(report, 8 * mm), pipeline, QStringLiteral("Name"));
        return report;
    }

    // Values are code, which templates do not keep: a pipeline read back gets them again here.
    static void supplyValues(TppDataPipeline *pipeline)
    {
        // A failed ASSERT leaves only this helper, which is why it returns void. The caller goes
        // on with a pipeline that has no value callback.
        auto *names = qobject_cast<TppJITPipeline *>(pipeline);
        ASSERT_NE(names, nullptr);
        // The index is zero-based and the field name is ignored. Index 0 gives "Name-1", so the
        // three records print Name-1, Name-2 and Name-3.
        names->OnGetFieldValue
            = [](const QString &, int index) { return Variant(QStringLiteral("Name-%1").arg(index + 1)); };
    }

    // What a stored report prints once it is loaded: its title and its three records.
    static void expectStoredReport(const PrintedPdf &pdf, const QString &title)
    {
        // A 10 mm title and three 8 mm detail lines must fit on a single page, so any second page
        // means the stored layout changed.
        ASSERT_EQ(pdf.pageCount(), 1);
        const QString text = pdf.text(1);
        EXPECT_TRUE(text.contains(title)) << text.toStdString();
        for (int record = 1; record <= 3; ++record)
            EXPECT_TRUE(text.contains(QStringLiteral("Name-%1").arg(record))) << text.toStdString();
    }

    // Changes that a load must undo: another title, a band more, portrait paper, one pass.
    void changeAfterSaving(TppReport *report)
    {
        // Each change here differs from the stored template in a way the tests check: the caption,
        // the summary band, the orientation and the pass setting.
        FTitle->SetCaption(QStringLiteral("Changed title"));
        // The stored report has no summary band, so after a load SummaryBand() must be null and
        // "Added summary" must not print.
        addText<TppLabel>(addBand<TppSummaryBand>(report, 10 * mm), 0, 1 * mm, 60 * mm, 6 * mm)
            ->SetCaption(QStringLiteral("Added summary"));
        report->PrinterSetup()->SetOrientation(poPortrait);
        report->SetPassSetting(psOnePass);
    }

    // Reopens the PDF file at path to measure its first page. It returns false if the file cannot
    // be loaded or has no pages. Otherwise it returns true only when the page is wider than it is
    // tall.
    static bool printsLandscape(const PrintedPdf &pdf, const QString &path)
    {
        std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
        if (!document || pdf.pageCount() < 1)
            return false;
        const QSizeF size = document->page(0)->pageSizeF();
        return size.width() > size.height();
    }

    // Not owning: a successful load destroys the label, so tests copy it into a QPointer before
    // loading rather than reading this pointer afterwards.
    TppLabel *FTitle = nullptr;
};

TEST_F(ReportTemplateTest, ReportLoadedFromItsFileReplacesWhatChangedSinceSaving)
{
    TppReport *report = newReport(QStringLiteral("Stored title"));
    const QString path = FDir.filePath(QStringLiteral("letters.rtm"));
    // The same file name serves SaveToFile now and LoadFromFile later, and the test checks
    // afterwards that the load did not clear it.
    report->Template()->SetFileName(path);
    report->Template()->SaveToFile();
    changeAfterSaving(report);
    // A QPointer becomes null once the label is destroyed, which a plain pointer could not show.
    QPointer<TppLabel> changedTitle = FTitle;

    // Loading replaces the report's components in place; the report object itself and its name
    // stay.
    report->Template()->LoadFromFile();
    EXPECT_TRUE(changedTitle.isNull()); // the report's own components went
    EXPECT_EQ(report->Name(), QStringLiteral("Letters"));
    EXPECT_EQ(report->Template()->FileName(), path);
    EXPECT_EQ(report->PassSetting(), psTwoPass);
    EXPECT_EQ(report->SummaryBand(), nullptr);
    // The report's pipeline is the one its template holds, now in the report's own data module.
    ASSERT_NE(report->DataPipeline(), nullptr);
    // Ownership by the report's data module shows that the pipeline came from the template rather
    // than from the one built in newReport.
    EXPECT_EQ(report->DataPipeline()->Owner(), report->DataModule());
    // OnGetFieldValue is code and is not saved, so it must be set again before printing, or the
    // records would print no names.
    supplyValues(report->DataPipeline());

    const QString pdfPath = FDir.filePath(QStringLiteral("loaded.pdf"));
    // The PDF goes to a known path so printsLandscape can open the same file again.
    const PrintedPdf pdf = printToPdf(report, pdfPath);
    expectStoredReport(pdf, QStringLiteral("Stored title"));
    EXPECT_FALSE(pdf.allText().contains(QLatin1String("Changed title")));
    EXPECT_FALSE(pdf.allText().contains(QLatin1String("Added summary")));
    EXPECT_TRUE(printsLandscape(pdf, pdfPath));
}

TEST_F(ReportTemplateTest, AFailedLoadLeavesTheReportAsItWas)
{
    // This file holds a readable component, a lone label, that is not a report.
    const QString notAReport = FDir.filePath(QStringLiteral("label.rtm"));
    {
        TppLabel label;
        label.SetName(QStringLiteral("Lonely"));
        // The inner scope destroys the label once it is saved.
        ppSaveComponentToFile(&label, notAReport);
    }
    const QString broken = FDir.filePath(QStringLiteral("broken.rtm"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A text-form report whose band names a class that does not exist.
        file.write("object Letters: TppReport\n  object Band: TppNoSuchBand\n  end\nend\n");
    }
    // Each case pairs a template path with a part of the message its failed load must give. The
    // empty path checks loading with no file name set.
    const struct
    {
        QString path;
        const char *messagePart;
    } cases[] = {
        {FDir.filePath(QStringLiteral("missing.rtm")), "missing.rtm"},
        {broken, "TppNoSuchBand"},
        {notAReport, "not a report"},
        {QString(), "No template file name"},
    };
    for (const auto &c : cases) {
        // A fresh report per case means no case's failure can leak into the next.
        TppReport *report = newReport(QStringLiteral("Current title"));
        QPointer<TppLabel> title = FTitle;
        // The component count before the load is compared after it, so a partial load that adds or
        // drops components is caught.
        const int componentCount = report->ComponentCount();
        report->Template()->SetFileName(c.path);
        try {
            report->Template()->LoadFromFile();
            // Reached only when LoadFromFile does not throw.
            ADD_FAILURE() << "loaded " << c.path.toStdString();
        } catch (const Exception &error) {
            EXPECT_TRUE(error.Message().contains(QLatin1String(c.messagePart)))
                << error.Message().toStdString();
        }
        EXPECT_FALSE(title.isNull()) << c.path.toStdString();
        EXPECT_EQ(report->ComponentCount(), componentCount);
        // The pipeline was not replaced, so its value callback still works and the current title
        // and records print.
        expectStoredReport(print(report), QStringLiteral("Current title"));
        delete report;
    }
}

TEST_F(ReportTemplateTest, ReportLoadedFromItsTableRowReplacesWhatChangedAndKeepsWhereItCameFrom)
{
    // SetCreateIfMissing lets Open make a new database file in the test directory.
    TSqlDatabase database(&FOwner);
    database.SetName(QStringLiteral("TemplateDb"));
    database.SetDatabaseName(FDir.filePath(QStringLiteral("templates.db")));
    database.SetCreateIfMissing(true);
    database.Open();
    // Opening the connection named by ConnectionName with false as the second argument reuses the
    // connection database.Open() made, without opening it again.
    QSqlQuery(QSqlDatabase::database(database.ConnectionName(), false))
        .exec(QStringLiteral("CREATE TABLE Layouts (Title TEXT, Body TEXT)"));

    TppReport *report = newReport(QStringLiteral("Stored title"));
    // The settings name the table, the column that holds each row's name and the column that holds
    // the template text. SetName picks the row.
    TppTemplateDatabaseSettings *settings = report->Template()->DatabaseSettings();
    settings->SetDatabase(&database);
    settings->SetTableName(QStringLiteral("Layouts"));
    settings->SetNameField(QStringLiteral("Title"));
    settings->SetTemplateField(QStringLiteral("Body"));
    settings->SetName(QStringLiteral("Letter"));
    report->Template()->SaveToDatabase();
    changeAfterSaving(report);

    // A row that is not there fails and changes nothing.
    settings->SetName(QStringLiteral("Absent"));
    // Loading a name with no row must throw. The print that follows still shows the summary added
    // after saving, proving nothing was replaced.
    EXPECT_THROW(report->Template()->LoadFromDatabase(), Exception);
    EXPECT_TRUE(
        print(report, QStringLiteral("unchanged.pdf")).allText().contains(QLatin1String("Added summary")));

    settings->SetName(QStringLiteral("Letter"));
    report->Template()->LoadFromDatabase();
    // The database settings describe where the template lives, and the load from the row leaves
    // them as they were.
    EXPECT_EQ(settings->Database(), &database);
    EXPECT_EQ(settings->TableName(), QStringLiteral("Layouts"));
    supplyValues(report->DataPipeline());
    const PrintedPdf pdf = print(report, QStringLiteral("loaded.pdf"));
    expectStoredReport(pdf, QStringLiteral("Stored title"));
    EXPECT_FALSE(pdf.allText().contains(QLatin1String("Added summary")));

    // The stored row says nothing of where it is stored: the database may have another name elsewhere.
    QSqlQuery query(QSqlDatabase::database(database.ConnectionName(), false));
    // Reads the stored row directly with SQL, bypassing the template code.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT Body FROM Layouts WHERE Title = 'Letter'")));
    ASSERT_TRUE(query.next());
    EXPECT_FALSE(query.value(0).toString().contains(QLatin1String("DatabaseSettings")));
    delete report;
}

TEST_F(ReportTemplateTest, ReportSettingsAndTheStoredVersionTravelWithTheTemplate)
{
    TppReport report;
    report.SetName(QStringLiteral("Settings"));
    // Defaults are checked first, so the values read back below can only have come from what was
    // written.
    EXPECT_EQ(report.DeviceType(), QStringLiteral("Screen"));
    EXPECT_TRUE(report.TitleBeforeHeader());
    report.SetArchiveFileName(QStringLiteral("/tmp/run.raf"));
    report.SetTextFileName(QStringLiteral("/tmp/run.txt"));
    report.SetAllowPrintToArchive(true);
    report.SetDeviceType(QStringLiteral("Printer"));
    report.SetTitleBeforeHeader(false);
    report.Template()->SetFileName(QStringLiteral("/tmp/settings.rtm"));

    // The report is written in text form. At its default version "1.0" no Version line may appear.
    const QString text = ppWriteComponent(&report);
    EXPECT_FALSE(text.contains(QLatin1String("Version"))) << text.toStdString();
    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    auto *read = qobject_cast<TppReport *>(copy.get());
    ASSERT_NE(read, nullptr) << text.toStdString();
    EXPECT_EQ(read->ArchiveFileName(), QStringLiteral("/tmp/run.raf"));
    EXPECT_EQ(read->TextFileName(), QStringLiteral("/tmp/run.txt"));
    EXPECT_TRUE(read->AllowPrintToArchive());
    EXPECT_EQ(read->DeviceType(), QStringLiteral("Printer"));
    EXPECT_FALSE(read->TitleBeforeHeader());
    // Written as part of something else, the report keeps where its template lives.
    EXPECT_EQ(read->Template()->FileName(), QStringLiteral("/tmp/settings.rtm"));

    // A new report carries "1.0" and writes no version; a template's own version is kept as it says,
    // through reading and writing again.
    EXPECT_EQ(report.Version(), QStringLiteral("1.0"));
    EXPECT_EQ(read->Version(), QStringLiteral("1.0"));
    std::unique_ptr<TComponent> stored(
        ppReadComponent(QStringLiteral("object Stored: TppReport\n  Version = '7.02'\nend\n")));
    auto *storedReport = qobject_cast<TppReport *>(stored.get());
    ASSERT_NE(storedReport, nullptr);
    EXPECT_EQ(storedReport->Version(), QStringLiteral("7.02"));
    const QString again = ppWriteComponent(storedReport);
    EXPECT_TRUE(again.contains(QLatin1String("Version = '7.02'"))) << again.toStdString();
}

} // namespace
