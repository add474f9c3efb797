// Source/editors/VandrelCodeValuesPage.h
//
// The code values page of the coded field editors: the numbered list of code texts a coded field
// prints for its data values (row i stands for the value i + the base value), an edit for the selected
// row with keyboard navigation (Up, Down, Enter adds rows at the end), buttons to add, remove and insert
// rows, reordering by dragging a row, text files, the clipboard and merge fields in a code.
//
// Every change of the list is written to the component at once, so that closing the window never
// loses a removed, inserted or moved row.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <QStringList>

#include <memory>

namespace Ui {
class TVandrelCodeValuesPage;
}
class QMenu;
class TQxCodedField;
class TVandrelTextCommands;

class VANDREL_RT_EXPORT TVandrelCodeValuesPage : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelCodeValuesPage(QWidget *parent = nullptr);
    ~TVandrelCodeValuesPage() override;

    // Shows the component's code values (the row selection goes when they differ from the rows shown)
    // and its base value.
    void Refresh() override;

    // The value number shown for row: row + the base value in its edit.
    int ValueNumber(int row) const;
    // The row being dragged and where it is now; -1 when no drag is on.
    int DragCurrent() const { return FDragCurrent; }
    bool Dragging() const { return FDragOrigin >= 0; }
    // The code edit's pop-up menu, prepared as when it pops up.
    QMenu *CodeMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TQxCodedField *codedField() const;
    QStringList rows() const;
    int selectedRow() const;
    // Makes row the selected one without running the selection handler.
    void selectRow(int row);
    void writeCodeValues();
    void enableRowButtons();

    void CodeValueListClick();
    void aCodeValueChange();
    bool aCodeValueKeyPress(int key);
    void btnAddCodeClick();
    void btnRemoveCodeClick();
    void insertEmptyRow(int row);
    void BaseValueExit();
    void loadRows(const QString &text);

    // Dragging a row through the list: it follows the mouse, stays where it is dropped on the list, and
    // goes back where it started when the drag is cancelled or dropped elsewhere.
    bool listMouseEvent(QEvent *event);
    void startDrag();
    void dragOver(const QPoint &position);
    void endDrag(bool dropped);

    std::unique_ptr<Ui::TVandrelCodeValuesPage> ui;
    TVandrelTextCommands *FCommands = nullptr;
    // Set while the rows or the selection change from code, so that the selection handler stays out.
    bool FChangingRows = false;
    QPoint FPressPosition;
    bool FPressed = false;
    int FDragOrigin = -1;
    int FDragCurrent = -1;
    QString FDragText;
};
