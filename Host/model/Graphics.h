// Host/model/Graphics.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QMetaProperty>
#include <QString>
#include <QStringList>

#include <functional>

// Colours as templates store them: $00BBGGRR, or a system colour with the high byte set.
using TColor = qint32;

// The named colours of the class library, as TColor values (blue in the high byte).
namespace ppColors {
// These are the sixteen standard colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// No colour: draws as transparent.
inline constexpr TColor clNone = 0x1FFFFFFF;
// The default colour of whatever uses it; draws as black.
inline constexpr TColor clDefault = 0x20000000;
// These are system colours: the palette entry in the low byte.
inline constexpr TColor clScrollBar = qint32(0xFF000000);
inline constexpr TColor clBackground = qint32(0xFF000001);
inline constexpr TColor clWindow = qint32(0xFF000005);
inline constexpr TColor clWindowText = qint32(0xFF000008);
inline constexpr TColor clBtnFace = qint32(0xFF00000F);
inline constexpr TColor clBtnShadow = qint32(0xFF000010);
inline constexpr TColor clGrayText = qint32(0xFF000011);
inline constexpr TColor clBtnText = qint32(0xFF000012);
inline constexpr TColor clHighlight = qint32(0xFF00000D);
inline constexpr TColor clHighlightText = qint32(0xFF00000E);
} // namespace ppColors

// The colour to draw with; system colours resolve to the application palette's, clNone to transparent.
VANDREL_HOST_EXPORT QColor ppColorToQColor(TColor color);
VANDREL_HOST_EXPORT TColor ppQColorToColor(const QColor &color);
// "clRed" for the named colours, otherwise "$00BBGGRR"; and back (also decimal). False when unreadable.
VANDREL_HOST_EXPORT QString ppColorToString(TColor color);
VANDREL_HOST_EXPORT bool ppStringToColor(const QString &text, TColor &color);
// The colour names ppStringToColor reads ("clBlack", ...), in the order designers offer them.
VANDREL_HOST_EXPORT QStringList ppColorNames();

// Whether a published property holds a TColor: an int property whose name ends in "Color" (TColor is an
// int to the meta-object system). Templates write such values as colour names.
VANDREL_HOST_EXPORT bool ppIsColorProperty(const QMetaProperty &property);

// Why value cannot be the property of object, or empty when it can: the bounds a file read back must
// keep beyond its value's type (a font no larger than prints). Template and archive readers ask before
// they set a property, so a file anyone may have written never reaches printing with such a value.
VANDREL_HOST_EXPORT QString ppRefusedPropertyValue(const QObject &object, const QMetaProperty &property,
                                                   const QVariant &value);

// The enumerations of fonts, pens and brushes, registered with Qt's meta-object system so that templates and
// designers read and show them by name.
namespace ppGraphicsEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)

// The styles a font combines (TFontStyles).
enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
// A font's styles combined.
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

// The dash pattern of a pen; psClear draws nothing.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
Q_ENUM_NS(TPenStyle)

// How a pen's colour would combine with what is under it; templates keep it, and pages draw every
// line as pmCopy.
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor,
};
Q_ENUM_NS(TPenMode)

// The fill pattern of a brush.
enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
Q_ENUM_NS(TBrushStyle)

} // namespace ppGraphicsEnums
using ppGraphicsEnums::TBrushStyle;
using ppGraphicsEnums::TFontStyle;
using ppGraphicsEnums::TFontStyles;
using ppGraphicsEnums::TPenMode;
using ppGraphicsEnums::TPenStyle;

// The Qt styles the styles draw with (an inside-frame pen draws solid, a clear one not at all).
VANDREL_HOST_EXPORT Qt::PenStyle ppPenStyleToQt(ppGraphicsEnums::TPenStyle style);
VANDREL_HOST_EXPORT Qt::BrushStyle ppBrushStyleToQt(ppGraphicsEnums::TBrushStyle style);
Q_DECLARE_OPERATORS_FOR_FLAGS(ppGraphicsEnums::TFontStyles)

// Base of the drawing attributes: tells its owner of every change through OnChange.
class VANDREL_HOST_EXPORT TGraphicsObject : public TPersistent
{
    Q_OBJECT

public:
    using TPersistent::TPersistent;
    // Called after each change, with the object that changed.
    std::function<void(TGraphicsObject *)> OnChange;

protected:
    // Calls OnChange, for the setters of subclasses.
    void changed();
};

// The font text prints in: face name, size in points, colour, style and character set; a change tells the
// owner through OnChange.
class VANDREL_HOST_EXPORT TFont : public TGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(ppGraphicsEnums::TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)

public:
    explicit TFont(QObject *parent = nullptr);

    // The font's face name ("Arial"); a face the system lacks is substituted when drawing.
    QString Name() const { return FName; }
    void SetName(const QString &name);
    int Size() const { return FSize; } // points
    // Kept as given; printing holds it within 1..MaxPoints (PrintedPoints).
    void SetSize(int points);
    // The colour the text is drawn in.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // Bold, italic, underline and strike-out, combined.
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    // The character set number templates keep with the font; drawing uses Unicode whatever it says.
    int Charset() const { return FCharset; }
    void SetCharset(int charset);

    void Assign(const TPersistent *source) override;
    // Whether the two fonts have the same published properties.
    bool operator==(const TFont &other) const;

    // The largest size a font prints at, in points. Text is measured at 100 pixels a point, and Qt
    // measures a font of at most 65535 pixels: a larger one falls back to glyphless boxes.
    static constexpr int MaxPoints = 655;
    // The size text is measured and drawn at: Size held within 1..MaxPoints.
    int PrintedPoints() const;

    // The font to draw with at the given resolution; sizes are kept in points so output at every
    // resolution measures the same.
    QFont toQFont() const;

private:
    QString FName = QStringLiteral("Arial");
    int FSize = 10;
    TColor FColor = ppColors::clBlack;
    TFontStyles FStyle;
    int FCharset = 1; // the default character set
};

// How lines and outlines are drawn: colour, width, style and mode; a change tells the owner through OnChange.
class VANDREL_HOST_EXPORT TPen : public TGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(ppGraphicsEnums::TPenStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(ppGraphicsEnums::TPenMode Mode READ Mode WRITE SetMode)

public:
    explicit TPen(QObject *parent = nullptr);

    // The colour lines are drawn in.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // The line width in screen pixels (96 per inch), the same physical width on every device.
    int Width() const { return FWidth; }
    void SetWidth(int width);
    // The dash pattern; psClear draws no line.
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    // How the line's colour would combine with what is under it; pages draw every line as pmCopy.
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode mode);

    void Assign(const TPersistent *source) override;
    // Whether the two pens have the same published properties.
    bool operator==(const TPen &other) const;

private:
    TColor FColor = ppColors::clBlack;
    int FWidth = 1;
    TPenStyle FStyle = ppGraphicsEnums::psSolid;
    TPenMode FMode = ppGraphicsEnums::pmCopy;
};

// How shapes are filled: colour and pattern; bsClear fills nothing. A change tells the owner through
// OnChange.
class VANDREL_HOST_EXPORT TBrush : public TGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(ppGraphicsEnums::TBrushStyle Style READ Style WRITE SetStyle)

public:
    explicit TBrush(QObject *parent = nullptr);

    // The fill colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // The fill pattern; bsClear fills nothing.
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);

    void Assign(const TPersistent *source) override;
    // Whether the two brushes have the same published properties.
    bool operator==(const TBrush &other) const;

private:
    TColor FColor = ppColors::clWhite;
    TBrushStyle FStyle = ppGraphicsEnums::bsSolid;
};
