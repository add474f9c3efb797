// Host/output/DrawBarCode.cpp
#include "Host/output/DrawBarCode.h"

#include "Host/text/PlainText.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace ppBarCodeEnums;
using namespace ppTextEnums;

namespace {

// Thousandths of a millimetre in one point, about 352.78; an 8-point font is about 2822.
constexpr double mmThouPerPoint = 25400.0 / 72.0;

// zint numbers its messages ("Error 284: Invalid character in data"); the reason alone reads better
// after "ERROR: ".
QString reasonOf(const QString &zintError)
{
    // Static, so the pattern is compiled once; a message without the numbered prefix passes
    // through unchanged.
    static const QRegularExpression numbered(QStringLiteral(R"(^(Error|Warning)\s+\d+:\s*)"));
    // The copy is needed because remove() changes the string it is called on.
    return QString(zintError).remove(numbered);
}

// Sets font up for human-readable text fontSizeMMThou high.
void setTextFont(TFont &font, double fontSizeMMThou, TColor color)
{
    font.SetName(QStringLiteral("Arial"));
    // Converts the height to points, rounding, with 4 points as the floor: 1000 thousandths gives
    // 2.83, which rounds to 3 and is raised to 4.
    font.SetSize(std::max(4, int(std::lround(fontSizeMMThou / mmThouPerPoint))));
    font.SetColor(color);
}

} // namespace

TppDrawBarCode::TppDrawBarCode(QObject *parent) : TppDrawCommand(parent) { }

void TppDrawBarCode::SetBarCodeType(TppBarCodeType type)
{
    FBarCodeType = type;
    // Each setter that changes the encoding drops the cached symbol, so the next Symbol() call
    // encodes again.
    forget();
}

void TppDrawBarCode::SetData(const QString &data)
{
    FData = data;
    forget();
}

void TppDrawBarCode::SetPrintHumanReadable(bool print)
{
    FPrintHumanReadable = print;
    forget();
}

void TppDrawBarCode::SetBarWidth(int widthMMThou)
{
    // Clamping to 1 keeps heightModules() from dividing by zero and keeps the bar scale positive.
    FBarWidth = std::max(1, widthMMThou);
    forget();
}

void TppDrawBarCode::SetRotation(TppBarCodeRotation rotation)
{
    FRotation = rotation;
    forget();
}

double TppDrawBarCode::heightModules() const
{
    const QRect bounds = BoundsMMThou();
    const bool turned = FRotation == ro90Degrees || FRotation == ro270Degrees;
    // Turned a quarter, the rectangle's width is the symbol's height: 20000 high at 330 per module
    // gives about 60.6 modules.
    return double(turned ? bounds.width() : bounds.height()) / FBarWidth;
}

const TppBarCodeSymbol &TppDrawBarCode::Symbol() const
{
    // A linear symbol's height follows the rectangle, which a command may change without a setter of
    // its own being called (the engine places it after filling it).
    if (!FSymbol || FSymbolBounds.size() != BoundsMMThou().size()) {
        FSymbol = TppBarCodeSymbol::Encode(FBarCodeType, FData, FPrintHumanReadable, heightModules());
        // Only the size is compared, so moving the rectangle keeps the cached symbol, while
        // resizing it encodes again.
        FSymbolBounds = BoundsMMThou();
    }
    return *FSymbol;
}

QString TppDrawBarCode::ErrorText() const
{
    const TppBarCodeSymbol &symbol = Symbol();
    return symbol.IsValid() ? QString() : QStringLiteral("ERROR: ") + reasonOf(symbol.Error);
}

void TppDrawBarCode::Paint(QPainter &painter) const
{
    const QRect bounds = BoundsMMThou();
    const TppBarCodeSymbol &symbol = Symbol();
    // Both return paths restore, which undoes the clip and the transforms applied below.
    painter.save();
    // Intersecting keeps any clip the caller already set.
    painter.setClipRect(bounds, Qt::IntersectClip);
    if (!symbol.IsValid()) {
        TppTextPainter texts(painter);
        TFont font;
        setTextFont(font, 8 * mmThouPerPoint, FColor);
        texts.DrawLines({ErrorText()}, bounds, font, taLeftJustified, 0, {}, false,
                        TppPlainText::TextClip::ToRect);
        texts.Flush();
        painter.restore();
        return;
    }
    // The symbol is laid out upright from its own top-left corner, then turned into the rectangle.
    painter.translate(bounds.topLeft());
    switch (FRotation) {
    case ro0Degrees:
        break;
    case ro90Degrees:
        // Positive angles turn clockwise in Qt's downward y axis, so the symbol's top-left lands
        // at the rectangle's top-right and its height runs leftward.
        painter.translate(bounds.width(), 0);
        painter.rotate(90);
        break;
    case ro180Degrees:
        painter.translate(bounds.width(), bounds.height());
        painter.rotate(180);
        break;
    case ro270Degrees:
        painter.translate(0, bounds.height());
        painter.rotate(270);
        break;
    }
    // Bars are held in modules: at 330, a bar at x 11 with width 2 becomes x 3630 and width 660.
    const double module = FBarWidth;
    QList<QRectF> bars;
    bars.reserve(symbol.Bars.size());
    for (const QRectF &bar : symbol.Bars)
        bars.append(QRectF(bar.x() * module, bar.y() * module, bar.width() * module, bar.height() * module));
    // With no pen, bars are filled with no outline that would widen them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ppColorToQColor(FColor));
    painter.drawRects(bars.constData(), int(bars.size()));

    TppTextPainter texts(painter);
    for (const TppBarCodeSymbol::Text &text : symbol.Texts) {
        TFont font;
        // fontSize is in modules, scaled to thousandths and then to points.
        setTextFont(font, text.fontSize * module, FColor);
        const int lineHeight = TppPlainText::LineHeightMMThou(font, 0);
        const int width = TppPlainText::TextWidthMMThou(text.text, font) + 2;
        const double anchor = text.baseline.x() * module;
        double left = anchor - width / 2.0;
        TppTextAlignment alignment = taCentered;
        // Alignment 1 starts the text at the anchor, 2 ends it there, and anything else centres
        // it. For example, with anchor 5000 and width 3000, the centred text starts at 3500.
        if (text.alignment == 1) {
            left = anchor;
            alignment = taLeftJustified;
        } else if (text.alignment == 2) {
            left = anchor - width;
            alignment = taRightJustified;
        }
        // The baseline sits about four fifths of a line below the line's top.
        const double top = text.baseline.y() * module - lineHeight * 0.8;
        // toAlignedRect rounds outward to whole thousandths, and TextClip::None lets text run past
        // this box.
        texts.DrawLines({text.text}, QRectF(left, top, width, lineHeight).toAlignedRect(), font, alignment, 0,
                        {}, false, TppPlainText::TextClip::None);
    }
    // Flushed before restore, while the turned coordinates and the clip still hold.
    texts.Flush();
    painter.restore();
}
