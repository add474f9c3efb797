// tests/designer/PictureBarCodeDesignTest.cpp — pictures and barcodes in the designer: placed from the
// toolbar, a picture chosen by double click and from the inspector's file button, a barcode's symbology
// and data set in the inspector, and both painted on the surface as they print.
#include "Host/designer/PictureChooser.h"
#include "Host/report/BarCodeComponents.h"
#include "Host/report/ImageComponents.h"
#include "tests/designer/DesignerWindowFixture.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/Screenshots.h"

#include <QFileDialog>

using namespace ppBarCodeEnums;
using namespace designertest;
using namespace testing_support;

namespace {

// Answers the picture file dialog the next action opens as a user does: the file's name typed into the
// dialog, then Return.
void whenPictureDialogChooses(const QString &file)
{
    whenDialogShows<QFileDialog>([file](QFileDialog *dialog) {
        EXPECT_TRUE(dialog->nameFilters().first().contains(QLatin1String("*.svg")));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// Pixels of rect in painted near colour.
int pixelsNear(const QImage &painted, const QRect &rect, const QColor &colour)
{
    int found = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            found += isNear(painted.pixelColor(x, y), colour, 60);
    return found;
}

} // namespace

TEST_F(DesignerWindowTest, APictureIsPlacedFromTheToolbarAndChosenByDoubleClickOrInTheInspector)
{
    writeFile(path("logo.png"), twoColourPicture("PNG"));
    writeFile(path("logo.svg"), twoColourSvg());
    placeWithToolbar(QStringLiteral("TppImage"), bandArea("Detail").topLeft() + QPoint(20, 4));
    auto *image = component<TppImage>("Image1");
    ASSERT_NE(image, nullptr) << "the toolbar places a picture";
    const int stepsBefore = window->Document()->UndoStack()->count();

    // A double click opens the file dialog; the file chosen goes into the template.
    whenPictureDialogChooses(path("logo.png"));
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, onSurface(image).center());
    image = component<TppImage>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Picture(), twoColourPicture("PNG"));
    EXPECT_EQ(window->Document()->UndoStack()->count(), stepsBefore + 1) << "one step to undo";
    EXPECT_TRUE(window->Document()->Text().contains(QLatin1String("Picture = { 89504E47")));
    // The surface shows the picture at its own size from the component's corner: red, then blue.
    QImage painted = surface()->grab().toImage();
    const QRect rect = onSurface(image);
    EXPECT_GT(pixelsNear(painted, QRect(rect.topLeft() + QPoint(3, 3), QSize(12, 12)), Qt::red), 100);
    EXPECT_GT(pixelsNear(painted, QRect(rect.topLeft() + QPoint(24, 3), QSize(12, 12)), Qt::blue), 100);
    QTreeWidgetItem *pictureRow = findRow(window->Inspector()->PropertyTree(), {QStringLiteral("Picture")});
    ASSERT_NE(pictureRow, nullptr);
    EXPECT_EQ(pictureRow->text(1), QStringLiteral("(PNG, %1 bytes)").arg(twoColourPicture("PNG").size()));

    // Stretch from the inspector's check box (made current by a click beside it, toggled by the space
    // bar) fills the component.
    QTreeWidgetItem *stretch = findRow(window->Inspector()->PropertyTree(), {QStringLiteral("Stretch")});
    ASSERT_NE(stretch, nullptr);
    clickCell(window->Inspector()->PropertyTree(), stretch, 1);
    QTest::keyClick(window->Inspector()->PropertyTree(), Qt::Key_Space);
    image = component<TppImage>("Image1");
    EXPECT_TRUE(image->Stretch());
    painted = surface()->grab().toImage();
    const QRect stretched = onSurface(image);
    EXPECT_GT(pixelsNear(painted, QRect(stretched.left() + 2, stretched.bottom() - 6, 6, 4), Qt::red), 10)
        << "the red half reaches the bottom";

    // The file name row's button chooses a file, named relative to the design's folder.
    window->Document()->SaveAs(path("pictures.rtm"));
    surface()->Select({image});
    // The offscreen platform gives the window its activation back after a dialog only when asked.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *fileName = qobject_cast<QLineEdit *>(openInInspector("FileName"));
    ASSERT_NE(fileName, nullptr);
    auto *choose = fileName->findChild<QAction *>(QStringLiteral("choosePictureFile"));
    ASSERT_NE(choose, nullptr);
    QToolButton *button = nullptr;
    for (QToolButton *candidate : fileName->findChildren<QToolButton *>())
        if (candidate->defaultAction() == choose)
            button = candidate;
    ASSERT_NE(button, nullptr);
    whenPictureDialogChooses(path("logo.svg"));
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(component<TppImage>("Image1")->FileName(), QStringLiteral("logo.svg"));
    EXPECT_TRUE(window->Document()->Text().contains(QLatin1String("FileName = 'logo.svg'")));
}

TEST_F(DesignerWindowTest, ABarcodeIsPlacedFromTheToolbarAndItsSymbologyAndDataSetInTheInspector)
{
    // A detail band with room for a symbol, which is dragged out to its size.
    window->Document()->Change(QStringLiteral("Resize band"), [this] {
        report()->FindComponent(QStringLiteral("Detail"))->setProperty("Height", 35000);
    });
    chooseTool(QStringLiteral("TppBarCode"));
    const QPoint corner = bandArea("Detail").topLeft() + QPoint(20, 8);
    drag(corner, corner + QPoint(260, 60));
    auto *barCode = component<TppBarCode>("BarCode1");
    ASSERT_NE(barCode, nullptr) << "the toolbar places a barcode";
    EXPECT_GT(onSurface(barCode).width(), 200);
    // Bars with sample data show before any data is set.
    QImage painted = surface()->grab().toImage();
    EXPECT_GT(pixelsNear(painted, onSurface(barCode), Qt::black), 50);

    chooseInInspector("BarCodeType", QStringLiteral("QR Code"));
    typeInInspector("Data", QStringLiteral("https://example.org/42"));
    barCode = component<TppBarCode>("BarCode1");
    EXPECT_EQ(barCode->BarCodeType(), bcQRCode);
    EXPECT_EQ(barCode->Data(), QStringLiteral("https://example.org/42"));
    const QString design = window->Document()->Text();
    EXPECT_TRUE(design.contains(QLatin1String("BarCodeType = bcQRCode"))) << design.toStdString();
    EXPECT_TRUE(design.contains(QLatin1String("Data = 'https://example.org/42'"))) << design.toStdString();

    // Data the symbology cannot take shows its error on the surface as it would print.
    chooseInInspector("BarCodeType", QStringLiteral("EAN-13"));
    EXPECT_EQ(component<TppBarCode>("BarCode1")->BarCodeType(), bcEAN13);
    painted = surface()->grab().toImage();
    const QRect rect = onSurface(component<TppBarCode>("BarCode1"));
    EXPECT_LT(pixelsNear(painted, rect, Qt::black), rect.width() * rect.height() / 8)
        << "an error text, not a symbol";

    chooseInInspector("BarCodeType", QStringLiteral("Code 128"));
    typeInInspector("Data", QStringLiteral("INV-2026-0042"));
    EXPECT_EQ(component<TppBarCode>("BarCode1")->BarCodeType(), bcCode128);

    // Beside it a picture, loaded through the inspector's Picture row and its "..." button.
    writeFile(path("logo.svg"), fileBytes(QStringLiteral(VANDREL_INVOICE_LOGO)));
    chooseTool(QStringLiteral("TppImage"));
    drag(corner + QPoint(340, 0), corner + QPoint(520, 80));
    EXPECT_EQ(findRow(window->Inspector()->PropertyTree(), {QStringLiteral("Picture")})->text(1),
              QStringLiteral("(none)"));
    openInInspector("Picture");
    auto *ellipsis
        = window->Inspector()->PropertyTree()->findChild<QToolButton *>(QStringLiteral("ellipsisButton"));
    ASSERT_NE(ellipsis, nullptr);
    whenPictureDialogChooses(path("logo.svg"));
    QTest::mouseClick(ellipsis, Qt::LeftButton);
    QApplication::processEvents();
    auto *image = component<TppImage>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Picture(), fileBytes(path("logo.svg")));
    // The logo's blue shows on the surface.
    painted = surface()->grab().toImage();
    EXPECT_GT(pixelsNear(painted, onSurface(image), QColor(0x00, 0x40, 0x80)), 50);
    saveScreenshot(window.get(), "designer-picture-barcode");
}
