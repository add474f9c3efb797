// Source/editors/VandrelFontBlock.cpp
//
// The font block: every control writes its part of the font (or the colour, leading, alignment) as the
// user changes it.
#include "Source/editors/VandrelFontBlock.h"

#include "Source/VandrelStrings.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "ui_VandrelFontBlock.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstdlib>

using namespace ppGraphicsEnums;

TVandrelFontBlock::TVandrelFontBlock(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelFontBlock>()),
      FAlignments(new QButtonGroup(this))
{
    ui->setupUi(this);
    ui->FontSizeSetter->SetNumericEdit(ui->FontSize);
    ui->LeadingSetter->SetNumericEdit(ui->Leading);

    // The item index is the ordinal of the text alignment: left, right, centred, justified.
    const struct
    {
        QRadioButton *button;
        TQxResourceString caption;
    } alignments[] = {
        {ui->HorizontalAlignmentLeft, rsTextAlignLeft},
        {ui->HorizontalAlignmentRight, rsTextAlignRight},
        {ui->HorizontalAlignmentCenter, rsTextAlignCenter},
        {ui->HorizontalAlignmentJustified, rsTextAlignJustified},
    };
    // The ids 0 to 3 follow the array order; HorizontalAlignmentClick casts them to
    // TppTextAlignment, and Refresh finds the button by that ordinal.
    int index = 0;
    for (const auto &alignment : alignments) {
        alignment.button->setText(QString(alignment.caption));
        FAlignments->addButton(alignment.button, index++);
    }

    // Only user-raised signals are connected (activated, clicked, the combos' and spinners'
    // clicks), so Refresh setting the controls does not write back; each handler still checks
    // updating().
    connect(ui->FontName, &QComboBox::activated, this, &TVandrelFontBlock::FontNameClick);
    connect(ui->FontColor, &TQxColorCombo::Click, this, &TVandrelFontBlock::FontColorClick);
    connect(ui->Background, &TQxColorCombo::Click, this, &TVandrelFontBlock::BackgroundChange);
    connect(ui->FontSizeSetter, &TQxNumericSpinner::Clicked, this, &TVandrelFontBlock::FontSizeSetterClick);
    connect(ui->LeadingSetter, &TQxNumericSpinner::Clicked, this, &TVandrelFontBlock::LeadingSetterClick);
    for (QCheckBox *style : {ui->Bold, ui->Italic, ui->Underline, ui->Strikeout})
        connect(style, &QCheckBox::clicked, this, &TVandrelFontBlock::FontStyleClick);
    connect(FAlignments, &QButtonGroup::idClicked, this, &TVandrelFontBlock::HorizontalAlignmentClick);
}

TVandrelFontBlock::~TVandrelFontBlock() = default;

void TVandrelFontBlock::LimitSizes(int maxSize, int maxLeading)
{
    ui->FontSizeSetter->SetMaxValue(maxSize);
    ui->LeadingSetter->SetMinValue(-maxLeading);
    // The leading range is symmetric: a maxLeading of 20 gives -20 to 20.
    ui->LeadingSetter->SetMaxValue(maxLeading);
}

void TVandrelFontBlock::ShowFontOnly()
{
    // The hidden controls stay connected; they are simply not visible.
    for (QWidget *other : std::initializer_list<QWidget *> {
             ui->lbLeading, ui->Leading, ui->LeadingSetter, ui->lbBackground, ui->Background, ui->Bold,
             ui->Italic, ui->Underline, ui->Strikeout, ui->HorizontalAlignment})
        other->hide();
}

TQxColorCombo *TVandrelFontBlock::FontColor() const
{
    return ui->FontColor;
}

TQxColorCombo *TVandrelFontBlock::Background() const
{
    return ui->Background;
}

void TVandrelFontBlock::Refresh()
{
    TVandrelCustomComponent *component = Component();
    // With no component bound, the controls keep whatever they showed before.
    if (!component)
        return;
    const TFont *font = component->Font();
    ui->FontName->SetFontName(font->Name());
    ui->FontColor->SetSelectedColor(font->Color());
    // The size is shown as its magnitude: a font size of -12 shows as 12.
    ui->FontSize->SetValue(Variant(std::abs(font->Size())));
    // Only texts space their lines.
    auto *text = qobject_cast<TQxCustomText *>(component);
    // For a component that is not a text, the leading controls are disabled and keep their
    // previous value.
    ui->Leading->setEnabled(text);
    ui->LeadingSetter->setEnabled(text);
    if (text)
        ui->Leading->SetValue(Variant(text->GetLeading()));

    ui->Bold->setChecked(font->Style().testFlag(fsBold));
    ui->Italic->setChecked(font->Style().testFlag(fsItalic));
    ui->Underline->setChecked(font->Style().testFlag(fsUnderline));
    ui->Strikeout->setChecked(font->Style().testFlag(fsStrikeOut));

    ui->Background->SetSelectedColor(component->Color());
    // An alignment outside the four ids finds no button, and the previous check stays.
    if (QAbstractButton *alignment = FAlignments->button(int(component->TextAlignment())))
        alignment->setChecked(true);
}

void TVandrelFontBlock::FontNameClick()
{
    if (updating())
        return;
    Component()->Font()->SetName(ui->FontName->GetFontName());
    written();
}

void TVandrelFontBlock::FontColorClick()
{
    if (updating())
        return;
    Component()->Font()->SetColor(ui->FontColor->SelectedColor());
    written();
}

void TVandrelFontBlock::BackgroundChange()
{
    if (updating())
        return;
    Component()->SetColor(ui->Background->SelectedColor());
    written();
}

void TVandrelFontBlock::FontSizeSetterClick()
{
    if (updating())
        return;
    // The value is truncated to an int: 10.5 is written as 10.
    Component()->Font()->SetSize(int(ui->FontSize->GetValue().toDouble()));
    written();
}

void TVandrelFontBlock::LeadingSetterClick()
{
    if (updating())
        return;
    // A component that is not a text gets no leading, but written() is still called.
    if (auto *text = qobject_cast<TQxCustomText *>(Component()))
        text->SetLeading(int(ui->Leading->GetValue().toDouble()));
    written();
}

void TVandrelFontBlock::FontStyleClick()
{
    if (updating())
        return;
    // The style is built from the four boxes alone and replaces the font's whole style set.
    TFontStyles style;
    style.setFlag(fsBold, ui->Bold->isChecked());
    style.setFlag(fsItalic, ui->Italic->isChecked());
    style.setFlag(fsUnderline, ui->Underline->isChecked());
    style.setFlag(fsStrikeOut, ui->Strikeout->isChecked());
    Component()->Font()->SetStyle(style);
    written();
}

void TVandrelFontBlock::HorizontalAlignmentClick(int index)
{
    if (updating())
        return;
    // The index is the button id set in the constructor, which is the alignment's ordinal.
    Component()->SetTextAlignment(TppTextAlignment(index));
    written();
}

QList<QWidget *> TVandrelFontBlock::DetachCommonControls()
{
    // The leading's label, edit and spinner travel as one row.
    auto *leading = new QWidget;
    leading->setObjectName(QStringLiteral("pnlLeading"));
    auto *column = new QVBoxLayout(leading);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(ui->lbLeading);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(ui->Leading);
    row->addWidget(ui->LeadingSetter);
    row->addStretch();
    column->addLayout(row);
    // The alignment group is unparented in the same way and comes first in the returned list, with
    // the leading row after it.
    ui->HorizontalAlignment->setParent(nullptr);
    return {ui->HorizontalAlignment, leading};
}
