// Host/output/DrawCommand.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"
#include "Host/model/Graphics.h"
#include "Host/text/PlainText.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;
class TppDevice;

// The enumerations of shapes and lines, registered with Qt's meta-object system so that templates, archives
// and designers read and show them by name.
namespace ppDrawEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// The figures a shape draws.
enum TppShapeType { stRectangle, stRoundRect, stEllipse };
Q_ENUM_NS(TppShapeType)
// A single line, or two lines side by side.
enum TppLineStyle { lsSingle, lsDouble };
Q_ENUM_NS(TppLineStyle)
// The edge of its rectangle a line runs along.
enum TppLinePosition { lpTop, lpBottom, lpLeft, lpRight };
Q_ENUM_NS(TppLinePosition)
} // namespace ppDrawEnums
using ppDrawEnums::TppLinePosition;
using ppDrawEnums::TppLineStyle;
using ppDrawEnums::TppShapeType;

// One thing printed on a page, placed in thousandths of a millimetre from the paper's top-left corner.
// Pages hold these and devices draw them; the archive stores them by class name and published
// properties, so every state a command has must be a published property.
class VANDREL_HOST_EXPORT TppDrawCommand : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

public:
    explicit TppDrawCommand(QObject *parent = nullptr);

    // The command's rectangle on the page, in thousandths of a millimetre from the paper's top-left corner.
    int Left() const { return FLeft; }
    void SetLeft(int leftMMThou) { FLeft = leftMMThou; }
    // The top of the rectangle, from the paper's top edge.
    int Top() const { return FTop; }
    void SetTop(int topMMThou) { FTop = topMMThou; }
    // The rectangle's width.
    int Width() const { return FWidth; }
    void SetWidth(int widthMMThou) { FWidth = widthMMThou; }
    // The rectangle's height.
    int Height() const { return FHeight; }
    void SetHeight(int heightMMThou) { FHeight = heightMMThou; }

    // The command's rectangle; coordinates beyond any paper are held to a range QRect can represent.
    QRect BoundsMMThou() const;
    void SetBoundsMMThou(const QRect &boundsMMThou);

    // Lets a command draw itself on device->Canvas() (coordinates in thousandths of a millimetre).
    // Returns false to have the device draw it the way it draws every command of its class.
    virtual bool Draw(TppDevice *device);

    // Copies every published property of a command of the same class, sub-objects included, so a
    // page cache can keep copies that no longer depend on the report that made them.
    void Assign(const TPersistent *source) override;

    // A new command of the same class with the same properties, created by class name.
    TppDrawCommand *Clone() const;

    // Makes the command what a new command of its class is and answers true, so that a printed page's
    // commands can serve the next page rather than be freed and made again. Answers false, changing
    // nothing, where that cannot be done: by default, and for a command given state of another kind
    // (a name, a dynamic property) or a subclass whose own state the class does not know.
    virtual bool ResetForReuse();

private:
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
};

// Text placed on a page: one line, or the lines word wrap gave (WrappedText), in a font, colour and
// alignment; every device draws it the same way.
class VANDREL_HOST_EXPORT TppDrawText : public TppDrawCommand
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QStringList WrappedText READ WrappedText WRITE SetWrappedText)
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(ppTextEnums::TppTextAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(ppTextEnums::TppTextAlignment TextAlignment READ TextAlignment WRITE SetTextAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool IsMemo READ IsMemo WRITE SetIsMemo)
    // Stored as the type's ordinal, as templates store every TppDataType.
    Q_PROPERTY(int DataType READ DataTypeOrdinal WRITE SetDataTypeOrdinal)
    Q_PROPERTY(bool ForceJustifyLastLine READ ForceJustifyLastLine WRITE SetForceJustifyLastLine)
    Q_PROPERTY(int Leading READ Leading WRITE SetLeading)
    // Positions in thousandths of a millimetre from the text's left edge, one number per item.
    Q_PROPERTY(QStringList TabStopPositions READ TabStopPositionsText WRITE SetTabStopPositionsText)
    // For text output: whether the band it printed in is saved as text, and which band print it was.
    Q_PROPERTY(bool BandSave READ BandSave WRITE SetBandSave)
    Q_PROPERTY(int BandSaveNo READ BandSaveNo WRITE SetBandSaveNo)

public:
    explicit TppDrawText(QObject *parent = nullptr);

    // Whether the band the text printed in is saved as text, and which band print it was
    // (TppReport::BandCount).
    bool BandSave() const { return FState.bandSave; }
    void SetBandSave(bool save) { FState.bandSave = save; }
    // Which band print the text came from (TppReport::BandCount), for text output.
    int BandSaveNo() const { return FState.bandSaveNo; }
    void SetBandSaveNo(int bandPrintNo) { FState.bandSaveNo = bandPrintNo; }

    // The text as the component gave it, before wrapping.
    QString Text() const { return FState.text; }
    // A new text drops lines wrapped from the old one (set WrappedText after the text).
    void SetText(const QString &text)
    {
        if (text != FState.text)
            FState.wrappedText.clear();
        FState.text = text;
    }
    // The lines as the engine wrapped them; when empty, memo and word-wrapped text is wrapped at drawing.
    QStringList WrappedText() const { return FState.wrappedText; }
    void SetWrappedText(const QStringList &lines) { FState.wrappedText = lines; }
    // The font the text is drawn in; the command owns it.
    TFont *Font() const { return &FFont; }
    // The background, painted unless Transparent.
    TColor Color() const { return FState.color; }
    void SetColor(TColor color) { FState.color = color; }
    // A transparent text leaves what lies behind it showing.
    bool Transparent() const { return FState.transparent; }
    void SetTransparent(bool transparent) { FState.transparent = transparent; }
    // Alignment places single-line text (full justification reads as left); TextAlignment places
    // memo and word-wrapped lines.
    TppTextAlignment Alignment() const { return FState.alignment; }
    void SetAlignment(TppTextAlignment alignment) { FState.alignment = alignment; }
    TppTextAlignment TextAlignment() const { return FState.textAlignment; }
    void SetTextAlignment(TppTextAlignment alignment) { FState.textAlignment = alignment; }
    // Whether the component sized itself to its one-line text.
    bool AutoSize() const { return FState.autoSize; }
    void SetAutoSize(bool autoSize) { FState.autoSize = autoSize; }
    // Whether the text breaks into lines at the command's width; a memo (IsMemo) always does.
    bool WordWrap() const { return FState.wordWrap; }
    void SetWordWrap(bool wordWrap) { FState.wordWrap = wordWrap; }
    // Whether the text came from a memo: several lines, word-wrapped.
    bool IsMemo() const { return FState.isMemo; }
    // Marks the text as a memo's.
    void SetIsMemo(bool isMemo) { FState.isMemo = isMemo; }
    // The type of the value the text shows, as the component read it; text output uses it.
    TppDataType DataType() const { return FState.dataType; }
    void SetDataType(TppDataType dataType) { FState.dataType = dataType; }
    // DataType as the ordinal templates and archives store.
    int DataTypeOrdinal() const { return FState.dataType; }
    void SetDataTypeOrdinal(int ordinal); // an ordinal outside the types reads as dtNotKnown
    // Full justification stretches the last line of each paragraph too.
    bool ForceJustifyLastLine() const { return FState.forceJustifyLastLine; }
    void SetForceJustifyLastLine(bool force) { FState.forceJustifyLastLine = force; }
    // Extra space between lines, in thousandths of a millimetre.
    int Leading() const { return FState.leading; }
    void SetLeading(int leadingMMThou) { FState.leading = leadingMMThou; }
    // The tab stops, in thousandths of a millimetre from the text's left edge.
    QList<int> TabStopPositions() const { return FState.tabStopPositions; }
    void SetTabStopPositions(const QList<int> &positionsMMThou) { FState.tabStopPositions = positionsMMThou; }
    // The tab stops as archives keep them, one number per entry.
    QStringList TabStopPositionsText() const;
    void SetTabStopPositionsText(const QStringList &positions); // items that are not numbers are dropped

    // The lines drawing shows: WrappedText, or the text wrapped to the command's rectangle.
    QStringList LinesToDraw() const;

    bool ResetForReuse() override;

private:
    // Everything but the font and the rectangle, kept together so that a command is made new again
    // in one assignment.
    struct State
    {
        QString text;
        QStringList wrappedText;
        TColor color = ppColors::clWhite;
        bool transparent = true;
        TppTextAlignment alignment = ppTextEnums::taLeftJustified;
        TppTextAlignment textAlignment = ppTextEnums::taLeftJustified;
        bool autoSize = false;
        bool wordWrap = false;
        bool isMemo = false;
        TppDataType dataType = dtString;
        bool bandSave = false;
        int bandSaveNo = 0;
        bool forceJustifyLastLine = false;
        int leading = 0;
        QList<int> tabStopPositions;
    };
    State FState;
    // The graphics objects are members rather than QObject children: a page holds thousands of
    // commands, and a child costs an allocation and the parent's child events on the way in and out.
    // Mutable, since a published sub-object is handed out changeable by a const getter.
    mutable TFont FFont;
};

// A rectangle, rounded rectangle or ellipse placed on a page, outlined with Pen and filled with Brush.
class VANDREL_HOST_EXPORT TppDrawShape : public TppDrawCommand
{
    Q_OBJECT
    Q_PROPERTY(ppDrawEnums::TppShapeType ShapeType READ ShapeType WRITE SetShapeType)
    Q_PROPERTY(TBrush *Brush READ Brush)
    Q_PROPERTY(TPen *Pen READ Pen)
    Q_PROPERTY(int XCornerRound READ XCornerRound WRITE SetXCornerRound)
    Q_PROPERTY(int YCornerRound READ YCornerRound WRITE SetYCornerRound)

public:
    explicit TppDrawShape(QObject *parent = nullptr);

    // The figure drawn in the command's rectangle.
    TppShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TppShapeType shapeType) { FShapeType = shapeType; }
    // The brush the figure is filled with; the command owns it.
    TBrush *Brush() const { return &FBrush; }
    // The pen the outline is drawn with; the command owns it.
    TPen *Pen() const { return &FPen; }
    // Width and height of the ellipse that rounds each corner of stRoundRect.
    int XCornerRound() const { return FXCornerRound; }
    void SetXCornerRound(int cornerMMThou) { FXCornerRound = cornerMMThou; }
    // The height of the ellipse that rounds each corner.
    int YCornerRound() const { return FYCornerRound; }
    void SetYCornerRound(int cornerMMThou) { FYCornerRound = cornerMMThou; }

private:
    TppShapeType FShapeType = ppDrawEnums::stRectangle;
    mutable TBrush FBrush;
    mutable TPen FPen;
    int FXCornerRound = 0;
    int FYCornerRound = 0;
};

// A line along one edge of the command's rectangle, as thick as Weight; a double line is two such
// lines with a gap of the same thickness between them.
class VANDREL_HOST_EXPORT TppDrawLine : public TppDrawCommand
{
    Q_OBJECT
    Q_PROPERTY(TPen *Pen READ Pen)
    Q_PROPERTY(ppDrawEnums::TppLineStyle LineStyle READ LineStyle WRITE SetLineStyle)
    Q_PROPERTY(ppDrawEnums::TppLinePosition LinePosition READ LinePosition WRITE SetLinePosition)
    Q_PROPERTY(double Weight READ Weight WRITE SetWeight)

public:
    explicit TppDrawLine(QObject *parent = nullptr);

    // The pen the line is drawn with; the command owns it.
    TPen *Pen() const { return &FPen; }
    // A single line, or two lines side by side.
    TppLineStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TppLineStyle lineStyle) { FLineStyle = lineStyle; }
    // The edge of the rectangle the line runs along.
    TppLinePosition LinePosition() const { return FLinePosition; }
    void SetLinePosition(TppLinePosition linePosition) { FLinePosition = linePosition; }
    // Thickness in points; 0 draws with the pen's width.
    double Weight() const { return FWeight; }
    void SetWeight(double weightPoints) { FWeight = weightPoints; }

private:
    mutable TPen FPen;
    TppLineStyle FLineStyle = ppDrawEnums::lsSingle;
    TppLinePosition FLinePosition = ppDrawEnums::lpTop;
    double FWeight = 0.75;
};

// Rich text as a stream of the rich text format (or plain text), printed from StartCharPos to EndCharPos
// into the command's rectangle, laid out as TppRTFEngine measured it.
class VANDREL_HOST_EXPORT TppDrawRichText : public TppDrawCommand
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int StartCharPos READ StartCharPos WRITE SetStartCharPos)
    Q_PROPERTY(int EndCharPos READ EndCharPos WRITE SetEndCharPos)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QByteArray RichTextStream READ RichTextStream WRITE SetRichTextStream)

public:
    explicit TppDrawRichText(QObject *parent = nullptr);

    // The background, painted unless Transparent.
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    // Where in the text this command's part begins and ends (StartCharPos to EndCharPos, from 0): it
    // prints the lines holding them.
    int StartCharPos() const { return FStartCharPos; }
    void SetStartCharPos(int position) { FStartCharPos = position; }
    int EndCharPos() const { return FEndCharPos; }
    void SetEndCharPos(int position) { FEndCharPos = position; }
    // A transparent text leaves what lies behind it showing.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent) { FTransparent = transparent; }
    // The whole text as rich text format (or plain text), of which the command prints its part.
    QByteArray RichTextStream() const { return FRichTextStream; }
    void SetRichTextStream(const QByteArray &stream) { FRichTextStream = stream; }

    // Paints the background (unless Transparent) and the text's range on a painter whose coordinates
    // are thousandths of a millimetre. A stream that cannot be read shows the background only.
    void Paint(QPainter &painter) const;

private:
    TColor FColor = ppColors::clWhite;
    int FStartCharPos = 0;
    int FEndCharPos = -1;
    bool FTransparent = true;
    QByteArray FRichTextStream;
};

// Registers the draw command classes with the class registry, and takes them back. Part of the host's
// start and end (ppHostStartUnits).
VANDREL_HOST_EXPORT void ppRegisterDrawCommandClasses();
VANDREL_HOST_EXPORT void ppUnRegisterDrawCommandClasses();
