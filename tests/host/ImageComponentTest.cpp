// tests/host/ImageComponentTest.cpp — pictures printed from the template, a file and a blob field: where
// they land on the page, one image object however many pages show them, the archive's copy, templates,
// and what a picture that cannot be read does.
#include "Host/data/JITPipeline.h"
#include "Host/output/ArchiveDevice.h"
#include "Host/output/DrawImage.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/Picture.h"
#include "Host/output/PrinterDevice.h"
#include "Host/output/ScreenDevice.h"
#include "Host/report/ImageComponents.h"
#include "Host/template/Template.h"
#include "tests/support/OutputFiles.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/PrintedReport.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QSet>

#include <memory>

using namespace ppPdfEnums;
using namespace testing_support;

namespace {

// 127 pixels per inch divided by 25.4 mm per inch is exactly 5 pixels per mm.
constexpr int pixelsPerMM = 5; // pages are drawn at 127 pixels per inch
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);

// Records print one per page because a 100 mm band fits only once on paper 110 mm high, so the
// record count sets the page count.
class ImageComponentTest : public PrintedReportTest
{
protected:
    // A report on 160 × 110 mm paper without margins, one detail band 100 mm high per record, so each
    // record prints on a page of its own.
    TppReport *newReport(int records)
    {
        // The report is the root, so that templates of it hold everything the tests make.
        FOwner = std::make_unique<TppReport>();
        // Assigning FOwner destroys the previous report, and FPipeline and FDetail are reassigned
        // to parts of the new one. A loop can therefore call newReport for every case and start
        // afresh each time.
        auto *report = static_cast<TppReport *>(FOwner.get());
        setPaperWithoutMargins(report, 160 * mm, 110 * mm);
        // The pipeline is given FOwner as its owner, and the image tests look it up later by the
        // name Records.
        FPipeline = new TppJITPipeline(FOwner.get());
        FPipeline->SetName(QStringLiteral("Records"));
        FPipeline->DefineField(QStringLiteral("Photo"), dtBLOB);
        FPipeline->SetRecordCount(records);
        report->SetDataPipeline(FPipeline);
        FDetail = addBand<TppDetailBand>(report, 100 * mm);
        return report;
    }

    // Bounds are in the units the mm multiples give. The name Logo is what
    // TemplatesKeepThePictureBytesAndSettings looks for after reading the template back.
    TppImage *addImage(const QRect &boundsMMThou)
    {
        auto *image = new TppImage(FDetail);
        image->SetName(QStringLiteral("Logo"));
        image->SetBoundsMMThou(boundsMMThou.x(), boundsMMThou.y(), boundsMMThou.width(),
                               boundsMMThou.height());
        return image;
    }

    // Every page printed as a PNG at 127 pixels per inch.
    QList<QImage> printToPng(TppReport *report)
    {
        TppImageDevice device;
        device.SetFileName(FDir.filePath(QStringLiteral("page.png")));
        device.SetPixelsPerInch(127);
        report->Print(&device);
        QList<QImage> pages;
        for (const QString &file : device.FileNames())
            pages.append(QImage(file).convertToFormat(QImage::Format_RGB32));
        return pages;
    }

    std::unique_ptr<TComponent> FOwner;
    TppJITPipeline *FPipeline = nullptr;
    TppDetailBand *FDetail = nullptr;
};

// Millimetres times 5 give pixels. For example, (20, 10, 40, 20) becomes QRect(100, 50, 200, 100),
// whose right edge is pixel 299.
QRect mmToPixels(double left, double top, double width, double height)
{
    return QRectF(left * pixelsPerMM, top * pixelsPerMM, width * pixelsPerMM, height * pixelsPerMM).toRect();
}

// Edges may be off by tolerance pixels (0.6 mm by default): smoothing blurs them.
void expectNear(const QRect &printed, const QRect &expected, const std::string &what, int tolerance = 3)
{
    // Each edge is compared on its own, so an area that is shifted and one that is resized both
    // fail.
    EXPECT_NEAR(printed.left(), expected.left(), tolerance) << what;
    EXPECT_NEAR(printed.top(), expected.top(), tolerance) << what;
    EXPECT_NEAR(printed.right(), expected.right(), tolerance) << what;
    EXPECT_NEAR(printed.bottom(), expected.bottom(), tolerance) << what;
}

} // namespace

TEST_F(ImageComponentTest, PrintsEachFormatWhereStretchAspectAndCentrePutIt)
{
    // The picture is 40 × 20 pixels at 96 per inch, 10.58 × 5.29 mm; its left half is red. The component
    // stands at 20, 10 mm and is 80 × 60 mm.
    const double naturalWidth = 40 * 25.4 / 96;
    const double naturalHeight = 20 * 25.4 / 96;
    const struct
    {
        const char *sizing;
        bool stretch;
        bool maintain;
        bool center;
        // In an 80 × 60 mm component, stretching alone fills it, so red is 40 × 60. Keeping the
        // 2:1 aspect gives 80 × 40, so red is 40 × 40. Centring puts the 20 mm gap half above, at
        // y = 10. At its own size and centred, the picture's left edge is at 40 − 5.29 = 34.71 mm
        // and red is 5.29 mm wide.
        QRectF redMM; // relative to the component
    } cases[] = {
        {"stretched", true, false, false, {0, 0, 40, 60}},
        {"stretched in proportion", true, true, false, {0, 0, 40, 40}},
        {"stretched in proportion and centred", true, true, true, {0, 10, 40, 40}},
        {"own size, centred",
         false,
         true,
         true,
         {40 - naturalWidth / 2, 30 - naturalHeight / 2, naturalWidth / 2, naturalHeight}},
        {"own size", false, true, false, {0, 0, naturalWidth / 2, naturalHeight}},
    };
    const struct
    {
        const char *format;
        QByteArray bytes;
        int tolerance; // JPEG blurs where red meets blue over a block of pixels, enlarged 8 times
    } formats[] = {
        {"PNG", twoColourPicture("PNG"), 3},
        {"JPEG", twoColourPicture("JPEG"), 12},
        {"SVG", twoColourSvg(), 3},
    };
    for (const auto &format : formats) {
        for (const auto &sizing : cases) {
            const std::string what = std::string(format.format) + ", " + sizing.sizing;
            TppReport *report = newReport(1);
            TppImage *image = addImage(QRect(20 * mm, 10 * mm, 80 * mm, 60 * mm));
            image->SetPicture(format.bytes);
            image->SetStretch(sizing.stretch);
            image->SetMaintainAspectRatio(sizing.maintain);
            image->SetCenter(sizing.center);
            const QList<QImage> pages = printToPng(report);
            ASSERT_EQ(pages.size(), 1) << what;
            // Red's rectangle is moved from component coordinates to page coordinates by the
            // component's 20, 10 mm position.
            const QRectF red = sizing.redMM.translated(20, 10);
            // The local QRectF called red hides the colour, so the colour is reached as ::red.
            expectNear(areaOf(pages[0], ::red), mmToPixels(red.x(), red.y(), red.width(), red.height()), what,
                       format.tolerance);
            // The blue half lies right beside the red one, as wide.
            expectNear(areaOf(pages[0], blue), mmToPixels(red.right(), red.y(), red.width(), red.height()),
                       what + " (blue)", format.tolerance);
        }
    }
}

TEST_F(ImageComponentTest, AFileNameIsTakenFromTheModuleFolderAndReadOncePerPrint)
{
    writeFile(FDir.filePath(QStringLiteral("logo.png")), twoColourPicture("PNG"));
    TppReport *report = newReport(3);
    TppImage *image = addImage(QRect(0, 0, 40 * mm, 20 * mm));
    // The file name is set before the picture folder, yet it resolves against that folder.
    // Resolution therefore happens when the name is asked for, not when it is set.
    image->SetFileName(QStringLiteral("logo.png"));
    image->SetStretch(true);
    ppSetPictureFolder(FOwner.get(), FDir.path());
    EXPECT_EQ(image->ResolvedFileName(), FDir.filePath(QStringLiteral("logo.png")));

    QList<const TppPicture *> handed;
    // This runs once for each draw command, and it records only the address of the picture that
    // command shares.
    image->OnDrawCommandCreate = [&handed](QObject *, TppDrawCommand *command) {
        handed.append(qobject_cast<TppDrawImage *>(command)->SharedPicture().get());
    };
    const QList<QImage> pages = printToPng(report);
    ASSERT_EQ(pages.size(), 3);
    for (const QImage &page : pages)
        expectNear(areaOf(page, red), mmToPixels(0, 0, 20, 20), "each page");
    // Every page got the one picture read from the file.
    ASSERT_EQ(handed.size(), 3);
    EXPECT_NE(handed[0], nullptr);
    // A set of the three pointers with only one member means that every page got the same picture
    // object.
    EXPECT_EQ(QSet<const TppPicture *>(handed.cbegin(), handed.cend()).size(), 1);
}

TEST_F(ImageComponentTest, ALogoOnEveryPageIsOneImageObjectInTheFileOfEitherWriter)
{
    constexpr int pageCount = 40;
    for (const TppPdfWriterKind writer : {pwOwn, pwQt}) {
        const std::string what = writer == pwOwn ? "own writer" : "Qt's writer";
        TppReport *report = newReport(pageCount);
        addImage(QRect(10 * mm, 10 * mm, 40 * mm, 20 * mm))->SetPicture(twoColourPicture("PNG"));
        // The image just added is the band's only component, and it is stretched here through the
        // Qt property system.
        FDetail->Components(0)->setProperty("Stretch", true);
        TppPdfDevice device;
        device.SetPdfWriter(writer);
        device.SetFileName(FDir.filePath(QStringLiteral("logo.pdf")));
        report->Print(&device);

        const QStringList images = pdfImageList(device.FileName());
        // pdfimages lists every drawing of an image with the object it draws (column 11).
        ASSERT_EQ(images.size(), pageCount) << what << ": " << images.join('\n').toStdString();
        QSet<QString> objects;
        for (const QString &line : images)
            objects.insert(line.simplified().section(QLatin1Char(' '), 10, 11));
        EXPECT_EQ(objects.size(), 1) << what << ": " << images.join('\n').toStdString();
        const PrintedPdf pdf(device.FileName());
        ASSERT_EQ(pdf.pageCount(), pageCount) << what;
        // The first and last pages both show the picture, so the shared object draws on each of
        // them.
        for (const int page : {1, pageCount})
            EXPECT_FALSE(pdf.colouredArea(page, red).isNull()) << what << ", page " << page;
    }
}

TEST_F(ImageComponentTest, TheArchiveCarriesThePictureAndPrintsItAgain)
{
    TppReport *report = newReport(2);
    const QByteArray png = twoColourPicture("PNG");
    TppImage *image = addImage(QRect(20 * mm, 10 * mm, 40 * mm, 20 * mm));
    image->SetPicture(png);
    image->SetStretch(true);
    TppArchiveDevice archive;
    archive.SetFileName(FDir.filePath(QStringLiteral("pictures.raf")));
    report->Print(&archive);

    TppArchiveReader reader;
    reader.Open(archive.FileName());
    ASSERT_EQ(reader.PageCount(), 2);
    QList<const TppPicture *> pictures;
    for (int index = 0; index < 2; ++index) {
        // Each page is read on its own. Its image command must carry the original bytes, the
        // stretch flag and the bounds.
        const std::unique_ptr<TppPage> page = reader.ReadPage(index);
        ASSERT_EQ(page->DrawCommandCount(), 1);
        const auto *command = qobject_cast<TppDrawImage *>(page->DrawCommands(0));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->Picture(), png);
        EXPECT_TRUE(command->Stretch());
        EXPECT_EQ(command->BoundsMMThou(), QRect(20 * mm, 10 * mm, 40 * mm, 20 * mm));
        pictures.append(command->SharedPicture().get());
    }
    // Read back separately, the pages still share one decoded picture.
    EXPECT_EQ(pictures[0], pictures[1]);

    TppImageDevice device;
    device.SetFileName(FDir.filePath(QStringLiteral("again.png")));
    device.SetPixelsPerInch(127);
    reader.PrintToDevice(device);
    ASSERT_EQ(device.FileNames().size(), 2);
    // The second page shows that replaying the archive prints pages after the first as well.
    const QImage page = QImage(device.FileNames().at(1)).convertToFormat(QImage::Format_RGB32);
    // The 40 × 20 mm component at 20, 10 holds red in its left 20 mm and blue from x = 40.
    expectNear(areaOf(page, red), mmToPixels(20, 10, 20, 20), "from the archive");
    expectNear(areaOf(page, blue), mmToPixels(40, 10, 20, 20), "from the archive (blue)");
}

// Each case still prints its page but leaves it white, and the draw command's ErrorText gives the
// reason.
TEST_F(ImageComponentTest, APictureThatCannotBeReadPrintsNothingAndItsCommandSaysWhy)
{
    QByteArray cutShort = twoColourPicture("PNG");
    // Half the bytes are cut off, so the data begins like the PNG but ends early.
    cutShort.truncate(cutShort.size() / 2);
    const struct
    {
        const char *problem;
        QString fileName;
        QByteArray picture;
        QString reason;
    } cases[] = {
        {"missing file", QStringLiteral("missing.png"), {}, QStringLiteral("cannot be read")},
        {"not a picture",
         {},
         QByteArrayLiteral("Dear customer, ..."),
         QStringLiteral("not a PNG, JPEG or SVG")},
        {"PNG cut short", {}, cutShort, QStringLiteral("damaged")},
        {"broken SVG",
         {},
         QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"),
         QStringLiteral("SVG picture cannot be read")},
    };
    for (const auto &problem : cases) {
        TppReport *report = newReport(1);
        TppImage *image = addImage(QRect(20 * mm, 10 * mm, 40 * mm, 20 * mm));
        image->SetFileName(problem.fileName);
        // Each case sets both sources; one of them is always empty, so only the other one is
        // tried.
        image->SetPicture(problem.picture);
        ppSetPictureFolder(FOwner.get(), FDir.path());
        QString error;
        image->OnDrawCommandCreate = [&error](QObject *, TppDrawCommand *command) {
            error = qobject_cast<TppDrawImage *>(command)->ErrorText();
        };
        const QList<QImage> pages = printToPng(report);
        ASSERT_EQ(pages.size(), 1) << problem.problem;
        EXPECT_TRUE(error.contains(problem.reason)) << problem.problem << ": " << error.toStdString();
        if (!problem.fileName.isEmpty()) {
            // For a file, the message names the full path resolved in the picture folder, not the
            // bare name.
            EXPECT_TRUE(error.contains(FDir.filePath(problem.fileName))) << error.toStdString();
        }
        // Nothing at all is printed: the page is white.
        EXPECT_TRUE(inkArea(pages[0]).isNull()) << problem.problem;
    }
}

// Each record prints its own blob. An empty field prints nothing, and no picture is carried over
// from the record before.
TEST_F(ImageComponentTest, ADBImagePrintsEachRecordsBlobAndNothingForAnEmptyField)
{
    QImage blueOnly(10, 10, QImage::Format_RGB32);
    blueOnly.fill(blue);
    QByteArray bluePng;
    {
        // The buffer goes out of scope before bluePng is used, so the encoded bytes are complete
        // by then.
        QBuffer buffer(&bluePng);
        buffer.open(QIODevice::WriteOnly);
        blueOnly.save(&buffer, "PNG");
    }
    const QList<QByteArray> blobs = {twoColourPicture("PNG"), bluePng, {}};
    TppReport *report = newReport(int(blobs.size()));
    // Blobs travel as strings of one byte per character.
    FPipeline->OnGetFieldValue = [blobs](const QString &, int record) {
        const QByteArray &blob = blobs.at(record);
        // An empty blob becomes a Null variant instead of an empty string.
        return blob.isEmpty() ? Variant::Null() : Variant(QString::fromLatin1(blob));
    };
    auto *image = new TppDBImage(FDetail);
    image->SetBoundsMMThou(20 * mm, 10 * mm, 40 * mm, 20 * mm);
    image->SetDataPipeline(FPipeline);
    image->SetDataField(QStringLiteral("Photo"));
    image->SetStretch(true);
    // With the aspect not kept, a picture fills the whole 40 × 20 mm. The blue-only picture
    // therefore covers all of it, while the two-colour one shows red in the left 20 mm.
    image->SetMaintainAspectRatio(false);
    const QList<QImage> pages = printToPng(report);
    ASSERT_EQ(pages.size(), 3);
    expectNear(areaOf(pages[0], red), mmToPixels(20, 10, 20, 20), "first record");
    EXPECT_TRUE(areaOf(pages[1], red).isNull());
    expectNear(areaOf(pages[1], blue), mmToPixels(20, 10, 40, 20), "second record");
    EXPECT_TRUE(areaOf(pages[2], red).isNull());
    EXPECT_TRUE(areaOf(pages[2], blue).isNull());
}

TEST_F(ImageComponentTest, TemplatesKeepThePictureBytesAndSettings)
{
    newReport(1);
    TppImage *image = addImage(QRect(20 * mm, 10 * mm, 40 * mm, 20 * mm));
    const QByteArray svg = twoColourSvg();
    image->SetPicture(svg);
    image->SetStretch(true);
    image->SetMaintainAspectRatio(false);
    image->SetCenter(true);
    auto *dbImage = new TppDBImage(FDetail);
    dbImage->SetName(QStringLiteral("Photo"));
    dbImage->SetDataPipeline(FPipeline);
    dbImage->SetDataField(QStringLiteral("Photo"));
    auto *linked = new TppImage(FDetail);
    linked->SetName(QStringLiteral("Linked"));
    linked->SetFileName(QStringLiteral("pictures/logo.svg"));

    const QString text = ppWriteComponent(FOwner.get());
    // The first 8 bytes of the SVG, as 16 upper-case hex digits, must follow "Picture = { "
    // directly.
    EXPECT_TRUE(
        text.contains(QStringLiteral("Picture = { ") + QString::fromLatin1(svg.left(8).toHex().toUpper())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MaintainAspectRatio = False"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("FileName = 'pictures/logo.svg'"))) << text.toStdString();

    const std::unique_ptr<TComponent> read(ppReadComponent(text));
    // Components are found by name after reading: Logo from addImage, and Photo and Linked as
    // named above.
    auto *readImage = qobject_cast<TppImage *>(findOwned(read.get(), QStringLiteral("Logo")));
    ASSERT_NE(readImage, nullptr);
    EXPECT_EQ(readImage->Picture(), svg);
    EXPECT_TRUE(readImage->Stretch());
    EXPECT_FALSE(readImage->MaintainAspectRatio());
    EXPECT_TRUE(readImage->Center());
    auto *readDBImage = qobject_cast<TppDBImage *>(findOwned(read.get(), QStringLiteral("Photo")));
    ASSERT_NE(readDBImage, nullptr);
    EXPECT_EQ(readDBImage->DataField(), QStringLiteral("Photo"));
    ASSERT_NE(readDBImage->DataPipeline(), nullptr);
    // The link to the data pipeline is restored through its name, Records.
    EXPECT_EQ(readDBImage->DataPipeline()->Name(), QStringLiteral("Records"));
    EXPECT_EQ(qobject_cast<TppImage *>(findOwned(read.get(), QStringLiteral("Linked")))->FileName(),
              QStringLiteral("pictures/logo.svg"));
    // What was read writes the same text again.
    EXPECT_EQ(ppWriteComponent(read.get()), text);
}

TEST_F(ImageComponentTest, TheScreenAndThePrinterShowThePictureWhereThePageDoes)
{
    TppReport *report = newReport(1);
    TppImage *image = addImage(QRect(20 * mm, 10 * mm, 40 * mm, 20 * mm));
    image->SetPicture(twoColourSvg());
    image->SetStretch(true);

    // The preview paints each page the screen device receives, here at 127 pixels per inch.
    TppScreenDevice screen;
    QImage canvas;
    screen.OnPageReceived = [&screen, &canvas](const TppPage &page) {
        // The canvas is made anew for each page received, so it holds the last page, which is the
        // only page for one record.
        canvas = QImage(screen.PageSizePixels(page, 127), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        canvas.setDotsPerMeterX(5000); // 127 per inch
        canvas.setDotsPerMeterY(5000);
        QPainter painter(&canvas);
        screen.PaintPage(painter, page);
    };
    report->Print(&screen);
    ASSERT_FALSE(canvas.isNull());
    expectNear(areaOf(canvas, red), mmToPixels(20, 10, 20, 20), "screen");
    expectNear(areaOf(canvas, blue), mmToPixels(40, 10, 20, 20), "screen (blue)");

    // A printer (printing to a PDF file here) draws it too.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FDir.filePath(QStringLiteral("printed.pdf")));
    TppPrinterDevice device(&printer);
    report->Print(&device);
    // Page 1 of the printer's PDF is rendered at 127 pixels per inch, so the same millimetre
    // rectangles apply.
    const QImage printed = PrintedPdf(FDir.filePath(QStringLiteral("printed.pdf")))
                               .image(1, 127)
                               .convertToFormat(QImage::Format_RGB32);
    expectNear(areaOf(printed, red), mmToPixels(20, 10, 20, 20), "printer");
}

TEST_F(ImageComponentTest, ABlobWithTheSamePictureInEveryRecordIsOneImageObjectInThePdf)
{
    // A page's commands are gone once it is written; the component keeps the picture it handed over, so
    // the next record's equal bytes find the same one.
    constexpr int records = 6;
    TppReport *report = newReport(records);
    // Every record returns the same bytes; the lambda ignores both the field and the record.
    const QString blob = QString::fromLatin1(twoColourPicture("PNG"));
    FPipeline->OnGetFieldValue = [blob](const QString &, int) { return Variant(blob); };
    auto *image = new TppDBImage(FDetail);
    image->SetBoundsMMThou(20 * mm, 10 * mm, 40 * mm, 20 * mm);
    image->SetDataPipeline(FPipeline);
    image->SetDataField(QStringLiteral("Photo"));
    TppPdfDevice device;
    device.SetFileName(FDir.filePath(QStringLiteral("rows.pdf")));
    report->Print(&device);
    const QStringList images = pdfImageList(device.FileName());
    // There is one drawing per record, all of them of one image object.
    ASSERT_EQ(images.size(), records) << images.join('\n').toStdString();
    QSet<QString> objects;
    for (const QString &line : images)
        objects.insert(line.simplified().section(QLatin1Char(' '), 10, 11));
    EXPECT_EQ(objects.size(), 1) << images.join('\n').toStdString();
}
