// Host/report/HostComponents_Design.cpp
//
// How the host's own components look in the designer: texts in their font, colour and alignment,
// data texts by the field they print, calculations by what they calculate, shapes and lines with their pen and brush. Painted in screen
// pixels with the origin at the component's top-left corner; the designer scales for its zoom.
#include "Host/report/HostComponents.h"

#include "Host/report/CalcComponents.h"

#include "Host/core/Units.h"

#include <QMetaEnum>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QPen designPen(const TPen &pen)
{
    QPen result(ppColorToQColor(pen.Color()), std::max(1, pen.Width()), ppPenStyleToQt(pen.Style()));
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

int linePixels(double weightPoints)
{
    return std::max(1, static_cast<int>(std::lround(weightPoints * ppScreenPixelsPerInch / 72.0)));
}

} // namespace

void TppCustomText::PaintDesignControl(QPainter &painter)
{
    const QRect client(0, 0, spWidth(), spHeight());
    painter.save();
    if (!Transparent())
        painter.fillRect(client, ppColorToQColor(Color()));
    painter.setFont(Font()->toQFont());
    painter.setPen(ppColorToQColor(Font()->Color()));
    int flags = WordWrap() ? Qt::TextWordWrap : 0;
    switch (TextAlignment()) {
    case taRightJustified:
        flags |= Qt::AlignRight;
        break;
    case taCentered:
        flags |= Qt::AlignHCenter;
        break;
    case taFullJustified:
        flags |= Qt::AlignJustify;
        break;
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    painter.setClipRect(client);
    painter.drawText(client, flags | Qt::AlignTop, DesignText());
    painter.restore();
}

QString TppDBText::DesignText()
{
    return DataField().isEmpty() ? Name() : DataField();
}

QString TppSystemVariable::DesignText()
{
    const QMetaEnum kinds = QMetaEnum::fromType<TppVarType>();
    return QString::fromLatin1(kinds.valueToKey(VarType())).mid(2);
}

QString TppDBCalc::DesignText()
{
    const QMetaEnum kinds = QMetaEnum::fromType<TppCalcType>();
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(kinds.valueToKey(CalcType())).mid(2), DataField());
}

void TppShape::PaintDesignControl(QPainter &painter)
{
    const QPen pen = designPen(*Pen());
    // The pen stays inside the component, as it prints.
    const int inset = Pen()->Style() == psClear ? 0 : pen.width() / 2;
    const QRectF figure = QRectF(0, 0, spWidth(), spHeight()).adjusted(inset, inset, -inset - 1, -inset - 1);
    painter.save();
    painter.setPen(Pen()->Style() == psClear ? QPen(Qt::NoPen) : pen);
    painter.setBrush(QBrush(ppColorToQColor(Brush()->Color()), ppBrushStyleToQt(Brush()->Style())));
    switch (Shape()) {
    case stRoundRect:
        painter.drawRoundedRect(figure, figure.width() / 8, figure.height() / 8);
        break;
    case stEllipse:
        painter.drawEllipse(figure);
        break;
    default:
        painter.drawRect(figure);
        break;
    }
    painter.restore();
}

void TppLine::PaintDesignControl(QPainter &painter)
{
    const int width = spWidth();
    const int height = spHeight();
    const int thickness = linePixels(Weight());
    QPen pen = designPen(*Pen());
    pen.setWidth(thickness);
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setPen(pen);
    const double half = thickness / 2.0;
    // A double line draws its second stroke three thicknesses inside the first.
    const int strokes = Style() == lsDouble ? 2 : 1;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        const double offset = half + stroke * 3 * thickness;
        switch (Position()) {
        case lpBottom:
            painter.drawLine(QPointF(0, height - offset), QPointF(width, height - offset));
            break;
        case lpLeft:
            painter.drawLine(QPointF(offset, 0), QPointF(offset, height));
            break;
        case lpRight:
            painter.drawLine(QPointF(width - offset, 0), QPointF(width - offset, height));
            break;
        default:
            painter.drawLine(QPointF(0, offset), QPointF(width, offset));
            break;
        }
    }
    painter.restore();
}
