// tests/host/BarCodeTest.cpp — barcodes printed and read back: every symbology decoded from a PNG page by
// zbarimg (or, where zbar reads none, its finder patterns checked module by module), bars as vectors in
// the PDF, the module width, data a symbology cannot take, and templates.
#include "Host/core/Exception.h"
#include "Host/data/JITPipeline.h"
#include "Host/output/DrawBarCode.h"
#include "Host/output/ImageDevice.h"
#include "Host/report/BarCodeComponents.h"
#include "Host/template/Template.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/PrintedReport.h"

#include <memory>

using namespace ppBarCodeEnums;
using namespace ppColors;
using namespace ppPdfEnums;
using namespace testing_support;

namespace {

class BarCodeTest : public PrintedReportTest
{
protected:
    // A report on 160 × 110 mm paper without margins, over records whose "Code" is codes[i], one
    // record per page.
    TppReport *newReport(const QStringList &codes)
    {
        // The report is the root, so that templates of it hold everything the tests make.
        FOwner = std::make_unique<TppReport>();
        auto *report = static_cast<TppReport *>(FOwner.get());
        setPaperWithoutMargins(report, 160 * mm, 110 * mm);
        FPipeline = new TppJITPipeline(FOwner.get());
        FPipeline->SetName(QStringLiteral("Codes"));
        FPipeline->DefineField(QStringLiteral("Code"), dtString, 40);
        FPipeline->SetRecordCount(int(codes.size()));
        FPipeline->OnGetFieldValue
            = [codes](const QString &, int record) { return Variant(codes.at(record)); };
        report->SetDataPipeline(FPipeline);
        FDetail = addBand<TppDetailBand>(report, 100 * mm);
        return report;
    }

    // The pages as PNG files at pixelsPerInch.
    QStringList printToPng(TppReport *report, int pixelsPerInch, const QString &name = QStringLiteral("code"))
    {
        TppImageDevice device;
        device.SetFileName(FDir.filePath(name + QStringLiteral(".png")));
        device.SetPixelsPerInch(pixelsPerInch);
        report->Print(&device);
        return device.FileNames();
    }

    std::unique_ptr<TComponent> FOwner;
    TppJITPipeline *FPipeline = nullptr;
    TppDetailBand *FDetail = nullptr;
};

// Whether the pixel at the centre of module (column, row) of a matrix symbol is dark.
bool darkModule(const QImage &page, const QPointF &originPixels, double modulePixels, int column, int row)
{
    const QPoint centre(
        (originPixels + QPointF((column + 0.5) * modulePixels, (row + 0.5) * modulePixels)).toPoint());
    return qGray(page.pixel(centre)) < 128;
}

// The widths of the runs of dark and light pixels along row y of page from x, in modules, for count runs.
QList<int> runWidths(const QImage &page, int y, int x, double modulePixels, int count)
{
    QList<int> runs;
    while (runs.size() < count && x < page.width()) {
        const bool dark = qGray(page.pixel(x, y)) < 128;
        int end = x;
        while (end < page.width() && (qGray(page.pixel(end, y)) < 128) == dark)
            ++end;
        runs.append(int(std::lround((end - x) / modulePixels)));
        x = end;
    }
    return runs;
}

} // namespace

TEST_F(BarCodeTest, EveryLinearSymbologyAndQRCodeDecodesToItsDataAt300Dpi)
{
    const struct
    {
        TppBarCodeType type;
        QString data;
        QString decoded; // as zbarimg reports it
        TppBarCodeRotation rotation;
    } cases[] = {
        {bcCode128, QStringLiteral("INV-2026-0042"), QStringLiteral("CODE-128:INV-2026-0042"), ro0Degrees},
        {bcCode39, QStringLiteral("VANDREL-39"), QStringLiteral("CODE-39:VANDREL-39"), ro0Degrees},
        // The check digit is the symbol's own.
        {bcEAN13, QStringLiteral("400638133393"), QStringLiteral("EAN-13:4006381333931"), ro0Degrees},
        {bcUPCA, QStringLiteral("03600029145"), QStringLiteral("UPC-A:036000291452"), ro0Degrees},
        {bcInterleaved2of5, QStringLiteral("12345670"), QStringLiteral("I2/5:12345670"), ro0Degrees},
        {bcQRCode, QStringLiteral("https://example.org/invoice?no=42"),
         QStringLiteral("QR-Code:https://example.org/invoice?no=42"), ro0Degrees},
        // Turned a quarter, the symbol still reads (zbar scans both ways).
        {bcCode128, QStringLiteral("TURNED-90"), QStringLiteral("CODE-128:TURNED-90"), ro90Degrees},
        {bcQRCode, QStringLiteral("upside down"), QStringLiteral("QR-Code:upside down"), ro180Degrees},
    };
    for (const auto &symbol : cases) {
        const std::string what = symbol.data.toStdString();
        TppReport *report = newReport({symbol.data});
        auto *barCode = new TppDBBarCode(FDetail);
        barCode->SetBoundsMMThou(10 * mm, 10 * mm, 120 * mm, 60 * mm);
        barCode->SetDataPipeline(FPipeline);
        barCode->SetDataField(QStringLiteral("Code"));
        barCode->SetBarCodeType(symbol.type);
        barCode->SetRotation(symbol.rotation);
        barCode->SetBarWidth(symbol.type == bcQRCode ? 1000 : 330);
        const QStringList files = printToPng(report, 300);
        ASSERT_EQ(files.size(), 1) << what;
        QStringList decoded = zbarDecode(files[0]);
        // zbar reads UPC-A as the EAN-13 it is a part of unless told otherwise.
        if (symbol.type == bcUPCA && decoded == QStringList {QStringLiteral("EAN-13:0036000291452")})
            decoded = QStringList {QStringLiteral("UPC-A:036000291452")};
        EXPECT_EQ(decoded, QStringList {symbol.decoded}) << what;
    }
}

TEST_F(BarCodeTest, DataMatrixAndPDF417ShowTheirFinderPatternsModuleByModule)
{
    // zbar reads neither symbology. What the page shows is checked against the structure the standards
    // give every symbol: a Data Matrix symbol's solid left and bottom edges and alternating top and right
    // edges; every PDF417 row's start pattern 8 1 1 1 1 1 1 3 and stop pattern 7 1 1 3 1 1 1 2 1.
    constexpr int pixelsPerInch = 254; // 10 pixels per millimetre
    TppReport *report = newReport({QStringLiteral("Vandrel 2026"), QStringLiteral("Vandrel 2026")});
    auto *matrix = new TppBarCode(FDetail);
    matrix->SetBoundsMMThou(10 * mm, 10 * mm, 40 * mm, 40 * mm);
    matrix->SetBarCodeType(bcDataMatrix);
    matrix->SetData(QStringLiteral("Vandrel 2026"));
    matrix->SetBarWidth(1000); // one module is 10 pixels
    auto *pdf417 = new TppBarCode(FDetail);
    pdf417->SetBoundsMMThou(10 * mm, 60 * mm, 140 * mm, 30 * mm);
    pdf417->SetBarCodeType(bcPDF417);
    pdf417->SetData(QStringLiteral("Vandrel 2026"));
    pdf417->SetBarWidth(400); // 4 pixels

    const QStringList files = printToPng(report, pixelsPerInch);
    ASSERT_EQ(files.size(), 2);
    const QImage page(files[0]);

    const TppBarCodeSymbol dm
        = TppBarCodeSymbol::Encode(bcDataMatrix, QStringLiteral("Vandrel 2026"), true, 0);
    ASSERT_TRUE(dm.IsValid());
    const int side = int(dm.Size.width());
    ASSERT_GE(side, 10);
    const QPointF dmOrigin(100, 100);
    for (int i = 0; i < side; ++i) {
        EXPECT_TRUE(darkModule(page, dmOrigin, 10, 0, i)) << "left edge, row " << i;
        EXPECT_TRUE(darkModule(page, dmOrigin, 10, i, side - 1)) << "bottom edge, column " << i;
        EXPECT_EQ(darkModule(page, dmOrigin, 10, i, 0), i % 2 == 0) << "top edge, column " << i;
        EXPECT_EQ(darkModule(page, dmOrigin, 10, side - 1, side - 1 - i), i % 2 == 0)
            << "right edge, row " << i;
    }
    // Nothing is printed past the symbol's own size.
    EXPECT_EQ(inkArea(page.copy(QRect(100, 100, 400, 400))).size(), QSize(side * 10, side * 10));

    const TppBarCodeSymbol pdf = TppBarCodeSymbol::Encode(bcPDF417, QStringLiteral("Vandrel 2026"), true, 0);
    ASSERT_TRUE(pdf.IsValid());
    const int rows = int(pdf.Size.height() / 3); // rows are three modules high
    ASSERT_GE(rows, 3);
    const int width = int(pdf.Size.width());
    for (int row = 0; row < rows; ++row) {
        const int y = 600 + int((row * 3 + 1.5) * 4);
        EXPECT_EQ(runWidths(page, y, 100, 4, 8), (QList<int> {8, 1, 1, 1, 1, 1, 1, 3}))
            << "start, row " << row;
        // The stop pattern ends the row: its nine runs start 18 modules from the right.
        EXPECT_EQ(runWidths(page, y, 100 + (width - 18) * 4, 4, 9), (QList<int> {7, 1, 1, 3, 1, 1, 1, 2, 1}))
            << "stop, row " << row;
    }
}

TEST_F(BarCodeTest, BarsAreVectorsOneModuleBarWidthWide)
{
    // Code 128 of "INV-1001" is 112 modules wide from its first bar to its last.
    TppReport *report = newReport({QStringLiteral("INV-1001")});
    auto *barCode = new TppBarCode(FDetail);
    barCode->SetBoundsMMThou(10 * mm, 10 * mm, 140 * mm, 20 * mm);
    barCode->SetData(QStringLiteral("INV-1001"));
    barCode->SetPrintHumanReadable(false);
    barCode->SetBarWidth(500);
    const QStringList files = printToPng(report, 254);
    ASSERT_EQ(files.size(), 1);
    const QRect ink = inkArea(QImage(files[0]));
    EXPECT_NEAR(ink.left(), 100, 1);
    EXPECT_NEAR(ink.width(), 560, 2); // 112 modules of 0.5 mm
    EXPECT_NEAR(ink.height(), 200, 2); // bars take the whole height without the text

    // In the PDF the bars are filled rectangles, not a picture: none is listed, and drawn at any
    // resolution the symbol still reads.
    const PrintedPdf pdf = print(report, QStringLiteral("vector.pdf"));
    EXPECT_TRUE(pdfImageList(FDir.filePath(QStringLiteral("vector.pdf"))).isEmpty());
    for (const double pixelsPerInch : {150.0, 1200.0}) {
        const QString rendered = FDir.filePath(QStringLiteral("rendered.png"));
        pdf.image(1, pixelsPerInch).save(rendered);
        EXPECT_EQ(zbarDecode(rendered), QStringList {QStringLiteral("CODE-128:INV-1001")}) << pixelsPerInch;
    }
}

TEST_F(BarCodeTest, DataTheSymbologyCannotEncodePrintsErrorAndTheReason)
{
    TppReport *report = newReport({QStringLiteral("12AB"), QStringLiteral("4006381333931")});
    auto *barCode = new TppDBBarCode(FDetail);
    barCode->SetBoundsMMThou(10 * mm, 10 * mm, 120 * mm, 30 * mm);
    barCode->SetDataPipeline(FPipeline);
    barCode->SetDataField(QStringLiteral("Code"));
    barCode->SetBarCodeType(bcEAN13);
    const PrintedPdf pdf = print(report);
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_EQ(pdf.text(1).simplified(),
              QStringLiteral("ERROR: Invalid character in data (digits and \"+\" only)"));
    // A wrong check digit is zint's reason too; a good one prints the symbol, its digits under it.
    EXPECT_FALSE(pdf.text(2).contains(QStringLiteral("ERROR"))) << pdf.text(2).toStdString();
    EXPECT_TRUE(pdf.text(2).simplified().remove(QLatin1Char(' ')).contains(QStringLiteral("4006381333931")))
        << pdf.text(2).toStdString();
}

TEST_F(BarCodeTest, TemplatesStreamTheSymbologyAndRotationByName)
{
    newReport({});
    auto *barCode = new TppBarCode(FDetail);
    barCode->SetName(QStringLiteral("InvoiceCode"));
    barCode->SetBarCodeType(bcPDF417);
    barCode->SetRotation(ro270Degrees);
    barCode->SetData(QStringLiteral("INV-7"));
    barCode->SetPrintHumanReadable(false);
    barCode->SetBarWidth(254);
    auto *dbBarCode = new TppDBBarCode(FDetail);
    dbBarCode->SetName(QStringLiteral("FieldCode"));
    dbBarCode->SetDataPipeline(FPipeline);
    dbBarCode->SetDataField(QStringLiteral("Code"));
    dbBarCode->SetBarCodeType(bcInterleaved2of5);

    const QString text = ppWriteComponent(FOwner.get());
    for (const char *line :
         {"BarCodeType = bcPDF417", "Rotation = ro270Degrees", "Data = 'INV-7'", "PrintHumanReadable = False",
          "BarWidth = 254", "BarCodeType = bcInterleaved2of5", "DataField = 'Code'"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();

    const std::unique_ptr<TComponent> read(ppReadComponent(text));
    auto *readCode = qobject_cast<TppBarCode *>(findOwned(read.get(), QStringLiteral("InvoiceCode")));
    ASSERT_NE(readCode, nullptr);
    EXPECT_EQ(readCode->BarCodeType(), bcPDF417);
    EXPECT_EQ(readCode->Rotation(), ro270Degrees);
    EXPECT_EQ(readCode->Data(), QStringLiteral("INV-7"));
    EXPECT_FALSE(readCode->PrintHumanReadable());
    EXPECT_EQ(readCode->BarWidth(), 254);
    auto *readField = qobject_cast<TppDBBarCode *>(findOwned(read.get(), QStringLiteral("FieldCode")));
    ASSERT_NE(readField, nullptr);
    EXPECT_EQ(readField->BarCodeType(), bcInterleaved2of5);
    EXPECT_EQ(readField->DataPipeline()->Name(), QStringLiteral("Codes"));
    EXPECT_EQ(ppWriteComponent(read.get()), text);
    // A module width no printer can print is refused and changes nothing.
    EXPECT_THROW(readCode->SetBarWidth(0), Exception);
    EXPECT_EQ(readCode->BarWidth(), 254);
}

TEST_F(BarCodeTest, TextAfterABarcodeKeepsItsOwnColourInThePdf)
{
    // The barcode draws inside a clip of its own; the PDF's colour once the clip is taken back is the
    // one before it, so a black text after a grey one and a barcode must still be written black.
    TppReport *report = newReport({QStringLiteral("1")});
    auto *grey = addText<TppLabel>(FDetail, 10 * mm, 5 * mm, 60 * mm, 8 * mm);
    grey->SetCaption(QStringLiteral("GREY"));
    grey->Font()->SetColor(clGray);
    auto *barCode = new TppBarCode(FDetail);
    barCode->SetBoundsMMThou(10 * mm, 20 * mm, 60 * mm, 10 * mm);
    barCode->SetData(QStringLiteral("1234"));
    auto *black = addText<TppLabel>(FDetail, 10 * mm, 40 * mm, 60 * mm, 8 * mm);
    black->SetCaption(QStringLiteral("BLACK"));
    black->Font()->SetSize(20);
    for (const TppPdfWriterKind writer : {pwOwn, pwQt}) {
        TppPdfDevice device;
        device.SetPdfWriter(writer);
        device.SetFileName(FDir.filePath(QStringLiteral("colours.pdf")));
        report->Print(&device);
        // The black word, 40 mm down at 10 pixels per millimetre: its strokes are black, not grey.
        const QImage word = PrintedPdf(device.FileName())
                                .image(1, 254)
                                .convertToFormat(QImage::Format_RGB32)
                                .copy(QRect(100, 400, 600, 80));
        ASSERT_FALSE(inkArea(word).isNull()) << writer;
        EXPECT_FALSE(areaOf(word, Qt::black, 30).isNull()) << writer;
        EXPECT_LT(areaOf(word, QColor(128, 128, 128), 30).width(), 20) << writer;
    }
}
