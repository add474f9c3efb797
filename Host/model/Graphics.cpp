// Host/model/Graphics.cpp
//
// Colours, fonts, pens and brushes: the drawing attributes components keep and templates store.
#include "Host/model/Graphics.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>

using namespace ppColors;
using namespace ppGraphicsEnums;

namespace {

// Pairs each stored name with its colour, so one table serves conversion to text and from text.
struct NamedColor
{
    const char *name;
    TColor color;
};

// Order matters: ppColorToString returns the first name whose colour matches, and ppColorNames
// lists the names in this order.
constexpr std::array<NamedColor, 28> namedColors = {{
    {"clBlack", clBlack},         {"clMaroon", clMaroon},
    {"clGreen", clGreen},         {"clOlive", clOlive},
    {"clNavy", clNavy},           {"clPurple", clPurple},
    {"clTeal", clTeal},           {"clGray", clGray},
    {"clSilver", clSilver},       {"clRed", clRed},
    {"clLime", clLime},           {"clYellow", clYellow},
    {"clBlue", clBlue},           {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},           {"clWhite", clWhite},
    {"clNone", clNone},           {"clDefault", clDefault},
    {"clScrollBar", clScrollBar}, {"clBackground", clBackground},
    {"clWindow", clWindow},       {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},     {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},   {"clBtnText", clBtnText},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
}};

// Maps system-colour constants to palette roles. clWindow uses Base, text colours use Text, and
// any constant not listed uses the Button colour.
QColor systemColor(TColor color)
{
    // Without a GUI application there is no palette; fall back to the classic system colours.
    const QPalette palette = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::palette()
        : QPalette(QColor(0xF0, 0xF0, 0xF0));
    switch (color) {
    case clWindow:
        return palette.color(QPalette::Base);
    case clWindowText:
    case clBtnText:
        return palette.color(QPalette::Text);
    case clBtnFace:
    case clBackground:
    case clScrollBar:
        return palette.color(QPalette::Button);
    case clBtnShadow:
        return palette.color(QPalette::Dark);
    case clGrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case clHighlight:
        return palette.color(QPalette::Highlight);
    case clHighlightText:
        return palette.color(QPalette::HighlightedText);
    default:
        return palette.color(QPalette::Button);
    }
}

} // namespace

// psSolid and psInsideFrame both draw a solid line, as does any value outside the listed cases.
Qt::PenStyle ppPenStyleToQt(TPenStyle style)
{
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    case psSolid:
    case psInsideFrame:
        break;
    }
    return Qt::SolidLine;
}

// bsSolid, and any value outside the listed cases, gives a solid fill.
Qt::BrushStyle ppBrushStyleToQt(TBrushStyle style)
{
    switch (style) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    case bsSolid:
        break;
    }
    return Qt::SolidPattern;
}

// An ordinary colour is laid out as 0x00BBGGRR, so 0x000080FF gives red 255, green 128 and blue 0.
// clNone and clDefault are checked before the high-byte test. Any other value with a high byte set
// is resolved through the current palette.
QColor ppColorToQColor(TColor color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color == clDefault)
        return QColor(Qt::black);
    if (static_cast<quint32>(color) & 0xFF000000u)
        return systemColor(color);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor ppQColorToColor(const QColor &color)
{
    // Any fully transparent colour becomes clNone. Any other alpha is dropped, so a
    // half-transparent red is stored as plain red.
    if (color.alpha() == 0)
        return clNone;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QString ppColorToString(TColor color)
{
    for (const NamedColor &named : namedColors) {
        if (named.color == color)
            return QString::fromLatin1(named.name);
    }
    // An unnamed colour prints as "$" followed by eight upper-case hex digits: 255 gives
    // "$000000FF", and -1 gives "$FFFFFFFF".
    return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper();
}

QStringList ppColorNames()
{
    QStringList names;
    for (const NamedColor &named : namedColors)
        names.append(QString::fromLatin1(named.name));
    return names;
}

bool ppStringToColor(const QString &text, TColor &color)
{
    const QString trimmed = text.trimmed();
    for (const NamedColor &named : namedColors) {
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            color = named.color;
            return true;
        }
    }
    bool ok = false;
    // Accepts a name in any case, "$" followed by hex, or a decimal number. The range admits both
    // the signed and the unsigned 32-bit reading, so "-1" and "$FFFFFFFF" give the same bits.
    const qint64 value = trimmed.startsWith(QLatin1Char('$')) ? trimmed.mid(1).toLongLong(&ok, 16)
                                                              : trimmed.toLongLong(&ok, 10);
    if (!ok || value < INT32_MIN || value > UINT32_MAX)
        return false;
    color = static_cast<TColor>(static_cast<quint32>(value));
    return true;
}

// A property counts as a colour when its type is int and its name ends in "Color", compared with
// case: "FontColor" qualifies, while "FontColour" and "fontcolor" do not.
bool ppIsColorProperty(const QMetaProperty &property)
{
    return property.metaType().id() == QMetaType::Int && QByteArray(property.name()).endsWith("Color");
}

// Returns an empty string when value is acceptable, otherwise a message saying why it is refused.
// Only a TFont's Size is checked here.
QString ppRefusedPropertyValue(const QObject &object, const QMetaProperty &property, const QVariant &value)
{
    if (qobject_cast<const TFont *>(&object) && qstrcmp(property.name(), "Size") == 0) {
        // A negative size, as code may set one, prints at the smallest size.
        const qint64 points = value.toLongLong();
        // Refuses a size whose magnitude exceeds MaxPoints, whether positive or negative. A
        // negative size within range is kept, and PrintedPoints clamps it to 1.
        if (points > TFont::MaxPoints || points < -TFont::MaxPoints)
            return QStringLiteral("a font of %1 points is larger than a font can print (at most %2)")
                .arg(points)
                .arg(TFont::MaxPoints);
    }
    return {};
}

// Every setter and Assign calls this only after a value has actually changed, so OnChange fires
// once per real change and never for a no-op.
void TGraphicsObject::changed()
{
    if (OnChange)
        OnChange(this);
}

// ---- TFont ----------------------------------------------------------------------------------------

TFont::TFont(QObject *parent) : TGraphicsObject(parent) { }

void TFont::SetName(const QString &name)
{
    // Setting the same value returns early without calling changed; each setter below follows the
    // same rule.
    if (name == FName)
        return;
    FName = name;
    changed();
}

void TFont::SetSize(int points)
{
    if (points == FSize)
        return;
    FSize = points;
    changed();
}

void TFont::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    changed();
}

void TFont::SetCharset(int charset)
{
    if (charset == FCharset)
        return;
    FCharset = charset;
    changed();
}

// A source that is not a TFont goes to the base class's Assign. Otherwise all five fields are
// copied and changed fires once, not once per field.
void TFont::Assign(const TPersistent *source)
{
    const auto *font = qobject_cast<const TFont *>(source);
    if (!font) {
        TGraphicsObject::Assign(source);
        return;
    }
    // An equal font changes nothing, so returning here keeps OnChange silent.
    if (*font == *this)
        return;
    FName = font->FName;
    FSize = font->FSize;
    FColor = font->FColor;
    FStyle = font->FStyle;
    FCharset = font->FCharset;
    changed();
}

bool TFont::operator==(const TFont &other) const
{
    return FName == other.FName && FSize == other.FSize && FColor == other.FColor && FStyle == other.FStyle
        && FCharset == other.FCharset;
}

// Clamps to 1..MaxPoints: a Size of 0 or -12 prints at 1 point, and any size above MaxPoints
// prints at MaxPoints.
int TFont::PrintedPoints() const
{
    return std::clamp(FSize, 1, MaxPoints);
}

QFont TFont::toQFont() const
{
    QFont font(FName);
    // Uses PrintedPoints rather than FSize, so an out-of-range stored size never reaches QFont.
    font.setPointSizeF(PrintedPoints());
    font.setBold(FStyle.testFlag(fsBold));
    font.setItalic(FStyle.testFlag(fsItalic));
    font.setUnderline(FStyle.testFlag(fsUnderline));
    font.setStrikeOut(FStyle.testFlag(fsStrikeOut));
    // Metrics must not depend on the screen's hinting: layout is computed once for every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// ---- TPen -----------------------------------------------------------------------------------------

TPen::TPen(QObject *parent) : TGraphicsObject(parent) { }

void TPen::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    changed();
}

void TPen::SetWidth(int width)
{
    if (width == FWidth)
        return;
    FWidth = width;
    changed();
}

void TPen::SetStyle(TPenStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    changed();
}

void TPen::SetMode(TPenMode mode)
{
    if (mode == FMode)
        return;
    FMode = mode;
    changed();
}

// Works like TFont::Assign: a non-pen source goes to the base class, an equal pen changes nothing,
// and otherwise four fields are copied with one changed call.
void TPen::Assign(const TPersistent *source)
{
    const auto *pen = qobject_cast<const TPen *>(source);
    if (!pen) {
        TGraphicsObject::Assign(source);
        return;
    }
    if (*pen == *this)
        return;
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    FMode = pen->FMode;
    changed();
}

// Compares all four fields, and Assign relies on this comparison to skip signalling when nothing
// differs.
bool TPen::operator==(const TPen &other) const
{
    return FColor == other.FColor && FWidth == other.FWidth && FStyle == other.FStyle && FMode == other.FMode;
}

// ---- TBrush ---------------------------------------------------------------------------------------

TBrush::TBrush(QObject *parent) : TGraphicsObject(parent) { }

void TBrush::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    changed();
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    changed();
}

// Works like TPen::Assign for a brush's two fields, colour and style.
void TBrush::Assign(const TPersistent *source)
{
    const auto *brush = qobject_cast<const TBrush *>(source);
    if (!brush) {
        TGraphicsObject::Assign(source);
        return;
    }
    if (*brush == *this)
        return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    changed();
}

bool TBrush::operator==(const TBrush &other) const
{
    return FColor == other.FColor && FStyle == other.FStyle;
}
