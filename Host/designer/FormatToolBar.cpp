// Host/designer/FormatToolBar.cpp
//
// The formatting toolbar's controls. Every request names one attribute (one style member, the size,
// the family), never a whole font made from what the toolbar shows: each component keeps the rest of
// its own font.
#include "Host/designer/FormatToolBar.h"

#include "Host/designer/DesignerIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// One alignment button: its object name, the TextAlignment value it writes, its icon name, and its
// text, which is also its tooltip and the start of its undo step's name.
struct AlignmentChoice
{
    const char *name;
    const char *value;
    const char *icon;
    const char *text;
};
// ShowState pairs entry i of this array with action i of FAlignments, so the group must hold
// exactly these buttons in this order. "taFullJustified" has no entry, so a justified component
// shows all three unchecked.
const AlignmentChoice alignmentChoices[] = {
    {"FormatAlignLeft", "taLeftJustified", "format-justify-left", "Align Text Left"},
    {"FormatAlignCentre", "taCentered", "format-justify-center", "Centre Text"},
    {"FormatAlignRight", "taRightJustified", "format-justify-right", "Align Text Right"},
};

} // namespace

// The controls are built in toolbar order. The constructor ends by showing a default State, so
// every control starts disabled until the owner shows a selection.
TppFormatToolBar::TppFormatToolBar(QWidget *parent) : QToolBar(QStringLiteral("Format"), parent)
{
    setObjectName(QStringLiteral("FormatToolbar"));
    setIconSize(QSize(24, 24));

    FFamily = new QFontComboBox(this);
    FFamily->setObjectName(QStringLiteral("FormatFontFamily"));
    FFamily->setToolTip(QStringLiteral("Font"));
    // Fixed widths: showing another component's values must not make the toolbars jump about.
    FFamily->setFixedWidth(180);
    // Editable, so that a family this computer lacks shows by its own name (the report may print
    // elsewhere), and can be typed.
    FFamily->setEditable(true);
    FFamily->setInsertPolicy(QComboBox::NoInsert);
    addWidget(FFamily);
    // Picks from the list arrive through textActivated. The returnPressed handler below sends only
    // typed names that match no entry, so a family that is in the list is not requested twice.
    connect(FFamily, &QComboBox::textActivated, this, &TppFormatToolBar::requestFamily);
    connect(FFamily->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (FFamily->findText(FFamily->currentText()) < 0)
            requestFamily(FFamily->currentText());
    });

    FSize = new QComboBox(this);
    FSize->setObjectName(QStringLiteral("FormatFontSize"));
    FSize->setToolTip(QStringLiteral("Font Size"));
    FSize->setEditable(true);
    FSize->setInsertPolicy(QComboBox::NoInsert);
    // Typed sizes are kept to whole numbers from 1 to 1638. requestSize sends the text itself, not
    // a number.
    FSize->setValidator(new QIntValidator(1, 1638, FSize));
    for (const int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 48, 72})
        FSize->addItem(QString::number(size));
    FSize->setFixedWidth(64);
    addWidget(FSize);
    connect(FSize, &QComboBox::textActivated, this, &TppFormatToolBar::requestSize);
    // The combo box itself reports only typed sizes that are in its list; the others come from here.
    connect(FSize->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (FSize->findText(FSize->currentText()) < 0)
            requestSize(FSize->currentText());
    });
    addSeparator();

    FBold
        = addToggle(QStringLiteral("FormatBold"), QStringLiteral("format-text-bold"), QStringLiteral("Bold"));
    // triggered carries the button's new checked state. Pressing Bold on a component that is not
    // bold sends on = true as "Bold %1"; pressing it again sends false as "Remove bold from %1".
    connect(FBold, &QAction::triggered, this, [this](bool on) { requestStyle("fsBold", on, "Bold"); });
    FItalic = addToggle(QStringLiteral("FormatItalic"), QStringLiteral("format-text-italic"),
                        QStringLiteral("Italic"));
    connect(FItalic, &QAction::triggered, this, [this](bool on) { requestStyle("fsItalic", on, "Italic"); });
    FUnderline = addToggle(QStringLiteral("FormatUnderline"), QStringLiteral("format-text-underline"),
                           QStringLiteral("Underline"));
    connect(FUnderline, &QAction::triggered, this,
            [this](bool on) { requestStyle("fsUnderline", on, "Underline"); });
    addSeparator();

    FAlignments = new QActionGroup(this);
    // A justified text shows no alignment button pressed.
    FAlignments->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const AlignmentChoice &choice : alignmentChoices) {
        QAction *action
            = addToggle(QLatin1String(choice.name), QLatin1String(choice.icon), QLatin1String(choice.text));
        FAlignments->addAction(action);
        const QString value = QLatin1String(choice.value);
        const QString text = QLatin1String(choice.text);
        // value and text are captured as copies, so each button keeps its own choice. Centre, for
        // example, writes TextAlignment = "taCentered" as the step "Centre Text in %1".
        connect(action, &QAction::triggered, this, [this, value, text] {
            Q_EMIT EditRequested(
                {text + QStringLiteral(" in %1"), {{{QStringLiteral("TextAlignment")}, value}}});
        });
    }
    addSeparator();

    FFontColor = addAction(QStringLiteral("Font Colour..."));
    FFontColor->setObjectName(QStringLiteral("FormatFontColor"));
    FFontColor->setToolTip(QStringLiteral("Font colour"));
    connect(FFontColor, &QAction::triggered, this, [this] { chooseColor(false); });

    FBackground = addAction(QStringLiteral("Background Colour..."));
    FBackground->setObjectName(QStringLiteral("FormatBackgroundColor"));
    FBackground->setToolTip(QStringLiteral("Background colour (the arrow: no background)"));
    connect(FBackground, &QAction::triggered, this, [this] { chooseColor(true); });
    auto *backgroundMenu = new QMenu(this);
    backgroundMenu->addAction(QStringLiteral("Background Colour..."), this, [this] { chooseColor(true); });
    // Only Transparent is written; the component's stored Color is left as it is.
    FNoBackground = backgroundMenu->addAction(QStringLiteral("No Background"), this, [this] {
        Q_EMIT EditRequested(
            {QStringLiteral("No background for %1"), {{{QStringLiteral("Transparent")}, true}}});
    });
    FNoBackground->setObjectName(QStringLiteral("FormatNoBackground"));
    // The tool button the toolbar made for FBackground is split: a click chooses a colour and the
    // arrow opens the menu. If no tool button is found, the menu is simply not attached.
    if (auto *button = qobject_cast<QToolButton *>(widgetForAction(FBackground))) {
        button->setMenu(backgroundMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    updateColorIcons();
    ShowState(State());
}

QAction *TppFormatToolBar::addToggle(const QString &name, const QString &iconName, const QString &text)
{
    QAction *action = addAction(ppDesignerIcon(iconName), text);
    action->setObjectName(name);
    action->setCheckable(true);
    action->setToolTip(text);
    return action;
}

void TppFormatToolBar::requestStyle(const char *member, bool on, const QString &text)
{
    // The description keeps a literal %1 for the components. For "Italic", on gives "Italic %1";
    // off fills %2 with "%1", giving "Remove italic from %1".
    const QString description = on
        ? text + QStringLiteral(" %1")
        : QStringLiteral("Remove %1 from %2").arg(text.toLower(), QStringLiteral("%1"));
    // The path names one style member with a bool, so only that member changes and the component's
    // other style members stay as they are.
    Q_EMIT EditRequested(
        {description, {{{QStringLiteral("Font"), QStringLiteral("Style"), QLatin1String(member)}, on}}});
}

void TppFormatToolBar::requestFamily(const QString &family)
{
    // Blank or whitespace-only text is ignored, so emptying the family box writes nothing. Names
    // are sent trimmed.
    if (family.trimmed().isEmpty())
        return;
    Q_EMIT EditRequested({QStringLiteral("Font %1 for %2").arg(family.trimmed(), QStringLiteral("%1")),
                          {{{QStringLiteral("Font"), QStringLiteral("Name")}, family.trimmed()}}});
}

void TppFormatToolBar::requestSize(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    // The size goes out as trimmed text: typing " 14 " sends "14" with the step "Font size 14 for
    // %1".
    Q_EMIT EditRequested({QStringLiteral("Font size %1 for %2").arg(text.trimmed(), QStringLiteral("%1")),
                          {{{QStringLiteral("Font"), QStringLiteral("Size")}, text.trimmed()}}});
}

void TppFormatToolBar::chooseColor(bool background)
{
    // The dialog starts from the shown state's colour. A cancelled dialog returns an invalid
    // colour, and then nothing is requested.
    const QColor initial = background ? FState.background : FState.fontColor;
    const QColor chosen = QColorDialog::getColor(
        initial, this, background ? QStringLiteral("Background Colour") : QStringLiteral("Font Colour"));
    if (!chosen.isValid())
        return;
    if (background)
        // A colour behind a transparent component would not show: choosing one makes it opaque.
        Q_EMIT EditRequested(
            {QStringLiteral("Background colour for %1"),
             {{{QStringLiteral("Color")}, chosen}, {{QStringLiteral("Transparent")}, false}}});
    else
        Q_EMIT EditRequested({QStringLiteral("Font colour for %1"),
                              {{{QStringLiteral("Font"), QStringLiteral("Color")}, chosen}}});
}

void TppFormatToolBar::ShowState(const State &state)
{
    // The state is stored first, because chooseColor and updateColorIcons read FState rather than
    // the controls. The blockers keep the refilling below from sending edits.
    FState = state;
    const QSignalBlocker blockFamily(FFamily);
    const QSignalBlocker blockSize(FSize);
    const QSignalBlocker blockAlignments(FAlignments);
    for (QWidget *control : {static_cast<QWidget *>(FFamily), static_cast<QWidget *>(FSize)})
        control->setEnabled(state.hasFont);
    for (QAction *action : {FBold, FItalic, FUnderline}) {
        const QSignalBlocker block(action);
        action->setEnabled(state.hasFont);
    }
    // setCurrentFont selects the family's entry in the list, and setEditText then writes the
    // family's own name. A family this computer lacks therefore still shows as given. Without a
    // font, both boxes are emptied.
    if (state.hasFont) {
        FFamily->setCurrentFont(QFont(state.family));
        FFamily->setEditText(state.family);
        FSize->setEditText(QString::number(state.size));
    } else {
        FFamily->setEditText(QString());
        FSize->setEditText(QString());
    }
    // Each toggle is also gated by hasFont, so a component without a font shows no style pressed,
    // even if the state's style flags are true.
    const std::pair<QAction *, bool> toggles[] = {
        {FBold, state.hasFont && state.bold},
        {FItalic, state.hasFont && state.italic},
        {FUnderline, state.hasFont && state.underline},
    };
    for (const auto &[action, checked] : toggles) {
        const QSignalBlocker block(action);
        action->setChecked(checked);
    }
    FAlignments->setEnabled(state.hasAlignment);
    // Every button is unchecked first, then only the matching one is checked. Any other value, or
    // hasAlignment false, leaves all three unchecked.
    for (QAction *action : FAlignments->actions()) {
        const QSignalBlocker block(action);
        action->setChecked(false);
    }
    for (qsizetype i = 0; i < qsizetype(std::size(alignmentChoices)); ++i) {
        if (state.hasAlignment && state.alignment == QLatin1String(alignmentChoices[i].value)) {
            const QSignalBlocker block(FAlignments->actions().at(i));
            FAlignments->actions().at(i)->setChecked(true);
        }
    }
    FFontColor->setEnabled(state.hasFontColor);
    FBackground->setEnabled(state.hasBackground);
    // No Background is offered only when the component has a background that is not already
    // transparent.
    FNoBackground->setEnabled(state.hasBackground && !state.transparent);
    updateColorIcons();
}

void TppFormatToolBar::updateColorIcons()
{
    // The font swatch falls back to black when there is no font colour. The background swatch gets
    // an invalid QColor when there is no background or it is transparent.
    FFontColor->setIcon(ppDesignerSwatchIcon(QStringLiteral("format-text-color"),
                                             FState.hasFontColor ? FState.fontColor : QColor(Qt::black)));
    FBackground->setIcon(
        ppDesignerSwatchIcon(QStringLiteral("format-fill-color"),
                             FState.hasBackground && !FState.transparent ? FState.background : QColor()));
}
