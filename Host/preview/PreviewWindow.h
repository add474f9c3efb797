// Host/preview/PreviewWindow.h
#pragma once
#include "Host/preview/PreviewPages.h"

#include <QMainWindow>

#include <memory>

class QComboBox;
class QDockWidget;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TppDevice;
class TppPreviewOutline;
class TppPreviewPageView;
class TppReport;

namespace Ui {
class TppPreviewWindow;
}

// The preview window: a report's pages as they will print, one at a time, with the usual ways to move
// between them (buttons, Home, End, Page Up, Page Down, a page number box) and to zoom (whole page,
// page width, 100 %, a percentage, Ctrl+wheel, Ctrl+plus and minus, the outline of bookmarks), and
// commands that print the report through the print dialog and export it to PDF or PNG files.
//
// GeneratePages lays the report out with progress and a Cancel button in the status bar, showing the
// first page at once; only the pages near the one shown are kept, any other is laid out again when
// it is shown. The report stays its owner's and must outlive the window. Closing the window while
// pages are generated cancels the run and closes once it has stopped.
class TppPreviewWindow : public QMainWindow
{
    Q_OBJECT

public:
    // A preview of report, which must outlive the window; no page is laid out until GeneratePages.
    explicit TppPreviewWindow(TppReport *report, QWidget *parent = nullptr);
    ~TppPreviewWindow() override;

    // The pages of the last run, kept near the one shown and laid out again on demand.
    TppPreviewPages *Pages() const { return FPages; }
    // The widget that shows the current page at the chosen zoom.
    TppPreviewPageView *PageView() const;
    // The bookmarks of the report's groups (TppGroup::OutlineEnabled) beside the page; its dock is
    // hidden while there are none.
    TppPreviewOutline *Outline() const { return FOutline; }
    // The dock the outline sits in.
    QDockWidget *OutlineDock() const { return FOutlineDock; }

    // Lays the report out and shows its pages as they come; returns when the run has ended.
    TppPreviewPages::RunResult GeneratePages();
    // Ends a run under way (generation, printing or an export).
    void CancelRun();

    // The page shown, from 1; 0 while the report has no page to show.
    int CurrentPage() const { return FCurrentPage; }
    // Shows page pageNo, kept within the pages there are.
    void GoToPage(int pageNo);

    // What the export commands do once a file is chosen: write the report to pdfPath, or each page to
    // pngPath with "-N" before the extension. Errors are shown as the commands show them.
    bool ExportPdfTo(const QString &pdfPath);
    // Writes each page to pngPath with "-N" before the extension; false, with the error shown, when it
    // cannot.
    bool ExportPngTo(const QString &pngPath);
    // What Print does once the print dialog is accepted.
    bool PrintOn(QPrinter &printer);

protected:
    // Closing while pages are generated cancels the run and closes the window once it has stopped.
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpToolBar();
    void setUpStatusBar();
    void setUpOutline();
    void updateOutline();
    void connectActions();

    void printWithDialog();
    void exportWithDialog(const QString &title, const QString &filter, const QString &suffix,
                          bool (TppPreviewWindow::*exportTo)(const QString &));
    bool runToDevice(TppDevice &device, const QString &done);

    void runStarted();
    void progress(int pagesDone, int pagesExpected, bool counting);
    void pageGenerated(int pageNo);
    void runEnded(TppPreviewPages::RunResult result);

    void showCurrentPage();
    void updateNavigation();
    void updateZoomControls();
    void zoomBoxChosen(int index);
    void zoomBoxEdited();
    void showError(const QString &message);

    std::unique_ptr<Ui::TppPreviewWindow> ui;
    TppPreviewPages *FPages;
    QSpinBox *FPageNumberBox = nullptr;
    QLabel *FPageCountLabel = nullptr;
    QComboBox *FZoomBox = nullptr;
    QProgressBar *FProgressBar = nullptr;
    QPushButton *FCancelButton = nullptr;
    QDockWidget *FOutlineDock = nullptr;
    TppPreviewOutline *FOutline = nullptr;
    int FCurrentPage = 0;
    bool FCloseWhenStopped = false;
};
