// Host/preview/PreviewPageView.cpp
//
// The preview's page: sized by the zoom mode against the space the window gives it, painted by the
// screen device so it looks as the PDF and the printer will print it.
#include "Host/preview/PreviewPageView.h"

#include "Host/output/Page.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The desk shown around the paper, and the paper's shadow on it.
constexpr int deskMarginPixels = 16;
constexpr int shadowPixels = 4;
const QColor deskColor(0x80, 0x80, 0x80);
const QColor shadowColor(0x40, 0x40, 0x40);
const QColor paperEdgeColor(0x30, 0x30, 0x30);

// The percentages Ctrl+plus, Ctrl+minus and the wheel step through.
constexpr int zoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 800};

// Without a page the view keeps the room an A4 page would take.
constexpr int blankWidthMMThou = 210000;
constexpr int blankHeightMMThou = 297000;

} // namespace

TppPreviewPageView::TppPreviewPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
}

TppPreviewPageView::~TppPreviewPageView() = default;

void TppPreviewPageView::SetPage(const TppPage *page)
{
    const bool anotherPage = page != FPage;
    FPage = page;
    updateScrollBars();
    // A new page is read from its top, as a sheet taken from the pile.
    if (anotherPage)
        verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TppPreviewPageView::SetMessage(const QString &message)
{
    FMessage = message;
    viewport()->update();
}

void TppPreviewPageView::SetZoomMode(TppPreviewZoomMode mode)
{
    FZoomMode = mode;
    updateScrollBars();
    viewport()->update();
    emit ZoomChanged();
}

int TppPreviewPageView::ZoomPercent() const
{
    return static_cast<int>(std::lround(zoomFactor() * 100.0));
}

void TppPreviewPageView::SetZoomPercent(int percent)
{
    FZoomPercent = std::clamp(percent, MinZoomPercent, MaxZoomPercent);
    SetZoomMode(TppPreviewZoomMode::Percent);
}

void TppPreviewPageView::ZoomIn()
{
    const int current = ZoomPercent();
    const auto *next = std::find_if(std::begin(zoomSteps), std::end(zoomSteps),
                                    [current](int step) { return step > current; });
    SetZoomPercent(next != std::end(zoomSteps) ? *next : MaxZoomPercent);
}

void TppPreviewPageView::ZoomOut()
{
    const int current = ZoomPercent();
    const auto next = std::find_if(std::rbegin(zoomSteps), std::rend(zoomSteps),
                                   [current](int step) { return step < current; });
    SetZoomPercent(next != std::rend(zoomSteps) ? *next : MinZoomPercent);
}

QSize TppPreviewPageView::pageSizeAt(double zoom) const
{
    const double scale = viewport()->logicalDpiX() / 25400.0 * zoom;
    const int widthMMThou = FPage ? FPage->PageWidth() : blankWidthMMThou;
    const int heightMMThou = FPage ? FPage->PageHeight() : blankHeightMMThou;
    return QSize(static_cast<int>(std::lround(widthMMThou * scale)),
                 static_cast<int>(std::lround(heightMMThou * scale)));
}

double TppPreviewPageView::zoomFactor() const
{
    if (FZoomMode == TppPreviewZoomMode::Percent)
        return FZoomPercent / 100.0;
    // Measured against the room without scroll bars; the page width leaves room for the vertical bar
    // it will need once the page is taller than the window.
    const QSize printed = pageSizeAt(1.0);
    if (printed.isEmpty())
        return 1.0;
    const QSize room = maximumViewportSize()
        - QSize(2 * deskMarginPixels + shadowPixels, 2 * deskMarginPixels + shadowPixels);
    const double acrossZoom = double(room.width()) / printed.width();
    double zoom = acrossZoom;
    if (FZoomMode == TppPreviewZoomMode::WholePage)
        zoom = std::min(acrossZoom, double(room.height()) / printed.height());
    else if (printed.height() * acrossZoom > room.height())
        zoom = double(room.width() - verticalScrollBar()->sizeHint().width()) / printed.width();
    return std::clamp(zoom, MinZoomPercent / 100.0, MaxZoomPercent / 100.0);
}

QRect TppPreviewPageView::PageRect() const
{
    if (!FPage)
        return {};
    const QSize size = pageSizeAt(zoomFactor());
    const QSize view = viewport()->size();
    // A page smaller than the window sits in its middle; a larger one scrolls.
    const int extraWidth = view.width() - size.width() - 2 * deskMarginPixels - shadowPixels;
    const int extraHeight = view.height() - size.height() - 2 * deskMarginPixels - shadowPixels;
    const int left = extraWidth > 0 ? deskMarginPixels + extraWidth / 2
                                    : deskMarginPixels - horizontalScrollBar()->value();
    const int top = extraHeight > 0 ? deskMarginPixels + extraHeight / 2
                                    : deskMarginPixels - verticalScrollBar()->value();
    return QRect(QPoint(left, top), size);
}

void TppPreviewPageView::ScrollToTop(int topMMThou)
{
    // A scroll value of v shows the page's pixel row v where the desk's margin ends, as 0 shows its top.
    const double pixelsPerMMThou = viewport()->logicalDpiY() / 25400.0 * zoomFactor();
    verticalScrollBar()->setValue(static_cast<int>(std::lround(topMMThou * pixelsPerMMThou)));
}

void TppPreviewPageView::updateScrollBars()
{
    const QSize size = pageSizeAt(zoomFactor());
    const QSize total
        = size + QSize(2 * deskMarginPixels + shadowPixels, 2 * deskMarginPixels + shadowPixels);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, total.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void TppPreviewPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), deskColor);
    if (!FPage) {
        painter.setPen(Qt::white);
        painter.drawText(viewport()->rect().adjusted(deskMarginPixels, deskMarginPixels, -deskMarginPixels,
                                                     -deskMarginPixels),
                         Qt::AlignCenter | Qt::TextWordWrap, FMessage);
        return;
    }
    const QRect page = PageRect();
    painter.fillRect(page.translated(shadowPixels, shadowPixels), shadowColor);
    FDevice.SetZoom(zoomFactor());
    FDevice.PaintPage(painter, *FPage, page.topLeft());
    painter.setPen(paperEdgeColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(page.adjusted(0, 0, -1, -1));
}

void TppPreviewPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    if (FZoomMode != TppPreviewZoomMode::Percent)
        emit ZoomChanged(); // the fitted percentage follows the window
}

void TppPreviewPageView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0)
        ZoomIn();
    else if (delta < 0)
        ZoomOut();
    event->accept();
}

void TppPreviewPageView::scrollContentsBy(int, int)
{
    viewport()->update();
}
