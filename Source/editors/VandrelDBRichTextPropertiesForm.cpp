// Source/editors/VandrelDBRichTextPropertiesForm.cpp
//
// The data rich text editor: shared blocks (the data block without a format page, the font block offering
// the font alone) and the three font overrides.
#include "Source/editors/VandrelDBRichTextPropertiesForm.h"

#include "Source/controls/VandrelPropertyList.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelColorCustomization.h"
#include "Source/editors/VandrelDataBlock.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "Source/editors/VandrelFontBlock.h"
#include "ui_VandrelDBRichTextPropertiesForm.h"

using namespace VandrelEnums;

namespace {

// The standard colours with two light ones for the text of a dark background.
const char *const FontColors
    = "Aqua,16776960;Black,0;Blue,16711680;Fuchsia,16711935;Gray,8421504;Green,32768;"
      "Light Silver,13158600;Lime,65280;Maroon,128;Navy,8388608;Off White,15790320;Olive,32896;"
      "Purple,8388736;Red,255;Silver,12632256;Teal,8421376;White,16777215;Yellow,65535";
// This is the same list as FontColors without Light Silver and Off White, and it goes to the
// background combo.
const char *const StandardColors
    = "Aqua,16776960;Black,0;Blue,16711680;Fuchsia,16711935;Gray,8421504;Green,32768;Lime,65280;"
      "Maroon,128;Navy,8388608;Olive,32896;Purple,8388736;Red,255;Silver,12632256;Teal,8421376;"
      "White,16777215;Yellow,65535";

} // namespace

TVandrelDBRichTextProperties::TVandrelDBRichTextProperties(TComponent *owner,
                                                           TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelDBRichTextProperties>())
{
    ui->setupUi(this);
    qxSetUpEditorWindow(this, false);
    ui->FontBlock->ShowFontOnly();
    // Both combos get their designed lists here; ApplyReportColors may replace both with the
    // report's custom colours.
    ui->FontBlock->FontColor()->SetColorList(QLatin1String(FontColors));
    ui->FontBlock->Background()->SetColorList(QLatin1String(StandardColors));
    ui->PageControl->setCurrentWidget(ui->tsGeneral);
    ui->DataBlock->PipelineList()->setFocus();

    // All three boxes share one handler, which writes all three overrides on every click.
    for (QCheckBox *box : {ui->OverrideFontName, ui->OverrideFontSize, ui->OverrideFontColor})
        connect(box, &QCheckBox::clicked, this, &TVandrelDBRichTextProperties::OverrideClick);
    connect(ui->PositionPage, &TVandrelPositionPage::MeasureEdited, this,
            &TVandrelDBRichTextProperties::MeasureEdited);
    connect(ui->PositionPage, &TVandrelPositionPage::ShiftRelativeToChosen, this,
            &TVandrelDBRichTextProperties::ShiftRelativeToChosen);
    connect(ui->btnColors, &QToolButton::clicked, this, &TVandrelDBRichTextProperties::btnColorsClick);

    // The component is bound without a cast. If it is not a TQxDBRichText, RefreshControls
    // disables the override boxes.
    RequireComponent(component);
    BindComponent(component,
                  {ui->DataBlock, ui->UserNameField, ui->ZeroBehaviorBox, ui->MaxLengthField,
                   ui->PositionPage, ui->FontBlock},
                  ui->Properties);
    qxFitSwitches(ui->Properties, ui->pnlRightProperties);
    qxPlaceEditorWindow(this, false);
}

TVandrelDBRichTextProperties::~TVandrelDBRichTextProperties() = default;

// The font colour combo is primary and the background combo is secondary. So when custom colours
// exist, both show the same list in place of their two different designed lists.
void TVandrelDBRichTextProperties::ApplyReportColors()
{
    QxApplyCustomColors(EditedComponent(), ui->FontBlock->FontColor(), ui->FontBlock->Background());
}

// The boxes are enabled only for a TQxDBRichText. Otherwise the method returns and leaves their
// check states as they were.
void TVandrelDBRichTextProperties::RefreshControls()
{
    auto *richText = qobject_cast<TQxDBRichText *>(EditedComponent());
    for (QCheckBox *box : {ui->OverrideFontName, ui->OverrideFontSize, ui->OverrideFontColor})
        box->setEnabled(richText);
    if (!richText)
        return;
    ui->OverrideFontName->setChecked(richText->OverrideFontName());
    ui->OverrideFontSize->setChecked(richText->OverrideFontSize());
    ui->OverrideFontColor->setChecked(richText->OverrideFontColor());
}

// WriteTogether groups the three setters. Each takes its box's current state, so the clicked box
// and the other two are written alike.
void TVandrelDBRichTextProperties::OverrideClick()
{
    auto *richText = qobject_cast<TQxDBRichText *>(EditedComponent());
    if (Updating() || !richText)
        return;
    WriteTogether([this, richText] {
        richText->SetOverrideFontName(ui->OverrideFontName->isChecked());
        richText->SetOverrideFontSize(ui->OverrideFontSize->isChecked());
        richText->SetOverrideFontColor(ui->OverrideFontColor->isChecked());
    });
}

// For example, typing a width turns off Autosize and ParentWidth but leaves ParentHeight as it is.
// Any measure other than width or height changes no switch.
void TVandrelDBRichTextProperties::MeasureEdited(TVandrelPositionPage::tPositionMeasure which)
{
    if (Updating())
        return;
    if (which == TVandrelPositionPage::pmWidth) {
        ui->Properties->SetBoolProperty(bpAutosize, false);
        ui->Properties->SetBoolProperty(bpParentWidth, false);
    } else if (which == TVandrelPositionPage::pmHeight) {
        ui->Properties->SetBoolProperty(bpAutosize, false);
        ui->Properties->SetBoolProperty(bpParentHeight, false);
    }
}

// Acts only when a component to shift relative to is set, not when it was cleared. It turns the
// five switches off and then Stretch on, so Stretch ends up set.
void TVandrelDBRichTextProperties::ShiftRelativeToChosen()
{
    TVandrelCustomComponent *component = EditedComponent();
    if (Updating() || !component || !component->ShiftRelativeTo())
        return;
    for (const tQxBoolProperty off :
         {bpShiftWithParent, bpParentHeight, bpReprintOnOverflow, bpStretchWithParent, bpAutosize})
        ui->Properties->SetBoolProperty(off, false);
    ui->Properties->SetBoolProperty(bpStretch, true);
}

// Does nothing without an edited component. The dialog is modal on this editor, and the chosen
// colours go to both colour combos.
void TVandrelDBRichTextProperties::btnColorsClick()
{
    if (EditedComponent())
        QxCustomizeColors(EditedComponent(), ui->FontBlock->FontColor(), ui->FontBlock->Background(), this);
}
