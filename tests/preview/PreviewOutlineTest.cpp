// tests/preview/PreviewOutlineTest.cpp — the preview's outline pane: the bookmarks of the report's
// groups in a tree beside the page, nested as the groups nest; a click or Enter on one shows its page.
#include "Host/preview/PreviewOutline.h"
#include "Host/data/JITPipeline.h"
#include "Host/output/DrawCommand.h"
#include "Host/preview/PreviewPageView.h"
#include "Host/preview/PreviewWindow.h"
#include "Host/report/Band.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/Screenshots.h"

#include <QDockWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

using namespace testing_support;

namespace {

// Lengths here are in thousandths of a millimetre, so 25 * mm is 25000.
constexpr int mm = 1000;

// Orders of three regions and the cities in them, a region's header and a city's header each printing
// its value, and details tall enough that the cities spread over several pages.
struct RegionReport
{
    // The owner comes first, so it exists before the members below are created with its address.
    TComponent owner;
    TppJITPipeline *pipeline = new TppJITPipeline(&owner);
    TppReport *report = new TppReport(&owner);
    // Both groups are made on the report; their headers are tied to them in the constructor.
    TppGroup *regionGroup = new TppGroup(report);
    TppGroup *cityGroup = new TppGroup(report);

    // Each region has 24 records: records 0–23 are East, 24–47 North and 48–71 West. The record
    // count of 72 keeps the index within the three names.
    static QString regionOf(int record) { return QStringList {"East", "North", "West"}[record / 24]; }
    static QString cityOf(int record)
    {
        // Each city has 8 records, and there are three cities to a region. Record 47 gives 47/8 =
        // 5, 5 % 3 = 2, plus 1 = "North City 3"; record 39 gives 4 % 3 + 1 = "North City 2".
        return QStringLiteral("%1 City %2").arg(regionOf(record)).arg(record / 8 % 3 + 1);
    }

    // The flag turns bookmarks on or off for both groups together.
    explicit RegionReport(bool outline)
    {
        pipeline->SetName(QStringLiteral("Orders"));
        for (const char *field : {"Region", "City", "Name"})
            pipeline->DefineField(QString::fromLatin1(field), dtString, 40);
        pipeline->SetRecordCount(72);
        // Any field other than Region or City is taken as Name, so record 0 gives "Order 1".
        pipeline->OnGetFieldValue = [](const QString &field, int record) {
            if (field == QLatin1String("Region"))
                return Variant(regionOf(record));
            if (field == QLatin1String("City"))
                return Variant(cityOf(record));
            return Variant(QStringLiteral("Order %1").arg(record + 1));
        };
        report->SetName(QStringLiteral("Regions"));
        report->SetDataPipeline(pipeline);
        // The document name is what the exported PDF's Title is checked against.
        report->PrinterSetup()->SetDocumentName(QStringLiteral("Orders by region"));
        regionGroup->SetBreakName(QStringLiteral("Region"));
        regionGroup->SetOutlineEnabled(outline);
        cityGroup->SetBreakName(QStringLiteral("City"));
        cityGroup->SetOutlineEnabled(outline);
        // The bands are created in order: region header, city header, detail.
        auto *regionHeader = band<TppGroupHeaderBand>(14 * mm);
        regionHeader->SetGroup(regionGroup);
        dbText(regionHeader, QStringLiteral("Region"), 0, 16);
        auto *cityHeader = band<TppGroupHeaderBand>(10 * mm);
        cityHeader->SetGroup(cityGroup);
        dbText(cityHeader, QStringLiteral("City"), 10 * mm, 12);
        // A city has eight 25 mm details, which is 200 mm before its headers, so cities cross page
        // breaks and the report runs to at least six pages.
        dbText(band<TppDetailBand>(25 * mm), QStringLiteral("Name"), 20 * mm, 10);
    }

    template<typename Band> Band *band(int heightMMThou)
    {
        auto *b = new Band(report);
        b->SetHeight(heightMMThou);
        return b;
    }
    // Each text sits 2 mm down its band, is 120 mm wide and 8 mm tall, and takes its left edge and
    // point size from the caller.
    void dbText(TppBand *band, const QString &field, int leftMMThou, int points)
    {
        auto *text = new TppDBText(band);
        text->SetBoundsMMThou(leftMMThou, 2 * mm, 120 * mm, 8 * mm);
        text->Font()->SetName(QStringLiteral("Arial"));
        text->Font()->SetSize(points);
        text->SetDataPipeline(pipeline);
        text->SetDataField(field);
    }
};

// The texts the preview shows on its page.
QStringList textsShown(TppPreviewWindow &window)
{
    // When no page is shown, the list is empty; only text draw commands are read.
    QStringList texts;
    const TppPage *page = window.PageView()->Page();
    for (int i = 0; page && i < page->DrawCommandCount(); ++i) {
        if (const auto *text = qobject_cast<const TppDrawText *>(page->DrawCommands(i)))
            texts.append(text->Text());
    }
    return texts;
}

QTreeWidgetItem *findItem(QTreeWidget &tree, const QString &title)
{
    // The search is recursive, so it finds cities inside expanded or collapsed regions. City names
    // carry their region, so each title matches at most one item.
    const QList<QTreeWidgetItem *> found = tree.findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.constFirst();
}

class PreviewOutlineTest : public ::testing::Test
{
protected:
    // The GUI application must exist before any widget is made.
    void SetUp() override { ensureGuiTestApplication(); }
};

TEST_F(PreviewOutlineTest, TreeNestsCitiesUnderRegionsAndAClickShowsThePage)
{
    RegionReport fixture(true);
    TppPreviewWindow window(fixture.report);
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.GeneratePages(), TppPreviewPages::Finished);
    ASSERT_GE(window.Pages()->PageCount(), 6);

    EXPECT_TRUE(window.OutlineDock()->isVisible());
    TppPreviewOutline &tree = *window.Outline();
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    for (int region = 0; region < 3; ++region) {
        QTreeWidgetItem *item = tree.topLevelItem(region);
        // region * 24 is the first record of each region, and city * 8 added to it is the first
        // record of each city.
        const QString name = RegionReport::regionOf(region * 24);
        EXPECT_EQ(item->text(0), name);
        ASSERT_EQ(item->childCount(), 3) << name.toStdString();
        for (int city = 0; city < 3; ++city)
            EXPECT_EQ(item->child(city)->text(0), RegionReport::cityOf(region * 24 + city * 8));
    }

    // The last city of the north: its page shows, with its header on it.
    const QString city = RegionReport::cityOf(47);
    QTreeWidgetItem *north = findItem(tree, QStringLiteral("North"));
    ASSERT_TRUE(north);
    // North is expanded so that its child is laid out and visualItemRect gives a valid rectangle
    // to click.
    tree.expandItem(north);
    QTreeWidgetItem *target = findItem(tree, city);
    ASSERT_TRUE(target);
    // Scrolling brings the item inside the viewport, so the click lands on it.
    tree.scrollToItem(target);
    const QRect place = tree.visualItemRect(target);
    ASSERT_TRUE(place.isValid());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, place.center());
    // North City 3 comes after all of East's cities, so its page cannot be the first.
    EXPECT_GT(window.CurrentPage(), 1);
    EXPECT_TRUE(textsShown(window).contains(city)) << textsShown(window).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window.findChild<QSpinBox *>(QStringLiteral("pageNumberBox"))->value(), window.CurrentPage());
    saveScreenshot(&window, "preview-outline");

    // The city before it by keyboard: Up, then Enter.
    QTest::keyClick(&tree, Qt::Key_Up);
    // Up from North City 3 moves to North City 2, which is record 39.
    ASSERT_TRUE(tree.currentItem());
    const QString before = RegionReport::cityOf(39);
    EXPECT_EQ(tree.currentItem()->text(0), before);
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_TRUE(textsShown(window).contains(before))
        << textsShown(window).join(QLatin1Char('|')).toStdString();

    // Across the window's width the page is taller than the window: the bookmark's place is scrolled to
    // the top, where the header's text then shows.
    TppPreviewPageView &view = *window.PageView();
    view.SetZoomMode(TppPreviewZoomMode::PageWidth);
    // Enter is pressed again so the bookmark is reapplied at the new zoom.
    QTest::keyClick(&tree, Qt::Key_Return);
    // The zoom fraction times dots per inch, divided by 25400 thousandths of a millimetre per
    // inch. At 100 % and 96 dpi that is about 0.00378, so 50 mm (50000) is about 189 pixels.
    const double pixelsPerMMThou = view.ZoomPercent() / 100.0 * view.viewport()->logicalDpiY() / 25400.0;
    // If the text is never found, the value stays -1 and the assertion below fails.
    int headerTop = -1; // the header text's top on its page, as its command places it
    for (int i = 0; i < view.Page()->DrawCommandCount(); ++i) {
        const auto *text = qobject_cast<const TppDrawText *>(view.Page()->DrawCommands(i));
        if (text && text->Text() == before)
            headerTop = text->BoundsMMThou().top();
    }
    // A header more than 50 mm down means the view had to scroll to bring it near the top.
    ASSERT_GT(headerTop, 50 * mm); // well down the page
    // The page rectangle's top goes negative once the page is scrolled up, so this sum is the
    // header's distance from the viewport's top.
    const double shownAt = view.PageRect().top() + headerTop * pixelsPerMMThou;
    EXPECT_GT(shownAt, 0);
    EXPECT_LT(shownAt, 60) << "the header shows " << shownAt << " pixels below the window's top";
    saveScreenshot(&window, "preview-outline-page-width");
}

TEST_F(PreviewOutlineTest, ReportWithoutBookmarksHasNoPane)
{
    RegionReport fixture(false);
    TppPreviewWindow window(fixture.report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.GeneratePages(), TppPreviewPages::Finished);
    EXPECT_FALSE(window.OutlineDock()->isVisible());
    EXPECT_EQ(window.Outline()->topLevelItemCount(), 0);

    // Turned on and generated again, the pane comes; off again, it goes.
    fixture.regionGroup->SetOutlineEnabled(true);
    ASSERT_EQ(window.GeneratePages(), TppPreviewPages::Finished);
    EXPECT_TRUE(window.OutlineDock()->isVisible());
    EXPECT_EQ(window.Outline()->topLevelItemCount(), 3);
    // Only the region group has bookmarks now, so the regions have no city children.
    EXPECT_EQ(window.Outline()->topLevelItem(0)->childCount(), 0);
    fixture.regionGroup->SetOutlineEnabled(false);
    ASSERT_EQ(window.GeneratePages(), TppPreviewPages::Finished);
    // The pane follows each run's bookmarks and goes away again once they are turned off.
    EXPECT_FALSE(window.OutlineDock()->isVisible());
}

TEST_F(PreviewOutlineTest, ExportedPdfKeepsBookmarksAndDocumentInformation)
{
    RegionReport fixture(true);
    fixture.report->PDFSettings()->SetAuthor(QStringLiteral("Regional office"));
    TppPreviewWindow window(fixture.report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.GeneratePages(), TppPreviewPages::Finished);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exported.pdf"));
    // The export is called directly, with no file dialog involved.
    ASSERT_TRUE(window.ExportPdfTo(path));

    // Loading gives a null document for a file Poppler cannot read, so the assertion after it
    // guards every use.
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->info(QStringLiteral("Author")), QStringLiteral("Regional office"));
    // The Title comes from the document name set on the printer setup.
    EXPECT_EQ(document->info(QStringLiteral("Title")), QStringLiteral("Orders by region"));
    const QList<Poppler::OutlineItem> outline = document->outline();
    ASSERT_EQ(outline.size(), 3);
    EXPECT_EQ(outline[1].name(), QStringLiteral("North"));
    ASSERT_EQ(outline[1].children().size(), 3);
    // The third child of North is the bookmark for record 47's city.
    EXPECT_EQ(outline[1].children()[2].name(), RegionReport::cityOf(47));
}

} // namespace
