// tests/host/PdfWriterTest.cpp — our own PDF writer read back through poppler and qpdf: text copies out
// exactly and each line is one text run, document information and archival metadata are there,
// images and fills land where they were painted, and a job that fails leaves the earlier file.
#include "Host/output/DrawCommand.h"
#include "Host/output/Page.h"
#include "Host/output/PdfDevice.h"
#include "Host/output/PdfDocument.h"
#include "Host/output/PdfPaintEngine.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

using namespace ppPdfEnums;
using namespace testing_support;

namespace {

// Each test fills the single page FPage and writes it to a file inside FDir, the temporary
// directory that goes away with the fixture.
class PdfWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This runs before the page is set up and before any test paints or sets fonts.
        ensureGuiTestApplication();
        ASSERT_TRUE(FDir.isValid());
        FPage.SetPageNo(1);
        FPage.SetAbsolutePageNo(1);
        FPage.SetPaperSize(210000, 297000);
    }

    // Each text box is 170000 wide and 8000 tall at a left of 20000. Tops 10000 apart therefore
    // never overlap. The command is returned so a caller can change it further.
    TppDrawText *addText(const QString &text, int top)
    {
        auto *command = FPage.AddDrawCommand<TppDrawText>();
        command->SetText(text);
        command->SetBoundsMMThou(QRect(20000, top, 170000, 8000));
        command->Font()->SetName(QStringLiteral("Arial"));
        command->Font()->SetSize(12);
        return command;
    }

    // A job runs in the order StartJob, ReceivePage, EndJob. The job name given here becomes the
    // document title when no title is set. pwOwn selects the writer these tests check.
    void print(TppPdfDevice &device, const QString &file)
    {
        device.SetFileName(file);
        device.SetPdfWriter(pwOwn);
        device.StartJob(QStringLiteral("Job name"));
        device.ReceivePage(FPage);
        device.EndJob();
    }

    // The file with its streams uncompressed, as qpdf writes it for reading.
    static QByteArray uncompressed(const QString &file)
    {
        QProcess qpdf;
        qpdf.start(
            QStringLiteral("qpdf"),
            {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), file, QStringLiteral("-")});
        EXPECT_TRUE(qpdf.waitForFinished(60000));
        return qpdf.readAllStandardOutput();
    }

    // An exit code of 0 means qpdf's check found no errors. A timeout is recorded as a non-fatal
    // failure.
    static int qpdfCheck(const QString &file)
    {
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        EXPECT_TRUE(qpdf.waitForFinished(60000));
        return qpdf.exitCode();
    }

    QTemporaryDir FDir;
    TppPage FPage;
};

// The lines have tops of 20000, 30000 and 40000. With exactly one TJ per line and no Tj, the text
// is written only as adjusted arrays.
TEST_F(PdfWriterTest, TextCopiesOutExactlyOneRunALine)
{
    const QStringList lines = {QStringLiteral("Größe € 1.250,00 – naïve Æsop"),
                               QStringLiteral("AVATAR Tower, To Wa"), QStringLiteral("plain ascii line")};
    for (int i = 0; i < lines.size(); ++i)
        addText(lines[i], 20000 + i * 10000);
    TppPdfDevice device;
    const QString file = FDir.filePath(QStringLiteral("text.pdf"));
    print(device, file);

    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 1);
    for (const QString &line : lines)
        EXPECT_TRUE(pages[0].contains(line)) << line.toStdString() << " in " << pages[0].toStdString();
    // Kerned pairs (AV, To, Wa) are adjustments inside the run, not runs of their own.
    const QByteArray content = uncompressed(file);
    EXPECT_EQ(content.count("TJ"), lines.size());
    EXPECT_EQ(content.count("Tj"), 0);
    EXPECT_EQ(qpdfCheck(file), 0);
}

// Title is never set, so it must come from the job name. The subject's angle brackets and
// ampersand must be escaped as entities in the XML metadata, yet read back unescaped from the
// information dictionary.
TEST_F(PdfWriterTest, DocumentInformationAndArchivalMetadata)
{
    addText(QStringLiteral("Archived"), 20000);
    TppPdfDevice device;
    device.SetAuthor(QStringLiteral("Jane Doe"));
    device.SetSubject(QStringLiteral("Quarterly <figures> & more"));
    device.SetKeywords(QStringLiteral("sales, 2024"));
    device.SetCreator(QStringLiteral("Order desk"));
    device.SetPdfA(true);
    const QString file = FDir.filePath(QStringLiteral("archive.pdf"));
    print(device, file);

    std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(file));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->info(QStringLiteral("Title")), QStringLiteral("Job name")); // no title: the job's name
    EXPECT_EQ(pdf->info(QStringLiteral("Author")), QStringLiteral("Jane Doe"));
    EXPECT_EQ(pdf->info(QStringLiteral("Subject")), QStringLiteral("Quarterly <figures> & more"));
    EXPECT_EQ(pdf->info(QStringLiteral("Keywords")), QStringLiteral("sales, 2024"));
    EXPECT_EQ(pdf->info(QStringLiteral("Creator")), QStringLiteral("Order desk"));
    const QString metadata = pdf->metadata();
    EXPECT_TRUE(metadata.contains(QStringLiteral("<pdfaid:part>1</pdfaid:part>")));
    EXPECT_TRUE(metadata.contains(QStringLiteral("<pdfaid:conformance>B</pdfaid:conformance>")));
    EXPECT_TRUE(metadata.contains(QStringLiteral("Quarterly &lt;figures&gt; &amp; more")));
    const QByteArray bytes = uncompressed(file);
    EXPECT_TRUE(bytes.contains("/S /GTS_PDFA1")) << "an output intent";
    EXPECT_TRUE(bytes.contains("/CIDSet")) << "subset fonts list their glyphs";
    for (const Poppler::FontInfo &font : pdf->fonts())
        EXPECT_TRUE(font.isEmbedded() && font.isSubset()) << font.name().toStdString();
    EXPECT_EQ(qpdfCheck(file), 0);
}

// The test paints through TppPdfDocument directly, without a TppPage. The page is 200 by 100 at 72
// dpi, so rendering at 72 dpi gives one pixel per unit. The 2-pixel image is stretched over 100 by
// 50: x 125 falls in its red half and x 175 in its blue half. The unpainted top-right stays white,
// and each channel may differ by up to 39.
TEST_F(PdfWriterTest, ImagesAndFillsLandWherePainted)
{
    const QString file = FDir.filePath(QStringLiteral("paint.pdf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        TppPdfDocument document(out, TppPdfDocumentInfo {});
        TppPdfPageDevice page(document, QSizeF(200, 100), 72);
        QImage image(2, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        image.setPixel(1, 0, qRgb(0, 0, 255));
        {
            // The inner scope destroys the painter, which ends painting before TakeContent
            // collects the content. The outer scope closes the file before poppler loads it.
            QPainter painter(&page);
            painter.fillRect(QRectF(0, 0, 100, 50), Qt::green); // top-left quarter
            painter.drawImage(QRectF(100, 50, 100, 50), image); // bottom-right quarter
        }
        document.AddPage(page.SizePoints(), page.TakeContent());
        document.Finish();
    }
    std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(file));
    ASSERT_TRUE(pdf);
    const QImage rendered = pdf->page(0)->renderToImage(72, 72);
    ASSERT_EQ(rendered.size(), QSize(200, 100));
    const auto near = [](QRgb pixel, QRgb expected) {
        return std::abs(qRed(pixel) - qRed(expected)) < 40 && std::abs(qGreen(pixel) - qGreen(expected)) < 40
            && std::abs(qBlue(pixel) - qBlue(expected)) < 40;
    };
    EXPECT_TRUE(near(rendered.pixel(50, 25), qRgb(0, 255, 0)));
    EXPECT_TRUE(near(rendered.pixel(125, 75), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(rendered.pixel(175, 75), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(rendered.pixel(150, 25), qRgb(255, 255, 255)));
    EXPECT_EQ(qpdfCheck(file), 0);
}

// A job cancelled after a page must leave the old bytes in place. The directory listing shows that
// no other file is left behind.
TEST_F(PdfWriterTest, CancelledJobLeavesTheEarlierFile)
{
    const QString file = FDir.filePath(QStringLiteral("kept.pdf"));
    writeFile(file, "earlier");
    addText(QStringLiteral("never written"), 20000);
    TppPdfDevice device;
    device.SetFileName(file);
    device.SetPdfWriter(pwOwn);
    device.StartJob(QStringLiteral("Job"));
    device.ReceivePage(FPage);
    device.Cancel();
    EXPECT_EQ(fileBytes(file), QByteArray("earlier"));
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList {QStringLiteral("kept.pdf")});
}

} // namespace
