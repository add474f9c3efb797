// Source/editors/VandrelShapePropertiesForm.cpp
//
// The shape properties editor: the General page (figure, name, switches), the Position page and the
// Appearance page (brush and pen), bound to the live shape.
#include "Source/editors/VandrelShapePropertiesForm.h"

#include "Source/VandrelStrings.h"
#include "Source/editors/VandrelColorCustomization.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "ui_VandrelShapePropertiesForm.h"

using namespace ppGraphicsEnums;

TVandrelShapeProperties::TVandrelShapeProperties(TComponent *owner, TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelShapeProperties>())
{
    ui->setupUi(this);
    FormCreate();

    auto *edited = qobject_cast<TQxShape *>(component);
    RequireComponent(edited);
    BindComponent(edited, {ui->UserNameField, ui->PositionPage, ui->PenBlock}, ui->Properties);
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

TQxShape *TVandrelShapeProperties::shape() const
{
    return static_cast<TQxShape *>(EditedComponent());
}

void TVandrelShapeProperties::ApplyReportColors()
{
    QxApplyCustomColors(shape(), ui->BrushColor, ui->PenBlock->PenColor());
}

void TVandrelShapeProperties::RefreshControls()
{
    ui->theShape->SetShapeType(shape()->Shape());
    ui->BrushColor->SetSelectedColor(shape()->Brush()->Color());
    ui->BrushStyle->SetBrushStyle(shape()->Brush()->Style());
}

void TVandrelShapeProperties::theShapeClick()
{
    if (Updating())
        return;
    shape()->SetShape(ui->theShape->GetShapeType());
    Written();
}

void TVandrelShapeProperties::BrushColorChange()
{
    if (Updating())
        return;
    shape()->Brush()->SetColor(ui->BrushColor->SelectedColor());
    Written();
}

void TVandrelShapeProperties::BrushStyleChange()
{
    if (Updating())
        return;
    TBrush *brush = shape()->Brush();
    const TBrushStyle style = ui->BrushStyle->GetBrushStyle();
    const TColor color = ui->BrushColor->SelectedColor();
    const bool wasClear = brush->Style() == bsClear;
    WriteTogether([&] {
        brush->SetStyle(style);
        // A clear brush shows no colour of its own: the fill or hatch that replaces it is drawn in the
        // colour the picker offers as the background.
        if (wasClear)
            brush->SetColor(color);
    });
}

void TVandrelShapeProperties::btnColorsClick()
{
    if (!EditedComponent())
        return;
    QxCustomizeColors(shape(), ui->BrushColor, ui->PenBlock->PenColor(), this);
}
