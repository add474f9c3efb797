// tests/preview/PreviewWindowTest.cpp — the preview window driven as a user drives it: buttons, keys and
// the page box move between pages, the zoom controls resize the painted page, exports and printing are
// read back from their files, and long runs can be cancelled or the window closed while they run. What
// the window shows is checked in its pixels.
#include "Host/preview/PreviewWindow.h"
#include "Host/core/Exception.h"
#include "Host/data/JITPipeline.h"
#include "Host/data/SqlDataSet.h"
#include "Host/model/Packages.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/ScreenDevice.h"
#include "Host/preview/PreviewPageView.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "tests/support/DemoDatabaseTest.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/OutputFiles.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace ppReportEnums;
using namespace ppSystemVariableEnums;
using namespace testing_support;

namespace {

constexpr int mm = 1000;

// A listing of numbered records, "Record 0001" and on, 40 to a page, under a heading, with "Page N of M"
// in the footer; two passes, so every page knows the page count.
struct ListingReport
{
    TComponent owner;
    TppJITPipeline *pipeline = new TppJITPipeline(&owner);
    TppReport *report = new TppReport(&owner);

    explicit ListingReport(int records)
    {
        pipeline->SetName(QStringLiteral("Records"));
        pipeline->DefineField(QStringLiteral("Name"), dtString, 40);
        pipeline->SetRecordCount(records);
        pipeline->OnGetFieldValue = [](const QString &, int record) {
            return Variant(QStringLiteral("Record %1").arg(record + 1, 4, 10, QLatin1Char('0')));
        };
        report->SetName(QStringLiteral("Listing"));
        report->SetDataPipeline(pipeline);
        report->SetPassSetting(psTwoPass);
        report->PrinterSetup()->SetDocumentName(QStringLiteral("Listing"));

        auto *header = band<TppHeaderBand>(12 * mm);
        auto *heading = text<TppLabel>(header, 12 * mm, 120 * mm);
        heading->SetCaption(QStringLiteral("Preview listing"));
        heading->Font()->SetSize(16);
        auto *detail = band<TppDetailBand>(6 * mm);
        auto *name = text<TppDBText>(detail, 12 * mm, 80 * mm);
        name->SetDataPipeline(pipeline);
        name->SetDataField(QStringLiteral("Name"));
        auto *footer = band<TppFooterBand>(10 * mm);
        text<TppSystemVariable>(footer, 120 * mm, 60 * mm)->SetVarType(vtPageSetDesc);
    }

    template<typename Band> Band *band(int heightMMThou)
    {
        auto *b = new Band(report);
        b->SetHeight(heightMMThou);
        return b;
    }
    template<typename Text> Text *text(TppBand *band, int leftMMThou, int widthMMThou)
    {
        auto *t = new Text(band);
        t->SetBoundsMMThou(leftMMThou, 0, widthMMThou, 5 * mm);
        t->Font()->SetName(QStringLiteral("Arial"));
        t->Font()->SetSize(11);
        return t;
    }
};

// The page as the screen device paints it on white paper of pixelsPerInch at zoom, on an image of the
// page's size or of imageSize: what the view must show inside the paper's edge, what an image file holds.
QImage renderedPage(const TppPage &page, double zoom, int pixelsPerInch, QSize imageSize = {})
{
    TppScreenDevice device;
    device.SetZoom(zoom);
    QImage image(imageSize.isValid() ? imageSize : device.PageSizePixels(page, pixelsPerInch),
                 QImage::Format_RGB32);
    const int dotsPerMetre = qRound(pixelsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    device.PaintPage(painter, page);
    return image;
}

// Pixels of image that differ between the two, inside the edge of width border.
int differingPixels(const QImage &left, const QImage &right, int border = 0)
{
    if (left.size() != right.size())
        return std::max(left.width() * left.height(), right.width() * right.height());
    const QImage a = left.convertToFormat(QImage::Format_RGB32);
    const QImage b = right.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = border; y < a.height() - border; ++y) {
        for (int x = border; x < a.width() - border; ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

// Pixels dark enough to be ink.
int inkPixels(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x)
            ink += qGray(rgb.pixel(x, y)) < 128;
    }
    return ink;
}

// The smallest rectangle holding every white pixel: the paper as painted, on its grey desk.
QRect paperPainted(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect paper;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if (rgb.pixel(x, y) == qRgb(255, 255, 255))
                paper |= QRect(x, y, 1, 1);
        }
    }
    return paper;
}

// Runs answer once the modal dialog the next step opens is up.
template<typename Dialog> void whenDialogOpens(const std::function<void(Dialog *)> &answer)
{
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        answer(dialog);
    });
}

// Types path as the file's name into a file dialog and presses Return.
void typeFileName(QFileDialog *dialog, const QString &path)
{
    auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(fileName, nullptr);
    // Set whole: typed a letter at a time, the name would open the completer's pop-up on the way.
    fileName->setText(path);
    QTest::keyClick(fileName, Qt::Key_Return);
}

class PreviewWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureGuiTestApplication(); }

    // A window on report, shown at a size where a whole page is small and laid out.
    std::unique_ptr<TppPreviewWindow> openWindow(TppReport *report)
    {
        auto window = std::make_unique<TppPreviewWindow>(report);
        window->resize(700, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static QAction *action(TppPreviewWindow &window, const char *name)
    {
        auto *found = window.findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Clicks the toolbar button of the action.
    static void clickButton(TppPreviewWindow &window, const char *actionName)
    {
        auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("previewToolBar"));
        QWidget *button = toolBar->widgetForAction(action(window, actionName));
        ASSERT_NE(button, nullptr) << actionName;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QSpinBox *pageBox(TppPreviewWindow &window)
    {
        return window.findChild<QSpinBox *>(QStringLiteral("pageNumberBox"));
    }
    static QString pageCountText(TppPreviewWindow &window)
    {
        return window.findChild<QLabel *>(QStringLiteral("pageCountLabel"))->text();
    }
    static void typePageNumber(TppPreviewWindow &window, int pageNo)
    {
        QSpinBox *box = pageBox(window);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(pageNo));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The viewport as it is painted now.
    static QImage viewPixels(TppPreviewWindow &window)
    {
        return window.PageView()->viewport()->grab().toImage();
    }
    // The paper as painted, inside its drawn edge.
    static QImage shownPaper(TppPreviewWindow &window)
    {
        const QRect page = window.PageView()->PageRect();
        return viewPixels(window).copy(page);
    }
};

} // namespace

TEST_F(PreviewWindowTest, ButtonsKeysAndThePageBoxMoveBetweenPages)
{
    ListingReport listing(300);
    const auto window = openWindow(listing.report);
    ASSERT_EQ(window->GeneratePages(), TppPreviewPages::Finished);
    const int pageCount = window->Pages()->PageCount();
    ASSERT_GE(pageCount, 5);
    EXPECT_EQ(pageCountText(*window), QStringLiteral("of %1").arg(pageCount));
    EXPECT_EQ(pageBox(*window)->value(), 1);
    const QImage first = shownPaper(*window);
    EXPECT_GT(inkPixels(first), 200) << "the first page shows its text";

    // Each way of moving: what the page box then says, and a page unlike the one before.
    const struct
    {
        const char *how;
        std::function<void()> move;
        int expectedPage;
    } moves[] = {
        {"next button", [&] { clickButton(*window, "actionNextPage"); }, 2},
        {"last button", [&] { clickButton(*window, "actionLastPage"); }, pageCount},
        {"previous button", [&] { clickButton(*window, "actionPriorPage"); }, pageCount - 1},
        {"first button", [&] { clickButton(*window, "actionFirstPage"); }, 1},
        {"Page Down", [&] { QTest::keyClick(window->PageView(), Qt::Key_PageDown); }, 2},
        {"End", [&] { QTest::keyClick(window->PageView(), Qt::Key_End); }, pageCount},
        {"Page Up", [&] { QTest::keyClick(window->PageView(), Qt::Key_PageUp); }, pageCount - 1},
        {"typed page number", [&] { typePageNumber(*window, 3); }, 3},
        {"Home", [&] { QTest::keyClick(window->PageView(), Qt::Key_Home); }, 1},
    };
    QImage before = first;
    for (const auto &m : moves) {
        window->PageView()->setFocus();
        m.move();
        EXPECT_EQ(window->CurrentPage(), m.expectedPage) << m.how;
        EXPECT_EQ(pageBox(*window)->value(), m.expectedPage) << m.how;
        const QImage shown = shownPaper(*window);
        EXPECT_GT(inkPixels(shown), 200) << m.how;
        EXPECT_GT(differingPixels(shown, before), 100) << m.how << ": the page painted did not change";
        before = shown;
    }
    // Back on the first page, it is painted as it was.
    EXPECT_EQ(differingPixels(before, first), 0);
    // Beyond the ends the buttons are off.
    EXPECT_FALSE(action(*window, "actionPriorPage")->isEnabled());
    EXPECT_TRUE(action(*window, "actionNextPage")->isEnabled());
    EXPECT_LE(window->Pages()->KeptPageCount(), 2 * TppPreviewPages::KeptAroundCurrent + 1);
}

TEST_F(PreviewWindowTest, APageReachedDirectlyIsThePageAsFirstGenerated)
{
    ListingReport listing(600);
    const auto window = openWindow(listing.report);
    // Copies of a few pages as the run first gave them (the newest page is always kept).
    std::map<int, std::unique_ptr<TppPage>> asGenerated;
    QObject::connect(window->Pages(), &TppPreviewPages::PageGenerated, window.get(), [&](int pageNo) {
        if (pageNo != 2 && pageNo % 5 != 0)
            return;
        auto copy = std::make_unique<TppPage>();
        copy->Assign(*window->Pages()->Page(pageNo));
        asGenerated[pageNo] = std::move(copy);
    });
    ASSERT_EQ(window->GeneratePages(), TppPreviewPages::Finished);
    ASSERT_GE(asGenerated.size(), 3u);

    // At a zoom of whole percent, so that the page painted here is of the same size.
    TppPreviewPageView *view = window->PageView();
    view->SetZoomPercent(50);
    for (const auto &[pageNo, page] : asGenerated) {
        typePageNumber(*window, pageNo);
        ASSERT_EQ(window->CurrentPage(), pageNo);
        const QImage expected
            = renderedPage(*page, view->ZoomPercent() / 100.0, view->viewport()->logicalDpiX());
        // Inside the paper's drawn edge, every pixel as the page first generated paints.
        EXPECT_EQ(differingPixels(shownPaper(*window), expected, 1), 0) << "page " << pageNo;
    }
    EXPECT_LE(window->Pages()->KeptPageCount(), 2 * TppPreviewPages::KeptAroundCurrent + 1)
        << "pages far from the one shown are not kept";
}

TEST_F(PreviewWindowTest, ZoomModesResizeThePaintedPage)
{
    ListingReport listing(20);
    const auto window = openWindow(listing.report);
    window->resize(1000, 800); // wide enough for the page at its printed size
    ASSERT_EQ(window->GeneratePages(), TppPreviewPages::Finished);
    TppPreviewPageView *view = window->PageView();
    auto *zoomBox = window->findChild<QComboBox *>(QStringLiteral("zoomBox"));
    const QSize viewSize = view->viewport()->size();
    const int dpi = view->viewport()->logicalDpiX();
    const int printedWidth = qRound(210.0 / 25.4 * dpi); // A4 at its printed size

    // The whole page, as the window opens: all of it inside the window.
    QRect paper = paperPainted(viewPixels(*window));
    EXPECT_LE(paper.height(), viewSize.height());
    EXPECT_GT(paper.height(), viewSize.height() * 8 / 10);
    EXPECT_NEAR(paper.height() * 210.0 / 297.0, paper.width(), 3);
    EXPECT_TRUE(action(*window, "actionWholePage")->isChecked());

    clickButton(*window, "actionPageWidth");
    paper = paperPainted(viewPixels(*window));
    EXPECT_GT(paper.width(), viewSize.width() * 8 / 10);
    EXPECT_LE(paper.width(), viewSize.width());
    EXPECT_LT(paper.top(), 20) << "a page taller than the window shows from its top";
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("Page Width"));

    clickButton(*window, "actionActualSize");
    EXPECT_EQ(view->ZoomPercent(), 100);
    EXPECT_NEAR(paperPainted(viewPixels(*window)).width(), std::min(printedWidth, viewSize.width()), 2);
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("100 %"));

    // A percentage typed into the zoom box.
    zoomBox->lineEdit()->selectAll();
    QTest::keyClicks(zoomBox->lineEdit(), QStringLiteral("30"));
    QTest::keyClick(zoomBox->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(view->ZoomPercent(), 30);
    EXPECT_NEAR(paperPainted(viewPixels(*window)).width(), printedWidth * 0.3, 3);
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("30 %"));
    // Text that is no percentage leaves the zoom as it was.
    zoomBox->lineEdit()->selectAll();
    QTest::keyClicks(zoomBox->lineEdit(), QStringLiteral("big"));
    QTest::keyClick(zoomBox->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(view->ZoomPercent(), 30);
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("30 %"));

    // Ctrl+plus and Ctrl+minus step through the usual percentages, as Ctrl+wheel does.
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->ZoomPercent(), 50);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view->ZoomPercent(), 25);
    const QPoint middle = view->viewport()->rect().center();
    QWheelEvent wheelUp(middle, view->viewport()->mapToGlobal(middle), {}, QPoint(0, 120), Qt::NoButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheelUp);
    EXPECT_EQ(view->ZoomPercent(), 50);
    EXPECT_NEAR(paperPainted(viewPixels(*window)).width(), printedWidth * 0.5, 3);
    // Without Ctrl the wheel scrolls instead.
    clickButton(*window, "actionActualSize");
    QWheelEvent wheelDown(middle, view->viewport()->mapToGlobal(middle), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheelDown);
    EXPECT_EQ(view->ZoomPercent(), 100);
    EXPECT_GT(view->verticalScrollBar()->value(), 0);

    // Chosen from the zoom box's list.
    zoomBox->showPopup();
    QAbstractItemView *list = zoomBox->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex wholePage = list->model()->index(zoomBox->findText(QStringLiteral("Whole Page")), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(wholePage).center());
    EXPECT_EQ(view->ZoomMode(), TppPreviewZoomMode::WholePage);
    EXPECT_TRUE(action(*window, "actionWholePage")->isChecked());
}

TEST_F(PreviewWindowTest, ExportsWriteEveryPageToPdfAndPng)
{
    ListingReport listing(130);
    const auto window = openWindow(listing.report);
    ASSERT_EQ(window->GeneratePages(), TppPreviewPages::Finished);
    const int pageCount = window->Pages()->PageCount();
    ASSERT_GE(pageCount, 3);
    QTemporaryDir dir;

    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    whenDialogOpens<QFileDialog>([pdf](QFileDialog *dialog) { typeFileName(dialog, pdf); });
    clickButton(*window, "actionExportPdf");
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), pageCount);
    QString allText;
    for (int page = 1; page <= pageCount; ++page) {
        EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Page %1 of %2").arg(page).arg(pageCount)))
            << pages[page - 1].toStdString();
        EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Preview listing")));
        allText += pages[page - 1];
    }
    for (int record = 1; record <= 130; ++record)
        EXPECT_TRUE(allText.contains(QStringLiteral("Record %1").arg(record, 4, 10, QLatin1Char('0'))))
            << record;

    const QString png = dir.filePath(QStringLiteral("listing.png"));
    whenDialogOpens<QFileDialog>([png](QFileDialog *dialog) { typeFileName(dialog, png); });
    clickButton(*window, "actionExportPng");
    for (int page = 1; page <= pageCount; ++page) {
        const QImage written(TppImageDevice::PageFileName(png, page));
        ASSERT_FALSE(written.isNull()) << page;
        // Each file is the page as the screen device paints it at the image's resolution.
        const QImage expected = renderedPage(*window->Pages()->Page(page), 1.0, 150, written.size());
        EXPECT_NEAR(written.width(), 210 / 25.4 * 150, 1);
        EXPECT_NEAR(written.height(), 297 / 25.4 * 150, 1);
        EXPECT_EQ(differingPixels(written, expected), 0) << page;
        EXPECT_GT(inkPixels(written), 500) << page;
    }
    EXPECT_FALSE(QFile::exists(TppImageDevice::PageFileName(png, pageCount + 1)));

    // An export that cannot be written says why, and the preview keeps its pages.
    EXPECT_FALSE(window->ExportPdfTo(dir.filePath(QStringLiteral("no-such-folder/out.pdf"))));
    auto *message = window->findChild<QMessageBox *>(QStringLiteral("errorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("no-such-folder"))) << message->text().toStdString();
    EXPECT_EQ(window->Pages()->PageCount(), pageCount);
    window->GoToPage(2);
    EXPECT_GT(inkPixels(shownPaper(*window)), 200);
}

TEST_F(PreviewWindowTest, PrintsThroughThePrintDialog)
{
    ListingReport listing(90);
    const auto window = openWindow(listing.report);
    ASSERT_EQ(window->GeneratePages(), TppPreviewPages::Finished);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));

    // The dialog's own printer for files, whatever printers the machine has.
    const auto printToFile = [pdf](QPrintDialog *dialog, Qt::Key key) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        ASSERT_NE(printers, nullptr);
        ASSERT_NE(fileName, nullptr);
        const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
        ASSERT_GE(toFile, 0);
        printers->setCurrentIndex(toFile);
        fileName->setText(pdf);
        QTest::keyClick(fileName, key);
    };

    // Cancelled in the dialog, nothing prints.
    whenDialogOpens<QPrintDialog>([&](QPrintDialog *dialog) { printToFile(dialog, Qt::Key_Escape); });
    clickButton(*window, "actionPrint");
    EXPECT_FALSE(QFile::exists(pdf));

    whenDialogOpens<QPrintDialog>([&](QPrintDialog *dialog) { printToFile(dialog, Qt::Key_Return); });
    clickButton(*window, "actionPrint");
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), window->Pages()->PageCount());
    for (int page = 1; page <= pages.size(); ++page)
        EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages.size())));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Record 0090")));
}

TEST_F(PreviewWindowTest, CancelStopsALongRunAndLeavesAUsableWindow)
{
    ListingReport listing(4000);
    const auto window = openWindow(listing.report);
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    auto *progress = window->findChild<QProgressBar *>(QStringLiteral("progressBar"));

    // While the pages are counted, before any is shown.
    int counted = 0;
    const auto counting = QObject::connect(window->Pages(), &TppPreviewPages::Progress, window.get(),
                                           [&](int pagesDone, int, bool isCounting) {
                                               EXPECT_TRUE(cancel->isVisible());
                                               if (isCounting && (counted = pagesDone) == 3)
                                                   QTest::mouseClick(cancel, Qt::LeftButton);
                                           });
    EXPECT_EQ(window->GeneratePages(), TppPreviewPages::Cancelled);
    QObject::disconnect(counting);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(window->Pages()->PageCount(), 0);
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(progress->isVisible());

    // Once pages are shown: the first page shows while the rest is generated.
    QImage firstWhileRunning;
    const auto shown
        = QObject::connect(window->Pages(), &TppPreviewPages::PageGenerated, window.get(), [&](int pageNo) {
              if (pageNo == 2)
                  firstWhileRunning = shownPaper(*window);
              if (pageNo == 4)
                  QTest::mouseClick(cancel, Qt::LeftButton);
          });
    EXPECT_EQ(window->GeneratePages(), TppPreviewPages::Cancelled);
    QObject::disconnect(shown);
    EXPECT_GT(inkPixels(firstWhileRunning), 200);
    EXPECT_EQ(window->CurrentPage(), 1);
    ASSERT_EQ(window->Pages()->PageCount(), 4);
    EXPECT_EQ(pageCountText(*window), QStringLiteral("of 4"));
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(action(*window, "actionExportPdf")->isEnabled());
    // Every page generated before the cancel can be shown.
    clickButton(*window, "actionLastPage");
    EXPECT_EQ(window->CurrentPage(), 4);
    EXPECT_GT(inkPixels(shownPaper(*window)), 200);
    typePageNumber(*window, 1);
    EXPECT_EQ(differingPixels(shownPaper(*window), firstWhileRunning), 0);
}

TEST_F(PreviewWindowTest, MovingWhileGeneratingShowsWhatIsThereAndTheRestWhenReady)
{
    ListingReport listing(1200);
    const auto window = openWindow(listing.report);
    struct Seen
    {
        int page = 0;
        bool painted = false;
        QString message;
        int boxMaximum = 0;
        bool exportEnabled = true;
    };
    Seen afterLast, afterJump;
    QObject::connect(window->Pages(), &TppPreviewPages::PageGenerated, window.get(), [&](int pageNo) {
        const auto look = [&] {
            return Seen {window->CurrentPage(), window->PageView()->Page() != nullptr,
                         window->PageView()->Message(), pageBox(*window)->maximum(),
                         action(*window, "actionExportPdf")->isEnabled()};
        };
        if (pageNo == 8) {
            // The newest page is at hand at once.
            clickButton(*window, "actionLastPage");
            afterLast = look();
        } else if (pageNo == 10) {
            // A page passed by while another was shown comes once the run has ended.
            typePageNumber(*window, 3);
            afterJump = look();
        }
    });
    ASSERT_EQ(window->GeneratePages(), TppPreviewPages::Finished);

    EXPECT_EQ(afterLast.page, 8);
    EXPECT_TRUE(afterLast.painted);
    EXPECT_EQ(afterLast.boxMaximum, 8) << "only generated pages can be chosen";
    EXPECT_FALSE(afterLast.exportEnabled) << "exports wait for the run";
    EXPECT_EQ(afterJump.page, 3);
    EXPECT_FALSE(afterJump.painted);
    EXPECT_TRUE(afterJump.message.contains(QStringLiteral("Page 3"))) << afterJump.message.toStdString();
    // Once all are there, the page asked for shows.
    EXPECT_EQ(window->CurrentPage(), 3);
    ASSERT_NE(window->PageView()->Page(), nullptr);
    EXPECT_EQ(window->PageView()->Page()->AbsolutePageNo(), 3);
    EXPECT_GT(inkPixels(shownPaper(*window)), 200);
    EXPECT_TRUE(action(*window, "actionExportPdf")->isEnabled());
    EXPECT_EQ(pageBox(*window)->maximum(), window->Pages()->PageCount());
}

TEST_F(PreviewWindowTest, ClosingOrFreeingTheWindowWhileItGeneratesIsSafe)
{
    ListingReport listing(4000);
    {
        const auto window = openWindow(listing.report);
        QObject::connect(window->Pages(), &TppPreviewPages::PageGenerated, window.get(), [&](int pageNo) {
            if (pageNo == 2)
                window->close();
        });
        EXPECT_EQ(window->GeneratePages(), TppPreviewPages::Cancelled);
        QTest::qWait(10); // the close waits for the run to have stopped
        EXPECT_FALSE(window->isVisible());
    }
    // Freed by someone else while the run hands events out: the run stops, and nothing is left over.
    QPointer<TppPreviewWindow> window = new TppPreviewWindow(listing.report);
    window->show();
    QObject::connect(window->Pages(), &TppPreviewPages::PageGenerated, window, [&window](int pageNo) {
        if (pageNo == 2)
            QTimer::singleShot(0, [&window] { delete window.data(); });
    });
    EXPECT_EQ(window->GeneratePages(), TppPreviewPages::Cancelled);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(listing.report->Printing());

    // The report is laid out again in another window.
    const auto again = openWindow(listing.report);
    QObject::connect(again->Pages(), &TppPreviewPages::PageGenerated, again.get(), [&](int pageNo) {
        if (pageNo == 1)
            again->CancelRun();
    });
    EXPECT_EQ(again->GeneratePages(), TppPreviewPages::Cancelled);
    EXPECT_EQ(again->Pages()->PageCount(), 1);
    EXPECT_GT(inkPixels(shownPaper(*again)), 200);
}

TEST_F(PreviewWindowTest, AReportThatFailsShowsItsErrorInsteadOfPages)
{
    // Refused before its first page.
    ListingReport tiny(10);
    tiny.report->PrinterSetup()->SetPaperWidth(5 * mm);
    const auto window = openWindow(tiny.report);
    EXPECT_EQ(window->GeneratePages(), TppPreviewPages::Failed);
    auto *message = window->findChild<QMessageBox *>(QStringLiteral("errorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->text().isEmpty());
    EXPECT_EQ(message->text(), window->Pages()->ErrorMessage());
    EXPECT_EQ(window->PageView()->Message(), message->text());
    EXPECT_EQ(window->Pages()->PageCount(), 0);
    EXPECT_FALSE(action(*window, "actionNextPage")->isEnabled());
    message->close();

    // Failing on its way: the pages before the failure still show.
    ListingReport failing(400);
    failing.pipeline->OnGetFieldValue = [](const QString &, int record) -> Variant {
        if (record == 150)
            throw Exception(QStringLiteral("The records ran out at 151"));
        return Variant(QStringLiteral("Record %1").arg(record + 1));
    };
    const auto second = openWindow(failing.report);
    EXPECT_EQ(second->GeneratePages(), TppPreviewPages::Failed);
    message = second->findChild<QMessageBox *>(QStringLiteral("errorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("The records ran out at 151")));
    // The counting pass failed, so no page with a known page count was laid out.
    EXPECT_EQ(second->Pages()->PageCount(), 0);

    failing.report->SetPassSetting(psOnePass);
    EXPECT_EQ(second->GeneratePages(), TppPreviewPages::Failed);
    ASSERT_GE(second->Pages()->PageCount(), 2);
    clickButton(*second, "actionLastPage");
    EXPECT_GT(inkPixels(shownPaper(*second)), 200);
}

TEST_F(PreviewWindowTest, APageThatFailsToBeLaidOutAgainShowsItsError)
{
    ListingReport listing(300);
    bool recordsGone = false;
    listing.pipeline->OnGetFieldValue = [&recordsGone](const QString &, int record) -> Variant {
        if (recordsGone)
            throw Exception(QStringLiteral("The records are gone"));
        return Variant(QStringLiteral("Record %1").arg(record + 1));
    };
    const auto window = openWindow(listing.report);
    ASSERT_EQ(window->GeneratePages(), TppPreviewPages::Finished);
    ASSERT_GE(window->Pages()->PageCount(), 6);

    recordsGone = true;
    typePageNumber(*window, 6);
    EXPECT_EQ(window->CurrentPage(), 6);
    EXPECT_EQ(window->PageView()->Page(), nullptr);
    EXPECT_TRUE(window->PageView()->Message().contains(QStringLiteral("The records are gone")));
    auto *message = window->findChild<QMessageBox *>(QStringLiteral("errorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("The records are gone")));

    // Once the data is back, so are the pages.
    recordsGone = false;
    clickButton(*window, "actionFirstPage");
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_GT(inkPixels(shownPaper(*window)), 200);
}

// The demo listing on its second page, for whoever looks at the window (scripts/screenshots.sh).
class PreviewDemoListing : public DemoDatabaseTest
{
};

TEST_F(PreviewDemoListing, ShowsTheDemoListingOnPageTwo)
{
    // The listing's footer is a text of the component set, loaded as the program loads it; the module
    // goes before the package does.
    ppLoadPackage(QStringLiteral(VANDREL_PACKAGE));
    const auto unload = qScopeGuard([] { ppUnloadPackage(QStringLiteral(VANDREL_PACKAGE)); });
    std::unique_ptr<TComponent> module(ppLoadComponentFromFile(demoModule()));
    for (TSqlDatabase *database : module->findChildren<TSqlDatabase *>()) {
        database->Close();
        database->SetCreateIfMissing(false);
        database->SetReadOnly(true);
        database->SetDatabaseName(FDatabase);
        database->Open();
    }
    auto *report = module->findChild<TppReport *>();
    ASSERT_NE(report, nullptr);
    TppPreviewWindow window(report);
    window.resize(900, 1000);
    window.show();
    // Its shortcuts answer once it is the active window, which an X server without a window manager
    // makes it only when asked.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString folder = qEnvironmentVariable("VANDREL_SCREENSHOT_DIR");
    // The window as the first page shows, the rest still being generated.
    bool progressShown = false;
    QObject::connect(window.Pages(), &TppPreviewPages::PageGenerated, &window, [&](int pageNo) {
        if (pageNo != 1)
            return;
        progressShown = window.findChild<QProgressBar *>(QStringLiteral("progressBar"))->isVisible();
        if (!folder.isEmpty())
            window.grab().save(folder + QStringLiteral("/preview-generating.png"));
    });
    ASSERT_EQ(window.GeneratePages(), TppPreviewPages::Finished);
    EXPECT_TRUE(progressShown);
    ASSERT_GE(window.Pages()->PageCount(), 2);
    QTest::keyClick(window.PageView(), Qt::Key_PageDown);
    EXPECT_EQ(window.CurrentPage(), 2);
    EXPECT_GT(inkPixels(window.PageView()->viewport()->grab().toImage()), 500);
    if (!folder.isEmpty())
        window.grab().save(folder + QStringLiteral("/preview-page2.png"));
}
