// Source/editors/VandrelRichTextTabStopsForm.h
//
// The tab-stop dialog of the rich text editor: the tab positions of the selected paragraphs, in the
// report's unit, each change written to the paragraphs at once (the editor's text, not the component,
// until its edits are committed).
#pragma once
#include "Host/core/Units.h"
#include "Source/VandrelExport.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TVandrelRichTextTabs;
}
class TQxRichEdit;

class VANDREL_RT_EXPORT TVandrelRichTextTabs : public QDialog
{
    Q_OBJECT

public:
    // Edits the tabs of richEdit's selected paragraphs, shown in units. Without a rich edit raises
    // VandrelException "ERROR: A control to edit is required".
    TVandrelRichTextTabs(QWidget *parent, TQxRichEdit *richEdit, TppUnitType units);
    ~TVandrelRichTextTabs() override;

    // An entry of the list: a length in twips in the dialog's unit, right-aligned in 7 characters,
    // with 4 decimals for inches and millimetres and as a whole number otherwise.
    QString EntryText(double valueInUnits) const;

private:
    // Selects the entry equal (as a length) to the typed value; Remove is offered for a listed value,
    // Add for a new one above 0.
    void SyncState();
    void TabStopsClick();
    void btnAddClick();
    void btnRemoveClick();
    // Writes the list to the paragraphs' tab positions.
    void writeTabs();

    std::unique_ptr<Ui::TVandrelRichTextTabs> ui;
    TQxRichEdit *FEditor;
    TppUnitType FUnits;
    bool FFractional; // the unit is shown with decimals: "%7.4f" rather than "%7d"
};
