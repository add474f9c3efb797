// Source/editors/VandrelDataBlock.cpp
//
// The data block: the shared field choice, bound to the component's DataPipeline, DataField and
// DisplayFormat.
#include "Source/editors/VandrelDataBlock.h"

#include "Host/data/DataPipeline.h"
#include "Host/data/Field.h"
#include "Source/components/VandrelControls.h"
#include "Source/editors/VandrelFieldChoice.h"
#include "Source/editors/VandrelFormatPage.h"
#include "ui_VandrelDataBlock.h"

TVandrelDataBlock::TVandrelDataBlock(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelDataBlock>())
{
    ui->setupUi(this);
}

TVandrelDataBlock::~TVandrelDataBlock() = default;

void TVandrelDataBlock::SetFormatPage(TVandrelFormatPage *page)
{
    Q_ASSERT(!FChoice);
    FFormatPage = page;
}

TVandrelFieldChoice *TVandrelDataBlock::Choice()
{
    if (!FChoice) {
        FChoice = new TVandrelFieldChoice(ui->thePipeline, ui->theField,
                                          FFormatPage ? FFormatPage->FormatEdit() : nullptr,
                                          FFormatPage ? FFormatPage->Samples() : nullptr, this);
        connect(FChoice, &TVandrelFieldChoice::PipelineClicked, this, &TVandrelDataBlock::PipelineClick);
        connect(FChoice, &TVandrelFieldChoice::FieldClicked, this, &TVandrelDataBlock::FieldClick);
        connect(FChoice, &TVandrelFieldChoice::FormatEdited, this, &TVandrelDataBlock::FormatChange);
    }
    return FChoice;
}

QWidget *TVandrelDataBlock::PipelineList() const
{
    return ui->thePipeline;
}

void TVandrelDataBlock::Refresh()
{
    TVandrelCustomComponent *component = Component();
    if (!component)
        return;
    TVandrelFieldChoice *choice = Choice();
    if (choice->TheComponent() != component)
        choice->SetTheComponent(component);
    // Without a pipeline of its own the component prints from the report's.
    choice->SetPipeline(component->DataPipeline());
    if (!choice->Pipeline())
        choice->SetPipeline(choice->MainPipeline());
    if (choice->Pipeline())
        choice->SetField(choice->FieldNamed(component->DataField()));
    if (FFormatPage)
        choice->SetFormat(component->DisplayFormat());
}

void TVandrelDataBlock::PipelineClick()
{
    if (updating())
        return;
    // The field keeps its name: the refresh that follows selects it in the new pipeline, if it is there.
    Component()->SetDataPipeline(FChoice->Pipeline());
    written();
}

void TVandrelDataBlock::FieldClick()
{
    if (updating())
        return;
    // The field is one of the pipeline shown. A component without a pipeline of its own shows the
    // report's and takes it with the field: otherwise it would print nothing while the editor shows a
    // pipeline chosen.
    TppDataPipeline *shown = FChoice->Pipeline();
    const QString fieldName = FChoice->Field() ? FChoice->Field()->FieldName() : QString();
    writeTogether([&] {
        if (!fieldName.isEmpty() && !Component()->DataPipeline())
            Component()->SetDataPipeline(shown);
        Component()->SetDataField(fieldName);
    });
}

void TVandrelDataBlock::FormatChange(const QString &format)
{
    if (updating() || !FFormatPage)
        return;
    Component()->SetDisplayFormat(format);
    written();
}
