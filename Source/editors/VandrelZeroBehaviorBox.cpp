// Source/editors/VandrelZeroBehaviorBox.cpp
//
// The zero-behaviour box: its item index is the ordinal of the behaviour.
#include "Source/editors/VandrelZeroBehaviorBox.h"

#include "Source/VandrelStrings.h"
#include "Source/components/VandrelControls.h"
#include "ui_VandrelZeroBehaviorBox.h"

// The item order must follow the behaviour ordinals, since Refresh and ZeroBehaviorClick convert
// between index and behaviour by a plain cast in both directions.
TVandrelZeroBehaviorBox::TVandrelZeroBehaviorBox(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelZeroBehaviorBox>())
{
    ui->setupUi(this);
    ui->ZeroBehavior->addItems({QString(rsTextZeroNone), QString(rsTextZeroBlank),
                                QString(rsTextZeroSuppress)}); // zbNone, zbBlank, zbSuppress
    // QComboBox::activated fires only on the user's choice, not on setCurrentIndex, so Refresh
    // does not write the value back.
    connect(ui->ZeroBehavior, &QComboBox::activated, this, &TVandrelZeroBehaviorBox::ZeroBehaviorClick);
}

TVandrelZeroBehaviorBox::~TVandrelZeroBehaviorBox() = default;

void TVandrelZeroBehaviorBox::Refresh()
{
    // Without a component the box keeps whatever choice it showed last.
    if (Component())
        ui->ZeroBehavior->setCurrentIndex(int(Component()->ZeroBehavior()));
}

void TVandrelZeroBehaviorBox::ZeroBehaviorClick(int index)
{
    // While the block is updating, a choice is not written to the component.
    if (updating())
        return;
    Component()->SetZeroBehavior(tQxZeroBehaviors(index));
    written();
}
