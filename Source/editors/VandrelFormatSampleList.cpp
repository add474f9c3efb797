// Source/editors/VandrelFormatSampleList.cpp
//
// Drawing the two columns of the format samples, and choosing a format from them.
#include "Source/editors/VandrelFormatSampleList.h"

#include "Host/core/DateTime.h"
#include "Host/core/Variant.h"
#include "Host/model/DisplayFormat.h"
#include "Host/model/Strings.h"
#include "Source/VandrelUtility.h"

#include <QEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace {

// The longest format an entry gives, as the dialogs' edits hold it.
constexpr int MaxFormatLength = 255;
constexpr int DesignedItemHeight = 16;
// Where an entry keeps the sample shown for a bare format.
constexpr int ShownSampleRole = Qt::UserRole + 1;

// The value a bare format of dataType is shown with: a negative number, so that formats that differ
// only in how they show the sign can be told apart, and a date and time that fill every part. An empty
// value for types whose formats are masks or have none.
Variant sampleValue(TppDataType dataType)
{
    switch (dataType) {
    case dtBoolean:
        return Variant(true);
    case dtInteger:
    case dtLongint:
    case dtLargeInt:
        return Variant(qint32(-1234));
    case dtSingle:
    case dtDouble:
    case dtExtended:
        return Variant(-1234.5678);
    case dtCurrency:
        return Variant(Currency::fromDouble(-1234.56));
    case dtDate:
    case dtTime:
    case dtDateTime:
        return Variant(EncodeDateTime(2026, 9, 14, 16, 5, 30));
    default:
        return {};
    }
}

// Sample on the left edge, format from the middle; the focused entry in the highlight colours while the
// list has the keyboard focus, every other entry (the selected one too) in the window's colours.
class SampleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool focused = option.state.testFlag(QStyle::State_HasFocus);
        const QPalette &palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, palette.color(focused ? QPalette::Highlight : QPalette::Base));
        painter->setPen(palette.color(focused ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        const QString entry = index.data().toString();
        const QString sample
            = static_cast<const TVandrelFormatSampleList *>(parent())->ShownSample(index.row());
        const int middle = option.rect.left() + option.rect.width() / 2;
        const QRect left(option.rect.left() + 2, option.rect.top(), middle - option.rect.left() - 4,
                         option.rect.height());
        const QRect right(middle, option.rect.top(), option.rect.right() - middle, option.rect.height());
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->drawText(left, flags, option.fontMetrics.elidedText(sample, Qt::ElideRight, left.width()));
        painter->drawText(right, flags,
                          option.fontMetrics.elidedText(TVandrelFormatSampleList::FormatOf(entry),
                                                        Qt::ElideRight, right.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *list = static_cast<const TVandrelFormatSampleList *>(parent());
        return {QStyledItemDelegate::sizeHint(option, index).width(), list->ItemHeight()};
    }
};

} // namespace

TVandrelFormatSampleList::TVandrelFormatSampleList(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new SampleDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this, &TVandrelFormatSampleList::chooseCurrent);
    // Moving with the keys chooses too, as a click does; a refill chooses nothing.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling && hasFocus())
            chooseCurrent();
    });
}

void TVandrelFormatSampleList::Fill(QObject *component, TppDataType dataType)
{
    TStrings formats;
    QxFillFormatList(component, dataType, &formats);
    const QScopedValueRollback filling(FFilling, true);
    clear();
    const Variant value = sampleValue(dataType);
    for (const QString &entry : formats.toStringList()) {
        auto *item = new QListWidgetItem(entry, this);
        QString sample = SampleOf(entry);
        // A bare format shows what it makes of a value of the type.
        if (sample.isEmpty() && !value.isEmpty()) {
            sample = ppFormat(FormatOf(entry), dataType, value);
            item->setData(ShownSampleRole, sample);
        }
        // A long sample or format is cut short in its half of the row: the whole of both on hovering.
        item->setToolTip(sample.isEmpty() ? FormatOf(entry)
                                          : sample + QStringLiteral("\n") + FormatOf(entry));
    }
}

QString TVandrelFormatSampleList::ShownSample(int row) const
{
    const QListWidgetItem *entry = item(row);
    if (!entry)
        return {};
    const QString sample = SampleOf(entry->text());
    return sample.isEmpty() ? entry->data(ShownSampleRole).toString() : sample;
}

QStringList TVandrelFormatSampleList::Entries() const
{
    QStringList entries;
    for (int row = 0; row < count(); ++row)
        entries.append(item(row)->text());
    return entries;
}

QString TVandrelFormatSampleList::SampleOf(const QString &entry)
{
    const qsizetype separator = entry.indexOf(QxFormatSampleSeparator);
    return separator < 0 ? QString() : entry.left(separator);
}

QString TVandrelFormatSampleList::FormatOf(const QString &entry)
{
    const qsizetype separator = entry.indexOf(QxFormatSampleSeparator);
    return separator < 0 ? entry : entry.mid(separator + 1, MaxFormatLength);
}

int TVandrelFormatSampleList::ItemHeight() const
{
    return std::max(DesignedItemHeight, fontMetrics().height() + 2);
}

void TVandrelFormatSampleList::changeEvent(QEvent *event)
{
    // A new font may need taller entries.
    if (event->type() == QEvent::FontChange)
        doItemsLayout();
    QListWidget::changeEvent(event);
}

void TVandrelFormatSampleList::focusInEvent(QFocusEvent *event)
{
    // Tabbing into the list makes its first entry current: that chooses nothing, or the format just
    // typed would be replaced on the way to the next control.
    const QScopedValueRollback arriving(FFilling, true);
    QListWidget::focusInEvent(event);
}

void TVandrelFormatSampleList::chooseCurrent()
{
    if (QListWidgetItem *entry = currentItem())
        Q_EMIT FormatChosen(FormatOf(entry->text()));
}
