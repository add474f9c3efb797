// tests/pipes/SystemPipelineTest.cpp — the system pipeline: its fields and the text that stores them,
// its values with and without a report, user fields, navigation, and what a report prints from it,
// read back from the PDF.
#include "Source/pipes/VandrelPipes.h"

#include "Host/core/DateTime.h"
#include "Host/core/FormatSettings.h"
#include "Host/core/SystemInfo.h"
#include "Host/data/JITPipeline.h"
#include "Host/report/Engine.h"
#include "Host/report/Group.h"
#include "Host/template/Template.h"
#include "Source/VandrelStrings.h"
#include "Source/components/VandrelControls.h"
#include "tests/support/PrintedReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <memory>

using namespace TppFieldEnums;
using namespace ppReportEnums;
using namespace testing_support;

namespace {

// Runs the action and returns the message of the Exception it throws; exceptions of any other type
// are not caught and pass through to the test.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &error) {
        return error.Message();
    }
    // A fixed sentinel rather than an empty string, so an action that throws nothing is not
    // mistaken for one whose error message happens to be empty.
    return QStringLiteral("<no error>");
}

// The pipeline's navigation, which the host calls, opened up for the tests.
class OpenSystemPipeline : public TQxSystemPipeline
{
public:
    using TQxSystemPipeline::CheckBOF;
    using TQxSystemPipeline::CheckEOF;
    using TQxSystemPipeline::GotoFirstRecord;
    using TQxSystemPipeline::TQxSystemPipeline;
    using TQxSystemPipeline::TraverseBy;
};

} // namespace

// A new pipeline holds the 28 built-in fields, identifiers -2 down to -29 in that order, each with
// tag 0, and its stored list is "1.3" followed by one six-part entry per field.
TEST(SystemPipeline, OffersTheBuiltInFieldsInOrder)
{
    ScopedFormatSettings locale;
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    const TQxSystemPipeline pipeline;
    const struct
    {
        const char *name;
        int identifier;
        TppDataType type;
        int width;
        int size;
    } expected[] = {
        {"Current Date & Time", -2, dtDateTime, 8, 10},
        {"Print Date & Time", -3, dtDateTime, 8, 10},
        {"Page Total Of Master Report", -4, dtLongint, 4, 4},
        {"Page Number In Master Report", -5, dtLongint, 4, 4},
        {"Copy Count", -6, dtLongint, 4, 4},
        {"Copy Number", -7, dtLongint, 4, 4},
        {"Username", -8, dtString, 256, 32},
        {"Computer Name", -9, dtString, 256, 32},
        {"Report Name", -10, dtString, 256, 32},
        {"Archive File Name", -11, dtString, 256, 32},
        {"Document Name", -12, dtString, 256, 32},
        {"Printer Name", -13, dtString, 256, 32},
        {"Template Name", -14, dtString, 256, 32},
        {"Text File Name", -15, dtString, 256, 32},
        {"Report Engine Version", -16, dtString, 10, 10},
        {"Vandrel Version", -17, dtString, 10, 10},
        {"Application File Name", -18, dtString, 256, 256},
        {"Application Parameters", -19, dtString, 256, 256},
        {"Application Author", -20, dtString, 256, 256},
        {"Application Copyright", -21, dtString, 256, 256},
        {"Application File Version", -22, dtString, 256, 256},
        {"Application Product Name", -23, dtString, 256, 256},
        {"Application Product Version", -24, dtString, 256, 256},
        {"Application Description", -25, dtString, 256, 256},
        {"Application Title", -26, dtString, 256, 256},
        {"Page Total Of Group", -27, dtLongint, 4, 4},
        {"Page Number In Group", -28, dtLongint, 4, 4},
        {"Auto Search Description", -29, dtString, 256, 256},
    };
    // Stopping here on a count mismatch keeps the loop below from indexing past the end of
    // FieldEntries.
    ASSERT_EQ(pipeline.FieldEntries.size(), std::size(expected));
    QString list = QStringLiteral("1.3");
    for (size_t i = 0; i < std::size(expected); ++i) {
        const tQxSystemField &entry = pipeline.FieldEntries.at(i);
        EXPECT_EQ(entry.FieldName, QLatin1String(expected[i].name));
        EXPECT_EQ(entry.FieldIdentifier, expected[i].identifier) << expected[i].name;
        EXPECT_EQ(entry.DataType, expected[i].type) << expected[i].name;
        EXPECT_EQ(entry.DisplayWidth, expected[i].width) << expected[i].name;
        EXPECT_EQ(entry.DataSize, expected[i].size) << expected[i].name;
        EXPECT_EQ(entry.FieldTag, 0);
        // Each entry is name, identifier, data type as its integer value, display width, data size
        // and tag. For example, Copy Number adds ":Copy Number,-7,<type>,4,4,0".
        list += QStringLiteral(":%1,%2,%3,%4,%5,0")
                    .arg(QLatin1String(expected[i].name))
                    .arg(expected[i].identifier)
                    .arg(int(expected[i].type))
                    .arg(expected[i].width)
                    .arg(expected[i].size);
    }
    EXPECT_EQ(pipeline.GetFieldList(), list);
    // The test expects exactly ten ApplicationInfo items on a freshly made pipeline.
    EXPECT_EQ(pipeline.ApplicationInfo.size(), 10);
}

TEST(SystemPipeline, DescribesItsFieldsToTheHost)
{
    TQxSystemPipeline pipeline;
    // MakeFieldEntry takes name, identifier, tag, data type, display width and data size, so
    // Region gets tag 7, width 20 and size 12.
    pipeline.MakeFieldEntry(QStringLiteral("Region"), 1, 7, dtString, 20, 12);
    // 28 built-in fields plus Region gives 29.
    ASSERT_EQ(pipeline.FieldCount(), 29);
    // The name is looked up without regard to letter case.
    const TppField *page = pipeline.FieldByName(QStringLiteral("page number in master report"));
    EXPECT_EQ(page->DataType(), dtLongint);
    // Alignment follows the data type: the Longint field is right-justified and the string field
    // below is left-justified.
    EXPECT_EQ(page->Alignment(), taRightJustify);
    const TppField *region = pipeline.FieldByName(QStringLiteral("Region"));
    EXPECT_EQ(region->Size(), 12);
    EXPECT_EQ(region->DisplayWidth(), 20);
    EXPECT_EQ(region->Alignment(), taLeftJustify);
    // An unknown name is not an error for these queries; they give dtNotKnown, width 4 and size 0.
    EXPECT_EQ(pipeline.GetFieldDataType(QStringLiteral("No such field")), dtNotKnown);
    EXPECT_EQ(pipeline.GetFieldDisplayWidth(QStringLiteral("No such field")), 4);
    EXPECT_EQ(pipeline.GetFieldSize(QStringLiteral("No such field")), 0);
    // An update keeps the entry's place and takes the name's new letter case.
    pipeline.MakeFieldEntry(QStringLiteral("REGION"), 2, 0, dtInteger, 6, 4);
    EXPECT_EQ(pipeline.FieldEntries.size(), 29);
    EXPECT_EQ(pipeline.FieldEntries.last().FieldName, QLatin1String("REGION"));
    EXPECT_EQ(pipeline.FieldByName(QStringLiteral("Region"))->DataType(), dtInteger);
}

// "1.3" is the current list version. A "1.2" list, or one with no version prefix, gains the Auto
// Search Description entry in front unless it already holds one. An empty list, or a bare "1.3",
// yields no entries at all.
TEST(SystemPipeline, ReadsEveryVersionOfTheStoredFieldList)
{
    const QString autoSearch = QStringLiteral("Auto Search Description,-29,10,256,256,0");
    const struct
    {
        const char *stored;
        QStringList entries;
    } cases[] = {
        {"1.3:Region,1,10,6,0,0", {"Region,1,10,6,0,0"}},
        // Lists written before the auto-search field existed gain it in front.
        {"1.2:Username,-8,10,256,32,0:Copy Number,-7,12,4,4,0",
         {autoSearch, "Username,-8,10,256,32,0", "Copy Number,-7,12,4,4,0"}},
        {"1.2:Username,-8,10,256,32,0:Auto Search Description,-29,10,256,256,0",
         {"Username,-8,10,256,32,0", autoSearch}},
        {"Username,-8,10,256,32,0", {autoSearch, "Username,-8,10,256,32,0"}},
        // Parts left out take their defaults: an integer field, width 6, size 4.
        {"1.3:Extra", {"Extra,0,4,6,4,0"}},
        {"1.3:Extra,3,10", {"Extra,3,10,6,4,0"}},
        {"", {}},
        {"1.3", {}},
        {"1.2", {autoSearch}},
    };
    // The stored text goes inside single quotes in a minimal template, so none of these cases may
    // contain a quote.
    for (const auto &c : cases) {
        // Read from a template, written again in the current version, and read once more.
        const QString text = QStringLiteral("object Info: TQxSystemPipeline\n  FieldList = '%1'\nend\n")
                                 .arg(QString::fromUtf8(c.stored));
        std::unique_ptr<TComponent> read(ppReadComponent(text));
        auto *pipeline = qobject_cast<TQxSystemPipeline *>(read.get());
        ASSERT_NE(pipeline, nullptr);
        // With no entries GetFieldList gives an empty string, not a bare "1.3". For example, "1.2"
        // alone still yields one entry and therefore a "1.3:" prefix.
        const QString expected
            = c.entries.isEmpty() ? QString() : QStringLiteral("1.3:") + c.entries.join(':');
        EXPECT_EQ(pipeline->GetFieldList(), expected) << c.stored;
        EXPECT_EQ(pipeline->FieldCount(), c.entries.size()) << c.stored;

        // Writing always uses the current version, so reading the output must not add the
        // auto-search entry a second time.
        std::unique_ptr<TComponent> again(ppReadComponent(ppWriteComponent(pipeline)));
        EXPECT_EQ(qobject_cast<TQxSystemPipeline *>(again.get())->FieldEntries, pipeline->FieldEntries)
            << c.stored;
    }
}

// Outside template reading, SetFieldList leaves the entries untouched.
TEST(SystemPipeline, TakesItsFieldListOnlyFromATemplate)
{
    TQxSystemPipeline pipeline;
    const QString before = pipeline.GetFieldList();
    pipeline.SetFieldList(QStringLiteral("1.3:Region,1,10,6,0,0"));
    EXPECT_EQ(pipeline.GetFieldList(), before);
}

TEST(SystemPipeline, FieldListRoundTripsThroughATemplate)
{
    // The pipeline and report share an owner, so the Report reference is written by component name
    // ("Report = Letter") and resolved again when the module is read back.
    TDataModule module;
    module.SetName(QStringLiteral("Module"));
    auto *report = new TppReport(&module);
    report->SetName(QStringLiteral("Letter"));
    auto *pipeline = new TQxSystemPipeline(&module);
    pipeline->SetName(QStringLiteral("Info"));
    pipeline->SetReport(report);
    pipeline->MakeFieldEntry(QStringLiteral("Region"), 1, 42, dtString, 30, 20);
    pipeline->MakeFieldEntry(QStringLiteral("Copy Number"), -7, 3, dtLongint, 5, 4);

    const QString text = ppWriteComponent(&module);
    EXPECT_TRUE(text.contains(QStringLiteral("Report = Letter"))) << text.toStdString();
    std::unique_ptr<TComponent> read(ppReadComponent(text));
    auto *readPipeline = qobject_cast<TQxSystemPipeline *>(read->FindComponent(QStringLiteral("Info")));
    ASSERT_NE(readPipeline, nullptr);
    EXPECT_EQ(readPipeline->FieldEntries, pipeline->FieldEntries);
    EXPECT_EQ(readPipeline->Report(), read->FindComponent(QStringLiteral("Letter")));
    // After reading, the pipeline linked to a report reports copy number 1.
    EXPECT_EQ(readPipeline->CopyNumber(), 1);
}

TEST(SystemPipeline, ValuesWithoutAReport)
{
    // A GUI application object is set up before any values are read.
    ensureGuiTestApplication();
    TQxSystemPipeline pipeline;
    // Both date-time values are taken between these two clock readings, so each must fall within
    // that span.
    const TDateTime before = DateTimeFromQDateTime(QDateTime::currentDateTime());
    const Variant now = pipeline.GetFieldValue(QStringLiteral("Current Date & Time"));
    const Variant printed = pipeline.GetFieldValue(QStringLiteral("Print Date & Time"));
    const TDateTime after = DateTimeFromQDateTime(QDateTime::currentDateTime());
    for (const Variant &value : {now, printed}) {
        EXPECT_GE(value.toDateTime(), before);
        EXPECT_LE(value.toDateTime(), after);
    }

    // The expected user name is read from the password database for the effective user id.
    passwd *user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    const struct
    {
        const char *field;
        Variant expected;
    } cases[] = {
        {"Page Total Of Master Report", Variant(qint32(1))},
        {"Page Number In Master Report", Variant(qint32(1))},
        {"Page Total Of Group", Variant(qint32(1))},
        {"Page Number In Group", Variant(qint32(1))},
        {"Copy Count", Variant(qint32(1))},
        {"Copy Number", Variant(qint32(0))}, // no print has started
        {"Report Name", Variant(QString())},
        {"Document Name", Variant(QString())},
        {"Report Engine Version", Variant(QString())},
        {"Auto Search Description", Variant(QString())},
        {"Vandrel Version", Variant("1.3")},
        {"Username", Variant(QString::fromLocal8Bit(user->pw_name))},
        {"Computer Name", Variant(QSysInfo::machineHostName())},
        {"Application File Name", Variant(QCoreApplication::applicationFilePath())},
        {"copy count", Variant(qint32(1))}, // names match without regard to case
    };
    for (const auto &c : cases) {
        // Field names are matched without regard to case, as the lower-case "copy count" case
        // shows.
        const Variant value = pipeline.GetFieldValue(QString::fromUtf8(c.field));
        // Comparing text and emptiness, rather than the Variants themselves, lets a value pass
        // even if its integer type differs from qint32, and treats null and empty strings alike.
        EXPECT_EQ(value.toString(), c.expected.toString()) << c.field;
        EXPECT_EQ(value.isNullOrEmpty(), c.expected.isNullOrEmpty()) << c.field;
    }
}

TEST(SystemPipeline, RefusesNamesAndIdentifiersItCannotRead)
{
    TQxSystemPipeline pipeline;
    // An unknown name gives the message without any quoted name.
    EXPECT_EQ(errorOf([&] { pipeline.GetFieldValue(QStringLiteral("No such field")); }),
              QLatin1String("ERROR: Unknown field name"));
    // Identifier -1 is negative, so it is looked for among the built-in values; none matches.
    // Unlike an unknown name, this message quotes the field's name.
    pipeline.MakeFieldEntry(QStringLiteral("Odd"), -1, 0, dtString, 6, 4);
    EXPECT_EQ(errorOf([&] { pipeline.GetFieldValue(QStringLiteral("Odd")); }),
              QLatin1String("ERROR: Unknown field name \"Odd\"."));
}

// Entries with positive identifiers are user fields. With no OnGetValue handler set, they read as
// empty.
TEST(SystemPipeline, UserFieldsComeFromOnGetValue)
{
    TQxSystemPipeline pipeline;
    pipeline.MakeFieldEntry(QStringLiteral("Region"), 3, 77, dtString, 20, 20);
    EXPECT_TRUE(pipeline.GetFieldValue(QStringLiteral("Region")).isEmpty()); // nobody supplies it

    QString askedName;
    // The -1 starting values are not the 3 and 77 the test expects, so a handler that never runs
    // is caught.
    qint32 askedIdentifier = -1, askedTag = -1;
    pipeline.OnGetValue
        = [&](QObject *sender, const QString &name, qint32 identifier, qint32 tag, Variant &value) {
              EXPECT_EQ(sender, &pipeline);
              askedName = name;
              askedIdentifier = identifier;
              askedTag = tag;
              value = Variant(QStringLiteral("North"));
          };
    // Looked up as "region", the handler is still given the entry's own spelling, "Region", along
    // with its identifier and tag.
    EXPECT_EQ(pipeline.GetFieldValue(QStringLiteral("region")).toString(), QLatin1String("North"));
    EXPECT_EQ(askedName, QLatin1String("Region"));
    EXPECT_EQ(askedIdentifier, 3);
    EXPECT_EQ(askedTag, 77);
    // With two entries of one name the later one is read.
    pipeline.FieldEntries.append({QStringLiteral("Region"), dtString, 5, 8, 6, 4});
    // The lookup takes the later of the two entries named Region, so the handler now sees 5 and 8.
    pipeline.GetFieldValue(QStringLiteral("Region"));
    EXPECT_EQ(askedIdentifier, 5);
    EXPECT_EQ(askedTag, 8);
}

TEST(SystemPipeline, NavigatesItsOneRecordAndRefusesWhileClosed)
{
    OpenSystemPipeline pipeline;
    int opened = 0, closed = 0;
    pipeline.OnOpen = [&](QObject *) { ++opened; };
    pipeline.OnClose = [&](QObject *) { ++closed; };
    const QString closedError = QStringLiteral("Cannot set while closed.");
    // Every one of these navigation calls must throw the same closed-pipeline error while the
    // pipeline is not open.
    const std::function<void()> moves[] = {
        [&] { pipeline.GotoFirstRecord(); }, [&] { pipeline.TraverseBy(1); },
        [&] { pipeline.CheckBOF(); },        [&] { pipeline.CheckEOF(); },
        [&] { pipeline.GetBookmark(); },     [&] { pipeline.GotoBookmark(1); },
        [&] { pipeline.SetRecNo(1); },
    };
    for (const auto &move : moves)
        EXPECT_EQ(errorOf(move), closedError);

    // Open fires OnOpen once.
    pipeline.Open();
    EXPECT_EQ(opened, 1);
    int records = 0;
    // The pipeline holds exactly one record, so this loop runs once.
    for (pipeline.First(); !pipeline.Eof(); pipeline.Next())
        ++records;
    EXPECT_EQ(records, 1);
    pipeline.GotoFirstRecord();
    // One step past the single record reaches EOF.
    pipeline.TraverseBy(1);
    EXPECT_TRUE(pipeline.CheckEOF());
    // Two steps back from there reach BOF.
    pipeline.TraverseBy(-2);
    EXPECT_TRUE(pipeline.CheckBOF());
    // The bookmark of the single record is 0.
    EXPECT_EQ(pipeline.GetBookmark(), 0);

    pipeline.Close();
    EXPECT_EQ(closed, 1);
    for (const auto &move : moves)
        EXPECT_EQ(errorOf(move), closedError);
    // Reading a value opens it again.
    pipeline.GetFieldValue(QStringLiteral("Copy Count"));
    EXPECT_TRUE(pipeline.Active());
    EXPECT_EQ(opened, 2);
}

TEST(SystemPipeline, ForgetsAReportThatIsFreed)
{
    TComponent owner;
    auto *report = new TppReport(&owner);
    TQxSystemPipeline pipeline;
    pipeline.SetReport(report);
    // SetReport registers the pipeline with the report's engine for event notification; deleting
    // the report is what clears the link.
    EXPECT_TRUE(report->Engine()->HasEventNotify(&pipeline));
    delete report;
    EXPECT_EQ(pipeline.Report(), nullptr);
    // With the report gone, Report Name reads as empty rather than failing.
    EXPECT_EQ(pipeline.GetFieldValue(QStringLiteral("Report Name")).toString(), QString());
}

TEST(SystemPipeline, ApplicationFieldsTellWhatTheProgramDeclares)
{
    // The application's organisation, version and name are changed below; the guard puts them back
    // and clears the declaration, even when an assertion fails.
    ensureGuiTestApplication();
    const QString organisation = QCoreApplication::organizationName();
    const QString version = QCoreApplication::applicationVersion();
    const QString name = QCoreApplication::applicationName();
    const auto restore = qScopeGuard([&] {
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationVersion(version);
        QCoreApplication::setApplicationName(name);
        ppDeclareApplication({}, {});
    });
    const QStringList fields
        = {"Application Author",       "Application Copyright",       "Application File Version",
           "Application Product Name", "Application Product Version", "Application Description",
           "Application Title"};

    // A program that declares nothing has no version information: empty texts, never an error.
    QCoreApplication::setOrganizationName({});
    QCoreApplication::setApplicationVersion({});
    ppDeclareApplication({}, {});
    // This pipeline is made after everything is cleared, so the snapshot it takes is empty.
    TQxSystemPipeline undeclared;
    for (const QString &field : fields)
        EXPECT_EQ(undeclared.GetFieldValue(field), Variant(QString())) << field.toStdString();

    QCoreApplication::setOrganizationName(QStringLiteral("Harbour Tools"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.1"));
    QCoreApplication::setApplicationName(QStringLiteral("Invoicer"));
    ppDeclareApplication(QStringLiteral("Prints invoices"), QStringLiteral("(C) 2026 Harbour Tools"));
    // Made after the declaration, this pipeline captures the declared values.
    TQxSystemPipeline declared;
    const QStringList expected = {"Harbour Tools", "(C) 2026 Harbour Tools", "4.2.1",   "Invoicer",
                                  "4.2.1",         "Prints invoices",        "Invoicer"};
    for (qsizetype i = 0; i < fields.size(); ++i)
        EXPECT_EQ(declared.GetFieldValue(fields[i]).toString(), expected[i]) << fields[i].toStdString();
    // Gathered once, when the pipeline was made.
    QCoreApplication::setApplicationVersion(QStringLiteral("5.0"));
    // The version changed after construction does not show, since the values were gathered when
    // the pipeline was made.
    EXPECT_EQ(declared.GetFieldValue(QStringLiteral("Application File Version")).toString(),
              QLatin1String("4.2.1"));
    // The earlier pipeline keeps its empty snapshot even though values are now declared.
    EXPECT_EQ(undeclared.GetFieldValue(QStringLiteral("Application Author")).toString(), QString());
}

// ---- Printed -------------------------------------------------------------------------------------

class SystemPipelinePrintTest : public PrintedReportTest
{
protected:
    // A two-pass report of records lines, ten to a page, with a system pipeline named ppSystemInfo.
    TppReport *report(int records)
    {
        // The JIT pipeline supplies values through OnGetFieldValue for a zero-based record index,
        // so No is index + 1.
        auto *lines = new TppJITPipeline(&FOwner);
        lines->SetName(QStringLiteral("Lines"));
        lines->DefineField(QStringLiteral("No"), dtInteger);
        lines->DefineField(QStringLiteral("Region"), dtString, 10);
        // The record count alone decides how many detail lines print.
        lines->SetRecordCount(records);
        // The first fifteen lines are of region North, the others of South.
        lines->OnGetFieldValue = [](const QString &field, int index) {
            if (field == QLatin1String("Region"))
                return Variant(index < 15 ? QStringLiteral("North") : QStringLiteral("South"));
            return Variant(qint32(index + 1));
        };
        FLines = lines;

        auto *report = new TppReport(&FOwner);
        report->SetName(QStringLiteral("SalesReport"));
        report->SetPassSetting(psTwoPass);
        report->SetDataPipeline(lines);
        report->SetArchiveFileName(QStringLiteral("sales.vra"));
        report->PrinterSetup()->SetDocumentName(QStringLiteral("Monthly sales"));
        // The detail band is 25 mm high, giving ten lines a page. For example, 25 records make
        // pages of 10, 10 and 5.
        auto *detail = addBand<TppDetailBand>(report, 25 * mm);
        auto *line = addText<TQxText>(detail, 0, 1 * mm, 60 * mm, 6 * mm);
        line->SetCaption(QStringLiteral("Line {Lines.No}"));
        line->SetMergeEnabled(true);
        FFooter = addBand<TppFooterBand>(report, 30 * mm);

        // The system pipeline is owned by FOwner alongside the report. It is named ppSystemInfo
        // because the merge fields in the captions refer to it by that name.
        FInfo = new TQxSystemPipeline(&FOwner);
        FInfo->SetName(QStringLiteral("ppSystemInfo"));
        FInfo->SetReport(report);
        return report;
    }

    // topMMThou is the top position in the same units as the mm constant; the text spans 190 mm of
    // the footer and merges its caption's fields.
    TQxText *footerText(const QString &caption, int topMMThou)
    {
        auto *text = addText<TQxText>(FFooter, 0, topMMThou, 190 * mm, 6 * mm);
        text->SetCaption(caption);
        text->SetMergeEnabled(true);
        return text;
    }

    TppDataPipeline *FLines = nullptr;
    TppFooterBand *FFooter = nullptr;
    TQxSystemPipeline *FInfo = nullptr;
};

TEST_F(SystemPipelinePrintTest, PrintsPageNumbersTotalsAndCopiesOnEveryPage)
{
    // Three copies of three pages make nine, and the page numbers restart with each copy.
    TppReport *sales = report(25); // three pages
    footerText(QStringLiteral("Page {ppSystemInfo.Page Number In Master Report:#,0;-#,0} of "
                              "{ppSystemInfo.Page Total Of Master Report:#,0;-#,0}"),
               1 * mm);
    footerText(QStringLiteral("Copy {ppSystemInfo.Copy Number} of {ppSystemInfo.Copy Count}"), 8 * mm);
    // The same value through a data-aware component.
    auto *copy = addDBText(FFooter, FInfo, QStringLiteral("Copy Number"), 100 * mm);
    copy->SetTop(15 * mm);
    sales->PrinterSetup()->SetCopies(3);

    const PrintedPdf pdf = print(sales);
    ASSERT_EQ(pdf.pageCount(), 9);
    for (int page = 1; page <= 9; ++page) {
        const QString text = pdf.text(page).simplified();
        // For example, PDF page 5 is page (4 % 3) + 1 = 2 of copy (4 / 3) + 1 = 2.
        const int pageOfCopy = (page - 1) % 3 + 1;
        const int copyNo = (page - 1) / 3 + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(pageOfCopy))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Copy %1 of 3").arg(copyNo))) << text.toStdString();
        EXPECT_EQ(pdf.words(page).last().first, QString::number(copyNo)) << text.toStdString();
    }
    // The pipeline was opened for the run like the report's own, and closed after it.
    EXPECT_FALSE(FInfo->Active());
}

TEST_F(SystemPipelinePrintTest, PrintsPageNumbersOfTheGroupAndOfTheWholeReport)
{
    // With NewPage set, North's 15 lines take pages of 10 and 5, and South's 20 take two pages of
    // 10, giving four in all.
    TppReport *sales = report(35); // North: fifteen lines on two pages; South: twenty on two more
    auto *group = new TppGroup(sales);
    group->SetBreakName(QStringLiteral("Region"));
    group->SetDataPipeline(FLines);
    group->SetNewPage(true);
    // Group page numbers restart at each region, while the master-report page numbers run 1 to 4
    // across the whole report.
    group->SetResetPageNo(true);
    footerText(QStringLiteral("Group page {ppSystemInfo.Page Number In Group} of {ppSystemInfo.Page Total Of "
                              "Group}, page {ppSystemInfo.Page Number In Master Report} of "
                              "{ppSystemInfo.Page Total Of Master Report}"),
               1 * mm);
    const PrintedPdf pdf = print(sales);
    ASSERT_EQ(pdf.pageCount(), 4);
    const int groupPages[] = {1, 2, 1, 2}; // North, North, South, South
    for (int page = 1; page <= 4; ++page) {
        const QString text = pdf.text(page).simplified();
        EXPECT_TRUE(text.contains(
            QStringLiteral("Group page %1 of 2, page %2 of 4").arg(groupPages[page - 1]).arg(page)))
            << text.toStdString();
    }
}

TEST_F(SystemPipelinePrintTest, PrintsEveryBuiltInFieldThroughMergeFields)
{
    TppReport *sales = report(1);
    // 29 fields at 8 mm apart need 232 mm, so the footer is enlarged to 240 mm.
    FFooter->SetHeight(240 * mm);
    FInfo->MakeFieldEntry(QStringLiteral("Region"), 1, 42, dtString, 20, 20);
    // The handler's text shows name, identifier and tag, so Region is expected to print as
    // "Region/1/42".
    FInfo->OnGetValue = [](QObject *, const QString &name, qint32 identifier, qint32 tag, Variant &value) {
        value = Variant(QStringLiteral("%1/%2/%3").arg(name).arg(identifier).arg(tag));
    };
    int top = 0;
    for (const tQxSystemField &entry : std::as_const(FInfo->FieldEntries)) {
        const bool isDate = entry.DataType == dtDateTime;
        // Date fields get a report format with seconds ("nn" for minutes), which is parsed back
        // below using Qt's "yyyy-MM-dd HH:mm:ss".
        footerText(QStringLiteral("%1 = [{ppSystemInfo.%1%2}]")
                       .arg(entry.FieldName, isDate ? QStringLiteral(":yyyy-mm-dd hh:nn:ss") : QString()),
                   top);
        top += 8 * mm;
    }
    // The bounds are widened by a second each way because the printed time is cut to whole
    // seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const PrintedPdf pdf = print(sales);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.text(1);

    const auto printedValue = [&](const QString &field) {
        // The field name is escaped because names contain "&". The capture takes everything up to
        // the first "]".
        const QRegularExpression line(QRegularExpression::escape(field)
                                      + QStringLiteral(" = \\[([^\\]]*)\\]"));
        const QRegularExpressionMatch match = line.match(text);
        EXPECT_TRUE(match.hasMatch()) << field.toStdString() << " in " << text.toStdString();
        return match.captured(1);
    };
    for (const char *field : {"Current Date & Time", "Print Date & Time"}) {
        const QDateTime printed = QDateTime::fromString(printedValue(QString::fromUtf8(field)),
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_TRUE(printed >= before && printed <= after) << field;
    }
    passwd *user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    const struct
    {
        const char *field;
        QString expected;
    } cases[] = {
        {"Page Total Of Master Report", "1"},
        {"Page Number In Master Report", "1"},
        {"Page Total Of Group", "1"},
        {"Page Number In Group", "1"},
        {"Copy Count", "1"},
        {"Copy Number", "1"},
        {"Username", QString::fromLocal8Bit(user->pw_name)},
        {"Computer Name", QSysInfo::machineHostName()},
        {"Report Name", "SalesReport"},
        {"Archive File Name", "sales.vra"},
        {"Document Name", "Monthly sales"},
        {"Report Engine Version", "1.0"}, // the version of a report no template has given another
        {"Vandrel Version", "1.3"},
        {"Application File Name", QCoreApplication::applicationFilePath()},
        {"Region", "Region/1/42"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printedValue(QString::fromUtf8(c.field)), c.expected) << c.field;
}
