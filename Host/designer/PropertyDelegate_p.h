// Host/designer/PropertyDelegate_p.h
#pragma once
#include "Host/designer/PropertyRow_p.h"

#include "Host/model/Graphics.h"

#include <QIcon>
#include <QStringList>
#include <QStyledItemDelegate>

// What the inspector's value column asks of the inspector while it edits a row.
class TppPropertyEditing
{
public:
    virtual ~TppPropertyEditing() = default;
    // The row shown at index; nullptr for none.
    virtual const TppPropertyRow *RowAt(const QModelIndex &index) const = 0;
    // What a list row offers: an enumeration's values, the components a reference may name ("" for
    // none first), the named colours.
    virtual QStringList Choices(const TppPropertyRow &row) const = 0;
    // The user entered input for row (see TppPropertyRow::ValueFromInput).
    virtual void EditRow(const TppPropertyRow &row, const QVariant &input) = 0;
    // The user asked for the row's dialog (string lists, fonts, custom colours).
    virtual void OpenRowDialog(const TppPropertyRow &row) = 0;
};

// Creates the editor each kind of row takes in the value column: a line edit for names, numbers,
// lengths and strings, a list for enumerations, colours and references, a "..." button for the rows
// whose value a dialog edits. What the user enters goes to TppPropertyEditing::EditRow.
class TppPropertyDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TppPropertyDelegate(TppPropertyEditing *editing, QObject *parent);

    // The colour list's last entry, which opens the colour dialog.
    static QString CustomColorText() { return QStringLiteral("Custom..."); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TppPropertyEditing *FEditing;
};

// A small square of the colour, framed, as colour rows and lists show it; no icon for clNone and clDefault.
QIcon ppColorSwatch(TColor color);
