// tests/support/PrintedReport.h — reports built in code for tests, printed to PDF and read back.
#pragma once
#include "Host/output/Page.h"
#include "Host/output/PdfDevice.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "tests/support/GuiTestApplication.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <memory>

namespace testing_support {

inline constexpr int mm = 1000; // thousandths of a millimetre in a millimetre

// A PDF read back: each page's text, and where each word was printed.
class PrintedPdf
{
public:
    explicit PrintedPdf(const QString &path) : FDocument(Poppler::Document::load(path))
    {
        if (!FDocument)
            ADD_FAILURE() << "no PDF at " << path.toStdString();
    }

    int pageCount() const { return FDocument ? FDocument->numPages() : 0; }
    // Pages count from 1.
    QString text(int page) const { return FDocument->page(page - 1)->text(QRectF()); }
    QStringList pages() const
    {
        QStringList texts;
        for (int page = 1; page <= pageCount(); ++page)
            texts.append(text(page));
        return texts;
    }
    QString allText() const
    {
        QString all;
        for (int page = 1; page <= pageCount(); ++page)
            all += text(page) + QLatin1Char('\n');
        return all;
    }
    // Where the first word on the page equal to word was printed, in points from the page's top-left
    // corner; a null rectangle when it is not there.
    QRectF wordBox(int page, const QString &word) const
    {
        for (const auto &box : FDocument->page(page - 1)->textList()) {
            if (box->text() == word)
                return box->boundingBox();
        }
        return {};
    }
    // Every word printed on the page with where it was printed, in the order the page holds them.
    QList<QPair<QString, QRectF>> words(int page) const
    {
        QList<QPair<QString, QRectF>> found;
        for (const auto &box : FDocument->page(page - 1)->textList())
            found.append({box->text(), box->boundingBox()});
        return found;
    }
    // The page drawn at pixelsPerInch.
    QImage image(int page, double pixelsPerInch = 144) const
    {
        return FDocument->page(page - 1)->renderToImage(pixelsPerInch, pixelsPerInch);
    }
    // The smallest rectangle, in points from the page's top-left corner, holding every pixel of the
    // page drawn in colour (within a small tolerance for smoothing); a null rectangle when none is.
    QRectF colouredArea(int page, const QColor &colour, double pixelsPerInch = 144) const
    {
        const QImage drawn = image(page, pixelsPerInch).convertToFormat(QImage::Format_RGB32);
        int left = drawn.width(), top = drawn.height(), right = -1, bottom = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb pixel = row[x];
                if (qAbs(qRed(pixel) - colour.red()) > 8 || qAbs(qGreen(pixel) - colour.green()) > 8
                    || qAbs(qBlue(pixel) - colour.blue()) > 8)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            return {};
        const double pointsPerPixel = 72 / pixelsPerInch;
        return QRectF(left * pointsPerPixel, top * pointsPerPixel, (right - left + 1) * pointsPerPixel,
                      (bottom - top + 1) * pointsPerPixel);
    }
    // The top of that word; -1 when it is not there.
    double wordTop(int page, const QString &word) const
    {
        const QRectF box = wordBox(page, word);
        return box.isNull() ? -1 : box.top();
    }

private:
    std::unique_ptr<Poppler::Document> FDocument;
};

inline PrintedPdf printToPdf(TppReport *report, const QString &path)
{
    TppPdfDevice device;
    device.SetFileName(path);
    report->Print(&device);
    return PrintedPdf(device.FileName());
}

// One page generated again on its own from the page cache, as preview navigation does.
inline PrintedPdf regeneratePageToPdf(TppReport *report, int absolutePageNo, const QString &path)
{
    TppPage page;
    report->RegeneratePage(absolutePageNo, page);
    TppPdfDevice device;
    device.SetFileName(path);
    device.StartJob(QStringLiteral("Regenerated"));
    device.ReceivePage(page);
    device.EndJob();
    return PrintedPdf(device.FileName());
}

// Paper of the given size without margins, so that components are placed from the paper's corner.
inline void setPaperWithoutMargins(TppReport *report, int widthMMThou, int heightMMThou)
{
    report->PrinterSetup()->SetPaperWidth(widthMMThou);
    report->PrinterSetup()->SetPaperHeight(heightMMThou);
    for (auto setMargin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginTop,
                           &TppPrinterSetup::SetMarginRight, &TppPrinterSetup::SetMarginBottom})
        (report->PrinterSetup()->*setMargin)(0);
}

template<typename BandClass>
BandClass *addBand(TppReport *report, int heightMMThou,
                   TppPrintHeightType printHeight = ppBandEnums::phStatic)
{
    auto *band = new BandClass(report);
    band->SetHeight(heightMMThou);
    band->SetPrintHeight(printHeight);
    return band;
}

// A text component in 10-point Arial (printed with its metric twin, so positions are the same anywhere).
template<typename Text>
Text *addText(TppBand *band, int leftMMThou, int topMMThou, int widthMMThou, int heightMMThou)
{
    auto *text = new Text(band);
    text->SetBoundsMMThou(leftMMThou, topMMThou, widthMMThou, heightMMThou);
    text->Font()->SetName(QStringLiteral("Arial"));
    text->Font()->SetSize(10);
    return text;
}

inline TppDBText *addDBText(TppBand *band, TppDataPipeline *pipeline, const QString &field,
                            int leftMMThou = 0)
{
    auto *text = addText<TppDBText>(band, leftMMThou, 1 * mm, 60 * mm, 6 * mm);
    text->SetDataPipeline(pipeline);
    text->SetDataField(field);
    return text;
}

// The component named name anywhere below root (a report read back from a template); nullptr when none.
inline TComponent *findOwned(TComponent *root, const QString &name)
{
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent *child = root->Components(i);
        if (child->Name() == name)
            return child;
        if (TComponent *found = findOwned(child, name))
            return found;
    }
    return nullptr;
}

// Base of the fixtures that build reports in code: an owner for them, a folder for their output, and
// printing or regenerating a page into that folder.
class PrintedReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication(); // fonts need it
        ASSERT_TRUE(FDir.isValid());
    }

    // Keeps the page states, so that any page can be regenerated afterwards.
    PrintedPdf print(TppReport *report, const QString &name = QStringLiteral("report.pdf"))
    {
        report->SetKeepPageStates(true);
        return printToPdf(report, FDir.filePath(name));
    }

    PrintedPdf regenerate(TppReport *report, int absolutePageNo)
    {
        return regeneratePageToPdf(report, absolutePageNo,
                                   FDir.filePath(QStringLiteral("page%1.pdf").arg(absolutePageNo)));
    }

    TComponent FOwner;
    QTemporaryDir FDir;
};

} // namespace testing_support
