// tests/host/PdfOutlineTest.cpp — bookmarks of groups: printed by our own PDF writer and read back with
// poppler (titles, nesting, target page and height) and qpdf, kept by archives, stored by templates.
#include "Host/core/Exception.h"
#include "Host/data/JITPipeline.h"
#include "Host/output/ArchiveDevice.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/PrintedReport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

namespace {

using namespace testing_support;

// A bookmark as a reader shows it: title, depth, the page it opens (from 1) and how far down that
// page it points (0 top, 1 bottom).
struct Mark
{
    QString title;
    int level = 0;
    int page = 0;
    double top = 0;
};

void collectMarks(const QList<Poppler::OutlineItem> &items, int level, QList<Mark> &marks)
{
    for (const Poppler::OutlineItem &item : items) {
        const auto destination = item.destination();
        marks.append({item.name(), level, destination ? destination->pageNumber() : 0,
                      destination && destination->isChangeTop() ? destination->top() : -1});
        collectMarks(item.children(), level + 1, marks);
    }
}

QList<Mark> outlineOf(const QString &path)
{
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
    QList<Mark> marks;
    if (!document) {
        ADD_FAILURE() << "no PDF at " << path.toStdString();
        return marks;
    }
    collectMarks(document->outline(), 0, marks);
    return marks;
}

QString describe(const QList<Mark> &marks)
{
    QStringList lines;
    for (const Mark &mark : marks)
        lines.append(QStringLiteral("%1%2 p%3")
                         .arg(QString(mark.level * 2, QLatin1Char(' ')), mark.title)
                         .arg(mark.page));
    return lines.join(QLatin1Char('\n'));
}

// The first page (from 1) whose text holds word, and the word's top there as a fraction of the page.
std::pair<int, double> findWord(const PrintedPdf &pdf, const QString &word)
{
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        const QRectF box = pdf.wordBox(page, word);
        if (!box.isNull())
            return {page, box.top() / (297 * 72 / 25.4)};
    }
    return {0, 0};
}

// 30 records in two regions and four towns, with titles a PDF must escape or encode.
const QString regionA = QStringLiteral("North");
const QString regionB = QStringLiteral("South");
const QStringList towns = {QStringLiteral("M\u00fcller(S\u00fcd)"), QStringLiteral("Back\\slash"),
                           QStringLiteral("Zo\u00eb\u00a9"), QStringLiteral("Plain)(")};

QString regionOf(int index)
{
    return index < 15 ? regionA : regionB;
}

QString townOf(int index)
{
    return towns[index < 10 ? 0 : index < 15 ? 1 : index < 20 ? 2 : 3];
}

class PdfOutlineTest : public PrintedReportTest
{
protected:
    // Region and town groups, each with a header printing its value, and 30 mm details: about eight
    // to a page, so groups begin at every height of the page and on pages of their own.
    TppReport *newReport(bool regionOutline, bool townOutline, bool townHeader = true)
    {
        auto *report = new TppReport(&FOwner);
        auto *pipeline = new TppJITPipeline(&FOwner);
        pipeline->SetName(QStringLiteral("Towns%1").arg(FOwner.ComponentCount()));
        for (const char *field : {"Region", "Town", "Name"})
            pipeline->DefineField(QString::fromLatin1(field), dtString, 20);
        pipeline->SetRecordCount(30);
        pipeline->OnGetFieldValue = [](const QString &field, int index) -> Variant {
            if (field == QLatin1String("Region"))
                return Variant(regionOf(index));
            if (field == QLatin1String("Town"))
                return Variant(townOf(index));
            return Variant(QStringLiteral("Rec-%1").arg(index + 1));
        };
        report->SetDataPipeline(pipeline);
        addDBText(addBand<TppDetailBand>(report, 30 * mm), pipeline, QStringLiteral("Name"));
        auto *region = new TppGroup(report);
        region->SetName(QStringLiteral("RegionGroup"));
        region->SetBreakName(QStringLiteral("Region"));
        region->SetOutlineEnabled(regionOutline);
        auto *regionHeader = addBand<TppGroupHeaderBand>(report, 10 * mm);
        regionHeader->SetGroup(region);
        addDBText(regionHeader, pipeline, QStringLiteral("Region"));
        auto *town = new TppGroup(report);
        town->SetName(QStringLiteral("TownGroup"));
        town->SetBreakName(QStringLiteral("Town"));
        town->SetOutlineEnabled(townOutline);
        if (townHeader) {
            auto *header = addBand<TppGroupHeaderBand>(report, 12 * mm);
            header->SetGroup(town);
            addDBText(header, pipeline, QStringLiteral("Town"), 20 * mm);
        }
        return report;
    }

    TComponent FOwner;
};

TEST_F(PdfOutlineTest, NestedGroupsNestTheirBookmarksAtTheirHeaders)
{
    TppReport *report = newReport(true, true);
    const PrintedPdf pdf = print(report);
    const QList<Mark> marks = outlineOf(FDir.filePath(QStringLiteral("report.pdf")));

    const struct
    {
        QString title;
        int level;
    } expected[] = {{regionA, 0}, {towns[0], 1}, {towns[1], 1}, {regionB, 0}, {towns[2], 1}, {towns[3], 1}};
    ASSERT_EQ(marks.size(), std::size(expected)) << describe(marks).toStdString();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Mark &mark = marks[qsizetype(i)];
        EXPECT_EQ(mark.title, expected[i].title) << i;
        EXPECT_EQ(mark.level, expected[i].level) << i;
        // Each points at the page its header printed on, at the header's height: the header's text
        // lies just below the bookmark's top (the text sits 1 mm into its band).
        const auto [page, wordTop] = findWord(pdf, expected[i].title);
        ASSERT_GT(page, 0) << expected[i].title.toStdString();
        EXPECT_EQ(mark.page, page) << expected[i].title.toStdString();
        EXPECT_GE(wordTop, mark.top) << expected[i].title.toStdString();
        EXPECT_LT(wordTop - mark.top, 3.0 / 297) << expected[i].title.toStdString();
    }
    // The report's pages put the two towns of the south on different pages than its first.
    EXPECT_GT(marks[5].page, marks[4].page);

    const std::unique_ptr<Poppler::Document> document(
        Poppler::Document::load(FDir.filePath(QStringLiteral("report.pdf"))));
    EXPECT_EQ(document->pageMode(), Poppler::Document::UseOutlines);
}

TEST_F(PdfOutlineTest, OnlyGroupsWithOutlinesMakeBookmarks)
{
    const struct
    {
        bool region, town, townHeader;
        QStringList titles;
        QList<int> levels;
    } cases[] = {
        // Without the region's bookmarks the towns are the outermost.
        {false, true, true, towns, {0, 0, 0, 0}},
        {true, false, true, {regionA, regionB}, {0, 0}},
        // A group without a header is bookmarked where it begins.
        {true, true, false, {regionA, towns[0], towns[1], regionB, towns[2], towns[3]}, {0, 1, 1, 0, 1, 1}},
    };
    int run = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("case%1.pdf").arg(++run);
        print(newReport(c.region, c.town, c.townHeader), name);
        const QList<Mark> marks = outlineOf(FDir.filePath(name));
        QStringList titles;
        QList<int> levels;
        for (const Mark &mark : marks) {
            titles.append(mark.title);
            levels.append(mark.level);
            EXPECT_GT(mark.page, 0) << mark.title.toStdString();
        }
        EXPECT_EQ(titles, c.titles) << run;
        EXPECT_EQ(levels, c.levels) << run;
    }
}

TEST_F(PdfOutlineTest, ReportWithoutOutlineWritesNone)
{
    print(newReport(false, false));
    const std::unique_ptr<Poppler::Document> document(
        Poppler::Document::load(FDir.filePath(QStringLiteral("report.pdf"))));
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->outline().isEmpty());
    EXPECT_NE(document->pageMode(), Poppler::Document::UseOutlines);
}

TEST_F(PdfOutlineTest, QpdfFindsTheOutlineSound)
{
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    print(newReport(true, true));
    const QString path = FDir.filePath(QStringLiteral("report.pdf"));
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();

    // qpdf's own reading of the tree: six items, the regions' first with its towns below it.
    QProcess json;
    json.start(QStringLiteral("qpdf"),
               {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), path});
    ASSERT_TRUE(json.waitForFinished(60000));
    const QJsonObject root = QJsonDocument::fromJson(json.readAllStandardOutput()).object();
    const QJsonArray outlines = root.value(QStringLiteral("outlines")).toArray();
    ASSERT_EQ(outlines.size(), 2);
    const QJsonObject north = outlines[0].toObject();
    EXPECT_EQ(north.value(QStringLiteral("title")).toString(), regionA);
    const QJsonArray northTowns = north.value(QStringLiteral("kids")).toArray();
    ASSERT_EQ(northTowns.size(), 2);
    EXPECT_EQ(northTowns[0].toObject().value(QStringLiteral("title")).toString(), towns[0]);
    EXPECT_EQ(northTowns[1].toObject().value(QStringLiteral("title")).toString(), towns[1]);
    EXPECT_EQ(north.value(QStringLiteral("destpageposfrom1")).toInt(), 1);
}

TEST_F(PdfOutlineTest, ArchiveKeepsTheBookmarksOfEachPage)
{
    TppReport *report = newReport(true, true);
    const QString archivePath = FDir.filePath(QStringLiteral("report.vra"));
    {
        TppArchiveDevice archive;
        archive.SetFileName(archivePath);
        report->Print(&archive);
    }
    print(report, QStringLiteral("direct.pdf"));

    TppArchiveReader reader;
    reader.Open(archivePath);
    int bookmarks = 0;
    for (int i = 0; i < reader.PageCount(); ++i) {
        const std::unique_ptr<TppPage> page = reader.ReadPage(i);
        for (const TppOutlineEntry &entry : page->OutlineEntries()) {
            EXPECT_GT(entry.TopMMThou, 0);
            ++bookmarks;
        }
    }
    EXPECT_EQ(bookmarks, 6);

    // Rendered from the archive, the PDF has the outline the direct print has.
    const QString rendered = FDir.filePath(QStringLiteral("rendered.pdf"));
    TppPdfDevice device;
    device.SetFileName(rendered);
    reader.PrintToDevice(device);
    const QList<Mark> direct = outlineOf(FDir.filePath(QStringLiteral("direct.pdf")));
    const QList<Mark> fromArchive = outlineOf(rendered);
    ASSERT_EQ(direct.size(), 6);
    EXPECT_EQ(describe(fromArchive), describe(direct));
    for (qsizetype i = 0; i < direct.size(); ++i)
        EXPECT_NEAR(fromArchive[i].top, direct[i].top, 1e-6) << i;
}

TEST_F(PdfOutlineTest, DamagedBookmarksInAnArchiveAreRefused)
{
    TppReport *report = newReport(true, false);
    const QString archivePath = FDir.filePath(QStringLiteral("report.vra"));
    {
        TppArchiveDevice archive;
        archive.SetFileName(archivePath);
        report->Print(&archive);
    }
    QFile file(archivePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // The first outline record: kind 3, its length (25), a count of 1 and the title "North".
    const QByteArray title = QByteArray("\x03\x19\x00\x00\x00\x01\x00\x00\x00\x05\x00\x00\x00North", 18);
    const qsizetype titleAt = data.indexOf(title);
    ASSERT_GT(titleAt, 0);
    const qsizetype levelAt = titleAt + title.size();

    QByteArray deep = data;
    deep[levelAt] = char(0xFF);
    deep[levelAt + 1] = char(0xFF); // level 65535
    QByteArray farOff = data;
    farOff[levelAt + 8 + 3] = char(0x7F); // a top two billion mm-thou down
    for (const QByteArray &damaged : {deep, farOff}) {
        TppArchiveReader reader;
        reader.OpenData(damaged, QStringLiteral("damaged.vra"));
        bool refused = false;
        for (int i = 0; i < reader.PageCount(); ++i) {
            try {
                reader.ReadPage(i);
            } catch (const Exception &error) {
                refused = error.Message().contains(QLatin1String("bookmark"));
            }
        }
        EXPECT_TRUE(refused);
    }
}

TEST_F(PdfOutlineTest, TemplatesKeepOutlineEnabled)
{
    TppReport report;
    report.SetName(QStringLiteral("Stored"));
    new TppGroup(&report);
    (new TppGroup(&report))->SetOutlineEnabled(true);
    const QString text = ppWriteComponent(&report);
    EXPECT_TRUE(text.contains(QLatin1String("OutlineEnabled = True"))) << text.toStdString();
    // Off is the default, and not written.
    EXPECT_EQ(text.count(QLatin1String("OutlineEnabled")), 1);
    std::unique_ptr<TComponent> copy(ppReadComponent(text));
    auto *copied = qobject_cast<TppReport *>(copy.get());
    ASSERT_TRUE(copied);
    const QList<TppGroup *> groups = copied->Groups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_FALSE(groups[0]->OutlineEnabled());
    EXPECT_TRUE(groups[1]->OutlineEnabled());
}

} // namespace
