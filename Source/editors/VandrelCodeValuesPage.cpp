// Source/editors/VandrelCodeValuesPage.cpp
//
// The code values page: the list, its code edit, its buttons, the base value, and row dragging.
#include "Source/editors/VandrelCodeValuesPage.h"

#include "Host/core/Variant.h"
#include "Source/components/VandrelControls.h"
#include "Source/editors/VandrelTextCommands.h"
#include "ui_VandrelCodeValuesPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws a row as its value number, right-aligned in a column as wide as "99999999", and its code one
// "W" further right. The selection shows only while no row is dragged; the dragged row shows as a
// button face wherever it goes.
class tCodeRowDelegate final : public QStyledItemDelegate
{
public:
    // The delegate belongs to the page, so it asks the page for the drag state and the row numbers
    // each time it paints.
    explicit tCodeRowDelegate(TVandrelCodeValuesPage *page) : QStyledItemDelegate(page), FPage(page) { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const bool dragging = FPage->Dragging();
        const QPalette &palette = option.palette;
        QColor background = palette.color(QPalette::Base);
        QColor foreground = palette.color(QPalette::Text);
        // While a drag runs, the moved row is shown by button colours instead, so the normal
        // highlight is left off.
        if (!dragging && (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))) {
            background = palette.color(QPalette::Highlight);
            foreground = palette.color(QPalette::HighlightedText);
        } else if (dragging && row == FPage->DragCurrent()) {
            background = palette.color(QPalette::Button);
            foreground = palette.color(QPalette::ButtonText);
        }
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(foreground);
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        // The number column is as wide as eight nines in the list's font, and numbers are
        // right-aligned inside it.
        const int numberWidth = metrics.horizontalAdvance(QStringLiteral("99999999"));
        const QRect number(option.rect.left(), option.rect.top(), numberWidth, option.rect.height());
        painter->drawText(number, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::number(FPage->ValueNumber(row)));
        QRect code = option.rect;
        // The code starts one pixel plus one "W" width past the number column.
        code.setLeft(number.right() + 1 + metrics.horizontalAdvance(QLatin1Char('W')));
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->drawText(code, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    TVandrelCodeValuesPage *FPage;
};

} // namespace

TVandrelCodeValuesPage::TVandrelCodeValuesPage(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelCodeValuesPage>())
{
    ui->setupUi(this);
    // When the splitter grows, all extra space goes to the first pane.
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);
    ui->CodeValueList->setItemDelegate(new tCodeRowDelegate(this));
    // Mouse events arrive at the viewport and key events at the list itself, so both get filtered:
    // the first for dragging, the second for Escape.
    ui->CodeValueList->viewport()->installEventFilter(this);
    ui->CodeValueList->installEventFilter(this);
    ui->BaseValueSetter->SetNumericEdit(ui->BaseValue);
    ui->aCodeValue->installEventFilter(this);

    FCommands = new TVandrelTextCommands(ui->aCodeValue, this);
    // The commands read the component, the merge state and the rows through these callbacks each
    // time, so they always see the current state.
    FCommands->SetComponent([this] { return Component(); });
    FCommands->SetMergeEnabled([this] { return codedField() && codedField()->MergeEnabled(); });
    // A file holds one code per line; loading goes through loadRows, which writes the rows back to
    // the component.
    FCommands->SetFileText([this] { return rows().join(QLatin1Char('\n')); },
                           [this](const QString &text) { loadRows(text); });

    // The selection, not the current row, tells which row was chosen: a press makes the row current
    // before it selects it.
    connect(ui->CodeValueList, &QListWidget::itemSelectionChanged, this, [this] {
        // Changes that the page makes itself (FChangingRows) and row moves during a drag are not
        // user choices.
        if (!FChangingRows && !Dragging())
            CodeValueListClick();
    });
    // A click on a row that is already selected changes no selection, so the click is caught here
    // as well.
    connect(ui->CodeValueList, &QListWidget::itemClicked, this, [this] {
        if (!Dragging())
            CodeValueListClick();
    });
    connect(ui->aCodeValue, &QLineEdit::textChanged, this, &TVandrelCodeValuesPage::aCodeValueChange);
    connect(ui->btnAddCode, &QPushButton::clicked, this, &TVandrelCodeValuesPage::btnAddCodeClick);
    connect(ui->btnRemoveCode, &QPushButton::clicked, this, &TVandrelCodeValuesPage::btnRemoveCodeClick);
    // With no row selected, selectedRow gives -1 and insertEmptyRow does nothing.
    connect(ui->btnInsCodeAbove, &QPushButton::clicked, this, [this] { insertEmptyRow(selectedRow()); });
    connect(ui->btnInsCodeBelow, &QPushButton::clicked, this, [this] {
        if (selectedRow() >= 0)
            insertEmptyRow(selectedRow() + 1);
    });
    connect(ui->btnLoadFromFile, &QPushButton::clicked, FCommands, &TVandrelTextCommands::LoadFromChosenFile);
    connect(ui->btnSaveToFile, &QPushButton::clicked, FCommands, &TVandrelTextCommands::SaveToChosenFile);
    connect(ui->BaseValue, &QLineEdit::editingFinished, this, &TVandrelCodeValuesPage::BaseValueExit);
    // The spinner's buttons change the edit without ending editing, so they call the same handler.
    connect(ui->BaseValueSetter, &TQxNumericSpinner::Clicked, this, &TVandrelCodeValuesPage::BaseValueExit);
}

TVandrelCodeValuesPage::~TVandrelCodeValuesPage() = default;

TQxCodedField *TVandrelCodeValuesPage::codedField() const
{
    return qobject_cast<TQxCodedField *>(Component());
}

QMenu *TVandrelCodeValuesPage::CodeMenu()
{
    return FCommands->Menu();
}

// ---------------------------------------------------------------------------------------------------
// The rows
// ---------------------------------------------------------------------------------------------------

QStringList TVandrelCodeValuesPage::rows() const
{
    QStringList texts;
    for (int row = 0; row < ui->CodeValueList->count(); ++row)
        texts.append(ui->CodeValueList->item(row)->text());
    return texts;
}

int TVandrelCodeValuesPage::selectedRow() const
{
    const QList<QListWidgetItem *> selected = ui->CodeValueList->selectedItems();
    return selected.isEmpty() ? -1 : ui->CodeValueList->row(selected.constFirst());
}

void TVandrelCodeValuesPage::selectRow(int row)
{
    // The flag keeps the selection signal from running CodeValueListClick for this change; it is
    // restored on return.
    const QScopedValueRollback<bool> changing(FChangingRows, true);
    ui->CodeValueList->setCurrentRow(row);
    // Making row -1 current does not clear the selection by itself.
    if (row < 0)
        ui->CodeValueList->clearSelection();
}

int TVandrelCodeValuesPage::ValueNumber(int row) const
{
    return row + ui->BaseValue->GetValue().toInt32();
}

void TVandrelCodeValuesPage::writeCodeValues()
{
    TQxCodedField *coded = codedField();
    if (updating() || !coded)
        return;
    const QStringList texts = rows();
    // Equal rows are not written, so the refresh that a write brings back, and repeated keys,
    // cause no further writes.
    if (texts == coded->CodeValues())
        return;
    coded->SetCodeValues(texts);
    written();
}

void TVandrelCodeValuesPage::Refresh()
{
    TQxCodedField *coded = codedField();
    if (!coded)
        return;
    // Each write comes back here: the rows just written must keep the selection the user works in.
    if (rows() != coded->CodeValues()) {
        // Clearing and refilling the list changes the selection, which must not count as a user's
        // choice.
        const QScopedValueRollback<bool> changing(FChangingRows, true);
        ui->CodeValueList->clear();
        ui->CodeValueList->addItems(coded->CodeValues());
    }
    // An empty edit is filled in even when its value already equals the base.
    if (ui->BaseValue->GetValue().toInt32() != coded->BaseValue() || ui->BaseValue->text().isEmpty())
        ui->BaseValue->SetValue(Variant(qint32(coded->BaseValue())));
    // The base may have changed, and every drawn number depends on it.
    ui->CodeValueList->viewport()->update();
}

// ---------------------------------------------------------------------------------------------------
// Selection, the code edit and the buttons
// ---------------------------------------------------------------------------------------------------

void TVandrelCodeValuesPage::CodeValueListClick()
{
    const int row = selectedRow();
    if (row >= 0) {
        // The edit's change stores its text in the row, the same text here.
        ui->aCodeValue->setText(ui->CodeValueList->item(row)->text());
        // Selecting the whole text makes typing replace the code instead of adding to it.
        ui->aCodeValue->selectAll();
        ui->lbValueNo->setText(QString::number(ValueNumber(row)));
    }
    enableRowButtons();
}

void TVandrelCodeValuesPage::enableRowButtons()
{
    // A click that left no row selected keeps the last number, and the buttons with it.
    const bool numbered = !ui->lbValueNo->text().isEmpty();
    for (QPushButton *button : {ui->btnRemoveCode, ui->btnInsCodeAbove, ui->btnInsCodeBelow})
        button->setEnabled(numbered);
}

void TVandrelCodeValuesPage::aCodeValueChange()
{
    const int row = selectedRow();
    // With no row selected, the typed text stays only in the edit until Enter, Down or Add puts it
    // in the list.
    if (row < 0)
        return;
    ui->CodeValueList->item(row)->setText(ui->aCodeValue->text());
    writeCodeValues();
}

bool TVandrelCodeValuesPage::aCodeValueKeyPress(int key)
{
    QListWidget *list = ui->CodeValueList;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter in an empty list makes the edit's text the first code, and the edit moves on to a new
        // empty one.
        if (list->count() == 0) {
            // Example: empty list, edit "A", Enter. "A" is added and selected; it is the last row,
            // so an empty row is added and row 1 selected, giving rows "A" and "".
            list->addItem(ui->aCodeValue->text());
            selectRow(0);
        }
        const int row = selectedRow();
        // When rows exist but none is selected, Down or Enter selects the first row.
        int next = 0;
        if (row >= 0) {
            // Moving past the last row adds an empty one to move into.
            if (row == list->count() - 1)
                list->addItem(QString());
            next = row + 1;
        }
        selectRow(next);
        break;
    }
    case Qt::Key_Up: {
        const int row = selectedRow();
        // The key is consumed even at the top or with no selection, so the edit's cursor does not
        // move.
        if (row <= 0)
            return true;
        selectRow(row - 1);
        break;
    }
    default:
        // Any other key goes on to the edit as usual.
        return false;
    }
    list->viewport()->update();
    // The edit is loaded with the newly selected row's text before the rows are written.
    CodeValueListClick();
    writeCodeValues();
    return true;
}

void TVandrelCodeValuesPage::btnAddCodeClick()
{
    // The new code is the edit's text, appended after the last row whatever row is selected.
    ui->CodeValueList->addItem(ui->aCodeValue->text());
    selectRow(ui->CodeValueList->count() - 1);
    CodeValueListClick();
    writeCodeValues();
}

void TVandrelCodeValuesPage::btnRemoveCodeClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    {
        const QScopedValueRollback<bool> changing(FChangingRows, true);
        // takeItem only removes the item from the list, so it is deleted here.
        delete ui->CodeValueList->takeItem(row);
    }
    selectRow(-1);
    // Clearing the number is what disables the row buttons in enableRowButtons.
    ui->lbValueNo->clear();
    enableRowButtons();
    writeCodeValues();
}

void TVandrelCodeValuesPage::insertEmptyRow(int row)
{
    if (row < 0)
        return;
    {
        const QScopedValueRollback<bool> changing(FChangingRows, true);
        // The new empty row takes the index, so the row there and all below move down by one.
        ui->CodeValueList->insertItem(row, QString());
    }
    selectRow(row);
    // The edit shows the new, empty code, so what is typed next goes into it alone.
    CodeValueListClick();
    writeCodeValues();
}

void TVandrelCodeValuesPage::BaseValueExit()
{
    TQxCodedField *coded = codedField();
    const int base = ui->BaseValue->GetValue().toInt32();
    // The base is written only when it differs from the component's; the repaint below runs in
    // every case.
    if (!updating() && coded && coded->BaseValue() != base) {
        coded->SetBaseValue(base);
        written();
    }
    // Every number changes with the base.
    ui->CodeValueList->viewport()->update();
    const int row = selectedRow();
    if (row >= 0)
        ui->lbValueNo->setText(QString::number(ValueNumber(row)));
}

void TVandrelCodeValuesPage::loadRows(const QString &text)
{
    {
        const QScopedValueRollback<bool> changing(FChangingRows, true);
        ui->CodeValueList->clear();
        // Splitting an empty text would give one empty row, so empty text gives no rows.
        if (!text.isEmpty())
            ui->CodeValueList->addItems(text.split(QLatin1Char('\n')));
    }
    writeCodeValues();
    // The first row is selected when there is one; an empty list leaves the selection cleared.
    selectRow(ui->CodeValueList->count() > 0 ? 0 : -1);
    CodeValueListClick();
}

// ---------------------------------------------------------------------------------------------------
// Keys and dragging
// ---------------------------------------------------------------------------------------------------

bool TVandrelCodeValuesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->aCodeValue && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Any modifier except the keypad one, such as Shift+Up, leaves the key to the edit.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        return aCodeValueKeyPress(key->key());
    }
    if (watched == ui->CodeValueList->viewport())
        return listMouseEvent(event);
    if (watched == ui->CodeValueList && event->type() == QEvent::KeyPress && Dragging()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape during a drag puts the row back where it started.
        endDrag(false);
        return true;
    }
    return TVandrelEditorBlock::eventFilter(watched, event);
}

bool TVandrelCodeValuesPage::listMouseEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left press can start a drag; the press still goes on to the list so it selects
        // the row.
        FPressed = mouse->button() == Qt::LeftButton;
        FPressPosition = mouse->position().toPoint();
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint position = mouse->position().toPoint();
        if (!Dragging()) {
            if (!FPressed || !(mouse->buttons() & Qt::LeftButton))
                return false;
            // The pressed row is the one to drag: the list must not select others on the way.
            if ((position - FPressPosition).manhattanLength() < QApplication::startDragDistance())
                return true;
            FPressed = false;
            // startDrag takes the selected row, which the press has already selected; with none
            // selected it starts nothing and the move goes on to the list.
            startDrag();
            if (!Dragging())
                return false;
        }
        dragOver(position);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        FPressed = false;
        if (!Dragging())
            return false;
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        // Releasing inside the list keeps the row where it is; releasing outside it cancels and
        // puts the row back.
        endDrag(ui->CodeValueList->viewport()->rect().contains(position));
        return true;
    }
    default:
        return false;
    }
}

void TVandrelCodeValuesPage::startDrag()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The origin is kept so that a cancelled drag can restore it; the text is kept because the
    // item is removed and re-created at each move.
    FDragOrigin = FDragCurrent = row;
    FDragText = ui->CodeValueList->item(row)->text();
    ui->CodeValueList->viewport()->update();
}

void TVandrelCodeValuesPage::dragOver(const QPoint &position)
{
    QListWidget *list = ui->CodeValueList;
    // Only the list itself takes the row: elsewhere it waits where it is.
    if (!list->viewport()->rect().contains(position))
        return;
    const QModelIndex under = list->indexAt(position);
    // A point below the last row targets the end of the list.
    const int target = under.isValid() ? under.row() : list->count();
    if (target == FDragCurrent)
        return;
    {
        const QScopedValueRollback<bool> changing(FChangingRows, true);
        // The target was taken before the removal. Example with five rows: dragging row 1 over row
        // 3 removes it, inserts it at 3 and moves the rows that were 2 and 3 up.
        delete list->takeItem(FDragCurrent);
        // After the removal the end index equals count, so such a target appends.
        if (target < 0 || target >= list->count()) {
            list->addItem(FDragText);
            FDragCurrent = list->count() - 1;
        } else {
            list->insertItem(target, FDragText);
            FDragCurrent = target;
        }
    }
    selectRow(FDragCurrent);
    list->viewport()->update();
}

void TVandrelCodeValuesPage::endDrag(bool dropped)
{
    QListWidget *list = ui->CodeValueList;
    if (dropped) {
        // A drop makes the new place the origin, so nothing is put back.
        FDragOrigin = FDragCurrent;
    } else if (FDragCurrent != FDragOrigin) {
        const QScopedValueRollback<bool> changing(FChangingRows, true);
        delete list->takeItem(FDragCurrent);
        // A saved origin past the last row is appended instead.
        if (FDragOrigin >= list->count())
            list->addItem(FDragText);
        else
            list->insertItem(FDragOrigin, FDragText);
    }
    // The origin is clamped to the last row before it is selected.
    const int origin = std::min(FDragOrigin, list->count() - 1);
    // The drag state is reset before the selection below, so the selection and click handlers
    // treat that selection as a user's choice.
    FDragOrigin = FDragCurrent = -1;
    FDragText.clear();
    selectRow(origin);
    list->viewport()->update();
    CodeValueListClick();
    // Written even after a cancel; writeCodeValues skips it when the order came back unchanged.
    writeCodeValues();
}
