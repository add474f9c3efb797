// Source/editors/VandrelShapePropertiesForm.cpp
//
// The shape properties editor: the General page (figure, name, switches), the Position page and the
// Appearance page (brush and pen), bound to the live shape.
#include "Source/editors/VandrelShapePropertiesForm.h"

#include "Source/VandrelStrings.h"
#include "Source/editors/VandrelColorCustomization.h"
#include "Source/editors/VandrelEditorBlock.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "ui_VandrelShapePropertiesForm.h"

#include <QScopeGuard>

TVandrelShapeProperties::TVandrelShapeProperties(TComponent *owner, TVandrelCustomComponent *component)
    : tVandrelPropertiesEditorForm(owner, component), ui(std::make_unique<Ui::TVandrelShapeProperties>())
{
    ui->setupUi(this);
    FormCreate();

    auto *edited = qobject_cast<TQxShape *>(component);
    if (!edited)
        throw VandrelException(QString(rsError) + QString(rsControlRequired));
    FComponent = edited;
    ui->Properties->SetTheControl(edited);
    for (TVandrelEditorBlock *block :
         std::initializer_list<TVandrelEditorBlock *> {ui->UserNameField, ui->PositionPage, ui->PenBlock})
        block->Bind(edited, &FUpdating);
    PropertyChange();
    // Placed once its size is settled by the switches and texts it shows.
    qxSetUpEditorWindow(this, false);
    qxPlaceEditorWindow(this, false);
}

TVandrelShapeProperties::~TVandrelShapeProperties() = default;

void TVandrelShapeProperties::FormCreate()
{
    // A shape has no content to continue on another page: no overflow offset, no stop position.
    ui->PositionPage->ShowMeasures(TVandrelPositionPage::PlacementMeasures);
    ui->PenBlock->SetWidthRule(TVandrelPenBlock::pwDashesAreThin);
    ui->PageControl->setCurrentWidget(ui->tsGeneral);
    ui->theShape->setFocus();

    connect(ui->theShape, &QComboBox::activated, this, &TVandrelShapeProperties::theShapeClick);
    connect(ui->BrushColor, &TQxColorCombo::Click, this, &TVandrelShapeProperties::BrushColorChange);
    connect(ui->BrushStyle, &QComboBox::activated, this, &TVandrelShapeProperties::BrushStyleChange);
    connect(ui->btnColors, &QToolButton::clicked, this, &TVandrelShapeProperties::btnColorsClick);
}

TVandrelCustomComponent *TVandrelShapeProperties::EditedComponent() const
{
    return FComponent.data();
}

TQxShape *TVandrelShapeProperties::shape() const
{
    return static_cast<TQxShape *>(FComponent.data());
}

void TVandrelShapeProperties::PropertyChange()
{
    if (FUpdating || !FComponent)
        return;
    FUpdating = true;
    const auto done = qScopeGuard([this] { FUpdating = false; });

    // The report's own colours first, so the colour pickers can select from them.
    QxApplyCustomColors(shape(), ui->BrushColor, ui->PenBlock->PenColor());
    setWindowTitle(shape()->UserName());
    ui->theShape->SetShapeType(shape()->Shape());
    ui->UserNameField->Refresh();
    ui->BrushColor->SetSelectedColor(shape()->Brush()->Color());
    ui->BrushStyle->SetBrushStyle(shape()->Brush()->Style());
    ui->PenBlock->Refresh();
    ui->Properties->PropertiesChanged();
    ui->PositionPage->Refresh();
}

void TVandrelShapeProperties::theShapeClick()
{
    if (FUpdating || !FComponent)
        return;
    shape()->SetShape(ui->theShape->GetShapeType());
    TVandrelEditorBlock::NotifyWritten(FComponent);
}

void TVandrelShapeProperties::BrushColorChange()
{
    if (FUpdating || !FComponent)
        return;
    shape()->Brush()->SetColor(ui->BrushColor->SelectedColor());
    TVandrelEditorBlock::NotifyWritten(FComponent);
}

void TVandrelShapeProperties::BrushStyleChange()
{
    if (FUpdating || !FComponent)
        return;
    TBrush *brush = shape()->Brush();
    const TBrushStyle style = ui->BrushStyle->GetBrushStyle();
    const TColor color = ui->BrushColor->SelectedColor();
    const bool wasClear = brush->Style() == bsClear;
    qxWriteTogether(FComponent, FUpdating, [&] {
        brush->SetStyle(style);
        // A clear brush shows no colour of its own: the fill or hatch that replaces it is drawn in the
        // colour the picker offers as the background.
        if (wasClear)
            brush->SetColor(color);
    });
}

void TVandrelShapeProperties::btnColorsClick()
{
    if (!FComponent)
        return;
    QxCustomizeColors(shape(), ui->BrushColor, ui->PenBlock->PenColor(), this);
}
