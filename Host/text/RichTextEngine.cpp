// Host/text/RichTextEngine.cpp
// Measuring and drawing rich text by character range. The document (lengths and sizes in points) is
// copied into reference pixels — fonts sized in pixels, unhinted, design metrics — and laid out to
// the rectangle's width; the lines of that layout decide both where a page breaks and what is drawn.
#include "Host/text/RichTextEngine.h"

#include "Host/core/Cancellation.h"
#include "Host/text/PlainText.h"
#include "Host/text/RichTextTables_p.h"
#include "Host/text/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double referencePixelsPerPoint = TppRTFEngine::ReferencePixelsPerInch / 72.0;
constexpr double mmThouPerReferencePixel = 25400.0 / TppRTFEngine::ReferencePixelsPerInch;
constexpr int defaultFontPoints = 12; // what RTF takes when a run names no size
// Qt's text layout treats positions from about 2^23 pixels on as beyond any page, and may never finish
// laying out past them: a text is laid out only as far as this.
constexpr double maxLayoutPixels = 8'000'000;
constexpr int maxFontPoints = 1000;

QTextCharFormat referenceCharFormat(QTextCharFormat format)
{
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        const double points = std::clamp(format.fontPointSize(), 1.0, double(maxFontPoints));
        format.clearProperty(QTextFormat::FontPointSize);
        format.setProperty(QTextFormat::FontPixelSize, int(std::lround(points * referencePixelsPerPoint)));
    }
    format.setFontHintingPreference(QFont::PreferNoHinting);
    if (format.isImageFormat()) {
        QTextImageFormat image = format.toImageFormat();
        image.setWidth(image.width() * referencePixelsPerPoint);
        image.setHeight(image.height() * referencePixelsPerPoint);
        return image;
    }
    return format;
}

// The indents of a paragraph in a box widthPixels wide, held inside the box: none reaches past an edge,
// and together they leave a quarter of the width for the text. An indent wider than the box would
// otherwise leave no room at all, and the paragraph would print as blank pages with its text lost.
struct Indents
{
    double left;
    double right;
    double firstLine; // relative to left
};

Indents indentsWithinBox(double left, double right, double firstLine, double widthPixels)
{
    const double roomForIndents = widthPixels * 3 / 4;
    left = std::clamp(left, 0.0, roomForIndents);
    right = std::clamp(right, 0.0, roomForIndents - left);
    const double firstLineStart = std::clamp(left + firstLine, 0.0, roomForIndents - right);
    return {left, right, firstLineStart - left};
}

QTextBlockFormat referenceBlockFormat(QTextBlockFormat format, double widthPixels)
{
    const double k = referencePixelsPerPoint;
    const Indents indents = indentsWithinBox(format.leftMargin() * k, format.rightMargin() * k,
                                             format.textIndent() * k, widthPixels);
    format.setLeftMargin(indents.left);
    format.setRightMargin(indents.right);
    format.setTextIndent(indents.firstLine);
    format.setTopMargin(format.topMargin() * k);
    format.setBottomMargin(format.bottomMargin() * k);
    const int lineHeightType = format.lineHeightType();
    if (lineHeightType == QTextBlockFormat::FixedHeight || lineHeightType == QTextBlockFormat::MinimumHeight)
        format.setLineHeight(format.lineHeight() * k, lineHeightType);
    QList<QTextOption::Tab> tabs = format.tabPositions();
    for (QTextOption::Tab &tab : tabs)
        tab.position *= k;
    if (!tabs.isEmpty())
        format.setTabPositions(tabs);
    return format;
}

// One line of the laid-out text: the characters it holds [start, end) — a paragraph's last line
// holding the paragraph end too — and its vertical extent in reference pixels. A band of a table's
// rows stands in the flow as a line does.
struct Line
{
    int start;
    int end;
    double top;
    double bottom;
    int blockNumber;
    int lineNumber; // within its block
    const QTextTable *table = nullptr; // a band of this table's rows
    int rowGroup = -1; // the band's rows, which move to a page together
    // How far the line lies above where Qt's layout put it: the height of the floating text boxes before
    // it, which take no room in the flow.
    double shift = 0;
    bool floatingBox = false; // the whole of a floating text box, as a line of no height at its anchor
    double boxHeight = 0; // the floating box's
};

// The document copied to reference pixels and laid out to one width.
class ReferenceLayout
{
public:
    ReferenceLayout(const QTextDocument &source, int widthMMThou) : FDocument(source.clone())
    {
        ppInstallFontSubstitutes();
        FDocument->setUndoRedoEnabled(false);
        FDocument->setDocumentMargin(0);
        FDocument->setUseDesignMetrics(true);
        FDocument->setIndentWidth(ppRtfBulletIndentPoints * referencePixelsPerPoint);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(int(std::lround(defaultFontPoints * referencePixelsPerPoint)));
        font.setHintingPreference(QFont::PreferNoHinting);
        FDocument->setDefaultFont(font);
        QTextOption option = FDocument->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(TppRTFEngine::ReferencePixelsPerInch / 2.0);
        FDocument->setDefaultTextOption(option);
        const double width = std::max(1.0, widthMMThou / mmThouPerReferencePixel);
        convertToReferencePixels(width);
        RichTextTables::scaleTables(*FDocument, referencePixelsPerPoint);
        dropWhatCannotBeLaidOut(width);
        FDocument->setTextWidth(width);
        growTextBoxes();
        collectLines();
    }

    const std::vector<Line> &lines() const { return FLines; }
    double height() const
    {
        return FTruncated ? FLines.back().bottom
                          : FDocument->documentLayout()->documentSize().height() - FShift;
    }
    // The first character after the lines laid out: the text's length unless it was too tall for them.
    int laidOutEnd() const { return FLines.empty() ? 0 : FLines.back().end; }
    bool truncated() const { return FTruncated; }

    // The index of the line holding position, or of the last line when position is beyond the text.
    size_t lineAt(int position) const
    {
        const auto found = std::upper_bound(FLines.begin(), FLines.end(), position,
                                            [](int pos, const Line &line) { return pos < line.end; });
        return found == FLines.end() ? FLines.size() - 1 : size_t(found - FLines.begin());
    }

    // Where a range starting at line first begins: the top of the text for the first line, so the
    // first paragraph keeps its space before; the line's own top for a continuation.
    double rangeTop(size_t first) const { return first == 0 ? 0.0 : FLines[first].top; }
    // Where a range ending at line last ends: the text's bottom (its last paragraph's space after
    // included) for the last line.
    double rangeBottom(size_t last) const
    {
        return last + 1 == FLines.size() ? height() : FLines[last].bottom;
    }

    // The first line of the rows that line i belongs to, which move to a page with it; i itself for a
    // line of text.
    size_t rowGroupStart(size_t i) const
    {
        while (i > 0 && FLines[i].table && FLines[i - 1].table == FLines[i].table
               && FLines[i - 1].rowGroup == FLines[i].rowGroup)
            --i;
        return i;
    }

    // Draws the lines first..last, and no others: a neighbouring line that reaches into the range
    // (a tall descender, tight line spacing) is cut off by the clip, and must not add hidden text to
    // a PDF's text layer either.
    void draw(QPainter &painter, size_t first, size_t last) const
    {
        painter.setPen(Qt::black); // text whose format names no colour
        for (size_t i = first; i <= last; ++i) {
            if (FLines[i].floatingBox)
                continue;
            painter.save();
            painter.translate(0, -FLines[i].shift);
            if (FLines[i].table) {
                // A table's consecutive bands are drawn at once.
                size_t end = i;
                while (end < last && FLines[end + 1].table == FLines[i].table)
                    ++end;
                RichTextTables::drawBand(painter, *FDocument, *FLines[i].table,
                                         FLines[i].top + FLines[i].shift,
                                         FLines[end].bottom + FLines[i].shift);
                painter.restore();
                i = end;
                continue;
            }
            const QTextBlock block = FDocument->findBlockByNumber(FLines[i].blockNumber);
            const QTextLayout *blockLayout = block.layout();
            const QTextLine line = blockLayout->lineAt(FLines[i].lineNumber);
            if (FLines[i].lineNumber == 0 && block.textList())
                drawBullet(painter, block, line);
            line.draw(&painter, blockLayout->position());
            painter.restore();
        }
    }

    // Draws the floating text boxes anchored in the lines first..last, on a page whose text area runs
    // from top to bottom: a box measured from the margin lies that far below the page's top, one measured
    // from its paragraph that far below the anchor; either is moved up as far as it must to end on the
    // page, but never above its top.
    void drawFloatingBoxes(QPainter &painter, size_t first, size_t last, double top, double bottom) const
    {
        for (size_t i = first; i <= last; ++i) {
            if (!FLines[i].floatingBox)
                continue;
            const QTextTable &table = *FLines[i].table;
            const QTextTableFormat format = table.format();
            const double laidOutTop = FLines[i].top + FLines[i].shift;
            const double height = FLines[i].boxHeight;
            const double offset = format.doubleProperty(ppRtfTextBoxTopProperty) * referencePixelsPerPoint;
            const double wanted
                = (format.boolProperty(ppRtfTextBoxFromParagraphProperty) ? FLines[i].top : top) + offset;
            const double y = std::max(top, std::min(wanted, bottom - height));
            painter.save();
            painter.translate(0, y - laidOutTop);
            RichTextTables::drawBand(painter, *FDocument, table, laidOutTop, laidOutTop + height);
            painter.restore();
        }
    }

private:
    // A list item's bullet: a disc in the colour and size of the paragraph's first character, a space's
    // width in front of its first line, in the room the list's indent leaves.
    void drawBullet(QPainter &painter, const QTextBlock &block, const QTextLine &line) const
    {
        const QTextCharFormat format
            = block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
        const QFontMetricsF metrics(format.font().resolve(FDocument->defaultFont()));
        const double diameter = metrics.lineSpacing() / 3;
        const QPointF lineStart = block.layout()->position() + QPointF(line.x(), line.y());
        const QRectF disc(lineStart.x() - metrics.horizontalAdvance(QLatin1Char(' ')) - diameter,
                          lineStart.y() + line.ascent() - metrics.xHeight() / 2 - diameter / 2, diameter,
                          diameter);
        painter.save();
        const QBrush foreground = format.foreground();
        const QColor color = foreground.style() == Qt::NoBrush ? QColor(Qt::black) : foreground.color();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(disc);
        painter.restore();
    }

    // Changing a format may merge fragments and so ends any iteration over them: the document's pieces
    // are listed first and changed afterwards.
    void convertToReferencePixels(double width)
    {
        struct Piece
        {
            int position;
            int length; // 0 for a paragraph's own format
            QTextFormat format;
        };
        std::vector<Piece> pieces;
        for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
            ppThrowIfCancelled();
            pieces.push_back({block.position(), 0, block.blockFormat()});
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                pieces.push_back({fragment.position(), fragment.length(), fragment.charFormat()});
            }
        }
        QTextCursor cursor(FDocument.get());
        for (const Piece &piece : pieces) {
            ppThrowIfCancelled();
            cursor.setPosition(piece.position);
            if (piece.length == 0) {
                cursor.setBlockFormat(referenceBlockFormat(piece.format.toBlockFormat(), width));
                cursor.setBlockCharFormat(referenceCharFormat(cursor.block().charFormat()));
                continue;
            }
            cursor.setPosition(piece.position + piece.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(referenceCharFormat(piece.format.toCharFormat()));
        }
    }

    // Qt's layout misbehaves (and may never finish) once positions pass what its coordinates hold, so
    // the text is bounded before it starts: each paragraph at most its spacing plus lines as high as its
    // tallest font (or its line height), as many as its characters at their fonts' widest advance fill.
    // The text is cut at the character where those bounds add up to more than the layout holds — inside
    // a paragraph when that one paragraph is too tall — and pagination ends where the text stops.
    void dropWhatCannotBeLaidOut(double width)
    {
        double bound = 0;
        for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
            ppThrowIfCancelled();
            const int cut = cutInside(block, width, bound);
            if (cut >= 0) {
                QTextCursor cursor(FDocument.get());
                cursor.setPosition(cut);
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                FTruncated = true;
                return;
            }
        }
    }

    struct Extent
    {
        double widest;
        double height;
    };

    // The widest advance and the line height of a format's font, measured once per font in a layout.
    Extent extentOf(const QTextCharFormat &format)
    {
        const QFont font = format.font().resolve(FDocument->defaultFont());
        const QString key = font.key();
        auto found = FExtents.constFind(key);
        if (found == FExtents.constEnd()) {
            const QFontMetricsF metrics(font);
            found = FExtents.insert(
                key, {std::max(1.0, metrics.maxWidth()), metrics.height() + metrics.leading()});
        }
        return *found;
    }

    // Adds the block's bound to bound; when that passes what the layout holds, the position the text is
    // cut at instead: the first character whose line may lie beyond it (the paragraph mark before the
    // block when not even its first line fits). -1 when the whole block fits.
    int cutInside(const QTextBlock &block, double width, double &bound)
    {
        const QTextBlockFormat format = block.blockFormat();
        double lineHeight = extentOf(block.charFormat()).height;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            lineHeight = std::max(lineHeight, extentOf(it.fragment().charFormat()).height);
        if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            lineHeight *= std::max(1.0, format.lineHeight() / 100);
        else if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
            lineHeight = std::max(lineHeight, format.lineHeight());
        const double usable = std::max(1.0,
                                       width - std::abs(format.leftMargin()) - std::abs(format.rightMargin())
                                           - std::abs(format.textIndent()));
        bound += std::abs(format.topMargin()) + std::abs(format.bottomMargin());

        // A word that does not fit starts a new line, so two lines always hold more than the width:
        // wrapped lines are at most twice as many as the advance fills; each line break adds one.
        const auto linesFor = [usable](double advance, int breaks) {
            return 1 + 2.0 * breaks + 2 * std::ceil(advance / usable);
        };
        const double linesAllowed = std::floor((maxLayoutPixels - bound) / lineHeight);
        double advance = 0;
        int breaks = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const double widest = extentOf(fragment.charFormat()).widest;
            const double fragmentBreaks = fragment.text().count(QChar::LineSeparator);
            if (linesFor(advance + fragment.length() * widest, breaks + fragmentBreaks) <= linesAllowed) {
                advance += fragment.length() * widest;
                breaks += fragmentBreaks;
                continue;
            }
            // This fragment passes the bound: find the character that does, one by one.
            const QString text = fragment.text();
            for (qsizetype i = 0; i < text.size(); ++i) {
                advance += widest;
                breaks += text[i] == QChar::LineSeparator;
                if (linesFor(advance, breaks) > linesAllowed)
                    return cutAt(block, fragment.position() + int(i));
            }
        }
        if (linesFor(advance, breaks) > linesAllowed)
            return cutAt(block, block.position() + block.length() - 1);
        bound += linesFor(advance, breaks) * lineHeight;
        return -1;
    }

    static int cutAt(const QTextBlock &block, int position)
    {
        return position > block.position() ? position : std::max(0, block.position() - 1);
    }

    // A text box is as tall as the word processor drew it, however little text it holds: its one cell
    // grows at the bottom.
    void growTextBoxes()
    {
        bool grown = false;
        for (QTextFrame *frame : FDocument->rootFrame()->childFrames()) {
            auto *table = qobject_cast<QTextTable *>(frame);
            if (!table || table->rows() != 1 || table->columns() != 1
                || !table->format().hasProperty(ppRtfTextBoxHeightProperty))
                continue;
            const double wanted
                = table->format().doubleProperty(ppRtfTextBoxHeightProperty) * referencePixelsPerPoint;
            const double laidOut = FDocument->documentLayout()->frameBoundingRect(table).height();
            if (wanted <= laidOut + 0.5)
                continue;
            QTextTableCell cell = table->cellAt(0, 0);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.setBottomPadding(format.bottomPadding() + wanted - laidOut);
            cell.setFormat(format);
            grown = true;
        }
        // Qt lays out again only the cell whose format changed; what follows the box must move down too.
        if (grown)
            FDocument->markContentsDirty(0, FDocument->characterCount());
    }

    // The lines in order, a table's bands among them. A text taller than the layout's coordinates can
    // hold (thousands of pages in one component) ends at the last line that still lies within them: what
    // follows is not printed.
    void collectLines()
    {
        QTextFrame *root = FDocument->rootFrame();
        for (auto it = root->begin(); !it.atEnd(); ++it) {
            ppThrowIfCancelled();
            const bool fits
                = it.currentFrame() ? collectTable(it.currentFrame()) : collectBlock(it.currentBlock());
            if (!fits)
                return;
        }
    }

    bool accept(Line line)
    {
        line.top -= FShift;
        line.bottom -= FShift;
        line.shift = FShift;
        const double previousTop = FLines.empty() ? 0.0 : FLines.back().top;
        if (line.top < previousTop || line.bottom > maxLayoutPixels) {
            FTruncated = true;
            return false;
        }
        FLines.push_back(line);
        return true;
    }

    bool collectBlock(const QTextBlock &block)
    {
        QAbstractTextDocumentLayout *layout = FDocument->documentLayout();
        // The empty paragraph Qt keeps in front of a table that starts the text (or follows another)
        // takes no room: its position goes with the table's first row.
        if (block.length() == 1
            && FDocument->characterAt(block.position()) == QChar(RichTextTables::BeginningOfFrame))
            return true;
        layout->blockBoundingRect(block); // lays the block out
        const QTextLayout *blockLayout = block.layout();
        const double blockTop = blockLayout->position().y();
        const int lineCount = blockLayout->lineCount();
        for (int i = 0; i < lineCount; ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            const int start = block.position() + line.textStart();
            // The paragraph's last line holds its end mark as well.
            const int end
                = i + 1 == lineCount ? block.position() + block.length() : start + line.textLength();
            const double top = blockTop + line.y();
            if (!accept({start, end, top, top + line.height(), block.blockNumber(), i}))
                return false;
        }
        return true;
    }

    bool collectTable(QTextFrame *frame)
    {
        const auto *table = qobject_cast<const QTextTable *>(frame);
        if (!table || table->rows() == 0 || table->columns() == 0)
            return true;
        FDocument->documentLayout()->frameBoundingRect(frame); // lays the table out
        if (table->format().boolProperty(ppRtfTextBoxFloatingProperty)) {
            // A floating box takes no room: the text after it moves up by its height.
            const std::vector<RichTextTables::Band> bands = RichTextTables::bandsOf(*FDocument, *table);
            if (bands.empty())
                return true;
            const double top = bands.front().top;
            Line line {bands.front().start, bands.back().end, top, top, -1, -1, table};
            line.floatingBox = true;
            line.boxHeight = bands.back().bottom - top;
            if (!accept(line))
                return false;
            FShift += line.boxHeight;
            return true;
        }
        for (const RichTextTables::Band &band : RichTextTables::bandsOf(*FDocument, *table))
            if (!accept({band.start, band.end, band.top, band.bottom, -1, -1, table, band.group}))
                return false;
        return true;
    }

    std::unique_ptr<QTextDocument> FDocument;
    std::vector<Line> FLines;
    QHash<QString, Extent> FExtents; // by font key
    bool FTruncated = false;
    double FShift = 0; // the height of the floating boxes laid out so far
};

// The layout of a document at one width, kept with the document until it changes: a text printed over
// many pages is measured page after page without being laid out anew each time. It lives as a child of
// the document, so it goes with it, and any change of text or format drops it.
class LayoutCache : public QObject
{
public:
    explicit LayoutCache(QTextDocument *document) : QObject(document)
    {
        setObjectName(QLatin1String(cacheName));
        connect(document, &QTextDocument::contentsChange, this, [this] { FLayout.reset(); });
    }

    static const ReferenceLayout &layoutOf(const QTextDocument &document, int widthMMThou)
    {
        // Measuring does not change the document; the cache is state kept beside it.
        auto *owner = const_cast<QTextDocument *>(&document);
        auto *cache = static_cast<LayoutCache *>(
            owner->findChild<QObject *>(QLatin1String(cacheName), Qt::FindDirectChildrenOnly));
        if (!cache)
            cache = new LayoutCache(owner);
        if (!cache->FLayout || cache->FWidthMMThou != widthMMThou) {
            cache->FLayout = std::make_unique<ReferenceLayout>(document, widthMMThou);
            cache->FWidthMMThou = widthMMThou;
        }
        return *cache->FLayout;
    }

private:
    static constexpr const char *cacheName = "vandrel_reference_layout";
    std::unique_ptr<ReferenceLayout> FLayout;
    int FWidthMMThou = 0;
};

// The pictures the copy shows, from the source's.
void copyPictures(const QTextDocument &source, QTextDocument &copy)
{
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            if (!copy.resource(QTextDocument::ImageResource, name).isValid())
                copy.addResource(QTextDocument::ImageResource, name,
                                 source.resource(QTextDocument::ImageResource, name));
        }
}

// The characters [from, to) of source as a document of their own, formats and lists and all; a position
// p of source is p - from in the copy.
std::unique_ptr<QTextDocument> copyRange(const QTextDocument &source, int from, int to)
{
    auto copy = std::make_unique<QTextDocument>();
    copy->setUndoRedoEnabled(false);
    copy->setDefaultFont(source.defaultFont());
    QTextCursor cursor(copy.get());
    bool firstBlock = true;
    QHash<const QTextList *, QTextList *> lists; // the source's lists and their copies
    for (QTextBlock block = source.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        ppThrowIfCancelled();
        if (const QTextTable *table = RichTextTables::topLevelTableAt(source, block.position())) {
            // A table goes whole, from the mark that starts it to the one that ends it; the paragraph
            // after it is the one Qt keeps there.
            QTextCursor whole(const_cast<QTextDocument *>(&source));
            whole.setPosition(table->firstPosition() - 1);
            whole.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
            cursor.insertFragment(QTextDocumentFragment(whole));
            block = source.findBlock(table->lastPosition());
            firstBlock = true;
            continue;
        }
        // A list item's format names its list by the source's object index, which means nothing here.
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(QTextFormat::ObjectIndex);
        if (firstBlock) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(block.charFormat());
            firstBlock = false;
        } else {
            cursor.insertBlock(format, block.charFormat());
        }
        if (const QTextList *list = block.textList()) {
            if (QTextList *copied = lists.value(list))
                copied->add(cursor.block());
            else
                lists.insert(list, cursor.createList(list->format()));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start < end)
                cursor.insertText(fragment.text().mid(start - fragment.position(), end - start),
                                  fragment.charFormat());
        }
    }
    copyPictures(source, *copy);
    return copy;
}

int toMMThou(double referencePixels)
{
    return static_cast<int>(std::lround(referencePixels * mmThouPerReferencePixel));
}

} // namespace

bool TppRTFEngine::CheckRangeFit(const QTextDocument &document, int startPos, int endPos,
                                 const QRect &rectMMThou, int &lastCharFit, int &heightUsedMMThou,
                                 bool atLeastOneLine)
{
    lastCharFit = startPos - 1;
    heightUsedMMThou = 0;
    if (endPos < startPos)
        return true;

    const ReferenceLayout &layout = LayoutCache::layoutOf(document, rectMMThou.width());
    if (layout.lines().empty() || (layout.truncated() && startPos >= layout.laidOutEnd())) {
        lastCharFit = endPos; // beyond what can be laid out: nothing more prints
        return true;
    }
    const double available = rectMMThou.height() / mmThouPerReferencePixel;
    const size_t first = layout.lineAt(startPos);
    const size_t lastWanted = layout.lineAt(endPos);
    const double top = layout.rangeTop(first);

    size_t last = first;
    bool any = false;
    for (size_t i = first; i <= lastWanted; ++i) {
        if (layout.rangeBottom(i) - top > available + 1e-6) {
            // A table's row moves to the next page whole; only a row that begins the range — at the top
            // of a page, as its next try is — splits.
            const size_t rowStart = layout.rowGroupStart(i);
            if (rowStart > first && rowStart <= i) {
                last = rowStart - 1;
            } else if (rowStart == first && rowStart < i && !atLeastOneLine) {
                any = false; // the row waits for a page of its own
            }
            break;
        }
        last = i;
        any = true;
    }
    if (!any && !atLeastOneLine)
        return false;

    const auto &lines = layout.lines();
    lastCharFit = std::min(endPos, lines[last].end - 1);
    if (layout.truncated() && last + 1 == lines.size())
        lastCharFit = endPos; // the rest could not be laid out and is dropped
    heightUsedMMThou = std::min(toMMThou(layout.rangeBottom(last) - top), std::max(0, rectMMThou.height()));
    if (!any)
        heightUsedMMThou = std::max(0, rectMMThou.height());
    return last == lastWanted;
}

void TppRTFEngine::DrawRichText(QPainter &painter, const QTextDocument &document, int startPos, int endPos,
                                const QRect &rectMMThou)
{
    if (endPos < startPos || rectMMThou.width() <= 0 || rectMMThou.height() <= 0)
        return;
    const ReferenceLayout &layout = LayoutCache::layoutOf(document, rectMMThou.width());
    if (layout.lines().empty() || (layout.truncated() && startPos >= layout.laidOutEnd()))
        return;
    const size_t first = layout.lineAt(startPos);
    size_t last = layout.lineAt(endPos);
    const double top = layout.rangeTop(first);
    const double bottom
        = std::min(layout.rangeBottom(last), top + rectMMThou.height() / mmThouPerReferencePixel);
    // Lines wholly below the rectangle (a text that does not stretch) are not drawn at all.
    while (last > first && layout.lines()[last].top >= bottom)
        --last;

    painter.save();
    painter.translate(rectMMThou.topLeft());
    painter.scale(mmThouPerReferencePixel, mmThouPerReferencePixel);
    painter.translate(0, -top);
    const double width = rectMMThou.width() / mmThouPerReferencePixel;
    painter.save();
    painter.setClipRect(QRectF(0, top, width, bottom - top), Qt::IntersectClip);
    layout.draw(painter, first, last);
    painter.restore();
    // Floating boxes lie over the text, anywhere in the rectangle.
    const double rectBottom = top + rectMMThou.height() / mmThouPerReferencePixel;
    painter.setClipRect(QRectF(0, top, width, rectBottom - top), Qt::IntersectClip);
    layout.drawFloatingBoxes(painter, first, last, top, rectBottom);
    painter.restore();
}

TppRTFEngine::Part TppRTFEngine::PartForDrawing(const QTextDocument &document, int startPos, int endPos,
                                                const QRect &rectMMThou)
{
    Part part;
    if (endPos < startPos || rectMMThou.width() <= 0 || rectMMThou.height() <= 0)
        return part;
    const ReferenceLayout &layout = LayoutCache::layoutOf(document, rectMMThou.width());
    if (layout.lines().empty() || (layout.truncated() && startPos >= layout.laidOutEnd()))
        return part;
    // The lines DrawRichText would draw.
    const auto &lines = layout.lines();
    const size_t first = layout.lineAt(startPos);
    size_t last = layout.lineAt(endPos);
    const double top = layout.rangeTop(first);
    const double bottom
        = std::min(layout.rangeBottom(last), top + rectMMThou.height() / mmThouPerReferencePixel);
    while (last > first && lines[last].top >= bottom)
        --last;

    // A table's rows are kept with the whole table, laid out in the part as in the text.
    const int from = lines[first].table ? lines[first].table->firstPosition() - 1
        : first == 0                    ? 0
                                        : lines[first].start;
    const bool nextLineInParagraph = !lines[last].table && last + 1 < lines.size()
        && lines[last + 1].blockNumber == lines[last].blockNumber;
    const int to = lines[last].table ? lines[last].table->lastPosition() + 1
        : nextLineInParagraph        ? lines[last + 1].end
                                     : lines[last].end;
    part.document = copyRange(document, from, to);
    if (from > 0) {
        // A continuation starts at a line's top, below its paragraph's space before; a line within a
        // paragraph starts at the paragraph's indent, not the first line's.
        QTextCursor cursor(part.document.get());
        QTextBlockFormat format = cursor.blockFormat();
        format.setTopMargin(0);
        const bool midParagraph = from != document.findBlock(from).position();
        if (midParagraph)
            format.setTextIndent(0);
        cursor.setBlockFormat(format);
        // Nor does it carry the paragraph's bullet; it keeps the bullet's indent.
        if (QTextList *list = cursor.block().textList(); list && midParagraph)
            list->remove(cursor.block());
    }
    part.startPos = std::max(startPos, from) - from;
    part.endPos = std::min(endPos, lines[last].end - 1) - from;
    return part;
}

int TppRTFEngine::FirstHiddenPosition(const QTextDocument &document, int heightMMThou)
{
    // No font draws a line shorter than this part of its size.
    constexpr double shortestLineOfFontSize = 0.8;
    const double availablePoints = heightMMThou * 72.0 / 25400.0;
    double top = 0; // the least the next paragraph's top can be, in points
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ppThrowIfCancelled();
        // A table's cells lie side by side: what the least of its height is, is not known here, so it
        // counts for nothing and is never cut into.
        if (RichTextTables::topLevelTableAt(document, block.position()))
            continue;
        if (top > availablePoints) {
            const int cut = std::max(0, block.position() - 1);
            return document.characterAt(cut) == QChar(RichTextTables::EndOfFrame) ? cut + 1 : cut;
        }
        const QTextBlockFormat format = block.blockFormat();
        const auto pointsOf = [](const QTextCharFormat &chars) {
            return chars.hasProperty(QTextFormat::FontPointSize) ? chars.fontPointSize()
                                                                 : double(defaultFontPoints);
        };
        double smallest = pointsOf(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            smallest = std::min(smallest, pointsOf(it.fragment().charFormat()));
        double line = std::clamp(smallest, 1.0, double(maxFontPoints)) * shortestLineOfFontSize;
        if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
            line = std::min(line, format.lineHeight());
        else if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            line *= std::min(1.0, format.lineHeight() / 100);
        top += format.topMargin() + format.bottomMargin() + std::max(0.0, line);
    }
    return document.characterCount() - 1;
}
