// Source/editors/VandrelPageBreakPropertiesForm.cpp
//
// The page break properties editor: one small page bound to the live page break. The minimum is
// shown and written in the report's unit.
#include "Source/editors/VandrelPageBreakPropertiesForm.h"

#include "Source/VandrelStrings.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelEditorBlock.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "ui_VandrelPageBreakPropertiesForm.h"

TVandrelPageBreakProperties::TVandrelPageBreakProperties(TComponent *owner,
                                                         TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelPageBreakProperties>())
{
    ui->setupUi(this);
    FormCreate();

    auto *edited = qobject_cast<TQxPageBreak *>(component);
    RequireComponent(edited);
    BindComponent(edited, {ui->PositionPage}, nullptr);
    // Placed once its size is settled by the texts it shows.
    qxSetUpEditorWindow(this, false);
    qxPlaceEditorWindow(this, false);
}

TVandrelPageBreakProperties::~TVandrelPageBreakProperties() = default;

void TVandrelPageBreakProperties::FormCreate()
{
    ui->ForcePageBreak->setText(QString(rsUForcePageBreak));
    // Of the position page only what moves the band's rest: the component it shifts below, and how
    // far below the page break the band goes on. The unit is named beside the minimum instead.
    ui->PositionPage->ShowMeasures(TVandrelPositionPage::pmBottomOffset);
    ui->PositionPage->ShowUnitName(false);
    ui->PositionPage->layout()->setContentsMargins(0, 0, 0, 0);
    ui->MinLeftSetter->SetNumericEdit(ui->MinLeft);

    connect(ui->isEnabled, &QCheckBox::clicked, this, &TVandrelPageBreakProperties::isEnabledClick);
    connect(ui->ForcePageBreak, &QCheckBox::clicked, this, &TVandrelPageBreakProperties::ForcePageBreakClick);
    connect(ui->MinLeft, &QLineEdit::editingFinished, this, &TVandrelPageBreakProperties::MinLeftExit);
    connect(ui->MinLeftSetter, &TQxNumericSpinner::Clicked, this, &TVandrelPageBreakProperties::MinLeftExit);
}

TQxPageBreak *TVandrelPageBreakProperties::pageBreak() const
{
    return static_cast<TQxPageBreak *>(EditedComponent());
}

void TVandrelPageBreakProperties::RefreshControls()
{
    const TppUnitType unit = pageBreak()->Units();
    qxApplyUnitToMeasure(ui->MinLeft, ui->MinLeftSetter, false, unit);
    ui->lbUnitsOnPage->setText(qxUnitName(unit) + QString(rsPBPOnPage));
    ui->isEnabled->setChecked(pageBreak()->Visible());
    // Shown through the edit rather than the spinner, which would keep the old number for a minimum
    // beyond its limits.
    ui->MinLeft->SetValue(Variant(double(pageBreak()->GetMinHeight())));
    ui->ForcePageBreak->setChecked(pageBreak()->ForcePageBreak());
    // A forced break ignores the minimum.
    ui->grpMinLeft->setEnabled(!pageBreak()->ForcePageBreak());
}

void TVandrelPageBreakProperties::isEnabledClick()
{
    if (Updating())
        return;
    pageBreak()->SetVisible(ui->isEnabled->isChecked());
    Written();
}

void TVandrelPageBreakProperties::ForcePageBreakClick()
{
    if (Updating())
        return;
    const bool forced = ui->ForcePageBreak->isChecked();
    pageBreak()->SetForcePageBreak(forced);
    ui->grpMinLeft->setEnabled(!forced);
    Written();
}

void TVandrelPageBreakProperties::MinLeftExit()
{
    if (Updating())
        return;
    pageBreak()->SetMinHeight(float(ui->MinLeft->GetValue().toDouble()));
    Written();
}
