// Source/editors/VandrelPenBlock.cpp
//
// The pen block: each control writes its part of the pen; width and style are written together where
// one of them constrains the other.
#include "Source/editors/VandrelPenBlock.h"

#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "ui_VandrelPenBlock.h"

using namespace ppGraphicsEnums;

namespace {

// Solid and clear pens may be of any width; the patterned ones are drawn one pixel wide.
bool isPatterned(TPenStyle style)
{
    // Every style other than these two counts as patterned, psInsideFrame included, so under
    // pwDashesAreThin choosing an inside-frame pen also narrows it to 1.
    return style != psSolid && style != psClear;
}

} // namespace

TVandrelPenBlock::TVandrelPenBlock(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelPenBlock>())
{
    ui->setupUi(this);
    // The spinner is bound to the width edit, so its steps change the edit's text and reach
    // PenWidthChange through textChanged.
    ui->PenWidthSetter->SetNumericEdit(ui->PenWidth);

    connect(ui->PenColor, &TQxColorCombo::Click, this, &TVandrelPenBlock::PenColorChange);
    connect(ui->PenMode, &QComboBox::activated, this, &TVandrelPenBlock::PenModeChange);
    connect(ui->PenStyle, &QComboBox::activated, this, &TVandrelPenBlock::PenStyleChange);
    // Both the as-typed and the on-exit paths are connected; each handler returns at once unless
    // its own width rule is in force, so only one of them writes the width.
    connect(ui->PenWidth, &QLineEdit::textChanged, this, &TVandrelPenBlock::PenWidthChange);
    connect(ui->PenWidth, &QLineEdit::editingFinished, this, &TVandrelPenBlock::PenWidthExit);
    connect(ui->PenWidthSetter, &TQxNumericSpinner::Clicked, this, &TVandrelPenBlock::PenWidthExit);
}

TVandrelPenBlock::~TVandrelPenBlock() = default;

TQxColorCombo *TVandrelPenBlock::PenColor() const
{
    return ui->PenColor;
}

TPen *TVandrelPenBlock::pen() const
{
    // A bound component that is not a TQxCustomGraphic gives nullptr, and every handler's !pen()
    // check then writes nothing.
    auto *graphic = qobject_cast<TQxCustomGraphic *>(Component());
    return graphic ? graphic->Pen() : nullptr;
}

void TVandrelPenBlock::showWidth(int width)
{
    // The text is read as an int, so "2.7" or "02" being typed for a pen of width 2 reads 2 and is
    // left as it is.
    if (shownWidth() != width)
        ui->PenWidth->SetValue(Variant(width));
}

int TVandrelPenBlock::shownWidth() const
{
    // Truncates toward zero: "2.9" reads as 2.
    return int(ui->PenWidth->GetValue().toDouble());
}

void TVandrelPenBlock::Refresh()
{
    const TPen *shown = pen();
    if (!shown)
        return;
    ui->PenColor->SetSelectedColor(shown->Color());
    showWidth(shown->Width());
    ui->PenStyle->SetPenStyle(shown->Style());
    ui->PenMode->SetPenMode(shown->Mode());
    // An inside-frame line shows 1 whatever width is stored; a stored 3 stays 3 in the pen until
    // PenWidthExit writes the shown 1.
    if (FWidthRule == pwThinIsOnePixel && shown->Style() == psInsideFrame)
        showWidth(1); // written when the edit is next left
}

void TVandrelPenBlock::PenColorChange()
{
    // Changes made while the block is updating its controls are not written back to the pen.
    if (updating() || !pen())
        return;
    pen()->SetColor(ui->PenColor->SelectedColor());
    written();
}

void TVandrelPenBlock::PenModeChange()
{
    if (updating() || !pen())
        return;
    pen()->SetMode(ui->PenMode->GetPenMode());
    written();
}

void TVandrelPenBlock::PenStyleChange()
{
    if (updating() || !pen())
        return;
    TPen *edited = pen();
    const TPenStyle style = ui->PenStyle->GetPenStyle();
    // The width is taken from the edit, not from the pen, so a width typed but not yet written
    // under pwThinIsOnePixel still counts.
    const int width = shownWidth();
    writeTogether([&] {
        // Width first, then style: a 3-wide pen given a dashed style becomes 1 wide and dashed.
        if (FWidthRule == pwDashesAreThin && width != 1 && isPatterned(style))
            edited->SetWidth(1);
        edited->SetStyle(style);
    });
}

void TVandrelPenBlock::PenWidthChange()
{
    // Only a frame's width is written as it is typed.
    if (FWidthRule != pwDashesAreThin || updating() || !pen())
        return;
    TPen *edited = pen();
    const TPenStyle style = ui->PenStyle->GetPenStyle();
    const int width = shownWidth();
    writeTogether([&] {
        // Typing 4 into a dotted frame makes it solid and 4 wide; typing 1 keeps it dotted.
        if (width != 1 && isPatterned(style))
            edited->SetStyle(psSolid);
        edited->SetWidth(width);
    });
}

void TVandrelPenBlock::PenWidthExit()
{
    // Only a line's width waits for the edit's exit or a spinner click.
    if (FWidthRule != pwThinIsOnePixel || updating() || !pen())
        return;
    TPen *edited = pen();
    const TPenStyle style = ui->PenStyle->GetPenStyle();
    const int width = shownWidth();
    writeTogether([&] {
        edited->SetWidth(width);
        // Only widths above 1 drop the inside-frame style: an inside-frame line left at 1 stays as
        // it is, while one set to 3 becomes solid and 3 wide.
        if (width > 1 && style == psInsideFrame)
            edited->SetStyle(psSolid);
    });
}
