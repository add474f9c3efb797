// Source/editors/VandrelLinePropertiesForm.cpp
//
// The line properties editor: the General page (edge, single or double, name, switches), the Position
// page and the Pen page, bound to the live line.
#include "Source/editors/VandrelLinePropertiesForm.h"

#include "Source/VandrelStrings.h"
#include "Source/editors/VandrelColorCustomization.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "ui_VandrelLinePropertiesForm.h"

using namespace ppDrawEnums;

TVandrelLineProperties::TVandrelLineProperties(TComponent *owner, TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelLineProperties>())
{
    ui->setupUi(this);
    FormCreate();

    auto *edited = qobject_cast<TQxLine *>(component);
    RequireComponent(edited);
    BindComponent(edited, {ui->UserNameField, ui->PositionPage, ui->PenBlock}, ui->Properties);
    // Placed once its size is settled by the switches and texts it shows.
    qxSetUpEditorWindow(this, false);
    qxPlaceEditorWindow(this, false);
}

TVandrelLineProperties::~TVandrelLineProperties() = default;

void TVandrelLineProperties::FormCreate()
{
    // The item index is the ordinal of the position (top, bottom, left, right) and of the style
    // (single, double).
    ui->LinePosition->addItems(
        {QString(rsLPTop), QString(rsLPBottom), QString(rsLPLeft), QString(rsLPRight)});
    ui->LineStyle->addItems({QString(rsLSSingle), QString(rsLSDouble)});
    ui->LineStyle->setCurrentIndex(int(lsSingle));
    // A line has no content to continue on another page: no overflow offset, no stop position.
    ui->PositionPage->ShowMeasures(TVandrelPositionPage::PlacementMeasures);
    ui->PenBlock->SetWidthRule(TVandrelPenBlock::pwThinIsOnePixel);
    ui->PageControl->setCurrentWidget(ui->tsGeneral);
    ui->LinePosition->setFocus();

    connect(ui->LinePosition, &QComboBox::activated, this, &TVandrelLineProperties::LinePositionChange);
    connect(ui->LineStyle, &QComboBox::activated, this, &TVandrelLineProperties::LineStyleChange);
    connect(ui->btnColors, &QToolButton::clicked, this, &TVandrelLineProperties::btnColorsClick);
}

TQxLine *TVandrelLineProperties::line() const
{
    return static_cast<TQxLine *>(EditedComponent());
}

void TVandrelLineProperties::ApplyReportColors()
{
    QxApplyCustomColors(line(), ui->PenBlock->PenColor(), nullptr);
}

void TVandrelLineProperties::RefreshControls()
{
    ui->LinePosition->setCurrentIndex(int(line()->Position()));
    ui->LineStyle->setCurrentIndex(int(line()->Style()));
}

void TVandrelLineProperties::LinePositionChange(int index)
{
    if (Updating() || index < 0)
        return;
    line()->SetPosition(TppLinePosition(index));
    Written();
}

void TVandrelLineProperties::LineStyleChange(int index)
{
    if (Updating() || index < 0)
        return;
    line()->SetStyle(TppLineStyle(index));
    Written();
}

void TVandrelLineProperties::btnColorsClick()
{
    if (!EditedComponent())
        return;
    QxCustomizeColors(line(), ui->PenBlock->PenColor(), nullptr, this);
}
