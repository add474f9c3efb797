// tests/host/RunSplitTest.cpp — a report split as it prints: burst into one document per value of a
// group (pages numbered per document, each named from its first record) and filtered to the values of
// a group a filter accepts (the others passed over without a trace), read back from the PDF.
#include "Host/data/JITPipeline.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/report/Shard.h"

#include "tests/support/PrintedReport.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using namespace ppReportEnums;
using namespace ppSystemVariableEnums;

// Passes every page to a PDF and notes which document each belongs to, under which name.
class DocumentNotingDevice : public TppPdfDevice
{
public:
    struct PageNote
    {
        int documentNo = 0;
        int absolutePageNo = 0;
        QString documentName;
    };
    QList<PageNote> notes;

protected:
    void receivePage(const TppPage &page) override
    {
        notes.append({page.DocumentNo(), page.AbsolutePageNo(), page.DocumentName()});
        TppPdfDevice::receivePage(page);
    }
};

struct Record
{
    const char *country;
    const char *region;
};

class RunSplitTest : public PrintedReportTest
{
protected:
    // Records Rec-001 ... with their Country and Region; a country header, a region header, a 30 mm
    // detail (six to a page under the headers), a region footer naming the region's last record, a
    // footer "Page N of M" and a summary.
    TppReport *newReport(const QList<Record> &records)
    {
        auto *report = new TppReport(&FOwner);
        report->SetPassSetting(psTwoPass);
        setPaperWithoutMargins(report, 210 * mm, 250 * mm);
        auto *pipeline = new TppJITPipeline(&FOwner);
        pipeline->SetName(QStringLiteral("Records"));
        for (const char *field : {"Name", "Country", "Region"})
            pipeline->DefineField(QString::fromLatin1(field), dtString, 20);
        pipeline->SetRecordCount(static_cast<int>(records.size()));
        pipeline->OnGetFieldValue = [records](const QString &field, int index) -> Variant {
            if (field == QLatin1String("Country"))
                return QString::fromLatin1(records.at(index).country);
            if (field == QLatin1String("Region"))
                return QString::fromLatin1(records.at(index).region);
            return QStringLiteral("Rec-%1").arg(index + 1, 3, 10, QLatin1Char('0'));
        };
        report->SetDataPipeline(pipeline);
        FPipeline = pipeline;

        FCountry = new TppGroup(report);
        FCountry->SetName(QStringLiteral("CountryGroup"));
        FCountry->SetBreakName(QStringLiteral("Country"));
        FRegion = new TppGroup(report);
        FRegion->SetName(QStringLiteral("RegionGroup"));
        FRegion->SetBreakName(QStringLiteral("Region"));
        auto *countryHeader = addBand<TppGroupHeaderBand>(report, 10 * mm);
        countryHeader->SetGroup(FCountry);
        addDBText(countryHeader, pipeline, QStringLiteral("Country"));
        auto *regionHeader = addBand<TppGroupHeaderBand>(report, 10 * mm);
        regionHeader->SetGroup(FRegion);
        addText<TppLabel>(regionHeader, 0, 1 * mm, 30 * mm, 6 * mm)->SetCaption(QStringLiteral("Region"));
        addDBText(regionHeader, pipeline, QStringLiteral("Region"), 40 * mm);
        addDBText(addBand<TppDetailBand>(report, 30 * mm), pipeline, QStringLiteral("Name"));
        auto *regionFooter = addBand<TppGroupFooterBand>(report, 10 * mm);
        regionFooter->SetGroup(FRegion);
        addText<TppLabel>(regionFooter, 0, 1 * mm, 30 * mm, 6 * mm)->SetCaption(QStringLiteral("Last"));
        addDBText(regionFooter, pipeline, QStringLiteral("Name"), 40 * mm);
        auto *pageOfPages = addText<TppSystemVariable>(addBand<TppFooterBand>(report, 10 * mm), 100 * mm,
                                                       1 * mm, 60 * mm, 6 * mm);
        pageOfPages->SetVarType(vtPageSetDesc);
        addText<TppLabel>(addBand<TppSummaryBand>(report, 10 * mm), 0, 1 * mm, 60 * mm, 6 * mm)
            ->SetCaption(QStringLiteral("End of run"));
        return report;
    }

    // The records the page's details and footers print, in order.
    static QStringList recordsOn(const QString &pageText)
    {
        QStringList found;
        auto matches = QRegularExpression(QStringLiteral("Rec-\\d{3}")).globalMatch(pageText);
        while (matches.hasNext())
            found.append(matches.next().captured());
        return found;
    }

    TppJITPipeline *FPipeline = nullptr;
    TppGroup *FCountry = nullptr;
    TppGroup *FRegion = nullptr;
};

TEST_F(RunSplitTest, BurstDocumentsBeginWithTheirValueAndNumberTheirOwnPages)
{
    // Region B comes twice, in two countries: a group around it starting again begins a document too.
    QList<Record> records;
    for (int i = 0; i < 3; ++i)
        records.append(Record {"X", "A"});
    for (int i = 0; i < 8; ++i)
        records.append(Record {"X", "B"});
    for (int i = 0; i < 2; ++i)
        records.append(Record {"Y", "B"});
    records.append(Record {"Y", "C"});
    TppReport *report = newReport(records);
    report->SetBurstGroup(FRegion);
    report->OnGetDocumentName = [this] { return FPipeline->GetFieldAsString(QStringLiteral("Name")); };

    DocumentNotingDevice device;
    device.SetFileName(FDir.filePath(QStringLiteral("burst.pdf")));
    report->Print(&device);
    const PrintedPdf pdf(device.FileName());

    // Documents: X/A (Rec-001..003), X/B (004..011: seven details fill a page), Y/B (012..013), Y/C (014).
    const struct
    {
        int documentNo;
        int pageInDocument;
        const char *name; // on the document's first page
        const char *pageOfPages;
        const char *firstRecord;
        const char *country; // the country header on the page, or nullptr
    } pages[] = {
        {1, 1, "Rec-001", "Page 1 of 1", "Rec-001", "X"},
        {2, 1, "Rec-004", "Page 1 of 2", "Rec-004", nullptr},
        {2, 2, "", "Page 2 of 2", "Rec-011", nullptr},
        {3, 1, "Rec-012", "Page 1 of 1", "Rec-012", "Y"},
        {4, 1, "Rec-014", "Page 1 of 1", "Rec-014", nullptr},
    };
    ASSERT_EQ(pdf.pageCount(), int(std::size(pages)));
    ASSERT_EQ(device.notes.size(), pdf.pageCount());
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        const auto &expected = pages[page - 1];
        const auto &note = device.notes[page - 1];
        const QString text = pdf.text(page);
        EXPECT_EQ(note.documentNo, expected.documentNo) << page;
        EXPECT_EQ(note.absolutePageNo, expected.pageInDocument) << page;
        EXPECT_EQ(note.documentName, QString::fromLatin1(expected.name)) << page;
        EXPECT_TRUE(text.contains(QLatin1String(expected.pageOfPages))) << page << text.toStdString();
        EXPECT_EQ(recordsOn(text).value(0), QLatin1String(expected.firstRecord))
            << page << text.toStdString();
        if (expected.country) {
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(expected.country))))
                << page << text.toStdString();
        }
    }
    EXPECT_TRUE(pdf.text(5).contains(QStringLiteral("End of run"))); // the summary ends the last document
    EXPECT_FALSE(pdf.text(3).contains(QStringLiteral("Y"))); // Y's header begins document 3, not 2's end
}

TEST_F(RunSplitTest, AFilteredRunPassesOverOtherValuesAsIfTheyWereNotThere)
{
    // Region B is passed over wherever it comes; the A after it is a value of its own, and a run that
    // ends with passed-over records still ends its last printed value on its own last record.
    const QList<Record> records {{"X", "A"}, {"X", "A"}, {"X", "B"}, {"X", "B"}, {"X", "B"}, {"X", "A"},
                                 {"X", "C"}, {"Y", "B"}, {"Y", "C"}, {"Y", "C"}, {"Y", "B"}};
    TppReport *report = newReport(records);
    report->SetGroupFilter(FRegion,
                           [](const Variant &value) { return value.toString() != QLatin1String("B"); });
    const PrintedPdf pdf = print(report);
    const QString text = pdf.allText();
    // Details and footers: A 1-2 (last 2), A 6 (last 6), C 7 (last 7), C 9-10 (last 10).
    EXPECT_EQ(
        recordsOn(text).join(QLatin1Char(' ')),
        QStringLiteral("Rec-001 Rec-002 Rec-002 Rec-006 Rec-006 Rec-007 Rec-007 Rec-009 Rec-010 Rec-010"));
    EXPECT_EQ(text.count(QStringLiteral("Region")), 4) << text.toStdString(); // A, A again, C, C in Y
    EXPECT_EQ(text.count(QStringLiteral("End of run")), 1);

    // Shares of a run's values, each printed alone, add up to the whole run, each value once.
    QStringList shared;
    for (int share = 1; share <= 3; ++share) {
        const TppShard shard {share, 3};
        report->SetGroupFilter(FRegion, [shard](const Variant &value) { return shard.Holds(value); });
        shared += recordsOn(print(report, QStringLiteral("share%1.pdf").arg(share)).allText());
    }
    report->SetGroupFilter(nullptr, nullptr);
    const QStringList whole = recordsOn(print(report, QStringLiteral("whole.pdf")).allText());
    EXPECT_EQ(QSet<QString>(shared.cbegin(), shared.cend()), QSet<QString>(whole.cbegin(), whole.cend()));
    EXPECT_EQ(shared.size(), whole.size());
}

TEST(Shard, KeysAreTheSameTextOnEveryMachineAndHashWithoutSeed)
{
    const struct
    {
        Variant value;
        const char *key;
    } keys[] = {
        {Variant(qint32(1001)), "1001"},
        {Variant(qint64(1001)), "1001"},
        {Variant(3.0), "3"},
        {Variant(2.5), "2.5"},
        {Variant(QDate(2026, 1, 5)), "2026-01-05"},
        {Variant(QStringLiteral("Zoë")), "Zoë"},
        {Variant::Null(), ""},
    };
    for (const auto &k : keys)
        EXPECT_EQ(TppShard::KeyText(k.value), QString::fromUtf8(k.key)) << k.key;
    // FNV-1a, 64 bits: the published values for "" and "a".
    EXPECT_EQ(TppShard::KeyHash(QString()), 0xcbf29ce484222325ULL);
    EXPECT_EQ(TppShard::KeyHash(QStringLiteral("a")), 0xaf63dc4c8601ec8cULL);
    // Every value is in exactly one share.
    for (int value = 0; value < 200; ++value) {
        int holders = 0;
        for (int share = 1; share <= 7; ++share)
            holders += TppShard {share, 7}.Holds(Variant(qint32(value))) ? 1 : 0;
        EXPECT_EQ(holders, 1) << value;
    }
}

} // namespace
