// Source/editors/VandrelAppearancePage.cpp
//
// The appearance page: the font and tab-stop blocks with the two controls of their own.
#include "Source/editors/VandrelAppearancePage.h"

#include "Source/VandrelStrings.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelColorCustomization.h"
#include "Source/editors/VandrelFontBlock.h"
#include "Source/editors/VandrelTabStopBlock.h"
#include "ui_VandrelAppearancePage.h"

namespace {

// The colours both pickers of the data editors start with.
const char *const StandardColors
    = "Aqua,16776960;Black,0;Blue,16711680;Fuchsia,16711935;Gray,8421504;Green,32768;Lime,65280;"
      "Maroon,128;Navy,8388608;Olive,32896;Purple,8388736;Red,255;Silver,12632256;Teal,8421376;"
      "White,16777215;Yellow,65535";

} // namespace

TVandrelAppearancePage::TVandrelAppearancePage(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelAppearancePage>())
{
    ui->setupUi(this);
    // The check box takes its text from the string resource, not from the form.
    ui->JustifyLastLine->setText(QString(rsTextAlignJustForced));
    connect(ui->JustifyLastLine, &QCheckBox::clicked, this, &TVandrelAppearancePage::JustifyLastLineClick);
    connect(ui->btnColors, &QToolButton::clicked, this, &TVandrelAppearancePage::btnColorsClick);
}

TVandrelAppearancePage::~TVandrelAppearancePage() = default;

void TVandrelAppearancePage::Bind(TVandrelCustomComponent *component, bool *editorUpdating)
{
    // The page and both blocks are bound to the same component and the same updating flag.
    TVandrelEditorBlock::Bind(component, editorUpdating);
    ui->FontBlock->Bind(component, editorUpdating);
    ui->TabStopBlock->Bind(component, editorUpdating);
}

void TVandrelAppearancePage::StackColumns()
{
    // Switching the layout to top-to-bottom stacks the blocks vertically instead of side by side.
    ui->appearanceLayout->setDirection(QBoxLayout::TopToBottom);
}

void TVandrelAppearancePage::HideTabStops()
{
    ui->TabStopBlock->hide();
}

void TVandrelAppearancePage::UseStandardColors()
{
    // Both pickers get the same list. SetColorList skips a picker whose list already has this
    // text.
    ui->FontBlock->FontColor()->SetColorList(QLatin1String(StandardColors));
    ui->FontBlock->Background()->SetColorList(QLatin1String(StandardColors));
}

TVandrelFontBlock *TVandrelAppearancePage::FontBlock() const
{
    return ui->FontBlock;
}

void TVandrelAppearancePage::Refresh()
{
    auto *text = qobject_cast<TQxCustomText *>(Component());
    // Components that are not custom text leave the page as it is.
    if (!text)
        return;
    // The component's custom colours are applied to both pickers before the font block refreshes.
    QxApplyCustomColors(text, ui->FontBlock->FontColor(), ui->FontBlock->Background());
    ui->FontBlock->Refresh();
    ui->JustifyLastLine->setChecked(text->ForceJustifyLastLine());
    // A hidden tab-stop block is not refreshed.
    if (!ui->TabStopBlock->isHidden())
        ui->TabStopBlock->Refresh();
}

void TVandrelAppearancePage::JustifyLastLineClick()
{
    auto *text = qobject_cast<TQxCustomText *>(Component());
    // Nothing is written while the page is updating or when the component is not custom text.
    if (updating() || !text)
        return;
    text->SetForceJustifyLastLine(ui->JustifyLastLine->isChecked());
    // written() follows the change to the component.
    written();
}

void TVandrelAppearancePage::btnColorsClick()
{
    // Without a bound component the button does nothing.
    if (Component())
        QxCustomizeColors(Component(), ui->FontBlock->FontColor(), ui->FontBlock->Background(), this);
}
