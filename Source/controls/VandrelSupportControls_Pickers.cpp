// Source/controls/VandrelSupportControls_Pickers.cpp
//
// The six pickers: their entries, the sample each draws beside an entry, the font list built on demand,
// and the colour picker's named colours with their list text.
#include "Source/controls/VandrelSupportControls.h"

#include "Host/core/Exception.h"
#include "Source/VandrelStrings.h"

#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

using namespace ppColors;
using namespace ppGraphicsEnums;

namespace {

// A rectangle given by its edges the way the samples are measured: right and bottom lie outside it.
QRect edges(int left, int top, int right, int bottom)
{
    // Each size is clamped at zero, so a rectangle too short for its margins comes out empty
    // rather than negative. For example, a height of 4 with 3-pixel margins gives a bottom edge
    // above the top and a height of 0.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The wide sample of the pen pickers: three times as wide as it is high.
QRect penSampleRect(const QRect &rect)
{
    // The sample is inset 3 pixels from the entry. For an entry at (0,0) that is 20 high: top 3,
    // bottom 17, right 3 + 3·14 − 1 = 44, which gives a sample 41 wide and 14 high.
    const int left = rect.left() + 3;
    const int top = rect.top() + 3;
    const int bottom = rect.top() + rect.height() - 3;
    return edges(left, top, left + 3 * (bottom - top) - 1, bottom);
}

// The raster operation each pen mode combines the pen with what lies under it.
QPainter::CompositionMode penModeComposition(TPenMode mode)
{
    // Black, white, copy and nop fall to the default. Black and white are drawn with a black or
    // white pen over the stripes, copy draws the pen as it is, and nop draws no line at all.
    switch (mode) {
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

const TQxEnumeratedComboBox::Entry penModeEntries[] = {
    {rsPMBlack, pmBlack},
    {rsPMWhite, pmWhite},
    {rsPMNOP, pmNop},
    {rsPMNOT, pmNot},
    {rsPMCopy, pmCopy},
    {rsPMNotCopy, pmNotCopy},
    {rsPMMergePenNot, pmMergePenNot},
    {rsPMMaskPenNot, pmMaskPenNot},
    {rsPMMergeNotPen, pmMergeNotPen},
    {rsPMMaskNotPen, pmMaskNotPen},
    {rsPMMerge, pmMerge},
    {rsPMNotMerge, pmNotMerge},
    {rsPMMask, pmMask},
    {rsPMNotMask, pmNotMask},
    {rsPMXOR, pmXor},
    {rsPMNotXOR, pmNotXor},
};

const TQxEnumeratedComboBox::Entry penStyleEntries[] = {
    {rsPSSolid, psSolid},
    {rsPSDash, psDash},
    {rsPSDot, psDot},
    {rsPSDashDot, psDashDot},
    {rsPSDashDotDot, psDashDotDot},
    {rsPSClear, psClear},
    {rsPSInsideFrame, psInsideFrame},
};

const TQxEnumeratedComboBox::Entry shapeTypeEntries[] = {
    {rsSTRectangle, int(TShapeType::stRectangle)},      {rsSTSquare, int(TShapeType::stSquare)},
    {rsSTRoundRectangle, int(TShapeType::stRoundRect)}, {rsSTRoundSquare, int(TShapeType::stRoundSquare)},
    {rsSTEllipse, int(TShapeType::stEllipse)},          {rsSTCircle, int(TShapeType::stCircle)},
};

const TQxEnumeratedComboBox::Entry brushStyleEntries[] = {
    {rsBSSolid, bsSolid},         {rsBSHorizontal, bsHorizontal}, {rsBSVertical, bsVertical},
    {rsBSFDiagonal, bsFDiagonal}, {rsBSBDiagonal, bsBDiagonal},   {rsBSClear, bsClear},
    {rsBSCross, bsCross},         {rsBSDiagCross, bsDiagCross},
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Pen mode
// ---------------------------------------------------------------------------------------------------

TQxPenModeCombo::TQxPenModeCombo(QWidget *parent)
    : TQxEnumeratedComboBox(penModeEntries, pmCopy, rsPMInvalidMode, parent)
{
}

QRect TQxPenModeCombo::SampleRect(const QRect &rect) const
{
    return penSampleRect(rect);
}

void TQxPenModeCombo::DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State state) const
{
    // An empty sample would give a null image, so nothing is drawn for it.
    if (sample.isEmpty())
        return;
    // Raster operations need a raster image; the sample is drawn there and copied onto the entry.
    QImage image(sample.size(), QImage::Format_RGB32);
    QPainter onImage(&image);
    const TColor stripes[] = {clGray, clLime, clNavy, clYellow, clNavy, clAqua};
    int x = 0;
    // Each stripe fills from its x to the right edge, and the next stripe overwrites all but its
    // first 4 pixels. This leaves 4-pixel bands. In a sample 30 wide, all six colours land at 0,
    // 4, …, 20, and white fills from 24. In a sample 20 wide, the loop stops after five colours
    // and no white is added.
    for (TColor stripe : stripes) {
        if (x >= image.width())
            break;
        onImage.fillRect(QRect(x, 0, image.width() - x, image.height()), ppColorToQColor(stripe));
        x += 4;
    }
    if (x < image.width())
        onImage.fillRect(QRect(x, 0, image.width() - x, image.height()), Qt::white);

    // The entry's data holds the pen mode as an int.
    const auto mode = TPenMode(itemData(index).toInt());
    // Only black and white replace the state's foreground. Every other mode combines the
    // foreground colour with the stripes.
    QColor pen = SampleForeground(state);
    if (mode == pmBlack)
        pen = Qt::black;
    else if (mode == pmWhite)
        pen = Qt::white;
    // Nop draws nothing, so its sample shows the stripes unchanged.
    if (mode != pmNop) {
        onImage.setCompositionMode(penModeComposition(mode));
        onImage.setPen(QPen(pen, 1));
        const int middle = image.height() / 2;
        onImage.drawLine(0, middle, image.width() - 1, middle);
    }
    // The image painter must end before the image is drawn elsewhere.
    onImage.end();
    painter.drawImage(sample.topLeft(), image);
}

// ---------------------------------------------------------------------------------------------------
// Pen style
// ---------------------------------------------------------------------------------------------------

TQxPenStyleCombo::TQxPenStyleCombo(QWidget *parent)
    : TQxEnumeratedComboBox(penStyleEntries, psSolid, rsPSInvalidValue, parent)
{
}

QRect TQxPenStyleCombo::SampleRect(const QRect &rect) const
{
    return penSampleRect(rect);
}

void TQxPenStyleCombo::DrawSample(QPainter &painter, int index, const QRect &sample,
                                  QStyle::State state) const
{
    QPen pen(SampleForeground(state), 1, ppPenStyleToQt(TPenStyle(itemData(index).toInt())));
    // A cosmetic pen stays one pixel wide whatever transform the painter carries.
    pen.setCosmetic(true);
    painter.setPen(pen);
    // The line runs through the vertical middle of the sample, from its left edge to its last
    // pixel.
    const int middle = sample.top() + sample.height() / 2;
    painter.drawLine(sample.left(), middle, sample.left() + sample.width() - 1, middle);
}

// ---------------------------------------------------------------------------------------------------
// Shape type
// ---------------------------------------------------------------------------------------------------

TQxShapeTypeCombo::TQxShapeTypeCombo(QWidget *parent)
    : TQxEnumeratedComboBox(shapeTypeEntries, int(TShapeType::stRectangle), rsSTInvalidValue, parent)
{
}

QRect TQxShapeTypeCombo::SampleRect(const QRect &rect) const
{
    // For an entry 20 high at (0,0): top 2, bottom 18, right 2 + 2·16 = 34. The sample is 32 wide
    // and 16 high, twice as wide as high.
    const int left = rect.left() + 2;
    const int top = rect.top() + 2;
    const int bottom = rect.top() + rect.height() - 2;
    return edges(left, top, left + 2 * (bottom - top), bottom);
}

void TQxShapeTypeCombo::DrawSample(QPainter &painter, int index, const QRect &sample,
                                   QStyle::State state) const
{
    DrawSampleFrame(painter, sample);
    painter.fillRect(sample, ppColorToQColor(clBackground));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(palette().color(QPalette::Button));
    painter.setPen(QPen(SampleForeground(state), 1));
    // The 1.5-pixel inset keeps the outline off the sample's edge. The half pixel also puts the
    // antialiased one-pixel line on pixel centres.
    QRectF inner = QRectF(sample).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal side = std::min(inner.width(), inner.height());
    // The square takes the shorter side, centred across and aligned to the top. For an inner area
    // of 29 × 13, the side is 13 and the square starts 8 pixels in.
    const QRectF square(inner.left() + (inner.width() - side) / 2, inner.top(), side, side);
    // A value outside these six cases draws only the frame and the background.
    switch (TShapeType(itemData(index).toInt())) {
    case TShapeType::stRectangle:
        painter.drawRect(inner);
        break;
    case TShapeType::stSquare:
        painter.drawRect(square);
        break;
    case TShapeType::stRoundRect:
        painter.drawRoundedRect(inner, 2, 2);
        break;
    case TShapeType::stRoundSquare:
        painter.drawRoundedRect(square, 2, 2);
        break;
    case TShapeType::stEllipse:
        // The ellipse loses 2 pixels at top and bottom, so it is flatter than the box the
        // rectangle uses. For example, 29 × 13 becomes 29 × 9.
        painter.drawEllipse(inner.adjusted(0, 2, 0, -2));
        break;
    case TShapeType::stCircle:
        painter.drawEllipse(square);
        break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Brush style
// ---------------------------------------------------------------------------------------------------

TQxBrushStyleCombo::TQxBrushStyleCombo(QWidget *parent)
    : TQxEnumeratedComboBox(brushStyleEntries, bsSolid, rsBSInvalidValue, parent)
{
}

QRect TQxBrushStyleCombo::SampleRect(const QRect &rect) const
{
    // The margin here is 1 pixel. An entry 20 high gives right 1 + 3·18 − 1 = 54, a sample 53 wide
    // and 18 high.
    const int left = rect.left() + 1;
    const int top = rect.top() + 1;
    const int bottom = rect.top() + rect.height() - 1;
    return edges(left, top, left + 3 * (bottom - top) - 1, bottom);
}

void TQxBrushStyleCombo::DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State) const
{
    DrawSampleFrame(painter, sample);
    // The active Base colour is used whatever the entry's state.
    const QColor window = palette().color(QPalette::Active, QPalette::Base);
    const auto style = TBrushStyle(itemData(index).toInt());
    // Hatches are drawn in black over the window colour, so the pattern shows on a selected entry too.
    painter.fillRect(sample, window);
    // Clear leaves only the window colour, so its sample reads as an empty box.
    if (style != bsClear)
        painter.fillRect(sample, QBrush(Qt::black, ppBrushStyleToQt(style)));
}

// ---------------------------------------------------------------------------------------------------
// Font name
// ---------------------------------------------------------------------------------------------------

TQxFontNameCombo::TQxFontNameCombo(QWidget *parent) : TQxBaseComboBox(parent) { }

QString TQxFontNameCombo::GetFontName() const
{
    // With no current entry, such as after a list rebuild that did not find the name, the picker
    // reports Arial.
    return currentIndex() < 0 ? QStringLiteral("Arial") : currentText();
}

void TQxFontNameCombo::SetFontName(const QString &name)
{
    // The name is remembered so that the current entry can be found again after BuildFontList
    // clears the list.
    FFontName = name;
    int index = findText(name, Qt::MatchFixedString); // any letter case
    if (index < 0) {
        // An unknown name is inserted so that it can be shown and selected before the full list
        // exists. In a sorted picker it goes to its alphabetical place; otherwise it is appended.
        index = Sorted() ? alphabeticalPlace(name) : count();
        insertItem(index, name);
    }
    setCurrentIndex(index);
}

void TQxFontNameCombo::BuildFontList()
{
    QStringList families = QFontDatabase::families();
    // Sorting without regard to case is needed before std::unique. That call only removes
    // neighbours, so names that differ just in case must be adjacent.
    std::sort(families.begin(), families.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    families.erase(std::unique(families.begin(), families.end(),
                               [](const QString &a, const QString &b) {
                                   return a.compare(b, Qt::CaseInsensitive) == 0;
                               }),
                   families.end());
    // Blocking signals keeps clear() and addItems() from reporting current-index changes while the
    // list is replaced.
    const QSignalBlocker quiet(this);
    // Clearing drops any names SetFontName inserted. Only installed families remain.
    clear();
    addItems(families);
}

void TQxFontNameCombo::buildOnDemand()
{
    // Until the user looks at the list it holds only the names assigned: enumerating every installed
    // family is slow, and most dialogs are closed without opening it.
    if (count() > 2)
        return;
    BuildFontList();
    const QSignalBlocker quiet(this);
    // Reselection uses the same case-insensitive match that SetFontName uses.
    setCurrentIndex(findText(FFontName, Qt::MatchFixedString));
}

void TQxFontNameCombo::showPopup()
{
    // The list is built before it is shown, so the popup opens on every family.
    buildOnDemand();
    TQxBaseComboBox::showPopup();
}

void TQxFontNameCombo::keyPressEvent(QKeyEvent *event)
{
    // Keyboard browsing also builds the list first, so the arrow and letter keys move through all
    // the families.
    buildOnDemand();
    TQxBaseComboBox::keyPressEvent(event);
}

QColor TQxFontNameCombo::CaptionColor() const
{
    return palette().color(QPalette::Active, QPalette::WindowText);
}

QRect TQxFontNameCombo::SampleRect(const QRect &rect) const
{
    // The sample is twice as wide as the entry is high, and starts at the entry's left edge.
    return QRect(rect.left(), rect.top(), 2 * rect.height(), rect.height());
}

void TQxFontNameCombo::DrawSample(QPainter &painter, int index, const QRect &sample,
                                  QStyle::State state) const
{
    // The entry's text names the family. The sample text is drawn in that face.
    QFont face(itemText(index));
    // QFont::pointSizeF is −1 when the widget's font is sized in pixels, and then 9 points is
    // used.
    face.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : 9);
    painter.setFont(face);
    painter.setPen(SampleForeground(state));
    painter.drawText(sample, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Aj"));
}

// ---------------------------------------------------------------------------------------------------
// Colour
// ---------------------------------------------------------------------------------------------------

bool qxStrToColor(const QString &text, TColor &color)
{
    // Decimal, or hexadecimal after "$"; 32 bits, so both the signed and the unsigned spelling of a
    // system colour read.
    const QString value = text.trimmed();
    bool ok = false;
    // A text that fails to parse as a whole leaves ok false. An empty text or a lone "$" is
    // refused the same way.
    const qint64 number
        = value.startsWith(QLatin1Char('$')) ? value.mid(1).toLongLong(&ok, 16) : value.toLongLong(&ok, 10);
    // The accepted range runs from the lowest qint32 to the highest quint32. For example, "-1" and
    // "4294967295" are both accepted and give the same 32-bit value. Text longer than 255
    // characters is refused even when it is a valid number.
    if (!ok || value.size() > 255 || number < std::numeric_limits<qint32>::min()
        || number > qint64(std::numeric_limits<quint32>::max()))
        return false;
    // Converting through quint32 maps a negative number onto its 32-bit pattern.
    color = TColor(quint32(number));
    return true;
}

tQxColorEntries qxParseColorList(const QString &text)
{
    tQxColorEntries entries;
    // Empty text gives an empty list rather than one unnamed entry.
    if (text.isEmpty())
        return entries;
    QStringList pieces = text.split(QLatin1Char(';'));
    if (pieces.last().isEmpty())
        pieces.removeLast(); // a closing ";" ends the list, it starts no entry
    for (const QString &piece : std::as_const(pieces)) {
        const qsizetype comma = piece.indexOf(QLatin1Char(','));
        // A piece without a comma becomes an entry named by the whole untrimmed piece, with colour
        // 0. For example, "Red,255;Sky" gives Red with 255 and Sky with 0.
        if (comma < 0) {
            entries.append({piece, 0});
            continue;
        }
        TColor color = 0;
        // Only the text after the first comma is read as the colour, so a second comma in a piece
        // makes it fail.
        if (!qxStrToColor(piece.mid(comma + 1), color))
            throw Exception(QString(rsCLBadColorList).arg(piece));
        // The name is trimmed here. The colour text is trimmed inside qxStrToColor.
        entries.append({piece.left(comma).trimmed(), color});
    }
    return entries;
}

QString qxColorListText(const tQxColorEntries &entries)
{
    QStringList pieces;
    for (const tQxColorEntry &entry : entries)
        pieces.append(entry.name + QLatin1Char(',') + QString::number(entry.color));
    return pieces.join(QLatin1Char(';'));
}

TQxColorCombo::TQxColorCombo(QWidget *parent) : TQxBaseComboBox(parent)
{
    AddStandardColors();
    // QComboBox emits activated only when the user picks an entry, so FSelectedColor and Click
    // follow user choices only.
    connect(this, &QComboBox::activated, this, [this](int index) {
        FSelectedColor = colorAt(index);
        Q_EMIT Click();
    });
}

void TQxColorCombo::AddStandardColors()
{
    const tQxColorEntries standard = {
        {rsCLBlack, clBlack},   {rsCLMaroon, clMaroon},   {rsCLGreen, clGreen}, {rsCLOlive, clOlive},
        {rsCLNavy, clNavy},     {rsCLPurple, clPurple},   {rsCLTeal, clTeal},   {rsCLGray, clGray},
        {rsCLSilver, clSilver}, {rsCLRed, clRed},         {rsCLLime, clLime},   {rsCLYellow, clYellow},
        {rsCLBlue, clBlue},     {rsCLFuchsia, clFuchsia}, {rsCLAqua, clAqua},   {rsCLWhite, clWhite},
    };
    // Each name is inserted at its alphabetical place, so the order written above does not decide
    // the list's order.
    AssignColorList(standard);
}

TColor TQxColorCombo::colorAt(int index) const
{
    // Colours are stored as int item data. An index out of range, including −1 for no selection,
    // gives 0.
    return index >= 0 && index < count() ? TColor(itemData(index).toInt()) : 0;
}

void TQxColorCombo::addSorted(const QString &name, TColor color)
{
    // The colour list is always in alphabetical order: its text and the dialogs rely on it.
    insertItem(alphabeticalPlace(name), name, int(color));
}

QString TQxColorCombo::GetColorList() const
{
    return qxColorListText(ColorEntries());
}

tQxColorEntries TQxColorCombo::ColorEntries() const
{
    tQxColorEntries entries;
    for (int i = 0; i < count(); ++i)
        entries.append({itemText(i), colorAt(i)});
    return entries;
}

void TQxColorCombo::SetColorList(const QString &text)
{
    // Text equal to the current list's text does nothing, so the selection and the list stay as
    // they are. Text with different spacing or order is parsed again.
    if (text == GetColorList())
        return;
    AssignColorList(qxParseColorList(text)); // a malformed list raises before anything changes
}

void TQxColorCombo::AssignColorList(const tQxColorEntries &entries)
{
    {
        // Signals stay blocked only while the list is rebuilt. ListChanged blocks them again for
        // the reselection.
        const QSignalBlocker quiet(this);
        clear();
        for (const tQxColorEntry &entry : entries)
            addSorted(entry.name, entry.color);
    }
    ListChanged();
}

void TQxColorCombo::ListChanged()
{
    const QSignalBlocker quiet(this);
    // The colour chosen before stays selected if the new list still has it. Otherwise the first
    // entry is chosen and becomes the selected colour. An empty list leaves FSelectedColor
    // unchanged.
    const int index = findData(int(FSelectedColor));
    if (index >= 0) {
        setCurrentIndex(index);
    } else if (count() > 0) {
        setCurrentIndex(0);
        FSelectedColor = colorAt(0);
    }
    update();
}

void TQxColorCombo::SetSelectedColor(TColor color)
{
    // An unchanged colour returns at once, even if its entry has since been removed.
    if (color == FSelectedColor)
        return;
    FSelectedColor = color;
    const QSignalBlocker quiet(this); // chosen in code: no Click
    int index = findData(int(color));
    if (index < 0) {
        // A colour not in the list is added under the custom name. Its index is looked up again
        // because the insertion lands at an alphabetical place.
        addSorted(QString(rsCLCustom), color);
        index = findData(int(color));
    }
    if (index != currentIndex())
        setCurrentIndex(index);
}

void TQxColorCombo::AddColor(const QString &name, TColor color)
{
    // Duplicates are judged by colour alone. A colour already listed under another name is not
    // added again.
    if (HasColor(color))
        return;
    const QSignalBlocker quiet(this);
    // Inserting can move the current entry, so the selected colour is kept and found again
    // afterwards.
    const TColor selected = colorAt(currentIndex());
    const bool hadSelection = currentIndex() >= 0;
    addSorted(name, color);
    if (hadSelection)
        setCurrentIndex(findData(int(selected)));
}

bool TQxColorCombo::HasColor(TColor color) const
{
    return findData(int(color)) >= 0;
}

template<typename Matches> void TQxColorCombo::removeWhere(Matches matches)
{
    const QSignalBlocker quiet(this);
    const int remembered = currentIndex();
    const TColor selected = colorAt(remembered);
    // With no current entry, removing the selected item cannot make the combo move its selection
    // in the middle of the loop.
    setCurrentIndex(-1);
    // The selection is repaired afterwards whatever happens in between.
    const auto repair = qScopeGuard([&] {
        // The repair first looks for the same colour. Failing that it takes the remembered index,
        // or 0 if that index is now past the end. For example, five entries with the fifth removed
        // give index 0. An emptied list ends with no selection and leaves FSelectedColor
        // unchanged.
        int index = findData(int(selected));
        if (index < 0 && count() > 0)
            index = remembered >= 0 && remembered < count() ? remembered : 0;
        setCurrentIndex(index);
        if (index >= 0)
            FSelectedColor = colorAt(index);
    });
    // Walking from the end keeps the indexes still to be tested valid as items are removed.
    for (int i = count() - 1; i >= 0; --i) {
        if (matches(i))
            removeItem(i);
    }
}

void TQxColorCombo::RemoveColor(TColor color)
{
    // Every entry with this colour is removed, not just the first.
    removeWhere([&](int index) { return colorAt(index) == color; });
}

void TQxColorCombo::RemoveColorByName(const QString &name)
{
    // Names match without regard to case, and every match is removed.
    removeWhere([&](int index) { return itemText(index).compare(name, Qt::CaseInsensitive) == 0; });
}

QRect TQxColorCombo::SampleRect(const QRect &rect) const
{
    // The 3-pixel inset with width equal to height makes a square. An entry 20 high gives a sample
    // 14 × 14.
    const int left = rect.left() + 3;
    const int top = rect.top() + 3;
    const int bottom = rect.top() + rect.height() - 3;
    return edges(left, top, left + (bottom - top), bottom);
}

void TQxColorCombo::DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State) const
{
    DrawSampleFrame(painter, sample);
    painter.fillRect(sample, ppColorToQColor(colorAt(index)));
}
