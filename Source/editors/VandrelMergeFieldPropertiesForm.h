// Source/editors/VandrelMergeFieldPropertiesForm.h
//
// The merge-field picker: the user chooses a pipeline, one of its fields and a display format instead of
// typing a reference, and gets back the reference text ({Pipeline.Field:format}) the text components
// merge when they print. The text editors open it modally, preloaded with the reference under the caret.
#pragma once
#include "Source/VandrelExport.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TVandrelMergeFieldProperties;
}
class TComponent;
class TppDataPipeline;
class TppField;
class TVandrelCustomComponent;
class TVandrelFieldChoice;

class VANDREL_RT_EXPORT TVandrelMergeFieldProperties : public QDialog
{
    Q_OBJECT

public:
    explicit TVandrelMergeFieldProperties(QWidget *parent = nullptr);
    ~TVandrelMergeFieldProperties() override;

    // The component the reference is for. Its module gives the pipelines offered, its report the main
    // pipeline, which is chosen to start with.
    void SetTheComponent(TVandrelCustomComponent *component);
    TVandrelCustomComponent *TheComponent() const;
    // Where pipelines are listed and found by name; choosing another clears pipeline, field and format.
    void SetUltimateOwner(TComponent *owner);

    // Each choice below raises VandrelException "UltimateOwner property cannot be nil" when there is
    // no ultimate owner yet.
    // Chooses the pipeline (nullptr: none). A field of the same name as the one chosen stays chosen.
    void SetPipeline(TppDataPipeline *pipeline);
    // Chooses a field of the chosen pipeline (nullptr: none). A field of another data type brings the
    // formats that suit it, and clears the format.
    void SetField(TppField *field);
    void SetFormat(const QString &format);
    // Chooses what an existing reference names; a pipeline or field that is not found stays unchosen.
    // An empty reference changes nothing.
    void SetMergeField(const QString &reference);

    // The reference for the current choice; empty unless a pipeline and a field are chosen. The
    // pipeline is left out when it is the report's main pipeline.
    QString GetMergeField() const;

    TppDataPipeline *Pipeline() const;
    TppField *Field() const;
    QString Format() const;

private:
    void FormCreate();

    std::unique_ptr<Ui::TVandrelMergeFieldProperties> ui;
    // The lists, the format and the samples, as the data editors choose them too.
    TVandrelFieldChoice *FChoice = nullptr;
};
