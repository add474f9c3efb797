// Host/output/Device.cpp
//
// The job protocol every device follows, and the one page renderer they all draw with: text, shapes,
// lines, rich-text backgrounds, pictures and barcodes painted from draw commands onto any QPainter.
#include "Host/output/Device.h"

#include "Host/core/Exception.h"
#include "Host/output/DrawBarCode.h"
#include "Host/output/DrawCommand.h"
#include "Host/output/DrawImage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>

using namespace ppDrawEnums;
using namespace ppGraphicsEnums;
using namespace ppTextEnums;

namespace {

// Thousandths of a millimetre per inch (25.4 mm × 1000), the unit every drawing here is measured
// in once the renderer's transform is set.
constexpr double mmThouPerInch = 25400.0;
// A screen pixel is 1/96 inch, about 264.58 thousandths of a millimetre.
constexpr double mmThouPerScreenPixel = mmThouPerInch / 96.0;
// A point is 1/72 inch, about 352.78 thousandths of a millimetre.
constexpr double mmThouPerPoint = mmThouPerInch / 72.0;

// Pen widths are screen pixels, kept the same physical size on every device; width 0 is the
// thinnest line the device can draw.
QPen qtPen(const TPen &pen, double widthMMThou)
{
    // The width is in the painter's page units, so the world transform scales it like any other
    // length.
    QPen result(ppColorToQColor(pen.Color()), widthMMThou, ppPenStyleToQt(pen.Style()));
    // Zero or negative widths become cosmetic pens, which ignore the transform.
    if (widthMMThou <= 0.0)
        result.setCosmetic(true);
    return result;
}

// Restores the painter on every way out of a drawing function.
class PainterStateGuard
{
public:
    // save here and restore in the destructor pair up on every exit; copying is deleted because a
    // copy would restore twice.
    explicit PainterStateGuard(QPainter &painter) : FPainter(painter) { FPainter.save(); }
    ~PainterStateGuard() { FPainter.restore(); }
    PainterStateGuard(const PainterStateGuard &) = delete;
    PainterStateGuard &operator=(const PainterStateGuard &) = delete;

private:
    QPainter &FPainter;
};

} // namespace

void ppRequireGuiApplication()
{
    // This fails both without an application and with a plain QCoreApplication.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw Exception(QStringLiteral("printing needs a QGuiApplication"));
}

// ---- TppDevice ----------------------------------------------------------------------------------

TppDevice::TppDevice(TComponent *owner) : TComponent(owner) { }

TppDevice::~TppDevice() = default;

void TppDevice::StartJob(const QString &documentName)
{
    ppRequireGuiApplication();
    // Checked before any state changes, so a running job keeps its name and page count.
    if (FJobActive)
        throw Exception(QStringLiteral("A print job is already running on this device"));
    FDocumentName = documentName;
    FPagesReceived = 0;
    // Set before startJob so that the guard's Cancel finds an active job and really calls
    // cancelJob.
    FJobActive = true;
    auto cancel = qScopeGuard([this] { Cancel(); }); // a job that fails is cancelled
    startJob(documentName);
    cancel.dismiss();
}

void TppDevice::ReceivePage(const TppPage &page)
{
    if (!FJobActive)
        throw Exception(QStringLiteral("No print job has been started on this device"));
    // Counted before receivePage, so a page whose drawing raises is still counted before the job
    // is cancelled.
    ++FPagesReceived;
    auto cancel = qScopeGuard([this] { Cancel(); });
    receivePage(page);
    cancel.dismiss();
}

void TppDevice::EndJob()
{
    if (!FJobActive)
        throw Exception(QStringLiteral("No print job has been started on this device"));
    auto cancel = qScopeGuard([this] { Cancel(); });
    endJob();
    cancel.dismiss();
    // Cleared only after endJob succeeds: if endJob raises, the guard's Cancel still sees an
    // active job and calls cancelJob.
    FJobActive = false;
}

void TppDevice::Cancel()
{
    if (!FJobActive)
        return;
    // Cleared first, so a second Cancel (for instance from a destructor) returns at once; the
    // pointers are dropped so Canvas gives nullptr afterwards.
    FJobActive = false;
    FRenderer = nullptr;
    FCurrentPage = nullptr;
    cancelJob();
}

void TppDevice::CancelUnfinishedJob()
{
    Cancel();
}

QPainter *TppDevice::Canvas() const
{
    // Outside DrawPage there is no renderer; inside, the first call during a command saves the
    // painter's state.
    return FRenderer ? FRenderer->LendPainter() : nullptr;
}

void TppDevice::DrawPage(QPainter &painter, const TppPage &page, double pixelsPerInch, double zoom,
                         const QPointF &originPixels)
{
    // scope is declared after renderer, so on any exit, raised or not, the device's pointers are
    // cleared before the renderer's destructor restores the painter.
    TppPageRenderer renderer(painter, pixelsPerInch, zoom, originPixels);
    struct CanvasScope
    {
        TppDevice *device;
        ~CanvasScope()
        {
            device->FRenderer = nullptr;
            device->FCurrentPage = nullptr;
        }
    } scope {this};
    FRenderer = &renderer;
    FCurrentPage = &page;
    renderer.DrawPage(page, this);
}

// ---- TppPageRenderer ----------------------------------------------------------------------------

TppPageRenderer::TppPageRenderer(QPainter &painter, double pixelsPerInch, double zoom,
                                 const QPointF &originPixels)
    : FPainter(painter), FTextPainter(painter)
{
    FPainter.save();
    // true combines with the painter's existing transform rather than replacing it, so a caller's
    // own placement still applies.
    FPainter.setWorldTransform(MMThouToPixels(pixelsPerInch, zoom, originPixels), true);
    FPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Taken after save, these are the pen and brush every lent painter starts from.
    FPagePen = FPainter.pen();
    FPageBrush = FPainter.brush();
    // Qt's PDF engine learns the pen only when it changes, and until it knows a plain pen it writes
    // the page's transformation into every text. Handing it the pen once lets the texts share one.
    FPainter.setPen(Qt::NoPen);
    FPainter.setPen(FPagePen);
}

TppPageRenderer::~TppPageRenderer()
{
    FTextPainter.Flush();
    takeBackLentPainter();
    FPainter.restore();
}

QTransform TppPageRenderer::MMThouToPixels(double pixelsPerInch, double zoom, const QPointF &originPixels)
{
    // For example, 96 pixels per inch at zoom 1 gives 96/25400 ≈ 0.00378, so 25400 units (one
    // inch) become 96 pixels.
    const double scale = pixelsPerInch / mmThouPerInch * zoom;
    return QTransform(scale, 0, 0, scale, originPixels.x(), originPixels.y());
}

void TppPageRenderer::DrawPage(const TppPage &page, TppDevice *device)
{
    for (int i = 0; i < page.DrawCommandCount(); ++i) {
        TppDrawCommand *command = page.DrawCommands(i);
        // Saving the painter for every command would cost a PDF a graphics state per command; it is
        // saved only when a command asks for the canvas.
        const bool drewItself = device && command->Draw(device);
        // Taken back after every command, even one whose Draw returned false, so the default
        // drawing below starts without anything that command changed.
        takeBackLentPainter();
        if (!drewItself)
            drawDefault(*command);
    }
    // Texts queued by the last commands are painted before the page is done.
    FTextPainter.Flush();
}

void TppPageRenderer::DrawCommand(const TppDrawCommand &command)
{
    // Flushing before the save paints earlier queued texts in the state they were queued in;
    // flushing again before the guard restores keeps this command's text from outliving that
    // state.
    FTextPainter.Flush();
    PainterStateGuard guard(FPainter);
    drawDefault(command);
    FTextPainter.Flush();
}

QPainter *TppPageRenderer::LendPainter()
{
    // Only the first request per command saves; later requests return the same painter.
    if (!FLent) {
        // Queued texts are painted first so they lie beneath what the command draws.
        FTextPainter.Flush();
        FPainter.save();
        FPainter.setPen(FPagePen);
        FPainter.setBrush(FPageBrush);
        FLent = true;
    }
    return &FPainter;
}

void TppPageRenderer::takeBackLentPainter()
{
    if (!FLent)
        return;
    FPainter.restore();
    FLent = false;
}

void TppPageRenderer::drawDefault(const TppDrawCommand &command)
{
    // Texts are only queued, not flushed, so runs of texts paint together.
    if (const auto *text = qobject_cast<const TppDrawText *>(&command)) {
        drawText(*text);
        return;
    }
    // Any other kind paints the queued texts first to keep the page's drawing order.
    FTextPainter.Flush();
    if (const auto *shape = qobject_cast<const TppDrawShape *>(&command))
        drawShape(*shape);
    else if (const auto *line = qobject_cast<const TppDrawLine *>(&command))
        drawLine(*line);
    else if (const auto *richText = qobject_cast<const TppDrawRichText *>(&command))
        drawRichText(*richText);
    else if (const auto *image = qobject_cast<const TppDrawImage *>(&command))
        image->Paint(FPainter);
    else if (const auto *barCode = qobject_cast<const TppDrawBarCode *>(&command))
        barCode->Paint(FPainter);
    // Commands of other classes draw themselves or not at all.
}

void TppPageRenderer::drawText(const TppDrawText &text)
{
    const QRect bounds = text.BoundsMMThou();
    if (!text.Transparent()) {
        FTextPainter.Flush();
        FPainter.fillRect(bounds, ppColorToQColor(text.Color()));
    }

    // Wrapped texts use TextAlignment and single lines use Alignment; full justification means
    // nothing on one line, so it falls back to left.
    const bool wrapped = text.IsMemo() || text.WordWrap();
    TppTextAlignment alignment = wrapped ? text.TextAlignment() : text.Alignment();
    if (!wrapped && alignment == taFullJustified)
        alignment = taLeftJustified;
    FTextPainter.DrawLines(text.LinesToDraw(), bounds, *text.Font(), alignment, wrapped ? text.Leading() : 0,
                           text.TabStopPositions(), text.ForceJustifyLastLine(),
                           TppPlainText::TextClip::ToRect);
}

void TppPageRenderer::drawShape(const TppDrawShape &shape)
{
    const TPen &pen = *shape.Pen();
    // For example, a 2-pixel pen is about 529.2 units wide; a clear pen counts as 0.
    const double penWidth = pen.Style() == psClear ? 0.0 : pen.Width() * mmThouPerScreenPixel;
    // The outline lies inside the shape's rectangle, so shapes that touch do not overlap.
    QRectF outline = QRectF(shape.BoundsMMThou());
    // For example, bounds 0 to 10000 with a 529.2-wide pen give an outline from 264.6 to 9735.4,
    // whose stroke reaches exactly 0 to 10000.
    outline.adjust(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);

    FPainter.setPen(qtPen(pen, penWidth));
    FPainter.setBrush(
        QBrush(ppColorToQColor(shape.Brush()->Color()), ppBrushStyleToQt(shape.Brush()->Style())));
    switch (shape.ShapeType()) {
    case stRectangle:
        FPainter.drawRect(outline);
        break;
    case stRoundRect:
        // The corner values are halved to give radii in the painter's units.
        FPainter.drawRoundedRect(outline, shape.XCornerRound() / 2.0, shape.YCornerRound() / 2.0);
        break;
    case stEllipse:
        FPainter.drawEllipse(outline);
        break;
    }
}

void TppPageRenderer::drawLine(const TppDrawLine &line)
{
    const TPen &pen = *line.Pen();
    // A clear pen draws no line at all.
    if (pen.Style() == psClear)
        return;
    const double thickness
        = line.Weight() > 0 ? line.Weight() * mmThouPerPoint : pen.Width() * mmThouPerScreenPixel;
    QPen qpen = qtPen(pen, thickness);
    // Flat caps stop the line at the bounds instead of running half its thickness past each end.
    qpen.setCapStyle(Qt::FlatCap);
    FPainter.setPen(qpen);

    const QRectF bounds = QRectF(line.BoundsMMThou());
    const bool horizontal = line.LinePosition() == lpTop || line.LinePosition() == lpBottom;
    const bool fromStart = line.LinePosition() == lpTop || line.LinePosition() == lpLeft;
    const double edge = horizontal ? (fromStart ? bounds.top() : bounds.bottom())
                                   : (fromStart ? bounds.left() : bounds.right());
    const double inward = fromStart ? 1.0 : -1.0;
    const int bands = line.LineStyle() == lsDouble ? 2 : 1;
    for (int band = 0; band < bands; ++band) {
        // Each band is `thickness` wide and the gap between two bands is as wide again.
        const double centre = edge + inward * (thickness * 2 * band + thickness / 2);
        if (horizontal)
            FPainter.drawLine(QPointF(bounds.left(), centre), QPointF(bounds.right(), centre));
        else
            FPainter.drawLine(QPointF(centre, bounds.top()), QPointF(centre, bounds.bottom()));
    }
}

void TppPageRenderer::drawRichText(const TppDrawRichText &richText)
{
    // The rich text paints itself, in page units, through the renderer's transform.
    richText.Paint(FPainter);
}

// ---- Files --------------------------------------------------------------------------------------
