// Host/preview/PreviewPageView.h
#pragma once
#include "Host/output/ScreenDevice.h"

#include <QAbstractScrollArea>
#include <QString>

class TppPage;

// How the preview sizes its page: the whole page in the window, the page's width across the window,
// or a percentage of the page's printed size.
enum class TppPreviewZoomMode { WholePage, PageWidth, Percent };

// Shows one page as paper on the desk: white, with a shadow, on a grey background, drawn by the screen
// device at the zoom chosen, scrolled where it is larger than the window. Ctrl+wheel zooms. Without a
// page it shows a message instead (the page is still being generated, or the report failed).
class TppPreviewPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The zoom percentages the view steps through, and its limits.
    static constexpr int MinZoomPercent = 10;
    static constexpr int MaxZoomPercent = 800;

    explicit TppPreviewPageView(QWidget *parent = nullptr);
    ~TppPreviewPageView() override;

    // The page shown, which stays its owner's and must live while it is shown; nullptr shows Message.
    void SetPage(const TppPage *page);
    const TppPage *Page() const { return FPage; }
    void SetMessage(const QString &message);
    QString Message() const { return FMessage; }

    TppPreviewZoomMode ZoomMode() const { return FZoomMode; }
    void SetZoomMode(TppPreviewZoomMode mode);
    // The page's size in percent of its printed size as shown now, whatever the mode.
    int ZoomPercent() const;
    // Switches to a fixed percentage, kept within the limits.
    void SetZoomPercent(int percent);
    // The next larger or smaller of the usual percentages.
    void ZoomIn();
    void ZoomOut();

    // Scrolls the page, where it is taller than the window, so that the point topMMThou below its top
    // edge shows at the top of the window (a bookmark's place), as far as the page scrolls.
    void ScrollToTop(int topMMThou);

    // Where the page is painted in the viewport's coordinates; empty without a page.
    QRect PageRect() const;

signals:
    void ZoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double zoomFactor() const;
    QSize pageSizeAt(double zoom) const;
    void updateScrollBars();

    TppScreenDevice FDevice;
    const TppPage *FPage = nullptr;
    QString FMessage;
    TppPreviewZoomMode FZoomMode = TppPreviewZoomMode::WholePage;
    int FZoomPercent = 100;
};
