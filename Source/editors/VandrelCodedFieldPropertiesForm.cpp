// Source/editors/VandrelCodedFieldPropertiesForm.cpp
//
// The coded field editor: the shared blocks, the data block offering numeric fields only and without a
// format, and the code values page.
#include "Source/editors/VandrelCodedFieldPropertiesForm.h"

#include "Source/editors/VandrelAppearancePage.h"
#include "Source/editors/VandrelCodeValuesPage.h"
#include "Source/editors/VandrelDataBlock.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "Source/editors/VandrelFieldChoice.h"
#include "ui_VandrelCodedFieldPropertiesForm.h"

TVandrelCodedFieldProperties::TVandrelCodedFieldProperties(TComponent *owner,
                                                           TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelCodedFieldProperties>())
{
    ui->setupUi(this);
    qxSetUpEditorWindow(this, false);
    ui->AppearancePage->UseStandardColors();
    // Calling Choice() here builds the field choice, and no SetFormatPage comes before it, so the
    // choice has no format edit or samples. SetFormatPage cannot come later either, because it
    // asserts that no choice exists yet.
    ui->DataBlock->Choice()->SetFieldFilter(&TVandrelCodedFieldProperties::IsCodableType);
    ui->PageControl->setCurrentWidget(ui->tsGeneral);
    ui->DataBlock->PipelineList()->setFocus();

    // qobject_cast gives nullptr for any component that is not a TQxCodedField or a descendant, so
    // RequireComponent receives nullptr in that case rather than the component.
    auto *coded = qobject_cast<TQxCodedField *>(component);
    RequireComponent(coded);
    // Unlike the data text editor, this editor also binds the code values page alongside the
    // shared blocks.
    BindComponent(coded,
                  {ui->DataBlock, ui->UserNameField, ui->ZeroBehaviorBox, ui->PositionPage,
                   ui->CodeValuesPage, ui->AppearancePage},
                  ui->Properties);
    qxFitSwitches(ui->Properties, ui->pnlRightProperties);
    qxPlaceEditorWindow(this, false);
}

TVandrelCodedFieldProperties::~TVandrelCodedFieldProperties() = default;

bool TVandrelCodedFieldProperties::IsCodableType(TppDataType type)
{
    // Any type not listed here falls to default and returns false, so the field filter leaves it
    // out of the list. For example, dtDate gives true.
    switch (type) {
    case dtBoolean:
    case dtDate:
    case dtTime:
    case dtDateTime:
    case dtInteger:
    case dtSingle:
    case dtDouble:
    case dtExtended:
    case dtLongint:
        return true;
    default:
        return false;
    }
}
