// Source/editors/VandrelMergeFieldPropertiesForm.cpp
//
// The merge-field picker: the shared pipeline, field and format choice, turned into a reference and back.
#include "Source/editors/VandrelMergeFieldPropertiesForm.h"

#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "Source/editors/VandrelFieldChoice.h"
#include "ui_VandrelMergeFieldPropertiesForm.h"

#include <QPushButton>

TVandrelMergeFieldProperties::TVandrelMergeFieldProperties(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TVandrelMergeFieldProperties>())
{
    ui->setupUi(this);
    // FChoice drives this form's pipeline, field and format controls and the sample list, and the
    // setters and getters below forward to it.
    FChoice = new TVandrelFieldChoice(ui->thePipeline, ui->theField, ui->theFormat, ui->FormatSamples, this);
    FormCreate();
}

TVandrelMergeFieldProperties::~TVandrelMergeFieldProperties() = default;

void TVandrelMergeFieldProperties::FormCreate()
{
    // A small tool window above the editor that opened it; the size its lists need, not more.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The form is at least 540 by 179, and larger along any side where the layout asks for more: a
    // size hint of 600 by 150 gives 600 by 179.
    setFixedSize(QSize(540, 179).expandedTo(sizeHint()));
    PositionFormNearCursor(this);
    ui->btnOk->setDefault(true);
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TVandrelMergeFieldProperties::SetTheComponent(TVandrelCustomComponent *component)
{
    // Passing the current component again returns at once, so the existing choice is not reset to
    // the main pipeline.
    if (component == FChoice->TheComponent())
        return;
    FChoice->SetTheComponent(component);
    // The main pipeline is chosen only for a component that has both a band and a report.
    if (component && component->Band() && component->Report())
        FChoice->SetPipeline(FChoice->MainPipeline());
}

TVandrelCustomComponent *TVandrelMergeFieldProperties::TheComponent() const
{
    return FChoice->TheComponent();
}

void TVandrelMergeFieldProperties::SetUltimateOwner(TComponent *owner)
{
    FChoice->SetUltimateOwner(owner);
}

void TVandrelMergeFieldProperties::SetPipeline(TppDataPipeline *pipeline)
{
    FChoice->SetPipeline(pipeline);
}

void TVandrelMergeFieldProperties::SetField(TppField *field)
{
    FChoice->SetField(field);
}

void TVandrelMergeFieldProperties::SetFormat(const QString &format)
{
    FChoice->SetFormat(format);
}

TppDataPipeline *TVandrelMergeFieldProperties::Pipeline() const
{
    return FChoice->Pipeline();
}

TppField *TVandrelMergeFieldProperties::Field() const
{
    return FChoice->Field();
}

QString TVandrelMergeFieldProperties::Format() const
{
    return FChoice->Format();
}

void TVandrelMergeFieldProperties::SetMergeField(const QString &reference)
{
    // This check runs before the empty test, so it applies to an empty reference too.
    FChoice->RequireUltimateOwner();
    if (reference.isEmpty())
        return;
    // The old choice is cleared first, so a part of the reference that is not found stays unchosen
    // instead of keeping the earlier value.
    FChoice->SetPipeline(nullptr);
    FChoice->SetField(nullptr);
    FChoice->SetFormat(QString());
    QString pipelineName, fieldName, format;
    QxMergeFieldBreakIntoConstituents(reference, FChoice->MainPipeline(), pipelineName, fieldName, format);
    FChoice->SetPipeline(FChoice->FindPipeline(pipelineName));
    // With no pipeline found, the field and format stay cleared.
    if (!FChoice->Pipeline())
        return;
    TppField *field = FChoice->FieldNamed(fieldName);
    FChoice->SetField(field);
    // The format goes in after the field because choosing a field can clear the format.
    if (field)
        FChoice->SetFormat(format);
}

QString TVandrelMergeFieldProperties::GetMergeField() const
{
    // A reference needs both a pipeline and a field.
    if (!FChoice->Pipeline() || !FChoice->Field())
        return {};
    return QxMakeMergeField(FChoice->MainPipeline(), FChoice->Pipeline(), FChoice->Field(),
                            FChoice->Format());
}
