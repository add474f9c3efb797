// Source/editors/VandrelMergeFieldPropertiesForm.cpp
//
// The merge-field picker's choices: lists filled the first time they are needed, the field list again
// whenever the pipeline changes, and the format samples whenever the field's data type changes.
#include "Source/editors/VandrelMergeFieldPropertiesForm.h"

#include "Host/data/DataPipeline.h"
#include "Host/data/DesignFields.h"
#include "Host/data/Field.h"
#include "Host/model/Strings.h"
#include "Host/report/Report.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelTypes.h"
#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "ui_VandrelMergeFieldPropertiesForm.h"

#include <QPushButton>

#include <algorithm>

namespace {

// Fills a drop-down list from named, attached entries in the order of their names, ignoring case.
void fillSorted(QComboBox *combo, const TStrings &entries)
{
    QList<std::pair<QString, QObject *>> sorted;
    for (int i = 0; i < entries.Count(); ++i)
        sorted.append({entries.Strings(i), entries.Objects(i)});
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const auto &[name, object] : sorted)
        combo->addItem(name, QVariant::fromValue(object));
    combo->setCurrentIndex(-1);
}

void selectObject(QComboBox *combo, const QObject *object)
{
    const QSignalBlocker quiet(combo);
    int found = -1;
    for (int index = 0; index < combo->count() && object; ++index) {
        if (combo->itemData(index).value<QObject *>() == object)
            found = index;
    }
    combo->setCurrentIndex(found);
}

template<typename T> T *objectAt(const QComboBox *combo, int index)
{
    return index < 0 ? nullptr : qobject_cast<T *>(combo->itemData(index).value<QObject *>());
}

} // namespace

TVandrelMergeFieldProperties::TVandrelMergeFieldProperties(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TVandrelMergeFieldProperties>())
{
    ui->setupUi(this);
    FormCreate();
}

TVandrelMergeFieldProperties::~TVandrelMergeFieldProperties() = default;

void TVandrelMergeFieldProperties::FormCreate()
{
    // A small tool window above the editor that opened it; the size its lists need, not more.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(QSize(540, 179).expandedTo(sizeHint()));
    PositionFormNearCursor(this);
    ui->btnOk->setDefault(true);
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->thePipeline, &QComboBox::activated, this, &TVandrelMergeFieldProperties::thePipelineClick);
    connect(ui->theField, &QComboBox::activated, this, &TVandrelMergeFieldProperties::theFieldClick);
    connect(ui->theFormat, &QLineEdit::textChanged, this, &TVandrelMergeFieldProperties::theFormatChange);
    connect(ui->FormatSamples, &TVandrelFormatSampleList::FormatChosen, this,
            &TVandrelMergeFieldProperties::SetFormat);
}

// ---------------------------------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------------------------------

void TVandrelMergeFieldProperties::SetTheComponent(TVandrelCustomComponent *component)
{
    if (component == FTheComponent)
        return;
    FTheComponent = component;
    SetUltimateOwner(QxPipelineOwner(component));
    if (component && component->Band() && component->Report())
        SetPipeline(component->Report()->DataPipeline());
}

void TVandrelMergeFieldProperties::SetUltimateOwner(TComponent *owner)
{
    if (owner == FUltimateOwner)
        return;
    FUltimateOwner = owner;
    // Lists of another owner's pipelines would offer what the new owner cannot see.
    {
        const QSignalBlocker quiet(ui->thePipeline);
        ui->thePipeline->clear();
    }
    if (!owner) {
        // Nothing can be chosen without an owner: forget the choice without refilling anything.
        FPipeline = nullptr;
        FField = nullptr;
        const QSignalBlocker quietFields(ui->theField);
        ui->theField->clear();
        ui->theFormat->clear();
        return;
    }
    SetPipeline(nullptr);
    SetField(nullptr);
    SetFormat(QString());
}

void TVandrelMergeFieldProperties::requireUltimateOwner() const
{
    if (!FUltimateOwner)
        throw VandrelException(QString(rsMFNeedUOwner));
}

TVandrelCustomComponent *TVandrelMergeFieldProperties::TheComponent() const
{
    return FTheComponent;
}

TppDataPipeline *TVandrelMergeFieldProperties::Pipeline() const
{
    return FPipeline;
}

TppField *TVandrelMergeFieldProperties::Field() const
{
    return FField;
}

TppDataPipeline *TVandrelMergeFieldProperties::mainPipeline() const
{
    const TppReport *report = FTheComponent ? FTheComponent->Report() : nullptr;
    return report ? report->DataPipeline() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Choosing
// ---------------------------------------------------------------------------------------------------

void TVandrelMergeFieldProperties::fillPipelines()
{
    TStrings pipelines;
    QxBuildPipelineList(FUltimateOwner, &pipelines);
    fillSorted(ui->thePipeline, pipelines);
}

void TVandrelMergeFieldProperties::fillFields()
{
    TStrings fields;
    QxBuildFieldList(FPipeline, &fields);
    if (fields.isEmpty()) {
        for (TppField *field : describedFields(FPipeline))
            fields.Add(field->FieldName(), field);
    }
    fillSorted(ui->theField, fields);
}

QList<TppField *> TVandrelMergeFieldProperties::describedFields(TppDataPipeline *pipeline)
{
    if (!pipeline)
        return {};
    if (const auto made = FDescribedFields.constFind(pipeline); made != FDescribedFields.cend())
        return *made;
    if (!FDescribedFieldOwner)
        FDescribedFieldOwner = std::make_unique<TComponent>();
    QList<TppField *> fields;
    for (const TppFieldDescription &description : ppDescribeDesignFields(pipeline)) {
        if (!QxPrintableTypes.contains(description.dataType))
            continue;
        auto *field = new TppField(FDescribedFieldOwner.get());
        field->SetFieldName(description.name);
        field->SetDataType(description.dataType);
        fields.append(field);
    }
    FDescribedFields.insert(pipeline, fields);
    return fields;
}

TppField *TVandrelMergeFieldProperties::fieldNamed(const QString &name)
{
    if (!FPipeline || name.isEmpty())
        return nullptr;
    if (TppField *field = FPipeline->FieldObjectForFieldName(name))
        return field;
    for (TppField *field : describedFields(FPipeline)) {
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

void TVandrelMergeFieldProperties::SetPipeline(TppDataPipeline *pipeline)
{
    requireUltimateOwner();
    if (ui->thePipeline->count() == 0)
        fillPipelines();
    if (pipeline == FPipeline)
        return;
    // The field is carried over by its name, which the next pipeline may have too.
    const QString fieldName = FField ? FField->FieldName() : QString();
    FPipeline = pipeline;
    {
        const QSignalBlocker quiet(ui->theField);
        ui->theField->clear();
    }
    selectObject(ui->thePipeline, pipeline);
    SetField(fieldNamed(fieldName));
}

void TVandrelMergeFieldProperties::SetField(TppField *field)
{
    requireUltimateOwner();
    if (FPipeline && ui->theField->count() == 0)
        fillFields();
    if (field == FField)
        return;
    const TppDataType oldType = FField ? FField->DataType() : dtNotKnown;
    FField = field;
    if (!field) {
        SetFormat(QString());
        return;
    }
    selectObject(ui->theField, field);
    // A field of the same type keeps the format chosen for the one before it.
    if (field->DataType() != oldType) {
        ui->FormatSamples->Fill(FTheComponent, field->DataType());
        SetFormat(QString());
    }
}

void TVandrelMergeFieldProperties::SetFormat(const QString &format)
{
    requireUltimateOwner();
    if (format == FFormat)
        return;
    FFormat = format;
    ui->theFormat->setText(format);
}

void TVandrelMergeFieldProperties::theFormatChange(const QString &text)
{
    FFormat = text;
}

TppDataPipeline *TVandrelMergeFieldProperties::findPipeline(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    // A pipeline the module owns itself; else one it offers from its reports' or the application's data
    // modules, found as a printed reference finds it.
    if (auto *owned = qobject_cast<TppDataPipeline *>(FUltimateOwner->FindComponent(name)))
        return owned;
    for (int index = 0; index < ui->thePipeline->count(); ++index) {
        if (ui->thePipeline->itemText(index).compare(name, Qt::CaseInsensitive) == 0)
            return objectAt<TppDataPipeline>(ui->thePipeline, index);
    }
    return nullptr;
}

void TVandrelMergeFieldProperties::SetMergeField(const QString &reference)
{
    requireUltimateOwner();
    if (reference.isEmpty())
        return;
    SetPipeline(nullptr);
    SetField(nullptr);
    SetFormat(QString());
    QString pipelineName, fieldName, format;
    QxMergeFieldBreakIntoConstituents(reference, mainPipeline(), pipelineName, fieldName, format);
    SetPipeline(findPipeline(pipelineName));
    if (!FPipeline)
        return;
    TppField *field = fieldNamed(fieldName);
    SetField(field);
    if (field)
        SetFormat(format);
}

QString TVandrelMergeFieldProperties::GetMergeField() const
{
    if (!FPipeline || !FField)
        return {};
    return QxMakeMergeField(mainPipeline(), FPipeline, FField, FFormat);
}

// ---------------------------------------------------------------------------------------------------
// The lists
// ---------------------------------------------------------------------------------------------------

void TVandrelMergeFieldProperties::thePipelineClick(int index)
{
    SetPipeline(objectAt<TppDataPipeline>(ui->thePipeline, index));
}

void TVandrelMergeFieldProperties::theFieldClick(int index)
{
    SetField(objectAt<TppField>(ui->theField, index));
}
