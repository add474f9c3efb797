// Source/editors/VandrelFieldChoice.h
//
// Choosing a data pipeline, one of its fields and a display format with a pipeline list, a field list,
// a format edit and the format samples: the logic the merge-field picker and the data editors share.
// The pipeline list is filled from the pipelines the component's module offers, the field list again
// whenever the pipeline changes, and the samples whenever the chosen field's data type changes; a field
// of the same name stays chosen across pipelines, and a field of another type clears the format.
#pragma once
#include "Host/core/DataType.h"
#include "Source/VandrelExport.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class TComponent;
class TppDataPipeline;
class TppField;
class TVandrelCustomComponent;
class TVandrelFormatSampleList;

class VANDREL_RT_EXPORT TVandrelFieldChoice : public QObject
{
    Q_OBJECT

public:
    // Drives the given controls (not owned). format and samples may be nullptr: a choice of pipeline and
    // field alone.
    TVandrelFieldChoice(QComboBox *pipelines, QComboBox *fields, QLineEdit *format,
                        TVandrelFormatSampleList *samples, QObject *parent = nullptr);
    ~TVandrelFieldChoice() override;

    // The component the choice is for: its report gives the main pipeline, and the samples show how it
    // would print. Its module becomes the ultimate owner.
    void SetTheComponent(TVandrelCustomComponent *component);
    TVandrelCustomComponent *TheComponent() const;
    // Where pipelines are listed and found by name; another owner forgets the whole choice.
    void SetUltimateOwner(TComponent *owner);
    TComponent *UltimateOwner() const;
    // The report's main pipeline, or nullptr.
    TppDataPipeline *MainPipeline() const;

    // Which fields are offered (by data type); all printable ones unless told otherwise. Set before the
    // first choice.
    void SetFieldFilter(std::function<bool(TppDataType)> offered);
    // Which data type's formats the samples offer for the chosen field's type (dtNotKnown without a
    // field); the field's own type unless told otherwise.
    void SetSampleType(std::function<TppDataType(TppDataType fieldType)> sampleType);

    // Raises VandrelException "UltimateOwner property cannot be nil" when there is no ultimate owner;
    // each choice below checks it first.
    void RequireUltimateOwner() const;
    // Chooses the pipeline (nullptr: none). The list is filled the first time.
    void SetPipeline(TppDataPipeline *pipeline);
    // Chooses a field of the chosen pipeline (nullptr: none).
    void SetField(TppField *field);
    // Puts format into the format edit, which tells FormatEdited.
    void SetFormat(const QString &format);
    // Fills the samples again for the chosen field (a calculation of another kind offers other formats).
    void RefillSamples();

    TppDataPipeline *Pipeline() const;
    TppField *Field() const;
    QString Format() const { return FFormat; }
    // The field of the chosen pipeline called name, ignoring case; nullptr when none.
    TppField *FieldNamed(const QString &name);
    // The pipeline called name among those offered; nullptr when none.
    TppDataPipeline *FindPipeline(const QString &name);

Q_SIGNALS:
    // The user picked a pipeline or a field in its list; the choice has already followed.
    void PipelineClicked();
    void FieldClicked();
    // The format edit's text changed, typed or set (a field of another type clears it).
    void FormatEdited(const QString &format);

private:
    void fillPipelines();
    void fillFields();
    // A pipeline without field objects (its data closed in a designer) offers the fields the designer
    // describes; the choice holds field objects of its own for them, made once per pipeline.
    QList<TppField *> describedFields(TppDataPipeline *pipeline);
    void fillSamples();
    void pipelineClick(int index);
    void fieldClick(int index);
    void formatChange(const QString &text);

    QComboBox *FPipelines;
    QComboBox *FFields;
    QLineEdit *FFormatEdit;
    TVandrelFormatSampleList *FSamples;
    std::function<bool(TppDataType)> FOffered;
    std::function<TppDataType(TppDataType)> FSampleType;
    QPointer<TVandrelCustomComponent> FTheComponent;
    QPointer<TComponent> FUltimateOwner;
    QPointer<TppDataPipeline> FPipeline;
    QPointer<TppField> FField;
    QString FFormat;
    // Owns the field objects made for described fields; which pipeline each list describes.
    std::unique_ptr<TComponent> FDescribedFieldOwner;
    QHash<const TppDataPipeline *, QList<TppField *>> FDescribedFields;
};
