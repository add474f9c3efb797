// Source/editors/VandrelLinePropertiesForm.cpp
//
// The line properties editor: the General page (edge, single or double, name, switches), the Position
// page and the Pen page, bound to the live line.
#include "Source/editors/VandrelLinePropertiesForm.h"

#include "Source/VandrelStrings.h"
#include "Source/editors/VandrelColorCustomization.h"
#include "Source/editors/VandrelEditorBlock.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "ui_VandrelLinePropertiesForm.h"

#include <QScopeGuard>

TVandrelLineProperties::TVandrelLineProperties(TComponent *owner, TVandrelCustomComponent *component)
    : tVandrelPropertiesEditorForm(owner, component), ui(std::make_unique<Ui::TVandrelLineProperties>())
{
    ui->setupUi(this);
    FormCreate();

    auto *edited = qobject_cast<TQxLine *>(component);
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

TVandrelCustomComponent *TVandrelLineProperties::EditedComponent() const
{
    return FComponent.data();
}

TQxLine *TVandrelLineProperties::line() const
{
    return static_cast<TQxLine *>(FComponent.data());
}

void TVandrelLineProperties::PropertyChange()
{
    if (FUpdating || !FComponent)
        return;
    FUpdating = true;
    const auto done = qScopeGuard([this] { FUpdating = false; });

    // The report's own colours first, so the colour picker can select from them.
    QxApplyCustomColors(line(), ui->PenBlock->PenColor(), nullptr);
    setWindowTitle(line()->UserName());
    ui->LinePosition->setCurrentIndex(int(line()->Position()));
    ui->LineStyle->setCurrentIndex(int(line()->Style()));
    ui->UserNameField->Refresh();
    ui->PenBlock->Refresh();
    ui->PositionPage->Refresh();
    ui->Properties->PropertiesChanged();
}

void TVandrelLineProperties::LinePositionChange(int index)
{
    if (FUpdating || !FComponent || index < 0)
        return;
    line()->SetPosition(TppLinePosition(index));
    TVandrelEditorBlock::NotifyWritten(FComponent);
}

void TVandrelLineProperties::LineStyleChange(int index)
{
    if (FUpdating || !FComponent || index < 0)
        return;
    line()->SetStyle(TppLineStyle(index));
    TVandrelEditorBlock::NotifyWritten(FComponent);
}

void TVandrelLineProperties::btnColorsClick()
{
    if (!FComponent)
        return;
    QxCustomizeColors(line(), ui->PenBlock->PenColor(), nullptr, this);
}
