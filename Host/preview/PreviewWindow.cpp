// Host/preview/PreviewWindow.cpp
//
// The preview window: the form (PreviewWindow.ui) with the page box and the zoom box in its toolbar
// and the progress of a run in its status bar, wired to the pages (TppPreviewPages) and the page view.
// Printing and exports go through the same cooperative runs as the preview, so they too show progress
// and can be cancelled.
#include "Host/preview/PreviewWindow.h"

#include "ui_PreviewWindow.h"

#include "Host/core/Exception.h"
#include "Host/output/ImageDevice.h"
#include "Host/output/PdfDevice.h"
#include "Host/output/PrinterDevice.h"
#include "Host/preview/PreviewOutline.h"
#include "Host/preview/PreviewPageView.h"
#include "Host/report/Report.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>

namespace {

// What the zoom box offers; a percentage typed into it is taken as well.
constexpr int wholePageItem = -1;
// The fit modes are stored as negative item data, so no percentage entry can be taken for them;
// zoomBoxChosen and updateZoomControls tell them apart by value.
constexpr int pageWidthItem = -2;
// Each percentage is both an item's text, through percentText, and its data, so choosing the 150
// item hands 150 straight to SetZoomPercent.
constexpr int zoomBoxPercents[] = {25, 50, 75, 100, 150, 200, 400};

// Gives text such as "150 %", which updateZoomControls writes into the edit field and
// zoomBoxEdited's pattern reads back as 150, so the shown text can be committed unchanged.
QString percentText(int percent)
{
    return QStringLiteral("%1 %").arg(percent);
}

} // namespace

TppPreviewWindow::TppPreviewWindow(TppReport *report, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TppPreviewWindow>()),
      FPages(new TppPreviewPages(report, this))
{
    // setupUi must come first, because the set-up steps below insert widgets next to actions and
    // bars that the form creates.
    ui->setupUi(this);
    setWindowTitle(tr("Print Preview - %1").arg(report->PrinterSetup()->DocumentName()));
    setUpToolBar();
    setUpStatusBar();
    setUpOutline();
    // Must follow setUpToolBar and setUpStatusBar, since it connects the page box, zoom box and
    // Cancel button that they create and that are null before.
    connectActions();
    ui->pageView->SetMessage(tr("No pages yet"));
    ui->pageView->setFocus();
    // With no run yet FCurrentPage is 0, so every page action and the page box start disabled; the
    // zoom controls are then set from the view's starting mode.
    updateNavigation();
    updateZoomControls();
}

TppPreviewWindow::~TppPreviewWindow()
{
    // A run under way hears that its pages are gone and ends; it tells this window nothing more.
    disconnect(FPages, nullptr, this, nullptr);
}

TppPreviewPageView *TppPreviewWindow::PageView() const
{
    return ui->pageView;
}

void TppPreviewWindow::setUpToolBar()
{
    auto *pageBox = new QWidget(ui->previewToolBar);
    auto *layout = new QHBoxLayout(pageBox);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *pageLabel = new QLabel(tr("Page"), pageBox);
    // Set up as a group of label, number box and "of N" label, inserted before the Next Page
    // action as one widget.
    FPageNumberBox = new QSpinBox(pageBox);
    FPageNumberBox->setObjectName(QStringLiteral("pageNumberBox"));
    FPageNumberBox->setKeyboardTracking(false); // a page is shown once its number is typed whole
    FPageNumberBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Wide enough for a five-digit page number in the current font.
    FPageNumberBox->setMinimumWidth(FPageNumberBox->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    pageLabel->setBuddy(FPageNumberBox);
    FPageCountLabel = new QLabel(pageBox);
    FPageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
    layout->addWidget(pageLabel);
    layout->addWidget(FPageNumberBox);
    layout->addWidget(FPageCountLabel);
    ui->previewToolBar->insertWidget(ui->actionNextPage, pageBox);

    FZoomBox = new QComboBox(ui->previewToolBar);
    FZoomBox->setObjectName(QStringLiteral("zoomBox"));
    // Editable so that a percentage can be typed; NoInsert keeps typed text from becoming a new
    // item, so findText in zoomBoxEdited only ever meets the fixed entries.
    FZoomBox->setEditable(true);
    FZoomBox->setInsertPolicy(QComboBox::NoInsert);
    FZoomBox->addItem(tr("Whole Page"), wholePageItem);
    FZoomBox->addItem(tr("Page Width"), pageWidthItem);
    for (int percent : zoomBoxPercents)
        FZoomBox->addItem(percentText(percent), percent);
    ui->previewToolBar->insertWidget(ui->actionZoomOut, FZoomBox);
}

void TppPreviewWindow::setUpStatusBar()
{
    // Hidden until runStarted shows it and hidden again by runEnded.
    FProgressBar = new QProgressBar(statusBar());
    FProgressBar->setObjectName(QStringLiteral("progressBar"));
    FProgressBar->setMaximumWidth(200);
    FCancelButton = new QPushButton(tr("Cancel"), statusBar());
    FCancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Permanent widgets sit at the right of the status bar and are not covered by the run's
    // messages.
    statusBar()->addPermanentWidget(FProgressBar);
    statusBar()->addPermanentWidget(FCancelButton);
    FProgressBar->hide();
    FCancelButton->hide();
}

void TppPreviewWindow::setUpOutline()
{
    FOutlineDock = new QDockWidget(tr("Outline"), this);
    FOutlineDock->setObjectName(QStringLiteral("outlineDock"));
    // Not floatable: the dock can be closed or moved between the left and right areas only.
    FOutlineDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    FOutlineDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    FOutline = new TppPreviewOutline(FOutlineDock);
    FOutlineDock->setWidget(FOutline);
    addDockWidget(Qt::LeftDockWidgetArea, FOutlineDock);
    // About 28 widths of "x" in the window's font.
    resizeDocks({FOutlineDock}, {fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28}, Qt::Horizontal);
    FOutlineDock->hide();
    // A chosen bookmark first shows its page and only then scrolls, so the scroll to its top (in
    // mm-thou) applies to the page just set.
    connect(FOutline, &TppPreviewOutline::PageChosen, this, [this](int pageNo, int topMMThou) {
        GoToPage(pageNo);
        ui->pageView->ScrollToTop(topMMThou);
    });
}

void TppPreviewWindow::updateOutline()
{
    // The pane appears with the first bookmark and goes with a new run's; closed by the user, it
    // stays closed while the same bookmarks grow.
    const bool hadNone = FOutline->BookmarkCount() == 0;
    // hadNone is read before Show replaces the bookmarks; e.g. going from 0 to 3 bookmarks shows
    // the dock, while going from 3 to 5 leaves it as the user left it.
    FOutline->Show(FPages->Bookmarks());
    if (FOutline->BookmarkCount() == 0)
        FOutlineDock->hide();
    else if (hadNone)
        FOutlineDock->show();
}

void TppPreviewWindow::connectActions()
{
    connect(ui->actionPrint, &QAction::triggered, this, &TppPreviewWindow::printWithDialog);
    // Both exports share one dialog routine and differ only in texts, suffix and the member that
    // writes the file.
    connect(ui->actionExportPdf, &QAction::triggered, this, [this] {
        exportWithDialog(tr("Export to PDF"), tr("PDF files (*.pdf)"), QStringLiteral("pdf"),
                         &TppPreviewWindow::ExportPdfTo);
    });
    connect(ui->actionExportPng, &QAction::triggered, this, [this] {
        exportWithDialog(tr("Export to PNG"), tr("PNG images (*.png)"), QStringLiteral("png"),
                         &TppPreviewWindow::ExportPngTo);
    });
    connect(ui->actionClose, &QAction::triggered, this, &QWidget::close);

    connect(ui->actionFirstPage, &QAction::triggered, this, [this] { GoToPage(1); });
    // GoToPage clamps, so Prior on page 1 or Next on the last page would stay put;
    // updateNavigation disables those actions in those cases as well.
    connect(ui->actionPriorPage, &QAction::triggered, this, [this] { GoToPage(FCurrentPage - 1); });
    connect(ui->actionNextPage, &QAction::triggered, this, [this] { GoToPage(FCurrentPage + 1); });
    connect(ui->actionLastPage, &QAction::triggered, this, [this] { GoToPage(FPages->PageCount()); });
    // With keyboard tracking off this fires only on a committed number; updateNavigation blocks
    // the box's signals when it sets the value, so showing a page never comes back into GoToPage.
    connect(FPageNumberBox, &QSpinBox::valueChanged, this, &TppPreviewWindow::GoToPage);

    TppPreviewPageView *view = ui->pageView;
    // The view is the context object, so these connections end when the view is destroyed.
    connect(ui->actionWholePage, &QAction::triggered, view,
            [view] { view->SetZoomMode(TppPreviewZoomMode::WholePage); });
    connect(ui->actionPageWidth, &QAction::triggered, view,
            [view] { view->SetZoomMode(TppPreviewZoomMode::PageWidth); });
    connect(ui->actionActualSize, &QAction::triggered, view, [view] { view->SetZoomPercent(100); });
    // Ctrl+= is where plus is typed without Shift on many keyboards.
    ui->actionZoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(ui->actionZoomIn, &QAction::triggered, view, &TppPreviewPageView::ZoomIn);
    connect(ui->actionZoomOut, &QAction::triggered, view, &TppPreviewPageView::ZoomOut);
    // Every zoom change made through the view comes back here, so the checked actions and the box
    // text follow the view whichever control made it.
    connect(view, &TppPreviewPageView::ZoomChanged, this, &TppPreviewWindow::updateZoomControls);
    // activated fires only on the user's choice, not when updateZoomControls sets the index.
    connect(FZoomBox, &QComboBox::activated, this, &TppPreviewWindow::zoomBoxChosen);
    connect(FZoomBox->lineEdit(), &QLineEdit::returnPressed, this, &TppPreviewWindow::zoomBoxEdited);

    // The run signals drive all status bar and navigation updates; the public methods below only
    // start or stop runs.
    connect(FCancelButton, &QPushButton::clicked, this, &TppPreviewWindow::CancelRun);
    connect(FPages, &TppPreviewPages::RunStarted, this, &TppPreviewWindow::runStarted);
    connect(FPages, &TppPreviewPages::Progress, this, &TppPreviewWindow::progress);
    connect(FPages, &TppPreviewPages::PageGenerated, this, &TppPreviewWindow::pageGenerated);
    connect(FPages, &TppPreviewPages::RunEnded, this, &TppPreviewWindow::runEnded);
}

// ---- Runs ---------------------------------------------------------------------------------------

TppPreviewPages::RunResult TppPreviewWindow::GeneratePages()
{
    // The view is cleared before the run, so no page of an earlier run stays shown while the new
    // one is laid out.
    ui->pageView->SetPage(nullptr);
    ui->pageView->SetMessage(tr("Generating pages..."));
    // The window can be deleted while Generate is under way; the guarded pointer then reads null
    // and no error box is opened on a dead window.
    const QPointer<TppPreviewWindow> alive(this);
    const TppPreviewPages::RunResult result = FPages->Generate();
    if (alive && result == TppPreviewPages::Failed)
        showError(FPages->ErrorMessage());
    return result;
}

void TppPreviewWindow::CancelRun()
{
    // Only asks the run to stop; runEnded restores the controls once it has unwound.
    FPages->Cancel();
}

bool TppPreviewWindow::ExportPdfTo(const QString &pdfPath)
{
    // The device lives on the stack for the whole run, since runToDevice returns only when the run
    // has ended.
    TppPdfDevice device;
    device.SetFileName(pdfPath);
    return runToDevice(device, tr("Exported to %1").arg(QDir::toNativeSeparators(pdfPath)));
}

bool TppPreviewWindow::ExportPngTo(const QString &pngPath)
{
    TppImageDevice device;
    device.SetFileName(pngPath);
    // The message names the file PageFileName gives for page 1, since each page is written to a
    // file of its own.
    return runToDevice(
        device, tr("Exported to %1").arg(QDir::toNativeSeparators(TppImageDevice::PageFileName(pngPath, 1))));
}

bool TppPreviewWindow::PrintOn(QPrinter &printer)
{
    TppPrinterDevice device(&printer);
    return runToDevice(device, tr("Printed"));
}

bool TppPreviewWindow::runToDevice(TppDevice &device, const QString &done)
{
    const QPointer<TppPreviewWindow> alive(this);
    // Counted before the run so a loss of pages can be seen after it; e.g. 12 shown, 3 left by a
    // cancelled print, and the preview is laid out again unless the window is closing.
    const int pagesBefore = FPages->PageCount();
    const TppPreviewPages::RunResult result = FPages->PrintTo(device);
    // The window went away during the run; nothing here may touch it.
    if (!alive)
        return false;
    if (result == TppPreviewPages::Finished) {
        statusBar()->showMessage(done);
        return true;
    }
    if (result == TppPreviewPages::Failed)
        showError(FPages->ErrorMessage());
    // Where the stopped run took the pages the preview showed with it, they are laid out again.
    if (!FCloseWhenStopped && FPages->PageCount() < pagesBefore)
        GeneratePages();
    // Cancelled and failed runs both return false; a failure has already been reported through
    // showError.
    return false;
}

void TppPreviewWindow::printWithDialog()
{
    // The dialog edits this printer's settings, which PrintOn then hands to the printer device.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FPages->Report()->PrinterSetup()->DocumentName());
    QPrintDialog dialog(&printer, this);
    // The whole report prints; the pages to print are chosen in the preview by looking.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // PrintOn's result is not needed here: success, cancel and failure are all reported inside it.
    if (dialog.exec() == QDialog::Accepted)
        PrintOn(printer);
}

void TppPreviewWindow::exportWithDialog(const QString &title, const QString &filter, const QString &suffix,
                                        bool (TppPreviewWindow::*exportTo)(const QString &))
{
    QFileDialog dialog(this, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    // The suggested name is the report's document name with the suffix; setDefaultSuffix adds the
    // suffix when the user types a name without one.
    dialog.selectFile(FPages->Report()->PrinterSetup()->DocumentName() + QLatin1Char('.') + suffix);
    // Both conditions are needed before constFirst, which must not be used on an empty list.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        (this->*exportTo)(dialog.selectedFiles().constFirst());
}

void TppPreviewWindow::runStarted()
{
    // Output commands stay off for the length of the run, and runEnded turns them back on only
    // when pages exist.
    for (QAction *action : {ui->actionPrint, ui->actionExportPdf, ui->actionExportPng})
        action->setEnabled(false);
    // A range of 0 to 0 shows a busy bar until progress gives a page count.
    FProgressBar->setRange(0, 0);
    FProgressBar->show();
    FCancelButton->show();
    FCancelButton->setEnabled(true);
    // Pages left from an earlier run keep the current page; with none, 0 means nothing to show
    // until pageGenerated sets page 1.
    if (FPages->PageCount() == 0)
        FCurrentPage = 0;
    statusBar()->showMessage(tr("Generating pages..."));
    updateNavigation();
    updateOutline();
}

void TppPreviewWindow::progress(int pagesDone, int pagesExpected, bool counting)
{
    // While pages are only being counted the bar stays busy and just the count is shown.
    if (counting) {
        statusBar()->showMessage(tr("Counting pages: %1").arg(pagesDone));
        return;
    }
    FProgressBar->setRange(0, pagesExpected);
    // An unknown total keeps the bar busy; e.g. 3 of 10 fills the bar to 30 % and reads "Page 3 of
    // 10", while 3 of 0 reads "Page 3".
    FProgressBar->setValue(pagesExpected > 0 ? pagesDone : 0);
    statusBar()->showMessage(pagesExpected > 0 ? tr("Page %1 of %2").arg(pagesDone).arg(pagesExpected)
                                               : tr("Page %1").arg(pagesDone));
}

void TppPreviewWindow::pageGenerated(int pageNo)
{
    // The first page shows as soon as it is there; a page asked for before it came shows when it does.
    if (FCurrentPage == 0)
        FCurrentPage = 1;
    updateOutline();
    // A page that is neither the wanted one nor the first only refreshes the page count and
    // buttons.
    if (pageNo == FCurrentPage || !ui->pageView->Page())
        showCurrentPage();
    else
        updateNavigation();
}

void TppPreviewWindow::runEnded(TppPreviewPages::RunResult result)
{
    FProgressBar->hide();
    FCancelButton->hide();
    const int pageCount = FPages->PageCount();
    // A run cancelled or failed before its first page leaves nothing to print or export.
    for (QAction *action : {ui->actionPrint, ui->actionExportPdf, ui->actionExportPng})
        action->setEnabled(pageCount > 0);
    // The current page is kept within the pages left; e.g. page 7 after a cancel that left 4 pages
    // becomes 4, and no pages gives 0.
    FCurrentPage = pageCount == 0 ? 0 : std::clamp(FCurrentPage, 1, pageCount);
    updateOutline();
    // A failed run sets no status text here; whoever started the run shows its error through
    // showError.
    if (result == TppPreviewPages::Finished)
        statusBar()->showMessage(tr("%n page(s)", nullptr, pageCount));
    else if (result == TppPreviewPages::Cancelled)
        statusBar()->showMessage(tr("Cancelled: %n page(s) generated", nullptr, pageCount));
    if (pageCount == 0) {
        ui->pageView->SetPage(nullptr);
        ui->pageView->SetMessage(result == TppPreviewPages::Failed ? FPages->ErrorMessage() : tr("No pages"));
    }
    // With FCurrentPage at 0 this only refreshes the navigation controls.
    showCurrentPage();
    if (FCloseWhenStopped)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TppPreviewWindow::closeEvent(QCloseEvent *event)
{
    if (FPages->Running()) {
        // The run unwinds out of the engine first; the window closes when it has.
        FCloseWhenStopped = true;
        FPages->Cancel();
        // Ignoring keeps the window open until runEnded's queued close.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// ---- Pages --------------------------------------------------------------------------------------

void TppPreviewWindow::GoToPage(int pageNo)
{
    const int pageCount = FPages->PageCount();
    // Before the first page arrives the page box and buttons do nothing.
    if (pageCount == 0)
        return;
    // E.g. 0 becomes 1, and 99 with 12 pages becomes 12.
    FCurrentPage = std::clamp(pageNo, 1, pageCount);
    showCurrentPage();
}

void TppPreviewWindow::showCurrentPage()
{
    // Only the value 0, set while there are no pages, reaches this branch.
    if (FCurrentPage < 1) {
        updateNavigation();
        return;
    }
    // The pages are told which page is current before it is asked for.
    FPages->SetCurrentPage(FCurrentPage);
    try {
        // Null when the page has not been generated yet; the catch covers a page whose layout
        // fails when it is asked for.
        const TppPage *page = FPages->Page(FCurrentPage);
        ui->pageView->SetPage(page);
        if (!page)
            ui->pageView->SetMessage(tr("Page %1 shows once the pages are generated").arg(FCurrentPage));
    } catch (const Exception &error) {
        ui->pageView->SetPage(nullptr);
        ui->pageView->SetMessage(error.Message());
        showError(error.Message());
    }
    updateNavigation();
}

void TppPreviewWindow::updateNavigation()
{
    const int pageCount = FPages->PageCount();
    // True while a run is under way and the total is not known to be final.
    const bool stillCounting = FPages->Running() && !FPages->Complete();
    ui->actionFirstPage->setEnabled(FCurrentPage > 1);
    ui->actionPriorPage->setEnabled(FCurrentPage > 1);
    // The checks on FCurrentPage being at least 1 keep every action off while there is no page.
    ui->actionNextPage->setEnabled(FCurrentPage >= 1 && FCurrentPage < pageCount);
    ui->actionLastPage->setEnabled(FCurrentPage >= 1 && FCurrentPage < pageCount);

    // Blocked so that setting the range and value fires no valueChanged back into GoToPage.
    const QSignalBlocker blocker(FPageNumberBox);
    FPageNumberBox->setEnabled(pageCount > 0);
    // A range of 0 to 0 when there are no pages lets the value 0 be held.
    FPageNumberBox->setRange(pageCount > 0 ? 1 : 0, pageCount);
    FPageNumberBox->setValue(FCurrentPage);
    const int expected = FPages->ExpectedPageCount();
    // E.g. with 40 expected the label reads "of 40" at once; with no estimate and 7 pages so far
    // it reads "of 7...".
    if (stillCounting && expected > 0)
        FPageCountLabel->setText(tr("of %1").arg(expected));
    else if (stillCounting)
        FPageCountLabel->setText(tr("of %1...").arg(pageCount));
    else
        FPageCountLabel->setText(tr("of %1").arg(pageCount));
}

// ---- Zoom ---------------------------------------------------------------------------------------

void TppPreviewWindow::updateZoomControls()
{
    const TppPreviewZoomMode mode = ui->pageView->ZoomMode();
    const int percent = ui->pageView->ZoomPercent();
    ui->actionWholePage->setChecked(mode == TppPreviewZoomMode::WholePage);
    ui->actionPageWidth->setChecked(mode == TppPreviewZoomMode::PageWidth);
    // Actual Size is checked only in percent mode at exactly 100.
    ui->actionActualSize->setChecked(mode == TppPreviewZoomMode::Percent && percent == 100);
    // Blocked so that setting the index does not fire activated back into zoomBoxChosen.
    const QSignalBlocker blocker(FZoomBox);
    if (mode == TppPreviewZoomMode::WholePage)
        FZoomBox->setCurrentIndex(FZoomBox->findData(wholePageItem));
    else if (mode == TppPreviewZoomMode::PageWidth)
        FZoomBox->setCurrentIndex(FZoomBox->findData(pageWidthItem));
    else
        FZoomBox->setEditText(percentText(percent));
}

void TppPreviewWindow::zoomBoxChosen(int index)
{
    // The item's data is a fit mode or a percentage.
    const int choice = FZoomBox->itemData(index).toInt();
    if (choice == wholePageItem)
        ui->pageView->SetZoomMode(TppPreviewZoomMode::WholePage);
    else if (choice == pageWidthItem)
        ui->pageView->SetZoomMode(TppPreviewZoomMode::PageWidth);
    else
        ui->pageView->SetZoomPercent(choice);
}

void TppPreviewWindow::zoomBoxEdited()
{
    // "120", "120%" and "120 %" all mean 120 percent; anything else puts the zoom shown back.
    static const QRegularExpression percentPattern(QStringLiteral("^\\s*(\\d{1,4})\\s*%?\\s*$"));
    const QRegularExpressionMatch match = percentPattern.match(FZoomBox->currentText());
    if (match.hasMatch())
        ui->pageView->SetZoomPercent(match.captured(1).toInt());
    else if (const int item = FZoomBox->findText(FZoomBox->currentText()); item >= 0)
        zoomBoxChosen(item);
    else
        updateZoomControls();
}

void TppPreviewWindow::showError(const QString &message)
{
    statusBar()->showMessage(message);
    // Not modal: the window stays usable, and a run under way is not held up by it.
    auto *box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("errorMessage"));
    // The box deletes itself when closed, so repeated errors do not pile up boxes owned by the
    // window.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
