// Source/editors/VandrelRichTextPrinting.cpp
//
// Printing the rich text editor's text: pages of draw commands, laid out and measured as every printed
// rich text is, sent to the device the user chose.
#include "Source/editors/VandrelRichTextPrinting.h"

#include "Host/core/DataType.h"
#include "Host/core/DateTime.h"
#include "Host/core/Variant.h"
#include "Host/model/DisplayFormat.h"
#include "Host/output/DrawCommand.h"
#include "Host/output/Page.h"
#include "Host/output/PrinterChoice.h"
#include "Host/text/RichTextEngine.h"
#include "Host/text/RtfWriter.h"
#include "Source/VandrelUtility.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using namespace ppColors;
using namespace ppGraphicsEnums;
using namespace ppPageEnums;

namespace {

constexpr int headerTwips = 500;
constexpr double mmPerInch = 25.4;

int mmThou(double millimetres)
{
    return static_cast<int>(std::lround(millimetres * 1000));
}

bool pageWanted(const TppPrinterChoice &choice, int pageNo)
{
    return choice.range != TppPrinterChoice::PageRange
        || (pageNo >= choice.fromPage && pageNo <= choice.toPage);
}

// Where the header and the text go on every page, in thousandths of a millimetre from the paper's
// corner: the text in a frame of whole inches, as wide and as high as the printable area holds.
struct PageFrames
{
    QRect header;
    QRect text;
};

PageFrames framesOf(const QPageLayout &layout)
{
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    const int widthTwips = std::max(1, int(printable.width() / mmPerInch)) * 1440;
    const int heightTwips = std::max(2, int(printable.height() / mmPerInch)) * 1440;
    const QPoint origin(mmThou(printable.left()), mmThou(printable.top()));
    const int headerHeight = qxTWIPToMMThou(headerTwips);
    return {QRect(origin, QSize(mmThou(printable.width()), headerHeight)),
            QRect(origin + QPoint(0, headerHeight),
                  QSize(qxTWIPToMMThou(widthTwips), qxTWIPToMMThou(heightTwips - headerTwips)))};
}

void addHeader(TppPage &page, const QRect &frame, const QString &text)
{
    auto *header = page.AddDrawCommand<TppDrawText>();
    header->SetBoundsMMThou(frame);
    header->SetText(text);
    header->SetTransparent(true);
    header->SetWordWrap(false);
    header->Font()->SetName(QStringLiteral("Arial"));
    header->Font()->SetSize(7);
    header->Font()->SetStyle(TFontStyles(fsBold) | fsItalic);
    header->Font()->SetColor(clBlack);
}

// The lines that show startPos..lastPos in frame, kept on their own so the page holds only them.
void addText(TppPage &page, const QTextDocument &document, int startPos, int lastPos, const QRect &frame)
{
    const TppRTFEngine::Part part = TppRTFEngine::PartForDrawing(document, startPos, lastPos, frame);
    if (!part.document)
        return;
    auto *text = page.AddDrawCommand<TppDrawRichText>();
    text->SetBoundsMMThou(frame);
    text->SetTransparent(true);
    text->SetStartCharPos(part.startPos);
    text->SetEndCharPos(part.endPos);
    text->SetRichTextStream(TppRtfWriter::Write(part.document.get()));
}

} // namespace

QString qxRichTextPrintTitle(const QString &name, const QDateTime &printedAt)
{
    return name
        + ppFormat(QStringLiteral(" [d-mmm-yyyy h:nn am/pm]"), dtDateTime,
                   Variant(DateTimeFromQDateTime(printedAt)));
}

int qxPrintRichText(const QTextDocument &document, int startPos, int endPos, const QString &title,
                    TppPrinterChoice &choice)
{
    Q_ASSERT(choice.device);
    TppDevice &device = *choice.device;
    const QPageLayout &layout = choice.pageLayout;
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const PageFrames frames = framesOf(layout);

    device.StartJob(title);
    auto abandon = qScopeGuard([&device] { device.Cancel(); });
    int pageNo = 1;
    int sent = 0;
    for (int start = std::max(0, startPos); start <= endPos; ++pageNo) {
        int lastFit = start - 1;
        int heightUsed = 0;
        // A line taller than the frame prints cut off rather than stopping the text.
        TppRTFEngine::CheckRangeFit(document, start, endPos, frames.text, lastFit, heightUsed, true);
        if (lastFit < start)
            lastFit = endPos; // what is left cannot be laid out at all
        if (pageWanted(choice, pageNo)) {
            TppPage page;
            page.SetPaperSize(mmThou(paper.width()), mmThou(paper.height()));
            page.SetOrientation(layout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait);
            page.SetMargins(mmThou(margins.left()), mmThou(margins.top()), mmThou(margins.right()),
                            mmThou(margins.bottom()));
            page.SetPageNo(pageNo);
            page.SetAbsolutePageNo(pageNo);
            addHeader(page, frames.header, QStringLiteral("%1, Page %2").arg(title).arg(pageNo));
            addText(page, document, start, lastFit, frames.text);
            device.ReceivePage(page);
            ++sent;
        }
        if (choice.range == TppPrinterChoice::PageRange && pageNo >= choice.toPage)
            break;
        start = lastFit + 1;
    }
    device.EndJob();
    abandon.dismiss();
    return sent;
}
