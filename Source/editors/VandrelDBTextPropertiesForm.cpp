// Source/editors/VandrelDBTextPropertiesForm.cpp
//
// The data text editor: all of it is shared blocks; the format page is the data block's.
#include "Source/editors/VandrelDBTextPropertiesForm.h"

#include "Source/editors/VandrelAppearancePage.h"
#include "Source/editors/VandrelDataBlock.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "ui_VandrelDBTextPropertiesForm.h"

TVandrelDBTextProperties::TVandrelDBTextProperties(TComponent *owner, TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelDBTextProperties>())
{
    ui->setupUi(this);
    qxSetUpEditorWindow(this, false);
    ui->AppearancePage->UseStandardColors();
    // The format page is handed to the data block before anything calls Choice(), which
    // SetFormatPage requires. The choice is then built with this page's format edit and samples,
    // so DisplayFormat is shown and written.
    ui->DataBlock->SetFormatPage(ui->FormatPage);
    ui->PageControl->setCurrentWidget(ui->tsGeneral);
    ui->DataBlock->PipelineList()->setFocus();

    // The component is bound as passed, without a cast, along with the shared blocks only.
    RequireComponent(component);
    BindComponent(
        component,
        {ui->DataBlock, ui->UserNameField, ui->ZeroBehaviorBox, ui->PositionPage, ui->AppearancePage},
        ui->Properties);
    qxFitSwitches(ui->Properties, ui->pnlRightProperties);
    qxPlaceEditorWindow(this, false);
}

TVandrelDBTextProperties::~TVandrelDBTextProperties() = default;
