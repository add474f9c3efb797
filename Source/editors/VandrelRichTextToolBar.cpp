// Source/editors/VandrelRichTextToolBar.cpp
//
// The rich text tool bar. A style button adds the style when the selection lacks it anywhere and takes
// it away when all of the selection has it: the selection decides, not the button, which may show
// another state after an undo.
#include "Source/editors/VandrelRichTextToolBar.h"

#include "Source/controls/QxRichEdit.h"
#include "Source/controls/VandrelSupportControls.h"
#include "ui_VandrelRichTextToolBar.h"

#include <QSignalBlocker>

using namespace ppGraphicsEnums;

TVandrelRichTextToolBar::TVandrelRichTextToolBar(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TVandrelRichTextToolBar>())
{
    ui->setupUi(this);
    // The spinner steps the size edit's value.
    ui->rFontSizeSetter->SetNumericEdit(ui->rFontSize);

    // Each handler goes through run, so every edit passes the command runner and is followed by
    // FollowSelection.
    connect(ui->rFontName, &QComboBox::activated, this,
            [this] { run([this] { FRichEdit->SetSelectionFontName(ui->rFontName->GetFontName()); }); });
    connect(ui->rFontColor, &TQxColorCombo::Click, this,
            [this] { run([this] { FRichEdit->SetSelectionFontColor(ui->rFontColor->SelectedColor()); }); });
    // Finishing the edit and clicking the spinner both apply the value now in the edit.
    connect(ui->rFontSize, &QLineEdit::editingFinished, this, &TVandrelRichTextToolBar::setFontSizeFromEdit);
    connect(ui->rFontSizeSetter, &TQxNumericSpinner::Clicked, this,
            &TVandrelRichTextToolBar::setFontSizeFromEdit);
    // Pairs each style button with its style; the loop below captures the style by value for each
    // button.
    const struct
    {
        QToolButton *button;
        TFontStyle style;
    } styles[] = {{ui->rFontBold, fsBold},
                  {ui->rFontItalic, fsItalic},
                  {ui->rFontUnderline, fsUnderline},
                  {ui->rFontStrikeout, fsStrikeOut}};
    for (const auto &style : styles)
        connect(style.button, &QToolButton::clicked, this, [this, s = style.style] { toggleStyle(s); });

    connect(ui->rParaLeft, &QToolButton::clicked, this, [this] { align(Qt::AlignLeft); });
    connect(ui->rParaCenter, &QToolButton::clicked, this, [this] { align(Qt::AlignHCenter); });
    connect(ui->rParaRight, &QToolButton::clicked, this, [this] { align(Qt::AlignRight); });
    // Each press moves by IndentStepTwips; the Out buttons pass the negative step.
    connect(ui->rParaInFirst, &QToolButton::clicked, this, [this] { changeFirstIndent(IndentStepTwips); });
    connect(ui->rParaOutFirst, &QToolButton::clicked, this, [this] { changeFirstIndent(-IndentStepTwips); });
    connect(ui->rParaInLeft, &QToolButton::clicked, this, [this] { changeLeftIndent(IndentStepTwips); });
    connect(ui->rParaOutLeft, &QToolButton::clicked, this, [this] { changeLeftIndent(-IndentStepTwips); });
    connect(ui->rParaInRight, &QToolButton::clicked, this, [this] { changeRightIndent(IndentStepTwips); });
    connect(ui->rParaOutRight, &QToolButton::clicked, this, [this] { changeRightIndent(-IndentStepTwips); });
    // The button's checked state after the click decides: down adds bullets, up removes them. The
    // mask pmNumbering names the only field set.
    connect(ui->rParaBullet, &QToolButton::clicked, this, [this](bool down) {
        run([this, down] {
            TQxRichEdit::tParaFormat format;
            format.bullet = down;
            FRichEdit->SetParaFormat(TQxRichEdit::pmNumbering, format);
        });
    });
    // Tab stops and background are forwarded as signals; the tool bar does not handle them itself.
    connect(ui->rParaTabs, &QToolButton::clicked, this, &TVandrelRichTextToolBar::TabStopsClicked);
    connect(ui->rBackground, &TQxColorCombo::Click, this, &TVandrelRichTextToolBar::BackgroundClicked);
}

TVandrelRichTextToolBar::~TVandrelRichTextToolBar() = default;

void TVandrelRichTextToolBar::SetRichEdit(TQxRichEdit *richEdit)
{
    // Until an editor is set, run and FollowSelection do nothing.
    FRichEdit = richEdit;
}

void TVandrelRichTextToolBar::SetCommandRunner(tCommandRunner runner)
{
    FRunner = std::move(runner);
}

TQxColorCombo *TVandrelRichTextToolBar::FontColor() const
{
    return ui->rFontColor;
}

TQxColorCombo *TVandrelRichTextToolBar::Background() const
{
    return ui->rBackground;
}

void TVandrelRichTextToolBar::run(const std::function<void()> &command)
{
    if (!FRichEdit)
        return;
    // With a runner, the runner wraps the command; without one, the command runs directly.
    if (FRunner)
        FRunner(command);
    else
        command();
    // After every command the controls read the selection again, so they show the result rather
    // than the button that was clicked.
    FollowSelection();
}

void TVandrelRichTextToolBar::FollowSelection()
{
    if (!FRichEdit)
        return;
    // Setting the controls must not fire their own handlers and apply the values back. setChecked
    // emits no clicked, so the style buttons need no blocker.
    const QSignalBlocker nameBlocker(ui->rFontName);
    const QSignalBlocker sizeBlocker(ui->rFontSize);
    const QSignalBlocker colorBlocker(ui->rFontColor);
    ui->rFontName->SetFontName(FRichEdit->SelectionFontName());
    ui->rFontSize->SetValue(Variant(FRichEdit->SelectionFontSize()));
    ui->rFontColor->SetSelectedColor(FRichEdit->SelectionFontColor());
    ui->rFontBold->setChecked(FRichEdit->SelectionHasStyle(fsBold));
    ui->rFontItalic->setChecked(FRichEdit->SelectionHasStyle(fsItalic));
    ui->rFontUnderline->setChecked(FRichEdit->SelectionHasStyle(fsUnderline));
    ui->rFontStrikeout->setChecked(FRichEdit->SelectionHasStyle(fsStrikeOut));

    // A justified paragraph has none of the three down.
    const TQxRichEdit::tParaFormat paragraph = FRichEdit->ParaFormat();
    // The vertical bits are masked off. Leading counts as left and Trailing as right.
    const Qt::Alignment alignment = paragraph.alignment & Qt::AlignHorizontal_Mask;
    ui->rParaLeft->setChecked(alignment == Qt::AlignLeft || alignment == Qt::AlignLeading);
    ui->rParaCenter->setChecked(alignment == Qt::AlignHCenter);
    ui->rParaRight->setChecked(alignment == Qt::AlignRight || alignment == Qt::AlignTrailing);
    ui->rParaBullet->setChecked(paragraph.bullet);
}

void TVandrelRichTextToolBar::setFontSizeFromEdit()
{
    // A fractional size is cut to whole points: 10.5 becomes 10.
    const int points = int(ui->rFontSize->GetValue().toDouble());
    run([this, points] { FRichEdit->SetSelectionFontSize(points); });
}

void TVandrelRichTextToolBar::toggleStyle(int style)
{
    run([this, style] {
        const auto fontStyle = TFontStyle(style);
        // The selection is asked at the moment the command runs, not when the button was drawn.
        FRichEdit->SetSelectionStyle(fontStyle, !FRichEdit->SelectionHasStyle(fontStyle));
    });
}

void TVandrelRichTextToolBar::align(Qt::Alignment alignment)
{
    run([this, alignment] {
        TQxRichEdit::tParaFormat format;
        format.alignment = alignment;
        FRichEdit->SetParaFormat(TQxRichEdit::pmAlignment, format);
    });
}

// The first line moves; the other lines stay where they are. It never moves left of the edge.
void TVandrelRichTextToolBar::changeFirstIndent(int stepTwips)
{
    run([this, stepTwips] {
        // Starts from the current paragraph format. The offset moves by the opposite step, so
        // start plus offset, where the other lines sit, stays the same. For example, start 0 and
        // offset 0 become step and -step.
        TQxRichEdit::tParaFormat format = FRichEdit->ParaFormat();
        // A step out does nothing once the first-line indent is 0 or less.
        if (stepTwips < 0 && format.startIndentTwips <= 0)
            return;
        format.startIndentTwips += stepTwips;
        format.offsetTwips -= stepTwips;
        FRichEdit->SetParaFormat(TQxRichEdit::pmStartIndent | TQxRichEdit::pmOffset, format);
    });
}

// The whole paragraph moves, each selected paragraph from its own indent.
void TVandrelRichTextToolBar::changeLeftIndent(int stepTwips)
{
    run([this, stepTwips] {
        TQxRichEdit::tParaFormat format;
        // Only the step is filled in, not the current indent.
        format.startIndentTwips = stepTwips;
        FRichEdit->SetParaFormat(TQxRichEdit::pmOffsetIndent, format);
    });
}

void TVandrelRichTextToolBar::changeRightIndent(int stepTwips)
{
    run([this, stepTwips] {
        TQxRichEdit::tParaFormat format = FRichEdit->ParaFormat();
        // A step out does nothing once the right indent is 0 or less.
        if (stepTwips < 0 && format.rightIndentTwips <= 0)
            return;
        format.rightIndentTwips += stepTwips;
        FRichEdit->SetParaFormat(TQxRichEdit::pmRightIndent, format);
    });
}
