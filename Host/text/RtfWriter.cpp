// Host/text/RtfWriter.cpp
//
// Writes each paragraph as \pard with its properties, its runs as groups that each state their whole
// character format, and \par after it. Every run saying all of its format keeps the output independent
// of the run before it, so a reader that stops understanding one word still places the rest correctly.
#include "Host/text/RtfWriter.h"

#include "Host/text/RichTextTables_p.h"
#include "Host/text/RtfCodePages_p.h"
#include "Host/text/RtfReader.h"
#include "Host/text/RtfTableWriter_p.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace {

int twips(qreal points)
{
    return static_cast<int>(std::lround(points * 20.0));
}

QByteArray controlWord(const char *word, int parameter)
{
    return QByteArray("\\") + word + QByteArray::number(parameter);
}

// Text with RTF's special characters escaped and everything beyond ASCII as \uN.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            out += '\\';
            out += static_cast<char>(u);
            continue;
        case u'\t':
            out += "\\tab ";
            continue;
        case QChar::LineSeparator:
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        case QChar::ObjectReplacementCharacter:
            continue; // images and other objects are not written
        default:
            break;
        }
        if (u >= 0x20 && u < 0x7F) {
            out += static_cast<char>(u);
            continue;
        }
        if (u < 0x20)
            continue;
        // \uN takes a signed 16-bit number; the byte after it is what a reader without Unicode shows.
        out += controlWord("u", u > 0x7FFF ? int(u) - 65536 : int(u));
        const int fallback = RtfCodePages::windows1252Byte(c);
        if (fallback >= 0x80)
            out += "\\'" + QByteArray::number(fallback, 16).rightJustified(2, '0');
        else
            out += '?';
    }
    return out;
}

class RtfDocumentWriter
{
public:
    explicit RtfDocumentWriter(const QTextDocument *document) : FDocument(document) { }

    QByteArray write();

private:
    void collectTables();
    void addColor(const QColor &color);
    int colorIndex(const QColor &color) const;
    // Writes the paragraphs and tables of [begin, end) at a table level (0 outside tables); the last
    // paragraph ends with lastEnd.
    void writeFlow(QByteArray &out, QTextFrame::iterator begin, const QTextFrame::iterator &end, int level,
                   const char *lastEnd);
    void writeTable(QByteArray &out, const QTextTable &table, int level);
    void writeParagraph(QByteArray &out, const QTextBlock &block, int level, const char *end);
    QByteArray picture(const QTextImageFormat &format) const;
    QByteArray paragraphProperties(const QTextBlockFormat &format, bool bullet, int level) const;
    QByteArray characterProperties(const QTextCharFormat &format) const;

    const QTextDocument *FDocument;
    QStringList FFonts; // font i is \fi
    QList<QColor> FColors; // colour i is \cf(i + 1); entry 0 of the table is the automatic colour
};

QString familyOf(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

void RtfDocumentWriter::collectTables()
{
    for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString family = familyOf(format);
            if (!family.isEmpty() && !FFonts.contains(family))
                FFonts.append(family);
            const bool hasForeground = format.hasProperty(QTextFormat::ForegroundBrush);
            const bool hasBackground = format.hasProperty(QTextFormat::BackgroundBrush)
                && format.background().style() != Qt::NoBrush;
            for (const QColor &color : {hasForeground ? format.foreground().color() : QColor(),
                                        hasBackground ? format.background().color() : QColor()})
                addColor(color);
        }
    }
    std::vector<const QTextFrame *> frames {FDocument->rootFrame()};
    while (!frames.empty()) {
        const QTextFrame *frame = frames.back();
        frames.pop_back();
        for (const QTextFrame *child : frame->childFrames()) {
            frames.push_back(child);
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                for (const QColor &color : RtfTableWriter::colorsOf(*table))
                    addColor(color);
        }
    }
}

void RtfDocumentWriter::addColor(const QColor &color)
{
    const QColor rgb = color.isValid() ? color.toRgb() : QColor();
    if (rgb.isValid() && !FColors.contains(rgb))
        FColors.append(rgb);
}

int RtfDocumentWriter::colorIndex(const QColor &color) const
{
    return static_cast<int>(FColors.indexOf(color.toRgb())) + 1;
}

QByteArray RtfDocumentWriter::characterProperties(const QTextCharFormat &format) const
{
    // A run without a font of its own names none, and so keeps the document's default font.
    QByteArray out;
    const QString family = familyOf(format);
    if (!family.isEmpty())
        out += controlWord("f", static_cast<int>(FFonts.indexOf(family)));
    if (format.hasProperty(QTextFormat::FontPointSize))
        out += controlWord("fs", static_cast<int>(std::lround(format.fontPointSize() * 2)));
    if (format.fontWeight() > QFont::Medium)
        out += "\\b";
    if (format.fontItalic())
        out += "\\i";
    switch (format.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        break;
    case QTextCharFormat::DotLine:
        out += "\\uld";
        break;
    case QTextCharFormat::DashUnderline:
        out += "\\uldash";
        break;
    case QTextCharFormat::DashDotLine:
        out += "\\uldashd";
        break;
    case QTextCharFormat::DashDotDotLine:
        out += "\\uldashdd";
        break;
    case QTextCharFormat::WaveUnderline:
        out += "\\ulwave";
        break;
    default:
        out += "\\ul";
        break;
    }
    if (format.fontStrikeOut())
        out += "\\strike";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color().isValid())
        out += controlWord("cf", static_cast<int>(FColors.indexOf(format.foreground().color().toRgb())) + 1);
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        out += controlWord("highlight",
                           static_cast<int>(FColors.indexOf(format.background().color().toRgb())) + 1);
    if (format.boolProperty(ppRtfProtectedProperty))
        out += "\\protect";
    if (!out.isEmpty())
        out += ' '; // ends the last control word, so text that starts with a letter stays text
    return out;
}

// A bulleted paragraph's indents include the bullet's space, as word processors state them; its bullet
// is written for them in \pn, and as text (\pntext) for readers that do not draw bullets.
QByteArray RtfDocumentWriter::paragraphProperties(const QTextBlockFormat &format, bool bullet,
                                                  int level) const
{
    QByteArray out = "\\pard";
    if (level > 0)
        out += "\\intbl" + controlWord("itap", level);
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignJustify)
        out += "\\qj";
    else if (alignment & Qt::AlignHCenter)
        out += "\\qc";
    else if (alignment & Qt::AlignRight)
        out += "\\qr";
    const struct
    {
        const char *word;
        qreal points;
    } lengths[] = {
        {"li", format.leftMargin() + (bullet ? ppRtfBulletIndentPoints : 0)},
        {"ri", format.rightMargin()},
        {"fi", format.textIndent() - (bullet ? ppRtfBulletIndentPoints : 0)},
        {"sb", format.topMargin()},
        {"sa", format.bottomMargin()},
    };
    for (const auto &length : lengths)
        if (twips(length.points) != 0)
            out += controlWord(length.word, twips(length.points));
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        out += controlWord("sl", static_cast<int>(std::lround(format.lineHeight() * 240.0 / 100.0)))
            + "\\slmult1";
        break;
    case QTextBlockFormat::FixedHeight:
        out += controlWord("sl", -twips(format.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::MinimumHeight:
        out += controlWord("sl", twips(format.lineHeight())) + "\\slmult0";
        break;
    default:
        break; // single spacing; the leading of LineDistanceHeight has no RTF form
    }
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            out += "\\tqdec";
        out += controlWord("tx", twips(tab.position));
    }
    // The groups end the last control word themselves; a space after them would be text.
    if (bullet)
        return out + "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
    return out + ' ';
}

QByteArray RtfDocumentWriter::write()
{
    collectTables();
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\r\n{\\fonttbl";
    for (qsizetype i = 0; i < FFonts.size(); ++i)
        out += "{" + controlWord("f", static_cast<int>(i)) + "\\fnil\\fcharset0 " + escaped(FFonts.at(i))
            + ";}";
    out += "}\r\n{\\colortbl;";
    for (const QColor &color : std::as_const(FColors))
        out += controlWord("red", color.red()) + controlWord("green", color.green())
            + controlWord("blue", color.blue()) + ';';
    out += "}\r\n";
    writeFlow(out, FDocument->rootFrame()->begin(), FDocument->rootFrame()->end(), 0, "\\par");
    return out + "}\r\n";
}

void RtfDocumentWriter::writeFlow(QByteArray &out, QTextFrame::iterator begin,
                                  const QTextFrame::iterator &end, int level, const char *lastEnd)
{
    for (auto it = begin; it != end;) {
        const bool first = it == begin;
        const QTextFrame *frame = it.currentFrame();
        const QTextBlock block = it.currentBlock();
        ++it;
        if (frame) {
            if (const auto *table = qobject_cast<const QTextTable *>(frame))
                writeTable(out, *table, level + 1);
            continue;
        }
        // A table goes at the end of the paragraph before it, so a flow that starts with a table starts
        // with an empty paragraph no text has: the reader makes it again for the table. Any other empty
        // paragraph in front of a table is the text's own. Between two tables it is all that keeps them
        // apart: RTF rows with nothing between them are one table. An empty cell's paragraph, which ends
        // at the next cell's mark, is written too: without it the cell and its end would be lost, and the
        // next cell's text moves in.
        if (first && it != end && it.currentFrame() && block.length() == 1
            && FDocument->characterAt(block.position()) == QChar(RichTextTables::BeginningOfFrame))
            continue;
        writeParagraph(out, block, level, it == end ? lastEnd : "\\par");
    }
}

// A table's rows, each its definition and its cells' paragraphs; a nested table's definition follows its
// cells, in \nesttableprops, as RTF places it.
void RtfDocumentWriter::writeTable(QByteArray &out, const QTextTable &table, int level)
{
    if (RtfTableWriter::isTextBox(table)) {
        // The box lies in the table cell its anchor paragraph is in, which the paragraph properties in
        // front of it say; its text is a flow of its own, outside any table.
        const QTextTableCell cell = table.cellAt(0, 0);
        out += paragraphProperties(QTextBlockFormat(), false, level - 1) + "{\\shp"
            + RtfTableWriter::textBoxInstructions(table) + "{\\shptxt ";
        writeFlow(out, cell.begin(), cell.end(), 0, "\\par");
        out += "}}}\r\n";
        return;
    }
    const auto index = [this](const QColor &color) { return colorIndex(color); };
    for (int row = 0; row < table.rows(); ++row) {
        const QByteArray definition = RtfTableWriter::rowDefinition(table, row, index);
        if (level == 1)
            out += definition + "\r\n";
        for (const QTextTableCell &cell : RtfTableWriter::cellsOfRow(table, row)) {
            const char *cellEnd = level == 1 ? "\\cell" : "\\nestcell";
            if (cell.row() != row) // the part of a merged cell below its first row holds no text
                out += paragraphProperties(QTextBlockFormat(), false, level) + cellEnd + "\r\n";
            else
                writeFlow(out, cell.begin(), cell.end(), level, cellEnd);
        }
        if (level == 1)
            out += "\\row\r\n";
        else
            out += "{\\*\\nesttableprops" + definition + "\\nestrow}{\\nonesttables\\par}\r\n";
    }
}

void RtfDocumentWriter::writeParagraph(QByteArray &out, const QTextBlock &block, int level, const char *end)
{
    out += paragraphProperties(block.blockFormat(), block.textList() != nullptr, level);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            for (qsizetype i = 0; i < fragment.length(); ++i)
                out += "{" + characterProperties(format) + picture(format.toImageFormat()) + "}";
            continue;
        }
        out += "{" + characterProperties(format) + escaped(fragment.text()) + "}";
    }
    out += end;
    out += "\r\n";
}

// A picture is written as PNG, at the size it shows.
QByteArray RtfDocumentWriter::picture(const QTextImageFormat &format) const
{
    const QImage image
        = FDocument->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.isNull())
        image.save(&buffer, "PNG");
    QByteArray out = "{\\pict\\pngblip" + controlWord("picw", image.width())
        + controlWord("pich", image.height()) + controlWord("picwgoal", twips(format.width()))
        + controlWord("pichgoal", twips(format.height())) + "\r\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + "\r\n";
    return out + "}";
}

} // namespace

QByteArray TppRtfWriter::Write(const QTextDocument *document)
{
    Q_ASSERT(document);
    return RtfDocumentWriter(document).write();
}
