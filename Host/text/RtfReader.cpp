// Host/text/RtfReader.cpp
//
// Reads RTF in one pass over its tokens. Every group saves the character, paragraph and destination
// state and its '}' restores it, as RTF defines; text goes to whatever destination the group is in (the
// body, the font table, the colour table, or nowhere for the parts this system does not show). The
// paragraphs are collected first and put into the document only once the whole file has read cleanly.
#include "Host/text/RtfReader.h"

#include "Host/core/Cancellation.h"
#include "Host/core/Exception.h"
#include "Host/text/RtfCodePages_p.h"
#include "Host/text/RtfContent_p.h"
#include "Host/text/RtfControlWords_p.h"
#include "Host/text/RtfDocumentBuilder_p.h"
#include "Host/text/RtfPictureReader_p.h"
#include "Host/text/RtfReaderState_p.h"
#include "Host/text/RtfShapeReader_p.h"
#include "Host/text/RtfTableReader_p.h"
#include "Host/text/RtfTokenizer_p.h"

#include <QColor>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Destination = RtfDestination;
using CharState = RtfCharState;
using ParaState = RtfParaState;
using GroupState = RtfGroupState;
using Word = RtfWord;

using Run = RtfRun;
using Paragraph = RtfParagraph;

// Where paragraphs go: the body, or the text box being read. A text box's text is collected on its own
// and placed, when the box ends, where it was anchored.
struct Container
{
    RtfFlow flow;
    RtfTableStack tables;
    size_t depth = 0; // the number of groups enclosing the text box's own
    RtfShape shape;
    Paragraph suspended; // the paragraph the text box is anchored in, as far as it had been read
    ParaState suspendedPara;
    RtfRowDefinitionReader::Saved definitionsAround; // those of the rows the text box is in
};

// Characters the document must not take as structure: line ends and paragraph separators inside a
// paragraph's text become line breaks; other control characters, and object marks that have no object,
// are dropped.
QString sanitized(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            out.append(QChar::LineSeparator);
        else if ((c.unicode() >= 0x20 && c != QChar::ObjectReplacementCharacter) || c == u'\t')
            out.append(c);
    }
    return out;
}

class RtfParser
{
public:
    RtfParser(const QByteArray &rtf, qsizetype maxCharacters, qsizetype maxParagraphs)
        : FTokens(rtf), FRoom(maxCharacters), FParagraphRoom(maxParagraphs)
    {
    }

    void parse();
    void fill(QTextDocument *document) const { RtfDocumentBuilder(document).build(FContainers.front().flow); }

private:
    void startGroup();
    bool endGroup(); // false when it closed the document's own group
    void takeBytes(const QByteArray &bytes, bool literal);
    void flushBytes();
    bool skipFallback();
    void controlWord(const RtfToken &token);
    void controlSymbol(char symbol);
    void emitText(const QString &text);
    void appendBodyText(const QString &text);
    void closeRun();
    void endParagraph(int level);
    // Places a paragraph or table in the flow being read, at a table level.
    void place(RtfItem item, int level);
    void endDocument();
    void finishPicture();
    void beginTextBox(bool drawingObject);
    void finishTextBox();
    // Ends a {\sp} group: the property goes to the text box being read.
    void finishShapeProperty();
    // Ends a style's group in the style sheet.
    void finishStyle();
    // Whether the group's parent is body text, or the instructions of a text box.
    bool parentIsBody() const;
    bool parentIsShape() const;
    // A destination inside the body: the group's own destination when its parent group is body text,
    // otherwise skipped.
    Destination insideBody(Destination destination) const;
    void commitFont();
    void commitColor();
    int codePage() const;
    QTextCharFormat charFormat(const CharState &chars) const { return FFormats.charFormat(chars); }
    QTextBlockFormat blockFormat(const ParaState &para) const { return FFormats.blockFormat(para); }

    RtfTokenizer FTokens;
    RtfCodePages::Decoder FDecoder;
    GroupState FState;
    std::vector<GroupState> FSaved; // the states of the enclosing groups
    int FSkip = 0; // fallback bytes still to skip after a \uN

    int FDocumentCodePage = RtfCodePages::Windows1252;
    RtfFormats FFormats;

    // The font table entry being read.
    int FFontNumber = -1;
    int FFontCharset = -1;
    int FFontCodePage = 0;
    QString FFontName;

    // The colour table entry being read.
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorGiven = false;

    QByteArray FBytes; // text bytes not yet decoded, all of codePage()
    QString FRunText;
    CharState FRunChars;
    ParaState FTextPara; // the paragraph state when the current paragraph last took text
    // The \pntext of the current paragraph, and the format it was written in.
    QString FNumberingText;
    CharState FNumberingChars;
    // The state, among FSaved, of the group that holds the \pn group being read: its paragraph is the one
    // numbered.
    qsizetype FNumberedGroup = -1;
    Paragraph FParagraph;
    std::vector<Container> FContainers = std::vector<Container>(1); // the body, then open text boxes
    QString FShapePropertyName; // the {\sp} pair being read
    QString FShapePropertyValue;
    int FStyleNumber = 0; // the style being defined; a style sheet's entry without \s is style 0
    size_t FStyleSheetDepth = 0; // the groups enclosing the style sheet's own
    RtfRowDefinitionReader FRowDefinitions {FFormats.colors};
    RtfPictureReader FPicture;
    bool FParagraphKept = false;
    // Characters the document may still take, a paragraph end counting as one: text beyond is read
    // for its syntax only, so a huge file costs no more memory than what is kept of it.
    qsizetype FRoom;
    qsizetype FParagraphRoom;
};

void RtfParser::parse()
{
    const RtfToken open = FTokens.next();
    RtfToken token = open.kind == RtfToken::GroupStart ? FTokens.next() : RtfToken();
    if (token.kind != RtfToken::ControlWord || token.word != "rtf")
        FTokens.fail(QStringLiteral("the file does not begin with {\\rtf, so it is not RTF"));

    for (;;) {
        ppThrowIfCancelled();
        token = FTokens.next();
        if (token.kind == RtfToken::Text || token.kind == RtfToken::HexByte) {
            takeBytes(token.bytes, token.kind == RtfToken::HexByte);
            continue;
        }
        flushBytes();
        switch (token.kind) {
        case RtfToken::End:
            FTokens.fail(QStringLiteral("the file ends inside %1 open group(s); a '}' is missing")
                             .arg(FSaved.size() + 1));
        case RtfToken::GroupStart:
            startGroup();
            break;
        case RtfToken::GroupEnd:
            if (!endGroup()) {
                if (!FTokens.atTrailer())
                    FTokens.fail(QStringLiteral("text follows the '}' that ends the document"));
                return;
            }
            break;
        case RtfToken::ControlWord:
            if (!skipFallback())
                controlWord(token);
            break;
        case RtfToken::ControlSymbol:
            if (!skipFallback())
                controlSymbol(token.word.at(0));
            break;
        case RtfToken::Binary:
            // Picture and object data: never text.
            if (!skipFallback() && FState.destination == Destination::Picture)
                FPicture.takeBinary(token.bytes);
            break;
        case RtfToken::Text:
        case RtfToken::HexByte:
            break;
        }
    }
}

void RtfParser::startGroup()
{
    FSkip = 0;
    if (static_cast<int>(FSaved.size()) + 1 >= ppMaxRtfDepth)
        FTokens.fail(QStringLiteral("groups are nested more than %1 levels deep").arg(ppMaxRtfDepth));
    FSaved.push_back(FState);
}

bool RtfParser::endGroup()
{
    FSkip = 0;
    if (FState.destination == Destination::FontTable)
        commitFont(); // an entry may end with its group instead of a ';'
    if (FSaved.empty()) {
        endDocument();
        return false;
    }
    if (FState.destination == Destination::Picture && FSaved.back().destination != Destination::Picture)
        finishPicture();
    if (FState.destination == Destination::ShapeProperty && FSaved.back().destination == Destination::Shape)
        finishShapeProperty();
    if (FState.destination == Destination::StyleSheet && FSaved.size() == FStyleSheetDepth + 1)
        finishStyle();
    FState = FSaved.back();
    FSaved.pop_back();
    while (FContainers.size() > 1 && FSaved.size() < FContainers.back().depth)
        finishTextBox();
    return true;
}

void RtfParser::endDocument()
{
    // The last paragraph needs no \par, and an empty one after the last \par is only that mark's end.
    closeRun();
    Container &body = FContainers.front();
    if (!FParagraph.runs.isEmpty() || (body.flow.isEmpty() && body.tables.empty())) {
        const ParaState &para = FParagraph.runs.isEmpty() ? FState.para : FTextPara;
        FParagraph.format = blockFormat(para);
        FParagraph.bullet = para.bullet;
        RtfItem item;
        item.paragraph = std::exchange(FParagraph, {});
        place(std::move(item), para.level());
    }
    body.tables.closeAll(body.flow);
}

void RtfParser::place(RtfItem item, int level)
{
    Container &container = FContainers.back();
    container.tables.place(container.flow, std::move(item), level);
}

void RtfParser::finishPicture()
{
    flushBytes();
    Run run;
    if (FRoom <= 0 || !FPicture.finish(charFormat(FState.chars), run))
        return;
    closeRun();
    --FRoom;
    FParagraph.runs.append(run);
    FTextPara = FSaved.back().para;
}

bool RtfParser::parentIsBody() const
{
    return !FSaved.empty() && FSaved.back().destination == Destination::Body;
}

bool RtfParser::parentIsShape() const
{
    return !FSaved.empty() && FSaved.back().destination == Destination::Shape;
}

// The paragraph being read is put aside until the text box ends: the box's paragraphs are its own.
void RtfParser::beginTextBox(bool drawingObject)
{
    if (FContainers.size() >= 16)
        return; // text boxes in text boxes this deep are read as the text around them
    closeRun();
    Container box;
    box.depth = FSaved.size();
    box.shape = RtfShape(drawingObject);
    box.suspended = std::exchange(FParagraph, {});
    box.suspendedPara = FTextPara;
    box.definitionsAround = FRowDefinitions.saved();
    FContainers.push_back(std::move(box));
}

// A text box prints as a table of one cell at the box's left edge and width. A box in the flow takes
// room where it is anchored: the text of the paragraph before the anchor ends there as a paragraph of its
// own. A floating box is placed before its anchor paragraph and prints over the text.
void RtfParser::finishTextBox()
{
    closeRun();
    if (!FParagraph.runs.isEmpty()) {
        FParagraph.format = blockFormat(FTextPara);
        FParagraph.bullet = FTextPara.bullet;
        RtfItem item;
        item.paragraph = std::exchange(FParagraph, {});
        place(std::move(item), 0);
    }
    Container box = std::move(FContainers.back());
    FContainers.pop_back();
    box.tables.closeAll(box.flow);
    FParagraph = std::move(box.suspended);
    FTextPara = box.suspendedPara;
    FRowDefinitions.restore(box.definitionsAround);
    if (box.flow.isEmpty())
        return; // a line or a picture frame: nothing to print here
    const int level = FState.para.level();
    RtfItem item = box.shape.item(std::move(box.flow), {FFormats.marginLeftTwips, FFormats.marginTopTwips});
    // A floating box goes in front of its anchor paragraph, which stays whole.
    if (!FParagraph.runs.isEmpty() && !item.table->box->floating) {
        Paragraph before = std::exchange(FParagraph, {});
        before.format = blockFormat(FTextPara);
        before.bullet = FTextPara.bullet;
        RtfItem beforeItem;
        beforeItem.paragraph = std::move(before);
        place(std::move(beforeItem), level);
    }
    place(std::move(item), level);
}

void RtfParser::finishShapeProperty()
{
    if (FContainers.size() > 1)
        FContainers.back().shape.setProperty(FShapePropertyName.trimmed(), FShapePropertyValue.trimmed());
    FShapePropertyName.clear();
    FShapePropertyValue.clear();
}

void RtfParser::finishStyle()
{
    FFormats.styles.insert(FStyleNumber, {FState.chars, FState.para});
    FStyleNumber = 0;
}

// After \uN, a reader that knows Unicode skips the \ucN fallback that follows for older readers; each
// byte, control word or symbol counts one, and a group brace ends the fallback.
bool RtfParser::skipFallback()
{
    if (FSkip <= 0)
        return false;
    --FSkip;
    return true;
}

void RtfParser::takeBytes(const QByteArray &bytes, bool literal)
{
    qsizetype from = 0;
    if (FSkip > 0) {
        from = qMin<qsizetype>(FSkip, bytes.size());
        FSkip -= static_cast<int>(from);
    }
    switch (FState.destination) {
    case Destination::Skip:
    case Destination::Numbering:
    case Destination::Shape:
    case Destination::ShapeProperty:
    case Destination::RowProperties:
    case Destination::StyleSheet:
        return;
    case Destination::Picture:
        FPicture.takeHex(bytes.mid(from));
        return;
    case Destination::ColorTable:
        for (qsizetype i = from; i < bytes.size(); ++i)
            if (!literal && bytes[i] == ';')
                commitColor();
        return;
    case Destination::FontTable:
        for (qsizetype i = from; i < bytes.size(); ++i) {
            if (!literal && bytes[i] == ';') {
                flushBytes();
                commitFont();
            } else {
                FBytes.append(bytes[i]);
            }
        }
        return;
    case Destination::Body:
    case Destination::NumberingText:
    case Destination::ShapePropertyName:
    case Destination::ShapePropertyValue:
        FBytes.append(bytes.constData() + from, bytes.size() - from);
        return;
    }
}

// Decodes the collected bytes together, so a multi-byte code page sees whole characters.
void RtfParser::flushBytes()
{
    if (FBytes.isEmpty())
        return;
    const QString text = FDecoder.decode(FBytes, codePage());
    FBytes.clear();
    emitText(text);
}

int RtfParser::codePage() const
{
    if (FState.destination == Destination::FontTable) {
        if (FFontCodePage > 0)
            return FFontCodePage;
        return RtfCodePages::codePageOfCharset(FFontCharset, FDocumentCodePage);
    }
    return FFormats.codePage(FState.chars, FDocumentCodePage);
}

void RtfParser::emitText(const QString &text)
{
    if (FState.destination == Destination::Body) {
        appendBodyText(text);
    } else if (FState.destination == Destination::FontTable) {
        FFontName += text;
    } else if (FState.destination == Destination::ShapePropertyName) {
        FShapePropertyName += text;
    } else if (FState.destination == Destination::ShapePropertyValue) {
        // Values this reader uses are numbers; a long one (a picture's data) is not kept.
        if (FShapePropertyValue.size() < 64)
            FShapePropertyValue += text;
    } else if (FState.destination == Destination::NumberingText && !FState.chars.hidden) {
        FNumberingText += sanitized(text);
        FNumberingChars = FState.chars;
    }
}

void RtfParser::appendBodyText(const QString &text)
{
    if (FState.chars.hidden)
        return; // hidden text is not shown, so it is not read
    if (FRoom <= 0)
        return;
    QString clean = sanitized(text);
    clean.truncate(FRoom);
    if (clean.isEmpty())
        return;
    FRoom -= clean.size();
    if (!FRunText.isEmpty() && FRunChars != FState.chars)
        closeRun();
    FRunChars = FState.chars;
    FRunText += clean;
    FTextPara = FState.para;
}

void RtfParser::closeRun()
{
    if (FRunText.isEmpty())
        return;
    FParagraph.runs.append({FRunText, charFormat(FRunChars), {}});
    FRunText.clear();
}

// Paragraph properties in force at \par are the paragraph's.
void RtfParser::endParagraph(int level)
{
    const QString numberingText = std::exchange(FNumberingText, QString());
    if (FRoom <= 0 && FRunText.isEmpty() && FParagraph.runs.isEmpty() && FParagraphKept)
        return; // past what is kept: nothing more to end
    FParagraphKept = true;
    --FRoom;
    closeRun();
    FParagraph.format = blockFormat(FState.para);
    FParagraph.bullet = FState.para.bullet;
    // A number this reader does not follow keeps the text the writer gave it; a bullet it draws itself.
    // A text of only blanks is no number: writers put a lone tab there for a level that shows none,
    // and printing it would indent a heading that the word processor does not.
    const bool noNumber = FParagraph.bullet || numberingText.trimmed().isEmpty();
    const QString kept = noNumber ? QString() : numberingText.left(FRoom);
    if (!kept.isEmpty()) {
        FRoom -= kept.size();
        FParagraph.runs.prepend({kept, charFormat(FNumberingChars), {}});
    }
    RtfItem item;
    item.paragraph = std::exchange(FParagraph, {});
    place(std::move(item), level);
    if (--FParagraphRoom <= 0)
        FRoom = 0; // as many paragraphs as are kept: the rest is checked but not kept
}

void RtfParser::commitFont()
{
    flushBytes();
    if (FFontNumber >= 0) {
        const int page = FFontCodePage > 0 ? FFontCodePage
                                           : RtfCodePages::codePageOfCharset(FFontCharset, FDocumentCodePage);
        FFormats.fonts.insert(FFontNumber, {FFontName.trimmed(), page});
    }
    FFontNumber = -1;
    FFontCharset = -1;
    FFontCodePage = 0;
    FFontName.clear();
}

void RtfParser::commitColor()
{
    FFormats.colors.append(FColorGiven ? QColor(FRed, FGreen, FBlue) : QColor());
    FRed = FGreen = FBlue = 0;
    FColorGiven = false;
}

void RtfParser::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        // An optional destination: this reader knows none it needs, so the group is skipped.
        FState.destination = Destination::Skip;
        return;
    case '~':
        emitText(QString(QChar(0x00A0)));
        return;
    case '-':
        emitText(QString(QChar(0x00AD)));
        return;
    case '_':
        emitText(QString(QChar(0x2011)));
        return;
    case '\\':
    case '{':
    case '}':
        if (FState.destination == Destination::FontTable)
            FBytes.append(symbol); // decoded with the font name's other bytes
        else
            emitText(QString(QLatin1Char(symbol)));
        return;
    default:
        return; // index and formula symbols carry nothing to show
    }
}

void RtfParser::controlWord(const RtfToken &token)
{
    if (FState.destination == Destination::Picture && FPicture.controlWord(token.word, token.parameter))
        return;
    if ((FState.destination == Destination::Body || FState.destination == Destination::RowProperties)
        && FRowDefinitions.controlWord(token.word, token.hasParameter, token.parameter,
                                       FState.destination == Destination::RowProperties))
        return;
    if (FState.destination == Destination::Shape && FContainers.size() > 1
        && FContainers.back().shape.controlWord(token.word, token.parameter))
        return;
    const auto found = rtfControlWords().constFind(token.word);
    if (found == rtfControlWords().constEnd())
        return;
    const int n = token.parameter;
    const bool on = !token.hasParameter || n != 0; // toggles: \b on, \b0 off
    CharState &chars = FState.chars;
    ParaState &para = FState.para;

    switch (found->word) {
    case Word::Ansi:
        FDocumentCodePage = RtfCodePages::Windows1252;
        break;
    case Word::Mac:
        FDocumentCodePage = 10000;
        break;
    case Word::Pc:
        FDocumentCodePage = 437;
        break;
    case Word::Pca:
        FDocumentCodePage = 850;
        break;
    case Word::AnsiCodePage:
        if (n > 0)
            FDocumentCodePage = n;
        break;
    case Word::DefaultFont:
        FFormats.defaultFont = n;
        break;
    case Word::UnicodeSkip:
        FState.unicodeSkip = qMax(0, n);
        break;
    case Word::Unicode: {
        // Values above 32767 are written as negative numbers.
        const int code = n < 0 ? n + 65536 : n;
        if (code >= 0 && code <= 0xFFFF)
            emitText(QString(QChar(static_cast<char16_t>(code))));
        FSkip = FState.unicodeSkip;
        break;
    }
    case Word::FontTable:
        FState.destination = Destination::FontTable;
        break;
    case Word::ColorTable:
        FState.destination = Destination::ColorTable;
        break;
    case Word::SkippedDestination:
        FState.destination = Destination::Skip;
        break;
    case Word::ParagraphNumbering:
        FState.destination = insideBody(Destination::Numbering);
        FNumberedGroup = static_cast<qsizetype>(FSaved.size()) - 1;
        break;
    case Word::NumberingText:
        FState.destination = insideBody(Destination::NumberingText);
        break;
    case Word::NumberingBullet:
        // The \pn group's own state goes at its '}': the bullet belongs to the paragraph around it.
        if (FState.destination == Destination::Numbering && FNumberedGroup >= 0
            && FNumberedGroup < static_cast<qsizetype>(FSaved.size()))
            FSaved[size_t(FNumberedGroup)].para.bullet = true;
        break;
    case Word::Font:
        if (FState.destination == Destination::FontTable) {
            if (FFontNumber >= 0 && !FFontName.isEmpty())
                commitFont();
            FFontNumber = n;
        } else {
            chars.font = n;
        }
        break;
    case Word::FontCharset:
        FFontCharset = n;
        break;
    case Word::FontCodePage:
        FFontCodePage = n;
        break;
    case Word::Red:
        FRed = qBound(0, n, 255);
        FColorGiven = true;
        break;
    case Word::Green:
        FGreen = qBound(0, n, 255);
        FColorGiven = true;
        break;
    case Word::Blue:
        FBlue = qBound(0, n, 255);
        FColorGiven = true;
        break;
    case Word::Plain:
        chars = CharState();
        break;
    case Word::Bold:
        chars.bold = on;
        break;
    case Word::Italic:
        chars.italic = on;
        break;
    case Word::Underline:
        chars.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineDotted:
        chars.underline = QTextCharFormat::DotLine;
        break;
    case Word::UnderlineDash:
        chars.underline = QTextCharFormat::DashUnderline;
        break;
    case Word::UnderlineDashDot:
        chars.underline = QTextCharFormat::DashDotLine;
        break;
    case Word::UnderlineDashDotDot:
        chars.underline = QTextCharFormat::DashDotDotLine;
        break;
    case Word::UnderlineWave:
        chars.underline = QTextCharFormat::WaveUnderline;
        break;
    case Word::UnderlineNone:
        chars.underline = QTextCharFormat::NoUnderline;
        break;
    case Word::Strike:
        chars.strike = on;
        break;
    case Word::Protect:
        chars.protect = on;
        break;
    case Word::Hidden:
        chars.hidden = on;
        break;
    case Word::Super:
        chars.vertical = QTextCharFormat::AlignSuperScript;
        break;
    case Word::Sub:
        chars.vertical = QTextCharFormat::AlignSubScript;
        break;
    case Word::NoSuperSub:
        chars.vertical = QTextCharFormat::AlignNormal;
        break;
    case Word::FontSize:
        // Sizes outside what word processors offer (1 to 1638 points) are ignored.
        if (n >= 2 && n <= 3276)
            chars.halfPoints = n;
        break;
    case Word::Foreground:
        chars.foreground = n;
        break;
    case Word::Background:
        chars.background = n;
        break;
    case Word::ParagraphDefault:
        para = ParaState();
        break;
    case Word::AlignLeft:
        para.alignment = Qt::AlignLeft;
        break;
    case Word::AlignRight:
        para.alignment = Qt::AlignRight;
        break;
    case Word::AlignCenter:
        para.alignment = Qt::AlignHCenter;
        break;
    case Word::AlignJustify:
        para.alignment = Qt::AlignJustify;
        break;
    case Word::LeftIndent:
        para.leftTwips = rtfParagraphLength(n);
        break;
    case Word::RightIndent:
        para.rightTwips = rtfParagraphLength(n);
        break;
    case Word::FirstLineIndent:
        para.firstLineTwips = rtfParagraphLength(n);
        break;
    case Word::SpaceBefore:
        para.beforeTwips = qBound(0, n, ppMaxRtfParagraphTwips);
        break;
    case Word::SpaceAfter:
        para.afterTwips = qBound(0, n, ppMaxRtfParagraphTwips);
        break;
    case Word::LineSpacing:
        para.lineTwips = rtfParagraphLength(n);
        break;
    case Word::LineMultiple:
        para.lineMultiple = on;
        break;
    case Word::TabRight:
        para.nextTabType = QTextOption::RightTab;
        break;
    case Word::TabCenter:
        para.nextTabType = QTextOption::CenterTab;
        break;
    case Word::TabDecimal:
        para.nextTabType = QTextOption::DelimiterTab;
        break;
    case Word::TabStop:
        if (para.tabs.size() < ppMaxRtfTabStops) {
            const QChar delimiter = para.nextTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar();
            para.tabs.append(
                QTextOption::Tab(qBound(0, n, ppMaxRtfParagraphTwips) / 20.0, para.nextTabType, delimiter));
        }
        para.nextTabType = QTextOption::LeftTab;
        break;
    case Word::BarTab:
        para.nextTabType = QTextOption::LeftTab; // a bar is drawn, no text aligns to it
        break;
    case Word::ParagraphEnd:
        if (FState.destination == Destination::Body)
            endParagraph(para.level());
        break;
    case Word::InTable:
        para.inTable = true;
        break;
    case Word::TableLevel:
        para.nesting = std::clamp(n, 0, ppMaxRtfDepth);
        para.inTable = n > 0;
        break;
    case Word::CellEnd:
    case Word::NestedCellEnd:
        if (FState.destination == Destination::Body) {
            // \cell ends a cell of the outermost table; \nestcell one of the table the paragraph is in.
            const int level = found->word == Word::CellEnd ? 1 : std::max(2, para.level());
            endParagraph(level);
            Container &container = FContainers.back();
            container.tables.endCell(container.flow, level);
        }
        break;
    case Word::RowEnd:
    case Word::NestedRowEnd:
        if (FState.destination == Destination::Body || FState.destination == Destination::RowProperties) {
            const bool nested = found->word == Word::NestedRowEnd;
            Container &container = FContainers.back();
            container.tables.endRow(container.flow, nested ? std::max(2, para.level()) : 1,
                                    FRowDefinitions.definition(nested));
        }
        break;
    case Word::NestedRowProperties:
        FState.destination = parentIsBody() ? Destination::RowProperties : Destination::Skip;
        break;
    case Word::Picture:
        if (parentIsBody()) {
            FState.destination = Destination::Picture;
            FPicture.start();
        } else {
            FState.destination = Destination::Skip;
        }
        break;
    case Word::ShapePicture:
        // The picture a text-box-aware reader takes; its \nonshppict twin is skipped.
        FState.destination = parentIsBody() ? Destination::Body : Destination::Skip;
        break;
    case Word::Shape:
        if (FState.destination == Destination::Body || FState.destination == Destination::Shape)
            beginTextBox(false);
        break;
    case Word::DrawingObject:
        // "\*" made the group Skip already; a drawing object in the body is read for its text box.
        if (parentIsBody()) {
            FState.destination = Destination::Shape;
            beginTextBox(true);
        }
        break;
    case Word::ShapeInstructions:
        FState.destination = parentIsBody() || parentIsShape() ? Destination::Shape : Destination::Skip;
        break;
    case Word::ShapeText:
    case Word::DrawingText:
        FState.destination = parentIsShape() ? Destination::Body : Destination::Skip;
        if (FState.destination == Destination::Body)
            para = ParaState(); // the text box's paragraphs start from the defaults
        break;
    case Word::ShapeProperty:
        FState.destination = parentIsShape() ? Destination::ShapeProperty : Destination::Skip;
        FShapePropertyName.clear();
        FShapePropertyValue.clear();
        break;
    case Word::ShapePropertyName:
    case Word::ShapePropertyValue:
        if (!FSaved.empty() && FSaved.back().destination == Destination::ShapeProperty)
            FState.destination = found->word == Word::ShapePropertyName ? Destination::ShapePropertyName
                                                                        : Destination::ShapePropertyValue;
        else
            FState.destination = Destination::Skip;
        break;
    case Word::PositionX:
        para.positioned = true;
        para.frameLeftTwips = std::clamp(n, -ppMaxRtfParagraphTwips, ppMaxRtfParagraphTwips);
        break;
    case Word::PositionOnPage:
        para.framePageRelative = true;
        break;
    case Word::MarginLeft:
        FFormats.marginLeftTwips = std::clamp(n, 0, ppMaxRtfParagraphTwips);
        break;
    case Word::MarginTop:
        FFormats.marginTopTwips = std::clamp(n, 0, ppMaxRtfParagraphTwips);
        break;
    case Word::StyleSheet:
        FState.destination = Destination::StyleSheet;
        FStyleNumber = 0;
        FStyleSheetDepth = FSaved.size();
        break;
    case Word::Style:
        if (FState.destination == Destination::StyleSheet)
            FStyleNumber = n;
        else if (FState.destination == Destination::Body)
            FFormats.applyStyle(n, chars, para);
        break;
    case Word::StyleBasedOn:
        if (FState.destination == Destination::StyleSheet)
            FFormats.applyStyle(n, chars, para);
        break;
    case Word::LineBreak:
        emitText(QString(QChar::LineSeparator));
        break;
    case Word::Tab:
        emitText(QStringLiteral("\t"));
        break;
    case Word::Character:
        emitText(QString(QChar(found->character)));
        break;
    }
}

Destination RtfParser::insideBody(Destination destination) const
{
    // "\*" has made the group Skip already; its parent tells whether this is the body's.
    const bool inBody = !FSaved.empty() && FSaved.back().destination == Destination::Body;
    return inBody ? destination : Destination::Skip;
}

} // namespace

QTextListFormat ppRtfBulletListFormat()
{
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDisc);
    format.setIndent(1);
    return format;
}

void TppRtfReader::Read(const QByteArray &rtf, QTextDocument *document, qsizetype maxCharacters,
                        qsizetype maxParagraphs)
{
    Q_ASSERT(document);
    if (rtf.size() > ppMaxRtfSize)
        throw Exception(QStringLiteral("RTF is %1 bytes long, more than the %2 this system reads")
                            .arg(rtf.size())
                            .arg(ppMaxRtfSize));
    RtfParser parser(rtf, maxCharacters, maxParagraphs);
    parser.parse();
    parser.fill(document);
}
