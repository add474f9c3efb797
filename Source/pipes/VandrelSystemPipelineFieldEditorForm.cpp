// Source/pipes/VandrelSystemPipelineFieldEditorForm.cpp
//
// The system pipeline's field editor. The list entries keep the index of their field in the pipeline's
// FieldEntries; removing a field renumbers the entries after it.
#include "Source/pipes/VandrelSystemPipelineFieldEditorForm.h"

#include "Host/core/DataType.h"
#include "Host/model/DesignCommands.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelTypes.h"
#include "Source/VandrelUtility.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "Source/pipes/VandrelPipes.h"
#include "ui_VandrelSystemPipelineFieldEditorForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Where each list entry finds its field in FieldEntries.
constexpr int FieldIndexRole = Qt::UserRole;

// The list shows the fields by name as a user reads them: "region" beside "Region", not after "Z".
class FieldItem : public QListWidgetItem
{
public:
    FieldItem(const QString &name, int fieldIndex) : QListWidgetItem(name, nullptr, QListWidgetItem::UserType)
    {
        setData(FieldIndexRole, fieldIndex);
    }
    bool operator<(const QListWidgetItem &other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

// Inserts an entry where a list sorted by caption, without regard to case, keeps it.
void insertSorted(QComboBox *combo, const QString &caption, const QVariant &data)
{
    int at = 0;
    while (at < combo->count() && combo->itemText(at).compare(caption, Qt::CaseInsensitive) <= 0)
        ++at;
    combo->insertItem(at, caption, data);
}

// What a field of a built-in identifier becomes when the identifier is chosen for it.
struct BuiltInShape
{
    TppDataType dataType;
    qint32 displayWidth;
    qint32 dataSize;
};

BuiltInShape shapeOfBuiltIn(qint32 identifier)
{
    if (identifier == -29 || (identifier >= -26 && identifier <= -18)) // auto search, application values
        return {dtString, 256, 256};
    if (identifier == -28 || identifier == -27 || (identifier >= -7 && identifier <= -4)) // pages, copies
        return {dtLongint, 6, SizeOfDataType(dtLongint)};
    if (identifier == -3 || identifier == -2) // dates
        return {dtDateTime, 8, SizeOfDataType(dtDateTime)};
    return {dtString, 32, 256}; // names and versions, -17 to -8
}

// The sizes a user sets: only strings and binary data have a size of their own choosing.
bool hasChosenSize(TppDataType dataType)
{
    return dataType == dtString || dataType == dtBLOB || dataType == dtMemo || dataType == dtGraphic;
}

// A number that cannot be changed shows on the window's colour, as a disabled one does, so that it
// does not look like an edit waiting for typing; it can still be selected and copied.
void setWritable(TQxNumericEdit *edit, bool writable)
{
    edit->setReadOnly(!writable);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette(edit).color(writable ? QPalette::Base : QPalette::Window));
    edit->setPalette(palette);
}

const TQxResourceString &dataTypeCaption(int ordinal)
{
    static const TQxResourceString captions[] = {
        rsDTBoolean,  rsDTDate, rsDTTime,   rsDTDateTime, rsDTInteger, rsDTSingle, rsDTDouble, rsDTExtended,
        rsDTCurrency, rsDTChar, rsDTString, rsDTVariant,  rsDTLongInt, rsDTBlob,   rsDTMemo,   rsDTGraphic,
    };
    static_assert(std::size(captions) == dtGraphic + 1);
    return captions[ordinal];
}

} // namespace

TVandrelSystemPipelineFieldEditor::TVandrelSystemPipelineFieldEditor(QWidget *owner,
                                                                     TQxSystemPipeline *pipeline)
    : QWidget(owner), ui(std::make_unique<Ui::TVandrelSystemPipelineFieldEditor>()), FPipeline(pipeline)
{
    if (!pipeline)
        throw VandrelException(rsError.text() + rsSPPipeRequired.text());
    ui->setupUi(this);
    FormCreate();
}

TVandrelSystemPipelineFieldEditor::~TVandrelSystemPipelineFieldEditor()
{
    if (FPipeline && FPipeline->FieldEditorForm == this)
        FPipeline->FieldEditorForm = nullptr;
}

QWidget *TVandrelSystemPipelineFieldEditor::ShowFor(TQxSystemPipeline *pipeline)
{
    if (!pipeline)
        throw VandrelException(rsError.text() + rsSPPipeRequired.text());
    QWidget *editor = pipeline->FieldEditorForm;
    if (!editor) {
        editor = new TVandrelSystemPipelineFieldEditor(nullptr, pipeline);
        pipeline->FieldEditorForm = editor;
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void TVandrelSystemPipelineFieldEditor::FormCreate()
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->splitter->setStretchFactor(1, 1);
    ui->FieldList->setSortingEnabled(true);
    ui->DataSizeSetter->SetNumericEdit(ui->DataSize);
    ui->DisplayWidthSetter->SetNumericEdit(ui->DisplayWidth);
    ui->FieldTagSetter->SetNumericEdit(ui->FieldTag);
    // Wide enough for the longest identifier ("Application Product Version [-24]") before it is filled.
    ui->FieldIdentifier->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->FieldIdentifier->setMinimumContentsLength(30);
    QPalette refusal = ui->lbRefusal->palette();
    refusal.setColor(QPalette::WindowText, QColor(0xA0, 0x10, 0x10));
    ui->lbRefusal->setPalette(refusal);
    ui->lbRefusal->hide();

    connect(ui->FieldList, &QListWidget::itemSelectionChanged, this,
            &TVandrelSystemPipelineFieldEditor::FieldListClick);
    connect(ui->btnAdd, &QPushButton::clicked, this, &TVandrelSystemPipelineFieldEditor::btnAddClick);
    connect(ui->btnRemove, &QPushButton::clicked, this, &TVandrelSystemPipelineFieldEditor::btnRemoveClick);
    connect(ui->FieldName, &QLineEdit::editingFinished, this,
            &TVandrelSystemPipelineFieldEditor::FieldNameExit);
    connect(ui->FieldIdentifier, &QComboBox::activated, this,
            &TVandrelSystemPipelineFieldEditor::FieldIdentifierClick);
    connect(ui->FieldType, &QComboBox::activated, this, &TVandrelSystemPipelineFieldEditor::FieldTypeClick);
    // Typing and the spinners: a refresh that shows a value writes nothing back.
    connect(ui->DataSize, &QLineEdit::textEdited, this, &TVandrelSystemPipelineFieldEditor::DataSizeChange);
    connect(ui->DataSizeSetter, &TQxNumericSpinner::Clicked, this,
            &TVandrelSystemPipelineFieldEditor::DataSizeChange);
    connect(ui->DisplayWidth, &QLineEdit::textEdited, this,
            &TVandrelSystemPipelineFieldEditor::DisplayWidthChange);
    connect(ui->DisplayWidthSetter, &TQxNumericSpinner::Clicked, this,
            &TVandrelSystemPipelineFieldEditor::DisplayWidthChange);
    connect(ui->FieldTag, &QLineEdit::textEdited, this, &TVandrelSystemPipelineFieldEditor::FieldTagChange);
    connect(ui->FieldTagSetter, &TQxNumericSpinner::Clicked, this,
            &TVandrelSystemPipelineFieldEditor::FieldTagChange);
    for (TQxNumericEdit *edit : {ui->DataSize, ui->DisplayWidth, ui->FieldTag})
        connect(edit, &QLineEdit::editingFinished, this, &TVandrelSystemPipelineFieldEditor::numberExit);

    FillPropertiesPage();
    qxSetUpEditorWindow(this, true);
    qxPlaceEditorWindow(this, true);
}

void TVandrelSystemPipelineFieldEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!FPipeline)
        return;
    setWindowTitle(FPipeline->Name());
    if (FFilled)
        return;
    FFilled = true;
    fillLists();
    fitFieldList();
}

void TVandrelSystemPipelineFieldEditor::fitFieldList()
{
    // The field list is 185 pixels wide, or as wide as its longest name needs in the platform's font;
    // the window grows by what the list needs beyond it.
    QListWidget *list = ui->FieldList;
    const QMargins margins = ui->pnlFields->layout()->contentsMargins();
    const int needed = std::max(185,
                                list->sizeHintForColumn(0) + 2 * list->frameWidth()
                                    + list->verticalScrollBar()->sizeHint().width() + margins.left()
                                    + margins.right() + 4);
    const int properties = std::max(ui->pnlFieldProperties->minimumSizeHint().width(), width() - 185);
    resize(std::max(width(), needed + ui->splitter->handleWidth() + properties), height());
    ui->splitter->setSizes({needed, properties});
}

void TVandrelSystemPipelineFieldEditor::closeEvent(QCloseEvent *event)
{
    // A name typed but not yet left counts, as leaving the edit would have made it.
    if (ui->FieldName->hasFocus())
        FieldNameExit();
    if (FPipeline && FPipeline->FieldEditorForm == this)
        FPipeline->FieldEditorForm = nullptr;
    FPipeline = nullptr;
    event->accept();
}

void TVandrelSystemPipelineFieldEditor::fillLists()
{
    const QListWidgetItem *selectedBefore = selectedItem();
    const int selected = selectedBefore ? ui->FieldList->row(selectedBefore) : -1;
    ui->FieldList->clear();
    const QList<tQxSystemField> &fields = FPipeline->FieldEntries;
    for (qsizetype i = 0; i < fields.size(); ++i)
        ui->FieldList->addItem(new FieldItem(fields.at(i).FieldName, int(i)));

    ui->FieldType->clear();
    for (int ordinal = dtBoolean; ordinal <= dtGraphic; ++ordinal)
        insertSorted(ui->FieldType, dataTypeCaption(ordinal).text(), ordinal);

    ui->FieldIdentifier->clear();
    for (const tQxSystemField &builtIn : QxSystemPipelineBuiltInFields())
        addIdentifierEntry(QStringLiteral("%1 [%2]").arg(builtIn.FieldName).arg(builtIn.FieldIdentifier),
                           builtIn.FieldIdentifier);
    for (const tQxSystemField &field : fields) {
        if (field.FieldIdentifier >= 0 && ui->FieldIdentifier->findData(field.FieldIdentifier) < 0)
            addIdentifierEntry(QStringLiteral("user defined [%1]").arg(field.FieldIdentifier),
                               field.FieldIdentifier);
    }
    SetItemIndex(selected);
}

void TVandrelSystemPipelineFieldEditor::addIdentifierEntry(const QString &caption, qint32 identifier)
{
    insertSorted(ui->FieldIdentifier, caption, identifier);
}

// ---- The selection ---------------------------------------------------------------------------------

QListWidgetItem *TVandrelSystemPipelineFieldEditor::selectedItem() const
{
    // The selected entry, not the current one: the list makes its first entry current (unselected) as
    // soon as it has the keyboard, and that chooses no field.
    const QList<QListWidgetItem *> selected = ui->FieldList->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int TVandrelSystemPipelineFieldEditor::currentFieldIndex() const
{
    const QListWidgetItem *item = selectedItem();
    if (!FPipeline || !item)
        return -1;
    const int index = item->data(FieldIndexRole).toInt();
    return index >= 0 && index < FPipeline->FieldEntries.size() ? index : -1;
}

tQxSystemField *TVandrelSystemPipelineFieldEditor::CurrentField() const
{
    const int index = currentFieldIndex();
    return index < 0 ? nullptr : &FPipeline->FieldEntries[index];
}

void TVandrelSystemPipelineFieldEditor::SetItemIndex(int index)
{
    if (index >= 0 && index < ui->FieldList->count()) {
        ui->FieldList->setCurrentRow(index);
    } else {
        ui->FieldList->setCurrentRow(-1);
        ui->FieldList->clearSelection();
    }
    FillPropertiesPage();
}

void TVandrelSystemPipelineFieldEditor::FieldListClick()
{
    showRefusal({});
    FillPropertiesPage();
}

void TVandrelSystemPipelineFieldEditor::FillPropertiesPage()
{
    const tQxSystemField *field = CurrentField();
    if (!field) {
        ui->lbProperties->setText(QStringLiteral("Properties:"));
    } else {
        ui->lbProperties->setText(QStringLiteral("Properties: ") + field->FieldName);
        // A field added or renamed may have moved out of sight in the sorted list.
        ui->FieldList->scrollToItem(selectedItem());
        ui->FieldName->setText(field->FieldName);
        ui->FieldIdentifier->setCurrentIndex(ui->FieldIdentifier->findData(field->FieldIdentifier));
        ui->FieldType->setCurrentIndex(ui->FieldType->findData(int(field->DataType)));
        ui->DataSize->SetValue(Variant(field->DataSize));
        ui->DisplayWidth->SetValue(Variant(field->DisplayWidth));
        ui->FieldTag->SetValue(Variant(field->FieldTag));
    }
    SetEnabledForEntry();
}

void TVandrelSystemPipelineFieldEditor::SetEnabledForEntry()
{
    const tQxSystemField *field = CurrentField();
    ui->btnRemove->setEnabled(field != nullptr);
    if (!field) {
        ui->pnlFieldProperties->setEnabled(false);
        ui->FieldName->clear();
        ui->FieldIdentifier->setCurrentIndex(-1);
        ui->FieldType->setCurrentIndex(ui->FieldType->findData(int(dtInteger)));
        ui->DataSize->SetValue(Variant(qint32(4)));
        setWritable(ui->DataSize, false);
        ui->DataSizeSetter->setEnabled(false);
        ui->DisplayWidth->SetValue(Variant(qint32(4)));
        return;
    }
    ui->pnlFieldProperties->setEnabled(true);
    ui->FieldType->setEnabled(true);
    for (TQxNumericEdit *edit : {ui->DataSize, ui->DisplayWidth, ui->FieldTag})
        setWritable(edit, true);
    for (TQxNumericSpinner *spinner : {ui->DataSizeSetter, ui->DisplayWidthSetter, ui->FieldTagSetter})
        spinner->setEnabled(true);
    if (field->FieldIdentifier < 0) {
        // A built-in value has its own type and size and hands no tag to anyone; only how wide it shows
        // is the user's to choose.
        ui->FieldType->setEnabled(false);
        setWritable(ui->DataSize, false);
        ui->DataSizeSetter->setEnabled(false);
        setWritable(ui->FieldTag, false);
        ui->FieldTagSetter->setEnabled(false);
        return;
    }
    const bool sized = hasChosenSize(field->DataType);
    setWritable(ui->DataSize, sized);
    ui->DataSizeSetter->setEnabled(sized);
}

// ---- Adding and removing -------------------------------------------------------------------------

void TVandrelSystemPipelineFieldEditor::btnAddClick()
{
    if (!FPipeline)
        return;
    QList<tQxSystemField> &fields = FPipeline->FieldEntries;
    tQxSystemField field;
    // Named after its place; a later place when a field kept the name an earlier one had.
    int number = int(fields.size());
    while (FPipeline->IndexOfFieldEntry(QStringLiteral("New Field (%1)").arg(number)) >= 0)
        ++number;
    field.FieldName = QStringLiteral("New Field (%1)").arg(number);
    qint32 largest = 0;
    for (const tQxSystemField &other : std::as_const(fields))
        largest = std::max(largest, other.FieldIdentifier);
    field.FieldIdentifier = largest + 1;
    field.DataType = dtInteger;
    field.DataSize = SizeOfDataType(dtInteger);
    field.DisplayWidth = 6;
    field.FieldTag = 0;
    fields.append(field);
    // Once for each identifier: a field that chose the identifier of another field left it free.
    if (ui->FieldIdentifier->findData(field.FieldIdentifier) < 0)
        addIdentifierEntry(QStringLiteral("%1 (user defined)").arg(field.FieldIdentifier),
                           field.FieldIdentifier);

    auto *item = new FieldItem(field.FieldName, int(fields.size() - 1));
    ui->FieldList->addItem(item);
    ui->FieldList->setCurrentItem(item);
    showRefusal({});
    FillPropertiesPage();
    refreshPipeline();
    // Renaming follows naturally: typing replaces the made-up name.
    ui->FieldName->setFocus();
    ui->FieldName->selectAll();
}

void TVandrelSystemPipelineFieldEditor::btnRemoveClick()
{
    const int index = currentFieldIndex();
    if (index < 0)
        return;
    const int row = ui->FieldList->row(selectedItem());
    FPipeline->FieldEntries.removeAt(index);
    delete ui->FieldList->takeItem(row);
    for (int i = 0; i < ui->FieldList->count(); ++i) {
        QListWidgetItem *item = ui->FieldList->item(i);
        const int fieldIndex = item->data(FieldIndexRole).toInt();
        if (fieldIndex > index)
            item->setData(FieldIndexRole, fieldIndex - 1);
    }
    showRefusal({});
    SetItemIndex(std::min(row, ui->FieldList->count() - 1));
    // The field objects follow at once: a field that is gone is no longer offered to drag onto the
    // report.
    refreshPipeline();
}

// ---- Editing the selected field ------------------------------------------------------------------

QString TVandrelSystemPipelineFieldEditor::nameRefusal(const QString &name, int fieldIndex) const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("A field needs a name: the name stays \"%1\".")
            .arg(FPipeline->FieldEntries.at(fieldIndex).FieldName);
    if (name.contains(QLatin1Char(',')) || name.contains(QLatin1Char(':')))
        return QStringLiteral("A field name holds no comma and no colon: the report keeps its fields as "
                              "a list that they separate.");
    const QList<tQxSystemField> &fields = FPipeline->FieldEntries;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i != fieldIndex && fields.at(i).FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("There is a field named \"%1\" already: a report could read only one of "
                                  "the two.")
                .arg(fields.at(i).FieldName);
    }
    return {};
}

void TVandrelSystemPipelineFieldEditor::FieldNameExit()
{
    const int index = currentFieldIndex();
    if (index < 0)
        return;
    tQxSystemField &field = FPipeline->FieldEntries[index];
    const QString name = ui->FieldName->text();
    if (name == field.FieldName)
        return;
    if (const QString refusal = nameRefusal(name, index); !refusal.isEmpty()) {
        ui->FieldName->setText(field.FieldName);
        showRefusal(refusal);
        return;
    }
    // The value depends on the identifier alone: a built-in field renamed yields what it did.
    field.FieldName = name;
    selectedItem()->setText(name);
    showRefusal({});
    FillPropertiesPage();
    refreshPipeline();
}

void TVandrelSystemPipelineFieldEditor::FieldIdentifierClick()
{
    tQxSystemField *field = CurrentField();
    if (!field || ui->FieldIdentifier->currentIndex() < 0)
        return;
    const qint32 identifier = ui->FieldIdentifier->currentData().toInt();
    field->FieldIdentifier = identifier;
    if (identifier < 0) {
        const BuiltInShape shape = shapeOfBuiltIn(identifier);
        field->DataType = shape.dataType;
        field->DisplayWidth = shape.displayWidth;
        field->DataSize = shape.dataSize;
        field->FieldTag = 0;
    } else {
        // Fields that share an identifier share what the application hands over for it: the last other
        // field of that identifier gives its shape. (Counting the field itself, a field added last would
        // only ever find itself.)
        const QList<tQxSystemField> &fields = FPipeline->FieldEntries;
        const int current = currentFieldIndex();
        for (qsizetype i = fields.size() - 1; i >= 0; --i) {
            if (i != current && fields.at(i).FieldIdentifier == identifier) {
                const tQxSystemField model = fields.at(i);
                field->DataType = model.DataType;
                field->DataSize = model.DataSize;
                field->DisplayWidth = model.DisplayWidth;
                break;
            }
        }
    }
    showRefusal({});
    FillPropertiesPage();
    refreshPipeline();
}

void TVandrelSystemPipelineFieldEditor::FieldTypeClick()
{
    tQxSystemField *field = CurrentField();
    if (!field || ui->FieldType->currentIndex() < 0)
        return;
    field->DataType = static_cast<TppDataType>(ui->FieldType->currentData().toInt());
    field->DataSize = SizeOfDataType(field->DataType);
    ui->DataSize->SetValue(Variant(field->DataSize));
    showRefusal({});
    SetEnabledForEntry();
    refreshPipeline();
}

bool TVandrelSystemPipelineFieldEditor::takeNumber(const QLabel *caption, const TQxNumericEdit *edit,
                                                   qint32 kept, qint32 &number)
{
    const QString text = edit->text().trimmed();
    bool ok = true;
    number = text.isEmpty() ? 0 : text.toInt(&ok); // an emptied edit stands for 0
    if (ok) {
        showRefusal({});
        return true;
    }
    // Only a number beyond what a field keeps gets here: the edits take nothing but digits and a sign.
    const qint32 smallest = edit->AcceptNegative() ? std::numeric_limits<qint32>::min() : 0;
    showRefusal(QStringLiteral("%1 takes a whole number from %2 to %3: the field keeps %4.")
                    .arg(caption->text())
                    .arg(smallest)
                    .arg(std::numeric_limits<qint32>::max())
                    .arg(kept));
    return false;
}

void TVandrelSystemPipelineFieldEditor::DataSizeChange()
{
    qint32 size = 0;
    tQxSystemField *field = CurrentField();
    if (takeNumber(ui->lbDataSize, ui->DataSize, field ? field->DataSize : 0, size) && field)
        field->DataSize = size;
    refreshPipeline();
}

void TVandrelSystemPipelineFieldEditor::DisplayWidthChange()
{
    qint32 width = 0;
    tQxSystemField *field = CurrentField();
    if (takeNumber(ui->lbDisplayWidth, ui->DisplayWidth, field ? field->DisplayWidth : 0, width) && field)
        field->DisplayWidth = width;
    refreshPipeline();
}

void TVandrelSystemPipelineFieldEditor::FieldTagChange()
{
    qint32 tag = 0;
    tQxSystemField *field = CurrentField();
    if (takeNumber(ui->lbFieldTag, ui->FieldTag, field ? field->FieldTag : 0, tag) && field)
        field->FieldTag = tag;
    refreshPipeline();
}

void TVandrelSystemPipelineFieldEditor::numberExit()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    bool ok = true;
    if (edit && !edit->text().trimmed().isEmpty())
        edit->text().trimmed().toInt(&ok);
    // A refused number leaves the edit showing what the field keeps.
    if (!ok)
        FillPropertiesPage();
}

void TVandrelSystemPipelineFieldEditor::showRefusal(const QString &text)
{
    ui->lbRefusal->setText(text);
    ui->lbRefusal->setVisible(!text.isEmpty());
}

void TVandrelSystemPipelineFieldEditor::refreshPipeline()
{
    if (!FPipeline)
        return;
    FPipeline->FreeFields();
    FPipeline->CreateDefaultFields();
    FPipeline->PropertyChange();
}

// ---- Library start and end -----------------------------------------------------------------------

namespace {

int unitStartCount = 0;

} // namespace

void VandrelSystemPipelineFieldEditorFormInitialization()
{
    if (unitStartCount++ != 0)
        return;
    TppDesignCommand command;
    command.name = QStringLiteral("SystemPipelineFieldsEditor");
    command.caption = rsSPPMEdit.text();
    command.run = [](TComponent *component, QWidget *) {
        TVandrelSystemPipelineFieldEditor::ShowFor(qobject_cast<TQxSystemPipeline *>(component));
    };
    ppRegisterDesignCommand(&TQxSystemPipeline::staticMetaObject, command);
}

void VandrelSystemPipelineFieldEditorFormFinalization()
{
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    ppUnRegisterDesignCommands(&TQxSystemPipeline::staticMetaObject);
}
