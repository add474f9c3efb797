// Host/designer/PropertyDelegate.cpp — the object inspector's editors, one kind per kind of row.
#include "Host/designer/PropertyDelegate_p.h"

#include "Host/model/Graphics.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

using namespace ppColors;

namespace {

// The value as text beside a "..." button that opens the row's dialog.
class EllipsisEditor : public QWidget
{
public:
    explicit EllipsisEditor(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        FText = new QLabel(this);
        FText->setIndent(3);
        FButton = new QToolButton(this);
        FButton->setObjectName(QStringLiteral("ellipsisButton"));
        FButton->setText(QStringLiteral("..."));
        FButton->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(FText, 1);
        layout->addWidget(FButton);
        setAutoFillBackground(true);
    }
    QLabel *FText;
    QToolButton *FButton;
};

// A list that knows whether a choice comes from its pop-up: one made there takes effect at once, as in
// every property list, while the arrow keys only move through the values until Return.
class ListEditor : public QComboBox
{
public:
    ListEditor(QWidget *parent, const QModelIndex &index) : QComboBox(parent), FIndex(index) { }
    bool FromPopup() const { return FPoppedUp; }
    // The row the list edits.
    QModelIndex Index() const { return FIndex; }

    void showPopup() override
    {
        FPoppedUp = true;
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        FPoppedUp = false;
        QComboBox::keyPressEvent(event);
    }

private:
    QPersistentModelIndex FIndex;
    bool FPoppedUp = false;
};

ListEditor *listEditor(QWidget *parent, const QModelIndex &index, const QStringList &choices, bool editable)
{
    auto *combo = new ListEditor(parent, index);
    combo->setEditable(editable);
    combo->setFrame(false);
    combo->addItems(choices);
    return combo;
}

} // namespace

QIcon ppColorSwatch(TColor color)
{
    if (color == clNone || color == clDefault)
        return {};
    QPixmap pixmap(12, 12);
    pixmap.fill(ppColorToQColor(color));
    // The frame keeps white and the window colour visible on a white row.
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

TppPropertyDelegate::TppPropertyDelegate(TppPropertyEditing *editing, QObject *parent)
    : QStyledItemDelegate(parent), FEditing(editing)
{
}

QWidget *TppPropertyDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                           const QModelIndex &index) const
{
    const TppPropertyRow *found = FEditing->RowAt(index);
    // Only values edit; the names beside them never do.
    if (index.column() != 1 || !found || !found->IsEditable() || found->IsCheckBox())
        return nullptr;
    const TppPropertyRow row = *found;
    auto *self = const_cast<TppPropertyDelegate *>(this);
    TppPropertyEditing *editing = FEditing;

    switch (row.RowKind()) {
    case TppPropertyRow::Enumeration:
    case TppPropertyRow::Reference:
    case TppPropertyRow::FieldName:
    case TppPropertyRow::Color: {
        QStringList choices = FEditing->Choices(row);
        if (row.RowKind() == TppPropertyRow::Color)
            choices.append(CustomColorText());
        // Colours and field names may also be typed.
        const bool typed
            = row.RowKind() == TppPropertyRow::Color || row.RowKind() == TppPropertyRow::FieldName;
        ListEditor *combo = listEditor(parent, index, choices, typed);
        if (row.RowKind() == TppPropertyRow::Color) {
            for (int i = 0; i < combo->count(); ++i) {
                TColor color = clNone;
                if (ppStringToColor(combo->itemText(i), color))
                    combo->setItemIcon(i, ppColorSwatch(color));
            }
        }
        connect(combo, &QComboBox::activated, self, [self, combo, editing, row](int chosen) {
            if (!combo->FromPopup())
                return;
            if (row.RowKind() == TppPropertyRow::Color && combo->itemText(chosen) == CustomColorText()) {
                emit self->closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
                editing->OpenRowDialog(row);
                return;
            }
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        return combo;
    }
    case TppPropertyRow::PictureFile: {
        // Typed like any text, or chosen with the button at its end.
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        QAction *choose = edit->addAction(edit->style()->standardIcon(QStyle::SP_DirOpenIcon),
                                          QLineEdit::TrailingPosition);
        choose->setObjectName(QStringLiteral("choosePictureFile"));
        choose->setToolTip(QStringLiteral("Choose a picture file"));
        connect(choose, &QAction::triggered, self, [self, edit, editing, row] {
            emit self->closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
            editing->OpenRowDialog(row);
        });
        return edit;
    }
    case TppPropertyRow::Picture:
    case TppPropertyRow::StringList:
    case TppPropertyRow::Font: {
        auto *editor = new EllipsisEditor(parent);
        connect(editor->FButton, &QToolButton::clicked, self, [self, editor, editing, row] {
            emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            editing->OpenRowDialog(row);
        });
        return editor;
    }
    default: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }
    }
}

void TppPropertyDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int found = combo->findText(text);
        if (found >= 0)
            combo->setCurrentIndex(found);
        else if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
    } else if (auto *ellipsis = dynamic_cast<EllipsisEditor *>(editor)) {
        ellipsis->FText->setText(text);
    }
}

void TppPropertyDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    const TppPropertyRow *row = FEditing->RowAt(index);
    if (!row || index.column() != 1)
        return;
    QString input;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        input = combo->currentText();
        if (input == CustomColorText())
            return;
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        input = edit->text();
    } else {
        return; // the dialog rows change through their dialogs
    }
    // The row is copied: whoever hears of the change may show another object, and the rows with it.
    const TppPropertyRow copy = *row;
    FEditing->EditRow(copy, input);
}

bool TppPropertyDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Return on the colour list's "Custom..." opens the colour dialog instead of committing the text.
    auto *combo = dynamic_cast<ListEditor *>(object);
    if (combo && event->type() == QEvent::KeyPress && combo->currentText() == CustomColorText()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex index = combo->Index();
            emit closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
            if (const TppPropertyRow *row = FEditing->RowAt(index))
                FEditing->OpenRowDialog(TppPropertyRow(*row));
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QSize TppPropertyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows high enough for the editors that open in them.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), option.fontMetrics.height() + 8));
    return size;
}
