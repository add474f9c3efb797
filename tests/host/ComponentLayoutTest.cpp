// tests/host/ComponentLayoutTest.cpp — components sized and placed by their band: parent width and
// height, stretching and shifting with a band that grows, and text that sizes its box. Each sized box
// is filled with a colour and found again in the page drawn from the PDF.
#include "Host/data/JITPipeline.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Region.h"
#include "Host/report/Report.h"

#include "tests/support/PrintedReport.h"

#include <gtest/gtest.h>

using namespace ppBandEnums;
using namespace ppColors;
using namespace ppTextEnums;

namespace {

using namespace testing_support;

constexpr double pointsPerMM = 72 / 25.4;
constexpr double marginPoints = 6.35 * pointsPerMM;
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);

QString numberedWords(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words.append(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')));
    return words.join(QLatin1Char(' '));
}

class ComponentLayoutTest : public PrintedReportTest
{
protected:
    // A one-pass report over records whose "Text" is textOf(index); no page bands.
    TppReport *newReport(int records, std::function<QString(int)> textOf)
    {
        auto *report = new TppReport(&FOwner);
        FPipeline = new TppJITPipeline(&FOwner);
        FPipeline->DefineField(QStringLiteral("Text"), dtString, 10);
        FPipeline->SetRecordCount(records);
        FPipeline->OnGetFieldValue = [textOf](const QString &, int index) { return Variant(textOf(index)); };
        report->SetDataPipeline(FPipeline);
        return report;
    }

    // A box filled with colour, drawn where the engine places the component.
    static TppLabel *addBox(TppBand *band, TColor colour, int leftMMThou, int topMMThou, int widthMMThou,
                            int heightMMThou)
    {
        auto *box = addText<TppLabel>(band, leftMMThou, topMMThou, widthMMThou, heightMMThou);
        box->SetTransparent(false);
        box->SetColor(colour);
        return box;
    }

    // A word-wrapping, stretching text of the record's "Text" at the band's top left, 100 mm wide.
    TppDBText *addStretchingText(TppBand *band)
    {
        auto *text = addText<TppDBText>(band, 0, 0, 100 * mm, 10 * mm);
        text->SetDataPipeline(FPipeline);
        text->SetDataField(QStringLiteral("Text"));
        text->SetWordWrap(true);
        text->SetStretch(true);
        return text;
    }

    TppJITPipeline *FPipeline = nullptr;
};

TEST_F(ComponentLayoutTest, ParentWidthSpansTheBandOrItsColumnOrRegionFromItsLeftEdge)
{
    // In a region 40 mm from the margin and 60 mm wide, the box spans the region.
    const double bodyWidthMM = 210 - 2 * 6.35;
    const struct
    {
        int columns;
        int columnWidthMMThou;
        bool inRegion;
        double expectedLeftMM;
        double expectedWidthMM;
    } cases[] = {{1, 0, false, 0, bodyWidthMM},
                 {3, 0, false, 0, bodyWidthMM / 3},
                 {3, 40 * mm, false, 0, 40},
                 {1, 0, true, 40, 60}};
    for (const auto &c : cases) {
        std::unique_ptr<TppReport> report(newReport(1, [](int) { return QString(); }));
        auto *detail = addBand<TppDetailBand>(report.get(), 10 * mm);
        detail->SetColumns(c.columns);
        detail->SetColumnWidth(c.columnWidthMMThou);
        TppLabel *box = addBox(detail, clRed, 50 * mm, 2 * mm, 10 * mm, 5 * mm);
        box->SetParentWidth(true);
        if (c.inRegion) {
            auto *region = new TppRegion(detail);
            region->SetBoundsMMThou(40 * mm, 0, 60 * mm, 10 * mm);
            box->SetLeft(5 * mm);
            box->SetRegion(region);
        }

        const QRectF printed = print(report.get()).colouredArea(1, red);
        ASSERT_FALSE(printed.isNull()) << c.columns;
        EXPECT_NEAR(printed.left(), marginPoints + c.expectedLeftMM * pointsPerMM, 1.0) << c.columns;
        EXPECT_NEAR(printed.width(), c.expectedWidthMM * pointsPerMM, 1.0) << c.columns;
        EXPECT_NEAR(printed.top(), marginPoints + 2 * pointsPerMM, 1.0) << c.columns;
    }
}

TEST_F(ComponentLayoutTest, ParentHeightTakesTheBandsDesignedHeightBelowItsTop)
{
    // On a dynamic band that grows with a long text the box keeps to the band's designed height.
    const struct
    {
        TppPrintHeightType printHeight;
        int words;
    } cases[] = {{phStatic, 0}, {phDynamic, 5}, {phDynamic, 300}};
    for (const auto &c : cases) {
        const int words = c.words;
        std::unique_ptr<TppReport> report(newReport(1, [words](int) { return numberedWords(words); }));
        auto *detail = addBand<TppDetailBand>(report.get(), 20 * mm, c.printHeight);
        if (c.words > 0)
            addStretchingText(detail);
        addBox(detail, clRed, 120 * mm, 5 * mm, 10 * mm, 4 * mm)->SetParentHeight(true);

        const QRectF box = print(report.get()).colouredArea(1, red);
        ASSERT_FALSE(box.isNull()) << c.words;
        EXPECT_NEAR(box.top(), marginPoints + 5 * pointsPerMM, 1.0) << c.words;
        EXPECT_NEAR(box.height(), 15 * pointsPerMM, 1.0) << c.words;
        EXPECT_NEAR(box.width(), 10 * pointsPerMM, 1.0) << c.words;
    }
}

// A dynamic detail band of 20 mm designed height whose text grows with the record's words, and a
// summary whose blue box starts right where the detail band ended.
class GrowingBandTest : public ComponentLayoutTest
{
protected:
    TppReport *newGrowingBand(int words)
    {
        TppReport *report = newReport(1, [words](int) { return numberedWords(words); });
        FDetail = addBand<TppDetailBand>(report, 20 * mm, phDynamic);
        addStretchingText(FDetail);
        addBox(addBand<TppSummaryBand>(report, 10 * mm), clBlue, 0, 0, 50 * mm, 5 * mm);
        return report;
    }
    TppDetailBand *FDetail = nullptr;
};

TEST_F(GrowingBandTest, StretchWithParentIsDrawnDownToTheBandsBottomWithoutMakingItGrow)
{
    const int wordCounts[] = {5, 300};
    for (const int words : wordCounts) {
        std::unique_ptr<TppReport> report(newGrowingBand(words));
        addBox(FDetail, clRed, 120 * mm, 2 * mm, 10 * mm, 4 * mm)->SetStretchWithParent(true);

        const PrintedPdf pdf = print(report.get());
        ASSERT_EQ(pdf.pageCount(), 1) << words;
        const QRectF stretched = pdf.colouredArea(1, red);
        const QRectF after = pdf.colouredArea(1, blue);
        ASSERT_FALSE(stretched.isNull()) << words;
        ASSERT_FALSE(after.isNull()) << words;
        EXPECT_NEAR(stretched.top(), marginPoints + 2 * pointsPerMM, 1.0) << words;
        EXPECT_NEAR(stretched.bottom(), after.top(), 1.0) << words;
        if (words == 5) {
            EXPECT_NEAR(after.top(), marginPoints + 20 * pointsPerMM, 1.0); // the band kept its height
        } else {
            EXPECT_GT(after.top(), marginPoints + 40 * pointsPerMM); // the text made it grow
        }
    }
}

TEST_F(GrowingBandTest, ShiftWithParentKeepsItsDistanceFromTheBottomOfTheBandsLastPart)
{
    // Designed 14 mm down, 4 mm high: 2 mm above the bottom of the 20 mm band.
    const int wordCounts[] = {5, 300, 3000};
    for (const int words : wordCounts) {
        std::unique_ptr<TppReport> report(newGrowingBand(words));
        addBox(FDetail, clLime, 120 * mm, 14 * mm, 10 * mm, 4 * mm)->SetShiftWithParent(true);

        const PrintedPdf pdf = print(report.get());
        const int last = pdf.pageCount();
        ASSERT_EQ(last > 1, words == 3000) << words;
        for (int page = 1; page < last; ++page)
            EXPECT_TRUE(pdf.colouredArea(page, green).isNull()) << words << " page " << page;
        const QRectF shifted = pdf.colouredArea(last, green);
        const QRectF after = pdf.colouredArea(last, blue);
        ASSERT_FALSE(shifted.isNull()) << words;
        ASSERT_FALSE(after.isNull()) << words;
        EXPECT_NEAR(shifted.height(), 4 * pointsPerMM, 1.0) << words;
        EXPECT_NEAR(after.top() - shifted.bottom(), 2 * pointsPerMM, 1.0) << words;
        const QString lastWord = QStringLiteral("w%1").arg(words, 3, 10, QLatin1Char('0'));
        EXPECT_GT(shifted.bottom(), pdf.wordBox(last, lastWord).top()) << words;
        if (words == 5) {
            EXPECT_NEAR(shifted.top(), marginPoints + 14 * pointsPerMM, 1.0); // where it was designed
        }
    }
}

TEST_F(ComponentLayoutTest, AutoSizedTextTakesTheWidthOfItsTextAnchoredByItsAlignment)
{
    // Designed 30 mm from the margin and 80 mm wide; the last caption is far wider than that.
    const QString shortCaption = QStringLiteral("Autosized");
    const QString longCaption
        = QStringLiteral("A caption much longer than the box it was designed in, all of it printed");
    const struct
    {
        TppTextAlignment alignment;
        QString caption;
    } cases[] = {{taLeftJustified, shortCaption},
                 {taRightJustified, shortCaption},
                 {taCentered, shortCaption},
                 {taLeftJustified, longCaption}};
    const double designedLeft = marginPoints + 30 * pointsPerMM;
    const double designedWidth = 80 * pointsPerMM;
    for (const auto &c : cases) {
        std::unique_ptr<TppReport> report(newReport(1, [](int) { return QString(); }));
        auto *detail = addBand<TppDetailBand>(report.get(), 10 * mm);
        TppLabel *label = addBox(detail, clRed, 30 * mm, 2 * mm, 80 * mm, 6 * mm);
        label->SetCaption(c.caption);
        label->SetTextAlignment(c.alignment);
        label->SetAutoSize(true);

        const PrintedPdf pdf = print(report.get());
        const QRectF box = pdf.colouredArea(1, red);
        ASSERT_FALSE(box.isNull()) << c.alignment;
        const QStringList words = c.caption.split(QLatin1Char(' '));
        const QRectF firstWord = pdf.wordBox(1, words.first());
        const QRectF lastWord = pdf.wordBox(1, words.last());
        ASSERT_FALSE(firstWord.isNull()) << c.alignment;
        ASSERT_FALSE(lastWord.isNull()) << c.alignment;
        // The box holds its text from end to end with little to spare.
        EXPECT_LE(box.left(), firstWord.left() + 0.5) << c.alignment;
        EXPECT_GE(box.right(), lastWord.right() - 0.5) << c.alignment;
        EXPECT_LT(box.width(), lastWord.right() - firstWord.left() + 3) << c.alignment;
        switch (c.alignment) {
        case taRightJustified:
            EXPECT_NEAR(box.right(), designedLeft + designedWidth, 1.0);
            break;
        case taCentered:
            EXPECT_NEAR(box.center().x(), designedLeft + designedWidth / 2, 1.0);
            break;
        default:
            EXPECT_NEAR(box.left(), designedLeft, 1.0);
        }
        if (c.caption == longCaption) {
            EXPECT_GT(box.width(), designedWidth);
        }
    }
}

} // namespace
