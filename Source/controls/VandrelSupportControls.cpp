// Source/controls/VandrelSupportControls.cpp
//
// What every picker shares (drawing an entry, its height, the open list's width), the pickers of
// enumerated values, the numeric edit and the spinner.
#include "Source/controls/VandrelSupportControls.h"
#include "Source/controls/VandrelSupportControls_p.h"

#include "Host/core/Exception.h"
#include "Host/core/FormatSettings.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <vector>

// ---------------------------------------------------------------------------------------------------
// TQxPickerItemDelegate
// ---------------------------------------------------------------------------------------------------

void TQxPickerItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // The delegate hands the whole entry to the picker's DrawItem, so an entry of the open list
    // and the chosen entry in the closed box (paintEvent) are drawn by the same code.
    FPicker->DrawItem(*painter, index.row(), option.rect, option.state);
}

QSize TQxPickerItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Wide enough for the widest sample (three times the entry's height) and the caption beside it.
    const int height = FPicker->MeasureItem();
    // The width is three entry heights plus 8 pixels plus the caption's text width; with an entry
    // 24 pixels high and a caption 50 pixels wide the hint is 130 by 24.
    return {3 * height + 8 + option.fontMetrics.horizontalAdvance(index.data().toString()), height};
}

// ---------------------------------------------------------------------------------------------------
// TQxBaseComboBox
// ---------------------------------------------------------------------------------------------------

TQxBaseComboBox::TQxBaseComboBox(QWidget *parent) : QComboBox(parent)
{
    // Installed at construction, so every entry of the view is drawn through DrawItem and measured
    // through MeasureItem, including those of the subclasses' SampleRect and DrawSample.
    setItemDelegate(new TQxPickerItemDelegate(this));
}

TQxBaseComboBox::~TQxBaseComboBox() = default;

void TQxBaseComboBox::SetDropDownWidth(int widthPixels)
{
    // Stored for showPopup, which applies it each time the list opens.
    FDropDownWidth = widthPixels;
    // An open list takes a wider width at once; a narrower one when it is opened next.
    QWidget *popup = view()->window();
    // 0 means as wide as the control, so it never resizes the list. A width at or below the open
    // list's present width leaves that list alone.
    if (widthPixels > 0 && popup->isVisible() && popup->width() < widthPixels)
        popup->resize(widthPixels, popup->height());
}

void TQxBaseComboBox::SetSorted(bool sorted)
{
    // Setting the same value again does nothing, so no needless re-sorting.
    if (sorted == FSorted)
        return;
    FSorted = sorted;
    if (sorted)
        sortEntries();
}

// The scan stops at the first caption that sorts after caption, so it gives the alphabetical place
// only while the entries are already in order. With "Black", "Blue", "Red" and caption "blue" it
// passes "Black" and the equal "Blue", stops at "Red" and returns 2.
int TQxBaseComboBox::alphabeticalPlace(const QString &caption) const
{
    int at = 0;
    while (at < count() && itemText(at).compare(caption, Qt::CaseInsensitive) <= 0)
        ++at;
    return at;
}

void TQxBaseComboBox::sortEntries()
{
    struct Entry
    {
        QString caption;
        QVariant value;
        bool selected;
    };
    // Text, data and selection are copied out first because clear() discards the entries.
    std::vector<Entry> entries;
    for (int i = 0; i < count(); ++i)
        entries.push_back({itemText(i), itemData(i), i == currentIndex()});
    // Stable, so that equal captions keep the order they were added in.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    // Signals stay blocked for the clear, the refill and the final setCurrentIndex, so listeners
    // see neither the temporary empty list nor a selection change.
    const QSignalBlocker quiet(this);
    clear();
    // Stays -1 when nothing was selected, so setCurrentIndex(-1) leaves the sorted picker without
    // a selection too.
    int selected = -1;
    for (const Entry &entry : entries) {
        if (entry.selected)
            selected = count();
        addItem(entry.caption, entry.value);
    }
    setCurrentIndex(selected);
}

int TQxBaseComboBox::MeasureItem() const
{
    // 1.7 times the font's height in pixels leaves room above and below the sample.
    const QFont &own = font();
    // A font given in points is converted with the vertical logical DPI, one given in pixels is
    // taken as is. At 9 points and 96 DPI that is 12 pixels, times 1.7 gives 20, unless the font
    // metrics' line height is larger.
    const double pixels
        = own.pointSizeF() > 0 ? std::abs(own.pointSizeF()) / 72.0 * logicalDpiY() : double(own.pixelSize());
    return std::max(int(pixels * 1.7), fontMetrics().height());
}

void TQxBaseComboBox::showPopup()
{
    // The list is never narrower than the control; a wider DropDownWidth widens it.
    view()->setMinimumWidth(FDropDownWidth > 0 ? FDropDownWidth : 0);
    QComboBox::showPopup();
    if (FDropDownWidth > 0) {
        // The popup window is checked again after showing and widened when it still came out
        // narrower than DropDownWidth.
        QWidget *popup = view()->window();
        if (popup->width() < FDropDownWidth)
            popup->resize(FDropDownWidth, popup->height());
    }
}

QColor TQxBaseComboBox::CaptionColor() const
{
    // Always the active text colour; DrawItem switches to SampleForeground for selected or greyed
    // entries, so this is only the normal state.
    return palette().color(QPalette::Active, QPalette::Text);
}

QColor TQxBaseComboBox::SampleForeground(QStyle::State state) const
{
    // The entry's own state or the whole control being disabled each greys the sample.
    if (!(state & QStyle::State_Enabled) || !isEnabled())
        return palette().color(QPalette::Disabled, QPalette::Text);
    if (state & QStyle::State_Selected)
        return palette().color(QPalette::Active, QPalette::HighlightedText);
    return palette().color(QPalette::Active, QPalette::Text);
}

void TQxBaseComboBox::DrawSampleFrame(QPainter &painter, const QRect &sample) const
{
    // The frame is drawn one pixel outside the sample rectangle, so it does not cover what
    // DrawSample painted inside.
    const QRect frame = sample.adjusted(-1, -1, 1, 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
}

void TQxBaseComboBox::DrawItem(QPainter &painter, int index, const QRect &rect, QStyle::State state) const
{
    const QColor window = palette().color(QPalette::Active, QPalette::Base);
    // An index outside the entries, such as -1 from paintEvent when nothing is selected, gets only
    // the background.
    if (index < 0 || index >= count()) {
        painter.fillRect(rect, window);
        return;
    }
    const bool selected = state & QStyle::State_Selected;
    const bool greyed = !(state & QStyle::State_Enabled) || !isEnabled();
    painter.fillRect(rect, selected ? palette().color(QPalette::Active, QPalette::Highlight) : window);

    const QRect sample = SampleRect(rect);
    // save and restore around DrawSample keep the pen, brush and clip a subclass sets from
    // reaching the caption.
    painter.save();
    DrawSample(painter, index, sample, state);
    painter.restore();

    // The caption starts 4 pixels right of the sample, 2 below the entry's top.
    painter.save();
    painter.setPen(selected || greyed ? SampleForeground(state) : CaptionColor());
    painter.setFont(font());
    // sample.right() is the sample's last pixel, so the text starts 5 pixels past it and runs to
    // rect.right(). With rect 0..199 and sample.right() 49 the text starts at 54, is 146 wide and
    // ends at 199.
    const QRect text(sample.right() + 1 + 4, rect.top() + 2, rect.right() - sample.right() - 4,
                     rect.height() - 2);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, itemText(index));
    painter.restore();
}

void TQxBaseComboBox::paintEvent(QPaintEvent *)
{
    // The closed box: the style's frame and arrow, then the chosen entry drawn as in the list.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and arrow, and DrawItem alone
    // draws the chosen entry in the field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A focused, enabled box shows its entry highlighted as if selected; a disabled box passes no
    // Enabled bit, so DrawItem greys it.
    QStyle::State state = QStyle::State_Enabled;
    if (!isEnabled())
        state = QStyle::State_None;
    else if (hasFocus())
        state |= QStyle::State_Selected;
    // Clipping to the edit field keeps the entry's background and caption off the frame and arrow
    // the style drew.
    painter.setClipRect(field);
    DrawItem(painter, currentIndex(), field, state);
}

// ---------------------------------------------------------------------------------------------------
// TQxEnumeratedComboBox
// ---------------------------------------------------------------------------------------------------

TQxEnumeratedComboBox::TQxEnumeratedComboBox(std::span<const Entry> entries, int defaultValue,
                                             TQxResourceString invalidValue, QWidget *parent)
    : TQxBaseComboBox(parent), FEntries(entries), FDefaultValue(defaultValue), FInvalidValue(invalidValue)
{
    // std::span holds no copy of the table, so the entries passed in must outlive the picker;
    // BuildEntries reads them again on every rebuild.
    BuildEntries();
}

void TQxEnumeratedComboBox::BuildEntries()
{
    // Blocked for the whole rebuild, including the final setCurrentIndex, so a rebuild never
    // reports a selection change.
    const QSignalBlocker quiet(this);
    // The value is read before clear(); on the first build nothing is selected and the default
    // entry is chosen instead. A value no entry holds leaves nothing selected, since findData
    // gives -1.
    const int kept = selectedValue();
    const bool hadSelection = currentIndex() >= 0;
    clear();
    for (const Entry &entry : FEntries)
        addItem(QString(entry.caption), entry.value);
    if (Sorted())
        sortEntries();
    setCurrentIndex(findData(hadSelection ? kept : FDefaultValue));
}

void TQxEnumeratedComboBox::SetSorted(bool sorted)
{
    if (sorted == Sorted())
        return;
    // The base sorts the present entries when switched on. The rebuild then brings back table
    // order when sorting is switched off.
    TQxBaseComboBox::SetSorted(sorted);
    BuildEntries();
}

int TQxEnumeratedComboBox::selectedValue() const
{
    const int index = currentIndex();
    // No selection, or an index past the entries, reads as the default value.
    if (index < 0 || index >= count())
        return FDefaultValue;
    return itemData(index).toInt();
}

void TQxEnumeratedComboBox::selectValue(int value)
{
    const int index = findData(value);
    // The selection is left as it was when no entry holds value.
    if (index < 0)
        throw Exception(QString(FInvalidValue));
    setCurrentIndex(index);
}

void TQxEnumeratedComboBox::changeEvent(QEvent *event)
{
    // A new translation renames the entries.
    if (event->type() == QEvent::LanguageChange)
        BuildEntries();
    TQxBaseComboBox::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------------
// TQxNumericEdit
// ---------------------------------------------------------------------------------------------------

namespace {

QChar decimalSeparator()
{
    // The separator is read again on every call, so the edit follows a change of format settings
    // without being recreated.
    return FormatSettings().DecimalSeparator;
}

} // namespace

TQxNumericEdit::TQxNumericEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TQxNumericEdit::SetAllowedDecimals(int decimals)
{
    // Only the rule for further typing changes; the text already shown is not reformatted to the
    // new number of decimals.
    if (decimals == FAllowedDecimals || decimals < 0 || decimals > MaxDecimals)
        return;
    FAllowedDecimals = decimals;
}

void TQxNumericEdit::SetAcceptNegative(bool accept)
{
    FAcceptNegative = accept;
}

bool TQxNumericEdit::inAcceptedSet(QChar key) const
{
    // Control characters (backspace, the clipboard keys) but not Enter, which belongs to the dialog.
    if (key.unicode() < 32)
        return key.unicode() != 13;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return true;
    if (key == decimalSeparator())
        return FAllowedDecimals > 0;
    if (key == QLatin1Char('-'))
        return FAcceptNegative;
    return false;
}

bool TQxNumericEdit::AcceptsKey(QChar key) const
{
    if (!inAcceptedSet(key))
        return false;
    // With a selection the typed character lands at the selection's start, which is where the
    // rules are checked.
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    if (key == QLatin1Char('-') && caret != 0)
        return false;
    const QString current = text();
    if (hasSelectedText() && selectedText().size() == current.size())
        return true; // the whole text is about to be replaced
    const int separator = current.indexOf(decimalSeparator());
    if (key == decimalSeparator() && separator >= 0)
        return false;
    // Example with two decimals and "." as separator: in "3.14" the separator is at 1 and 4-1-1 =
    // 2 decimals already follow it, so a digit typed after it is refused. Backspace (8) is still
    // taken, and typing left of the separator is not limited.
    if (separator >= 0 && caret > separator && key.unicode() != 8
        && current.size() - separator - 1 >= FAllowedDecimals)
        return false;
    return true;
}

void TQxNumericEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Selecting everything lets the first typed key replace the number, and the text saved here is
    // what Escape restores.
    selectAll();
    FEnterText = text();
}

void TQxNumericEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        setText(FEnterText);
        selectAll();
        // Accepting Escape keeps it from reaching the parent widget, so only the edit's text is
        // reset.
        event->accept();
        return;
    }
    // Pasting goes through the same rules as typing, one character after the other.
    if (event->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        // Each character is checked at the caret left by the one before. With "." as separator and
        // two decimals, pasting "1.2.3" into an empty edit gives "1.23": the second "." is
        // refused.
        for (const QChar key : pasted) {
            if (AcceptsKey(key))
                insert(QString(key));
        }
        event->accept();
        return;
    }
    // Enter never goes into the number; the line edit hands it on, so a dialog's default button takes it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Only single-character input is filtered; navigation keys and shortcuts, whose text is empty,
    // go to the line edit unchanged.
    if (typed.size() == 1 && !AcceptsKey(typed.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

Variant TQxNumericEdit::GetValue()
{
    const QString current = text();
    if (current.isEmpty())
        return Variant(qint32(0));
    if (current.contains(decimalSeparator())) {
        double value = 0;
        // When ppTryStrToFloat fails, the shown text is replaced by "0" so that text and value
        // agree.
        if (ppTryStrToFloat(current, value))
            return Variant(value);
        setText(QStringLiteral("0"));
        return Variant(qint32(0));
    }
    bool ok = false;
    // Text toInt cannot read, such as a lone "-" or a number beyond 32 bits, gives 0.
    const qint32 value = current.trimmed().toInt(&ok);
    return Variant(ok ? value : qint32(0));
}

void TQxNumericEdit::SetValue(const Variant &value)
{
    try {
        if (FAllowedDecimals == 0) {
            setText(QString::number(
                qint64(std::nearbyint(value.toDouble())))); // halves to even, as variants convert
            return;
        }
        // QString::number always writes ".", so it is replaced by the locale's separator that
        // typing and GetValue use; 3.14159 with two decimals shows "3.14", or "3,14" where the
        // separator is a comma.
        QString shown = QString::number(value.toDouble(), 'f', FAllowedDecimals);
        shown.replace(QLatin1Char('.'), decimalSeparator());
        setText(shown);
    } catch (const Exception &) {
        setText(QStringLiteral("0"));
    }
}

// ---------------------------------------------------------------------------------------------------
// TQxNumericSpinner
// ---------------------------------------------------------------------------------------------------

namespace {

bool hasFraction(double value)
{
    // 2.5 has a fraction, -3.0 does not.
    return value != std::trunc(value);
}

QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Auto-repeat keeps stepping while an arrow is held; without focus the keyboard stays in the
    // edit; Expanding with a minimum of 1 pixel lets the two buttons share the spinner's area
    // evenly.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setMinimumSize(1, 1);
    return button;
}

} // namespace

TQxNumericSpinner::TQxNumericSpinner(QWidget *parent)
    : QWidget(parent), FUp(arrowButton(Qt::UpArrow, this)), FDown(arrowButton(Qt::DownArrow, this))
{
    // Up first: on top when vertical; laid out right to left when horizontal, so it ends on the right.
    auto *layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FUp);
    layout->addWidget(FDown);
    connect(FUp, &QToolButton::clicked, this, [this] { Click(btNext); });
    connect(FDown, &QToolButton::clicked, this, [this] { Click(btPrev); });
    // Fixed width from sizeHint; the height follows whatever the spinner is given.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TQxNumericSpinner::SetOrientation(TUDOrientation orientation)
{
    if (orientation == FOrientation)
        return;
    FOrientation = orientation;
    const bool vertical = orientation == udVertical;
    static_cast<QBoxLayout *>(layout())->setDirection(vertical ? QBoxLayout::TopToBottom
                                                               : QBoxLayout::RightToLeft);
    FUp->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
    FDown->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
    // sizeHint depends on the orientation, so the layout must ask for it again.
    updateGeometry();
}

QSize TQxNumericSpinner::sizeHint() const
{
    // Each arrow about 16 by 11 pixels, stacked or side by side.
    return FOrientation == udVertical ? QSize(16, 22) : QSize(32, 22);
}

void TQxNumericSpinner::adaptEdit()
{
    if (!FNumericEdit)
        return;
    // Decimals are only raised to 4 and negatives only switched on; nothing here lowers decimals
    // or turns negatives off again.
    if (FNumericEdit->AllowedDecimals() == 0
        && (hasFraction(FMinValue) || hasFraction(FMaxValue) || hasFraction(FIncValue)))
        FNumericEdit->SetAllowedDecimals(4);
    if (FMinValue < 0 && !FNumericEdit->AcceptNegative())
        FNumericEdit->SetAcceptNegative(true);
}

double TQxNumericSpinner::GetCurValue()
{
    // Text typed into the edit takes precedence over the stored value each time the value is read.
    if (FNumericEdit)
        FCurValue = FNumericEdit->GetValue().toDouble();
    return FCurValue;
}

void TQxNumericSpinner::SetCurValue(double value)
{
    if (value < FMinValue || value > FMaxValue)
        return;
    FCurValue = value;
    if (FNumericEdit)
        FNumericEdit->SetValue(Variant(value));
}

void TQxNumericSpinner::SetIncValue(double value)
{
    // A step as large as the whole range would jump from one limit straight past the other.
    if (value == FIncValue || value >= FMaxValue - FMinValue)
        return;
    FIncValue = value;
    if (FNumericEdit && hasFraction(value) && FNumericEdit->AllowedDecimals() == 0)
        FNumericEdit->SetAllowedDecimals(4);
}

void TQxNumericSpinner::SetMinValue(double value)
{
    if (value == FMinValue)
        return;
    FMinValue = value;
    // Raising MinValue above MaxValue pulls MaxValue along, so MinValue <= MaxValue holds: with
    // MaxValue 10, SetMinValue(20) makes both 20. CurValue is left as it is.
    if (value > FMaxValue)
        FMaxValue = value;
    adaptEdit();
}

void TQxNumericSpinner::SetMaxValue(double value)
{
    if (value == FMaxValue)
        return;
    FMaxValue = value;
    if (value < FMinValue)
        FMinValue = value;
    adaptEdit();
}

void TQxNumericSpinner::SetNumericEdit(TQxNumericEdit *edit)
{
    // The old edit's filter is removed, so its Up and Down keys no longer step this spinner.
    if (FNumericEdit)
        FNumericEdit->removeEventFilter(this);
    FNumericEdit = edit;
    if (!edit)
        return;
    edit->installEventFilter(this);
    // Beside the edit, as tall as it, unless a layout places both.
    if (edit->parentWidget() == parentWidget() && parentWidget() && !parentWidget()->layout()) {
        const QRect place = edit->geometry();
        // With the edit at left 10 and 80 wide, aligned right the spinner starts at 90; aligned
        // left it ends just before 10.
        const int left = FAlignButton == udRight ? place.left() + place.width() : place.left() - width();
        setGeometry(left, place.top(), width(), place.height());
    }
    edit->SetValue(Variant(FCurValue));
    adaptEdit();
}

bool TQxNumericSpinner::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first: an edit being destroyed still sends events, and is no edit any more.
    if (event->type() == QEvent::KeyPress && FArrowKeys && isEnabled() && watched == FNumericEdit) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Click(key == Qt::Key_Up ? btNext : btPrev);
            // Returning true consumes the key, so the edit does not move its caret as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TQxNumericSpinner::Click(TUDBtnType button)
{
    // The edit's text is read first. With limits 0..10, step 3 and value 9, Up gives 12, which
    // becomes 10, or 0 with Wrap, which jumps to the opposite limit instead of carrying the
    // remainder.
    double value = GetCurValue() + (button == btNext ? FIncValue : -FIncValue);
    if (value > FMaxValue)
        value = FWrap ? FMinValue : FMaxValue;
    else if (value < FMinValue)
        value = FWrap ? FMaxValue : FMinValue;
    FCurValue = value;
    // The edit is written only when it shows another number, so an unchanged value keeps its text
    // as typed.
    if (FNumericEdit && FNumericEdit->GetValue().toDouble() != value)
        FNumericEdit->SetValue(Variant(value));
    // Clicked is emitted for every step, also when the value stayed at a limit.
    Q_EMIT Clicked(button);
}
