// Host/text/RtfReaderState.cpp
//
// Character and paragraph state as the document's formats: sizes and lengths in points, colours and
// fonts looked up in their tables.
#include "Host/text/RtfReaderState_p.h"

#include <algorithm>

QColor RtfFormats::color(int index) const
{
    return index >= 0 && index < colors.size() ? colors.at(index) : QColor();
}

void RtfFormats::applyStyle(int number, RtfCharState &chars, RtfParaState &para) const
{
    const auto style = styles.constFind(number);
    if (style == styles.constEnd())
        return;
    const RtfParaState table = para;
    chars = style->chars;
    para = style->para;
    para.inTable = table.inTable;
    para.nesting = table.nesting;
}

int RtfFormats::codePage(const RtfCharState &chars, int documentCodePage) const
{
    const auto font = fonts.constFind(chars.font >= 0 ? chars.font : defaultFont);
    return font == fonts.constEnd() ? documentCodePage : font->codePage;
}

QTextCharFormat RtfFormats::charFormat(const RtfCharState &chars) const
{
    QTextCharFormat format;
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setUnderlineStyle(chars.underline);
    format.setFontStrikeOut(chars.strike);
    format.setVerticalAlignment(chars.vertical);
    format.setFontPointSize(chars.halfPoints / 2.0);
    const auto font = fonts.constFind(chars.font >= 0 ? chars.font : defaultFont);
    if (font != fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies(QStringList {font->name});
    const QColor foreground = color(chars.foreground);
    if (foreground.isValid())
        format.setForeground(foreground);
    // Index 0 is "no highlight", whatever the colour table's first entry is.
    const QColor background = chars.background > 0 ? color(chars.background) : QColor();
    if (background.isValid())
        format.setBackground(background);
    if (chars.protect)
        format.setProperty(ppRtfProtectedProperty, true);
    return format;
}

QTextBlockFormat RtfFormats::blockFormat(const RtfParaState &para) const
{
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    // A bullet's space is the list's indent, no part of the paragraph's own.
    const int bulletTwips = para.bullet ? ppRtfBulletIndentPoints * 20 : 0;
    // A paragraph in a frame of its own keeps the frame's place across the page, in the flow.
    const int frameTwips = !para.positioned ? 0
        : para.framePageRelative            ? std::max(0, para.frameLeftTwips - marginLeftTwips)
                                            : std::max(0, para.frameLeftTwips);
    format.setLeftMargin(std::max(0, para.leftTwips - bulletTwips + frameTwips) / 20.0);
    format.setRightMargin(para.rightTwips / 20.0);
    format.setTextIndent((para.firstLineTwips + bulletTwips) / 20.0);
    format.setTopMargin(para.beforeTwips / 20.0);
    format.setBottomMargin(para.afterTwips / 20.0);
    if (para.lineTwips < 0)
        format.setLineHeight(-para.lineTwips / 20.0, QTextBlockFormat::FixedHeight);
    else if (para.lineTwips > 0 && para.lineMultiple)
        format.setLineHeight(para.lineTwips * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (para.lineTwips > 0)
        format.setLineHeight(para.lineTwips / 20.0, QTextBlockFormat::MinimumHeight);
    if (!para.tabs.isEmpty())
        format.setTabPositions(para.tabs);
    return format;
}
