// Source/controls/QxCustomColorDialogForm.h
//
// The modal dialog in which the user edits a table of named colours: composes a colour from its blue,
// green and red parts, names it, adds or removes it, and loads or saves the table as a .qxc file.
#pragma once
#include "Source/VandrelExport.h"
#include "Source/controls/VandrelSupportControls.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TQxCustomColorDialog;
}

class VANDREL_RT_EXPORT TQxCustomColorDialog : public QDialog
{
    Q_OBJECT

public:
    // Edits a copy of Colors (the caller's, normally a colour picker's entries); OK writes the result
    // back into it, Cancel leaves it alone. A missing list raises VandrelException.
    TQxCustomColorDialog(QWidget *owner, tQxColorEntries *Colors);
    ~TQxCustomColorDialog() override;

    // Shows the colour composed from the three parts, and selects the entry that has it.
    void ShowColor();
    // Add only for a new name with a new colour; Remove for a name that is not new.
    void SetButtons();

    // The table as a colour file: one "name=$00BBGGRR" line per colour. Loading reads the whole file
    // first: a damaged one raises Exception naming the file and line, and the table stays as it was.
    // Saving replaces the file only once it is written whole.
    void LoadFromFile(const QString &path);
    void SaveToFile(const QString &path) const;

    // The entries being edited, in their sorted order, and the colour on show.
    tQxColorEntries Entries() const;
    TColor ShownColor() const { return FShownColor; }

    // The longest colour file that is read.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BlueChange();
    void ColorNameChange();
    void btnAddClick();
    void btnRemoveClick();
    void btnOkClick();
    void btnLoadClick();
    void btnSaveClick();

    void setEntries(const tQxColorEntries &entries);
    void addSorted(const QString &name, TColor color);
    void showNamedEntry();
    QString chooseFile(bool saving);

    std::unique_ptr<Ui::TQxCustomColorDialog> ui;
    tQxColorEntries *FColors;
    TColor FShownColor = 0;
    int FSelected = -1; // the entry whose colour is on show; -1 for a colour of no entry
    bool FUpdating = false;
    QString FOpenFileName;
    QString FSaveFileName;
};
