// Source/components/VandrelControls_Graphics.cpp
//
// The shape and line components: how a figure is fitted into its component, how both are painted in
// the designer and handed to the devices as the host's shape and line commands, and how their pen and
// brush keep the designer informed.
#include "Source/components/VandrelControls.h"

#include "Host/core/Units.h"
#include "Host/model/ClassRegistry.h"
#include "Host/output/DrawCommand.h"
#include "Source/VandrelStrings.h"

#include <QPainter>

#include <algorithm>

using namespace ppColors;
using namespace ppDrawEnums;
using namespace ppGraphicsEnums;
using namespace ppUnitEnums;

namespace {

// How the designer's edit box changes the default property: a choice among GetDefaultPropEnumNames.
constexpr int choiceEditType = 4;

// ---- Designer drawing: the pen and brush as the designer's canvas uses them. ----

QPen designPen(const TPen &pen, int widthPixels)
{
    QPen result(ppColorToQColor(pen.Color()), widthPixels, ppPenStyleToQt(pen.Style()));
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

QBrush designBrush(const TBrush &brush, TBrushStyle style)
{
    return QBrush(ppColorToQColor(brush.Color()), ppBrushStyleToQt(style));
}

// The rectangle a canvas figure from (x1, y1) to (x2, y2) covers: the right and bottom edges are
// outside it, as the pixels of a figure drawn with a one-pixel pen end one before them.
QRect figureRect(const TQxShapeDimensions &d)
{
    return QRect(QPoint(d.X1, d.Y1), QPoint(d.X2 - 1, d.Y2 - 1));
}

bool isSquareFigure(TShapeType shape)
{
    return shape == TShapeType::stSquare || shape == TShapeType::stRoundSquare
        || shape == TShapeType::stCircle;
}

// The host's command draws three figures; the square ones are already square once fitted.
TppShapeType hostShapeType(TShapeType shape)
{
    switch (shape) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
        return ppDrawEnums::stRectangle;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare:
        return ppDrawEnums::stRoundRect;
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
        return ppDrawEnums::stEllipse;
    }
    return ppDrawEnums::stRectangle;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TQxCustomGraphic
// ---------------------------------------------------------------------------------------------------

TQxCustomGraphic::TQxCustomGraphic(TComponent *owner)
    : TVandrelCustomComponent(owner), FPen(new TPen(this)), FBrush(new TBrush(this))
{
    FPen->OnChange = [this](TGraphicsObject *sender) { HandlePenChange(sender); };
    FBrush->OnChange = [this](TGraphicsObject *sender) { HandleBrushChange(sender); };
    SetSpWidth(50);
    SetSpHeight(50);
    SetReprintOnOverflow(true);
}

TQxCustomGraphic::~TQxCustomGraphic()
{
    // The pen and brush are children, freed with the component; they must not call back into it then.
    FPen->OnChange = nullptr;
    FBrush->OnChange = nullptr;
}

void TQxCustomGraphic::SetPen(TPen *value)
{
    if (value)
        FPen->Assign(value); // the pen's change notification runs HandlePenChange
}

void TQxCustomGraphic::SetBrush(TBrush *value)
{
    if (value)
        FBrush->Assign(value);
}

void TQxCustomGraphic::HandlePenChange(QObject *)
{
    notifyDesigner();
}

void TQxCustomGraphic::HandleBrushChange(QObject *)
{
    notifyDesigner();
}

void TQxCustomGraphic::GetBackgroundColor(TColor &color, bool &clear) const
{
    color = FBrush->Color();
    clear = FBrush->Style() == bsClear;
}

void TQxCustomGraphic::GetForegroundColor(TColor &color, bool &clear) const
{
    color = FPen->Color();
    clear = FPen->Style() == psClear;
}

void TQxCustomGraphic::SetBackgroundColor(TColor color)
{
    if (FBrush->Color() != color)
        FBrush->SetColor(color);
}

void TQxCustomGraphic::SetForegroundColor(TColor color)
{
    if (FPen->Color() != color)
        FPen->SetColor(color);
}

void TQxCustomGraphic::SetPenWidth(int widthPixels)
{
    if (FPen->Width() != widthPixels)
        FPen->SetWidth(widthPixels);
}

void TQxCustomGraphic::CalcSpaceUsed()
{
    if (printing())
        closePropertiesEditor();
    // What shifts relative to a graphic goes below its designed height; otherwise the host decides.
    if (GetShifterCount() > 0)
        SetSpaceUsed(Height());
    else
        TppStretchable::CalcSpaceUsed();
}

// ---------------------------------------------------------------------------------------------------
// TQxShape
// ---------------------------------------------------------------------------------------------------

TQxShape::TQxShape(TComponent *owner) : TQxCustomGraphic(owner)
{
    SetTransparent(false);
    SetDefaultProp(QStringLiteral("Shape"), choiceEditType);
}

void TQxShape::SetShape(TShapeType value)
{
    if (value == FShape)
        return;
    FShape = value;
    notifyDesigner();
}

TQxShapeDimensions TQxShape::CalculateDimensions(const QRect &rect, TShapeType shape, int penWidth) const
{
    TQxShapeDimensions d;
    d.X1 = rect.x() + penWidth / 2;
    d.Y1 = rect.y() + penWidth / 2;
    d.X2 = rect.x() + rect.width();
    d.Y2 = rect.y() + rect.height();

    const int width = d.X2 - d.X1;
    const int height = d.Y2 - d.Y1;
    const int side = std::min(width, height);
    if (isSquareFigure(shape)) {
        const int dx = (width - side) / 2;
        d.X1 += dx;
        d.X2 -= dx;
        const int dy = (height - side) / 2;
        d.Y1 += dy;
        d.Y2 -= dy;
    }
    d.CornerWidth = side / 4;
    d.CornerHeight = side / 4;
    return d;
}

void TQxShape::PaintDesignControl(QPainter &painter)
{
    if (!IsDesigning() || printing())
        return;
    const int penWidth = Pen()->Width();
    const TQxShapeDimensions d = CalculateDimensions(QRect(0, 0, spWidth(), spHeight()), FShape, penWidth);

    painter.save();
    painter.setPen(designPen(*Pen(), penWidth));
    painter.setBrush(designBrush(*Brush(), Brush()->Style()));
    const QRect figure = figureRect(d);
    switch (hostShapeType(FShape)) {
    case ppDrawEnums::stRectangle:
        painter.drawRect(figure);
        break;
    case ppDrawEnums::stRoundRect:
        painter.drawRoundedRect(figure, d.CornerWidth / 2.0, d.CornerHeight / 2.0);
        break;
    case ppDrawEnums::stEllipse:
        painter.drawEllipse(figure);
        break;
    }
    painter.restore();
    // A wide pen hides the component's edge, so the frame shows where it is.
    if (!Visible() || penWidth > 1)
        DrawFrameRectangle(painter);
}

std::unique_ptr<TppDrawCommand> TQxShape::CreateDrawCommand() const
{
    return std::make_unique<TppDrawShape>();
}

void TQxShape::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TQxCustomGraphic::PropertiesToDrawCommand(command);
    auto *shape = qobject_cast<TppDrawShape *>(command);
    if (!shape)
        return;
    const int penWidthMMThou = ppToMMThousandths(Pen()->Width(), utScreenPixels);
    const TQxShapeDimensions d = CalculateDimensions(command->BoundsMMThou(), FShape, penWidthMMThou);
    shape->Brush()->Assign(Brush());
    shape->Pen()->Assign(Pen());
    shape->SetBoundsMMThou(QRect(d.X1, d.Y1, d.X2 - d.X1, d.Y2 - d.Y1));
    shape->SetXCornerRound(d.CornerWidth);
    shape->SetYCornerRound(d.CornerHeight);
    shape->SetShapeType(hostShapeType(FShape));
}

void TQxShape::GetDefaultPropEnumNames(QStringList &names) const
{
    names = {rsSTRectangle.text(),   rsSTSquare.text(),  rsSTRoundRectangle.text(),
             rsSTRoundSquare.text(), rsSTEllipse.text(), rsSTCircle.text()};
}

// ---------------------------------------------------------------------------------------------------
// TQxLine
// ---------------------------------------------------------------------------------------------------

TQxLine::TQxLine(TComponent *owner) : TQxCustomGraphic(owner)
{
    SetTransparent(true);
    SetDefaultProp(QStringLiteral("Position"), choiceEditType);
}

void TQxLine::SetPosition(TppLinePosition value)
{
    if (value == FPosition)
        return;
    FPosition = value;
    notifyDesigner();
}

void TQxLine::SetStyle(TppLineStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    notifyDesigner();
}

bool TQxLine::CanOptimizeDesignPainting() const
{
    return Pen()->Color() != clWhite;
}

void TQxLine::PaintDesignControl(QPainter &painter)
{
    if (!IsDesigning() || printing())
        return;
    const int thicknessPixels = Pen()->Width();
    int width = spWidth();
    int height = spHeight();
    if (FPosition == lpBottom)
        height -= 1;
    else if (FPosition == lpRight)
        width -= 1;

    painter.save();
    painter.setBrush(designBrush(*Brush(), bsCross));
    painter.setPen(designPen(*Pen(), 1));
    // A thick line is drawn as one-pixel lines side by side; the second line of a double line leaves
    // a gap as wide as the line.
    const int lines = FStyle == lsDouble ? 2 : 1;
    int offset = 0;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < thicknessPixels; ++i) {
            const int inset = offset + i;
            switch (FPosition) {
            case lpTop:
                painter.drawLine(0, inset, width - 1, inset);
                break;
            case lpBottom:
                painter.drawLine(0, height - inset, width - 1, height - inset);
                break;
            case lpLeft:
                painter.drawLine(inset, 0, inset, height - 1);
                break;
            case lpRight:
                painter.drawLine(width - inset, 0, width - inset, height - 1);
                break;
            }
        }
        offset = 2 * thicknessPixels;
    }
    painter.restore();
    if (!Visible())
        DrawFrameRectangle(painter);
}

std::unique_ptr<TppDrawCommand> TQxLine::CreateDrawCommand() const
{
    return std::make_unique<TppDrawLine>();
}

void TQxLine::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TQxCustomGraphic::PropertiesToDrawCommand(command);
    auto *line = qobject_cast<TppDrawLine *>(command);
    if (!line)
        return;
    line->SetLineStyle(FStyle);
    line->SetLinePosition(FPosition);
    line->Pen()->Assign(Pen());
    // The pen's width is in screen pixels; the command's weight in points.
    const float weightPoints = static_cast<float>(Pen()->Width()) / ppScreenPixelsPerInch * 72.0f;
    line->SetWeight(weightPoints);
}

void TQxLine::GetDefaultPropEnumNames(QStringList &names) const
{
    names = {rsLPTop.text(), rsLPBottom.text(), rsLPLeft.text(), rsLPRight.text()};
}

// ---------------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------------
