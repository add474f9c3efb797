// tests/tools/InvoicePicturesTest.cpp — the demo invoice's logo and invoice-number barcode as `vandrel print`
// prints them, and `print --strict` refusing a print whose picture cannot be read or whose barcode
// data cannot be encoded, naming the component.
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/PrintedReport.h"
#include "tests/support/ProgramRun.h"

#include <QFileInfo>

namespace {

using namespace testing_support;

class InvoicePicturesTest : public DemoDatabaseTest
{
protected:
    static QString invoiceModuleText()
    {
        return QString::fromUtf8(fileBytes(QStringLiteral(VANDREL_INVOICE_MODULE)));
    }

    // The logo's blue on the first page, drawn at 4 pixels per millimetre, in the page's top-left 60 by
    // 30 mm, where nothing else is that blue.
    static QRect logoCorner(const PrintedPdf &pdf)
    {
        const QImage page = pdf.image(1, 101.6).convertToFormat(QImage::Format_RGB32);
        return areaOf(page.copy(0, 0, 60 * 4, 30 * 4), QColor(0x00, 0x40, 0x80), 12);
    }
};

TEST_F(InvoicePicturesTest, TheInvoiceShowsItsLogoAndABarcodeOfItsNumber)
{
    const ProgramRun png = runVandrel(
        {QStringLiteral("print"), QStringLiteral(VANDREL_INVOICE_MODULE), QStringLiteral("--db"), FDatabase,
         QStringLiteral("--out"), path("invoice.png"), QStringLiteral("--dpi"), QStringLiteral("300"),
         QStringLiteral("--pages"), QStringLiteral("1"), QStringLiteral("--strict")});
    ASSERT_EQ(png.exitCode, 0) << png.err.toStdString();
    const QString page = path("invoice-1.png");
    ASSERT_TRUE(QFileInfo::exists(page)) << png.out.toStdString();
    // The first invoice is customer 1001's.
    EXPECT_EQ(zbarDecode(page), QStringList {QStringLiteral("CODE-128:2026-1001")});
    // The logo's blue tile stands in the header's top-left corner, 15 mm in and 12 mm down at the
    // margins: its drawing, 160 by 56 units stretched to 40 by 14 mm, starts it 2 units (0.5 mm) in and
    // makes it 52 units (13 mm) high.
    const QRect tile = areaOf(QImage(page).convertToFormat(QImage::Format_RGB32).copy(0, 0, 600, 300),
                              QColor(0x00, 0x40, 0x80), 12);
    const double pixelsPerMM = 300 / 25.4;
    EXPECT_NEAR(tile.left(), 15.5 * pixelsPerMM, 4);
    EXPECT_NEAR(tile.top(), 12.5 * pixelsPerMM, 4);
    EXPECT_NEAR(tile.height(), 13 * pixelsPerMM, 4);

    // In the PDF the logo is an SVG drawn as paths, the barcode as rectangles: no image object at all.
    const ProgramRun pdf
        = runVandrel({QStringLiteral("print"), QStringLiteral(VANDREL_INVOICE_MODULE), QStringLiteral("--db"),
                      FDatabase, QStringLiteral("--out"), path("invoice.pdf"), QStringLiteral("--strict")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    EXPECT_TRUE(pdfImageList(path("invoice.pdf")).isEmpty());
    const QRect tileInPdf = logoCorner(PrintedPdf(path("invoice.pdf")));
    EXPECT_NEAR(tileInPdf.left(), 15.5 * 4, 3);
    EXPECT_NEAR(tileInPdf.top(), 12.5 * 4, 3);
}

TEST_F(InvoicePicturesTest, StrictRefusesAMissingPictureAndDataTheBarcodeCannotEncode)
{
    // Beside the copy there is no logo file; and an invoice number is no EAN-13.
    QString module = invoiceModuleText();
    const QString codeType = QStringLiteral("        DataField = 'InvoiceNo'\n");
    ASSERT_TRUE(module.contains(codeType));
    module.replace(codeType, codeType + QStringLiteral("        BarCodeType = bcEAN13\n"));
    writeFile(path("invoice.rtm"), module.toUtf8());

    const QStringList arguments
        = {QStringLiteral("print"), path("invoice.rtm"), QStringLiteral("--db"),    FDatabase,
           QStringLiteral("--out"), path("invoice.pdf"), QStringLiteral("--pages"), QStringLiteral("1")};
    const ProgramRun strict = runVandrel(arguments + QStringList {QStringLiteral("--strict")});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_TRUE(strict.err.contains(
        QStringLiteral("page 1, component Logo: ERROR: The picture file '%1' cannot be read")
            .arg(path("invoice-logo.svg"))))
        << strict.err.toStdString();
    EXPECT_TRUE(
        strict.err.contains(QStringLiteral("page 1, component InvoiceBarCode, pipeline Invoices, field "
                                           "InvoiceNo: ERROR: Invalid character in data")))
        << strict.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("invoice.pdf")));

    // Without --strict the page prints, without the logo, with the error where the barcode would be.
    const ProgramRun lenient = runVandrel(arguments);
    EXPECT_EQ(lenient.exitCode, 0) << lenient.err.toStdString();
    EXPECT_TRUE(lenient.err.contains(QStringLiteral("component Logo: ERROR: The picture file")))
        << lenient.err.toStdString();
    const PrintedPdf printed(path("invoice.pdf"));
    EXPECT_TRUE(printed.text(1).contains(QStringLiteral("ERROR: Invalid character in data")));
    EXPECT_TRUE(logoCorner(printed).isNull()) << "the logo is not printed";
}

} // namespace
