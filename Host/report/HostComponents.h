// Host/report/HostComponents.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Graphics.h"
#include "Host/output/DrawCommand.h"
#include "Host/report/ReportComponent.h"

#include <QString>
#include <QStringList>

class TppDataPipeline;
Q_MOC_INCLUDE("Host/data/DataPipeline.h")

// What the text components share: the font and how the text sits in the component. A text that does
// not word-wrap prints as one line at the component's height; a word-wrapping one takes the lines
// that fit, and with Stretch on a dynamic band grows and continues on the next page.
class VANDREL_HOST_EXPORT TppCustomText : public TppStretchable
{
    Q_OBJECT
    Q_PROPERTY(TFont *Font READ Font)
    Q_PROPERTY(TppFieldEnums::TppFieldAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(ppTextEnums::TppTextAlignment TextAlignment READ TextAlignment WRITE SetTextAlignment)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool ParentHeight READ ParentHeight WRITE SetParentHeight)
    Q_PROPERTY(bool ParentWidth READ ParentWidth WRITE SetParentWidth)

public:
    explicit TppCustomText(TComponent *owner = nullptr);

    void CalcSpaceUsed() override;
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;
    // The designer shows DesignText in the component's font, colour and alignment.
    void PaintDesignControl(QPainter &painter) override;
    // What the component shows in the designer, where no record is current: its own text by default.
    virtual QString DesignText() { return GetText(); }

protected:
    // The lines the last CalcSpaceUsed prepared, and the text they came from.
    QStringList PreparedLines() const { return FLines; }

private:
    void fitWidthToText();

    QString FText;
    QStringList FLines;
};

// Fixed text: prints its Caption as it is.
class VANDREL_HOST_EXPORT TppLabel : public TppCustomText
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TppLabel(TComponent *owner = nullptr);
};

// The value of a field of the current record, formatted by DisplayFormat (ppFormat).
class VANDREL_HOST_EXPORT TppDBText : public TppCustomText
{
    Q_OBJECT
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)

public:
    explicit TppDBText(TComponent *owner = nullptr);
    // How the value prints: a display format as ppFormat reads it for the field's data type.
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &format) { FDisplayFormat = format; }

    QString GetText() override;
    bool IsDataAware() const override { return true; }
    // The field it prints, since no record is current in the designer.
    QString DesignText() override;

private:
    QString FDisplayFormat;
};

// Text of several lines that word-wraps; with Stretch it grows with its text and continues on the next
// page, and with KeepTogether a text that does not fit below other content starts on the next page.
class VANDREL_HOST_EXPORT TppMemo : public TppCustomText
{
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)

public:
    explicit TppMemo(TComponent *owner = nullptr);
    // The memo's text, one entry per line.
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList &lines) { FLines = lines; }
    QString GetText() override { return FLines.join(QLatin1Char('\n')); }
    void PropertiesToDrawCommand(TppDrawCommand *command) override;

private:
    QStringList FLines;
};

// The kinds of system variable (page numbers, dates, the document name), registered with Qt's meta-object
// system so that templates and designers read and show them by name.
namespace ppSystemVariableEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// What a system variable prints.
enum TppVarType {
    vtPageNo, // "7"
    vtPageNoDesc, // "Page 7"
    vtPageSetDesc, // "Page 7 of 12"
    vtPageCount, // "12"
    vtPrintDateTime,
    vtDate,
    vtTime,
    vtDocumentName,
};
Q_ENUM_NS(TppVarType)
} // namespace ppSystemVariableEnums
using ppSystemVariableEnums::TppVarType;

// A value of the report while it prints: page numbers (reset by groups), the print date and time, the
// document name. Page counts are known in two-pass runs.
class VANDREL_HOST_EXPORT TppSystemVariable : public TppCustomText
{
    Q_OBJECT
    Q_PROPERTY(ppSystemVariableEnums::TppVarType VarType READ VarType WRITE SetVarType)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)

public:
    explicit TppSystemVariable(TComponent *owner = nullptr);
    // Which value of the report prints.
    TppVarType VarType() const { return FVarType; }
    void SetVarType(TppVarType varType) { FVarType = varType; }
    // How the value prints: a display format for its date, time or number (ppFormat).
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &format) { FDisplayFormat = format; }
    QString GetText() override;
    // The kind of value, since no page is printing in the designer.
    QString DesignText() override;

private:
    TppVarType FVarType = ppSystemVariableEnums::vtPageNo;
    QString FDisplayFormat;
};

// A rectangle, rounded rectangle or ellipse, outlined with Pen and filled with Brush; with ParentWidth or
// ParentHeight it takes its band's width or height.
class VANDREL_HOST_EXPORT TppShape : public TppComponent
{
    Q_OBJECT
    Q_PROPERTY(ppDrawEnums::TppShapeType Shape READ Shape WRITE SetShape)
    Q_PROPERTY(TBrush *Brush READ Brush)
    Q_PROPERTY(TPen *Pen READ Pen)
    Q_PROPERTY(bool ParentHeight READ ParentHeight WRITE SetParentHeight)
    Q_PROPERTY(bool ParentWidth READ ParentWidth WRITE SetParentWidth)

public:
    explicit TppShape(TComponent *owner = nullptr);
    // Which shape is drawn in the component's rectangle.
    TppShapeType Shape() const { return FShape; }
    void SetShape(TppShapeType shape) { FShape = shape; }
    // How the shape is filled; the component owns it.
    TBrush *Brush() const { return FBrush; }
    // How the outline is drawn; the component owns it.
    TPen *Pen() const { return FPen; }
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;
    void PaintDesignControl(QPainter &painter) override;

private:
    TppShapeType FShape = ppDrawEnums::stRectangle;
    TBrush *FBrush;
    TPen *FPen;
};

// A single or double line along one edge of the component (Position), Weight points thick; with ParentWidth
// or ParentHeight it takes its band's width or height.
class VANDREL_HOST_EXPORT TppLine : public TppComponent
{
    Q_OBJECT
    Q_PROPERTY(TPen *Pen READ Pen)
    Q_PROPERTY(ppDrawEnums::TppLinePosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(ppDrawEnums::TppLineStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(double Weight READ Weight WRITE SetWeight)
    Q_PROPERTY(bool ParentHeight READ ParentHeight WRITE SetParentHeight)
    Q_PROPERTY(bool ParentWidth READ ParentWidth WRITE SetParentWidth)

public:
    explicit TppLine(TComponent *owner = nullptr);
    // The line's colour and style as drawn; the component owns it.
    TPen *Pen() const { return FPen; }
    // The edge of the component the line runs along.
    TppLinePosition Position() const { return FPosition; }
    void SetPosition(TppLinePosition position) { FPosition = position; }
    // A single line, or two lines side by side.
    TppLineStyle Style() const { return FStyle; }
    void SetStyle(TppLineStyle style) { FStyle = style; }
    // The thickness of the line in points.
    double Weight() const { return FWeight; }
    void SetWeight(double weightPoints) { FWeight = weightPoints; }
    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;
    void PaintDesignControl(QPainter &painter) override;

private:
    TPen *FPen;
    TppLinePosition FPosition = ppDrawEnums::lpTop;
    TppLineStyle FStyle = ppDrawEnums::lsSingle;
    double FWeight = 0.75;
};
