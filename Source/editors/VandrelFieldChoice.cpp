// Source/editors/VandrelFieldChoice.cpp
//
// The pipeline, field and format choice: lists filled the first time they are needed, the field list
// again whenever the pipeline changes, and the format samples whenever the field's data type changes.
#include "Source/editors/VandrelFieldChoice.h"

#include "Host/data/DataPipeline.h"
#include "Host/data/DesignFields.h"
#include "Host/data/Field.h"
#include "Host/report/Report.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelTypes.h"
#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "Source/editors/VandrelFormatSampleList.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

// Fills a drop-down list from named, attached entries in the order of their names, ignoring case.
void fillSorted(QComboBox *combo, const TStrings &entries)
{
    QList<std::pair<QString, QObject *>> sorted;
    for (int i = 0; i < entries.Count(); ++i)
        sorted.append({entries.Strings(i), entries.Objects(i)});
    // The stable sort keeps names that are equal apart from case in the order the entries came.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    // Signals are held back so that clearing and refilling tell no handler of a change; the index
    // is then left at -1, so nothing shows as chosen until selectObject picks an entry.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const auto &[name, object] : sorted)
        combo->addItem(name, QVariant::fromValue(object));
    combo->setCurrentIndex(-1);
}

void selectObject(QComboBox *combo, const QObject *object)
{
    const QSignalBlocker quiet(combo);
    // The loop does not stop at a match, so if the same object is attached twice the last entry
    // wins; a null object, or no match, leaves the list showing nothing chosen.
    int found = -1;
    for (int index = 0; index < combo->count() && object; ++index) {
        if (combo->itemData(index).value<QObject *>() == object)
            found = index;
    }
    combo->setCurrentIndex(found);
}

template<typename T> T *objectAt(const QComboBox *combo, int index)
{
    // An index of -1, or an entry whose object is of another type, gives nullptr.
    return index < 0 ? nullptr : qobject_cast<T *>(combo->itemData(index).value<QObject *>());
}

} // namespace

TVandrelFieldChoice::TVandrelFieldChoice(QComboBox *pipelines, QComboBox *fields, QLineEdit *format,
                                         TVandrelFormatSampleList *samples, QObject *parent)
    : QObject(parent), FPipelines(pipelines), FFields(fields), FFormatEdit(format), FSamples(samples)
{
    // Only activated is followed, which the user's picks raise, so selectObject and the fills
    // never loop back into the choice.
    connect(FPipelines, &QComboBox::activated, this, &TVandrelFieldChoice::pipelineClick);
    connect(FFields, &QComboBox::activated, this, &TVandrelFieldChoice::fieldClick);
    if (FFormatEdit)
        connect(FFormatEdit, &QLineEdit::textChanged, this, &TVandrelFieldChoice::formatChange);
    // A chosen sample goes through SetFormat, whose setText raises textChanged, then formatChange,
    // then FormatEdited.
    if (FSamples)
        connect(FSamples, &TVandrelFormatSampleList::FormatChosen, this, &TVandrelFieldChoice::SetFormat);
}

TVandrelFieldChoice::~TVandrelFieldChoice() = default;

// ---------------------------------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------------------------------

void TVandrelFieldChoice::SetTheComponent(TVandrelCustomComponent *component)
{
    FTheComponent = component;
    // Setting the component always reconsiders the owner; an owner equal to the current one keeps
    // the whole choice as it is.
    SetUltimateOwner(QxPipelineOwner(component));
}

TVandrelCustomComponent *TVandrelFieldChoice::TheComponent() const
{
    return FTheComponent;
}

void TVandrelFieldChoice::SetUltimateOwner(TComponent *owner)
{
    if (owner == FUltimateOwner)
        return;
    FUltimateOwner = owner;
    // Lists of another owner's pipelines would offer what the new owner cannot see.
    {
        const QSignalBlocker quiet(FPipelines);
        FPipelines->clear();
    }
    // This path clears the state directly, because SetPipeline, SetField and SetFormat would throw
    // through RequireUltimateOwner with no owner.
    if (!owner) {
        // Nothing can be chosen without an owner: forget the choice without refilling anything.
        FPipeline = nullptr;
        FField = nullptr;
        const QSignalBlocker quietFields(FFields);
        FFields->clear();
        if (FFormatEdit)
            FFormatEdit->clear();
        return;
    }
    // The pipeline list was just cleared, so SetPipeline refills it from the new owner before
    // choosing none.
    SetPipeline(nullptr);
    SetField(nullptr);
    SetFormat(QString());
}

TComponent *TVandrelFieldChoice::UltimateOwner() const
{
    return FUltimateOwner;
}

TppDataPipeline *TVandrelFieldChoice::MainPipeline() const
{
    // Without a component, or with a component that has no report, there is no main pipeline.
    const TppReport *report = FTheComponent ? FTheComponent->Report() : nullptr;
    return report ? report->DataPipeline() : nullptr;
}

void TVandrelFieldChoice::SetFieldFilter(std::function<bool(TppDataType)> offered)
{
    FOffered = std::move(offered);
}

void TVandrelFieldChoice::SetSampleType(std::function<TppDataType(TppDataType)> sampleType)
{
    FSampleType = std::move(sampleType);
}

void TVandrelFieldChoice::RequireUltimateOwner() const
{
    if (!FUltimateOwner)
        throw VandrelException(QString(rsMFNeedUOwner));
}

TppDataPipeline *TVandrelFieldChoice::Pipeline() const
{
    return FPipeline;
}

TppField *TVandrelFieldChoice::Field() const
{
    return FField;
}

// ---------------------------------------------------------------------------------------------------
// The lists
// ---------------------------------------------------------------------------------------------------

void TVandrelFieldChoice::fillPipelines()
{
    TStrings pipelines;
    QxBuildPipelineList(FUltimateOwner, &pipelines);
    fillSorted(FPipelines, pipelines);
}

void TVandrelFieldChoice::fillFields()
{
    TStrings fields;
    QxBuildFieldList(FPipeline, &fields);
    // A pipeline that lists no field objects falls back to the fields the designer describes.
    if (fields.isEmpty()) {
        for (TppField *field : describedFields(FPipeline))
            fields.Add(field->FieldName(), field);
    }
    // The pipeline knows an open table's types; a described field carries its own.
    TStrings offered;
    for (int i = 0; i < fields.Count(); ++i) {
        auto *field = qobject_cast<TppField *>(fields.Objects(i));
        if (!field)
            continue;
        const TppDataType known = FPipeline->GetFieldDataType(field->FieldName());
        // The pipeline's type wins, and the field's own type is used only when the pipeline
        // reports dtNotKnown; without a filter every listed field is offered. Entries whose object
        // is not a TppField are dropped.
        if (!FOffered || FOffered(known != dtNotKnown ? known : field->DataType()))
            offered.Add(fields.Strings(i), field);
    }
    fillSorted(FFields, offered);
}

QList<TppField *> TVandrelFieldChoice::describedFields(TppDataPipeline *pipeline)
{
    if (!pipeline)
        return {};
    // The lists are keyed by pipeline pointer; even an empty list is stored, so a pipeline that
    // describes no printable field is only asked once.
    if (const auto made = FDescribedFields.constFind(pipeline); made != FDescribedFields.cend())
        return *made;
    if (!FDescribedFieldOwner)
        FDescribedFieldOwner = std::make_unique<TComponent>();
    QList<TppField *> fields;
    for (const TppFieldDescription &description : ppDescribeDesignFields(pipeline)) {
        if (!QxPrintableTypes.contains(description.dataType))
            continue;
        // These field objects belong to the owner component made on first use and live as long as
        // the choice does; described fields whose type is not printable get none.
        auto *field = new TppField(FDescribedFieldOwner.get());
        field->SetFieldName(description.name);
        field->SetDataType(description.dataType);
        fields.append(field);
    }
    FDescribedFields.insert(pipeline, fields);
    return fields;
}

TppField *TVandrelFieldChoice::FieldNamed(const QString &name)
{
    // A pipeline's own field object is preferred; only then are the described fields searched,
    // ignoring case. An empty name, which SetPipeline passes when no field was chosen, finds
    // nothing.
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

TppDataPipeline *TVandrelFieldChoice::FindPipeline(const QString &name)
{
    if (name.isEmpty() || !FUltimateOwner)
        return nullptr;
    // A pipeline the module owns itself; else one it offers from its reports' or the application's data
    // modules, found as a printed reference finds it.
    if (auto *owned = qobject_cast<TppDataPipeline *>(FUltimateOwner->FindComponent(name)))
        return owned;
    // The list may not have been filled yet, so it is filled before searching; the first entry
    // matching the name, ignoring case, wins.
    if (FPipelines->count() == 0)
        fillPipelines();
    for (int index = 0; index < FPipelines->count(); ++index) {
        if (FPipelines->itemText(index).compare(name, Qt::CaseInsensitive) == 0)
            return objectAt<TppDataPipeline>(FPipelines, index);
    }
    return nullptr;
}

void TVandrelFieldChoice::fillSamples()
{
    if (!FSamples)
        return;
    // Without a field, dtNotKnown goes to the sample-type mapping, which may still pick formats to
    // offer.
    const TppDataType fieldType = FField ? FField->DataType() : dtNotKnown;
    FSamples->Fill(FTheComponent, FSampleType ? FSampleType(fieldType) : fieldType);
}

// ---------------------------------------------------------------------------------------------------
// Choosing
// ---------------------------------------------------------------------------------------------------

void TVandrelFieldChoice::SetPipeline(TppDataPipeline *pipeline)
{
    RequireUltimateOwner();
    // The list is filled even when the same pipeline is chosen again, so the first call always
    // leaves it populated.
    if (FPipelines->count() == 0)
        fillPipelines();
    if (pipeline == FPipeline)
        return;
    // The field is carried over by its name, which the next pipeline may have too.
    const QString fieldName = FField ? FField->FieldName() : QString();
    FPipeline = pipeline;
    {
        const QSignalBlocker quiet(FFields);
        // The field list is emptied so that SetField refills it from the new pipeline.
        FFields->clear();
    }
    selectObject(FPipelines, pipeline);
    SetField(FieldNamed(fieldName));
}

void TVandrelFieldChoice::SetField(TppField *field)
{
    RequireUltimateOwner();
    // With no pipeline the field list stays empty and only nullptr can match.
    if (FPipeline && FFields->count() == 0)
        fillFields();
    if (field == FField)
        return;
    // The old type is read before FField is replaced; from no field it is dtNotKnown, so choosing
    // a first field fills the samples unless its own type is also dtNotKnown.
    const TppDataType oldType = FField ? FField->DataType() : dtNotKnown;
    FField = field;
    selectObject(FFields, field);
    if (!field) {
        SetFormat(QString());
        return;
    }
    // A field of the same type keeps the format chosen for the one before it.
    if (field->DataType() != oldType) {
        fillSamples();
        SetFormat(QString());
    }
}

void TVandrelFieldChoice::SetFormat(const QString &format)
{
    RequireUltimateOwner();
    // An unchanged format writes nothing, so no second textChanged or FormatEdited follows.
    if (format == FFormat)
        return;
    FFormat = format;
    // The edit's change tells FormatEdited.
    if (FFormatEdit)
        FFormatEdit->setText(format);
}

void TVandrelFieldChoice::RefillSamples()
{
    fillSamples();
}

void TVandrelFieldChoice::pipelineClick(int index)
{
    SetPipeline(objectAt<TppDataPipeline>(FPipelines, index));
    Q_EMIT PipelineClicked();
}

void TVandrelFieldChoice::fieldClick(int index)
{
    SetField(objectAt<TppField>(FFields, index));
    Q_EMIT FieldClicked();
}

void TVandrelFieldChoice::formatChange(const QString &text)
{
    // Typed text is stored even without an owner, since no owner check runs here.
    FFormat = text;
    Q_EMIT FormatEdited(text);
}
