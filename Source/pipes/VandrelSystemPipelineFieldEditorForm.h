// Source/pipes/VandrelSystemPipelineFieldEditorForm.h
//
// The designer's window for the fields of one system pipeline: the fields by name, Add and Remove, and
// for the selected field its name, the value it yields (a built-in value or one the application
// supplies), its data type, size, display width and tag. It works on the pipeline's FieldEntries in
// place: every change takes effect at once and is stored with the report when it is saved; there is no
// OK or Cancel.
#pragma once
#include "Source/VandrelExport.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QListWidgetItem;
class TQxNumericEdit;
class TQxSystemPipeline;
struct tQxSystemField;

namespace Ui {
class TVandrelSystemPipelineFieldEditor;
}

class VANDREL_RT_EXPORT TVandrelSystemPipelineFieldEditor : public QWidget
{
    Q_OBJECT

public:
    // Raises VandrelException "ERROR: A pipeline is required" when pipeline is nullptr. The window frees
    // itself when it closes.
    TVandrelSystemPipelineFieldEditor(QWidget *owner, TQxSystemPipeline *pipeline);
    ~TVandrelSystemPipelineFieldEditor() override;

    // The designer's "Fields Editor": shows the editor open on pipeline, brought to the front, or opens
    // one and makes it the pipeline's FieldEditorForm. Raises as the constructor does.
    static QWidget *ShowFor(TQxSystemPipeline *pipeline);

    // The field of the selected entry; nullptr when none is selected, and once the pipeline is gone.
    tQxSystemField *CurrentField() const;
    // Selects entry index of the list as it shows (sorted by name); an index outside the list selects
    // nothing.
    void SetItemIndex(int index);
    // Shows the selected field's values, and which of them may change.
    void FillPropertiesPage();
    void SetEnabledForEntry();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    // Fills the field list, the data types and the identifiers; done at the first showing.
    void fillLists();
    // Widens the field list to its longest name, and the window with it.
    void fitFieldList();
    void FieldListClick();
    void btnAddClick();
    void btnRemoveClick();
    void FieldNameExit();
    void FieldIdentifierClick();
    void FieldTypeClick();
    void DataSizeChange();
    void DisplayWidthChange();
    void FieldTagChange();
    // Leaving a number's edit shows the stored number again when the text was refused.
    void numberExit();

    // The pipeline builds its field objects again, and whatever shows it (the designer) hears of it.
    void refreshPipeline();
    // The reason a name cannot be taken for the field at index of FieldEntries; empty when it can.
    QString nameRefusal(const QString &name, int fieldIndex) const;
    // Shows why an edit was not taken; an empty text clears the message.
    void showRefusal(const QString &text);
    // The number typed into edit (captioned caption), when it is one a field can keep; otherwise shows
    // why not, the field keeping kept, and false.
    bool takeNumber(const QLabel *caption, const TQxNumericEdit *edit, qint32 kept, qint32 &number);
    QListWidgetItem *selectedItem() const;
    // The FieldEntries index of the selected entry; -1 when none.
    int currentFieldIndex() const;
    void addIdentifierEntry(const QString &caption, qint32 identifier);

    std::unique_ptr<Ui::TVandrelSystemPipelineFieldEditor> ui;
    QPointer<TQxSystemPipeline> FPipeline;
    bool FFilled = false;
};

// Library start and end of this unit: the "Fields Editor" command on system pipelines in the designer.
VANDREL_RT_EXPORT void VandrelSystemPipelineFieldEditorFormInitialization();
VANDREL_RT_EXPORT void VandrelSystemPipelineFieldEditorFormFinalization();
