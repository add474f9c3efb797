// Source/editors/VandrelTextPropertiesForm.cpp
//
// The text properties editor: the General page (text, name, zero behaviour, switches), the Position page
// and the Appearance page (font, colours, tab stops), bound to the live component.
#include "Source/editors/VandrelTextPropertiesForm.h"

#include "Source/VandrelStrings.h"
#include "Source/editors/VandrelAppearancePage.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "ui_VandrelTextPropertiesForm.h"

#include <QAction>
#include <QMenu>

using namespace VandrelEnums;

// ---------------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------------

TVandrelTextProperties::TVandrelTextProperties(TComponent *owner, TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelTextProperties>())
{
    ui->setupUi(this);
    FormCreate();

    auto *edited = qobject_cast<TQxText *>(component);
    RequireComponent(edited);
    BindComponent(edited, {ui->UserNameField, ui->ZeroBehaviorBox, ui->PositionPage, ui->AppearancePage},
                  ui->Properties);
    // Placed once its size is settled: the switches' panel and the layout's minimum widen the window.
    qxFitSwitches(ui->Properties, ui->pnlRightProperties);
    qxPlaceEditorWindow(this, true);
}

TVandrelTextProperties::~TVandrelTextProperties() = default;

void TVandrelTextProperties::FormCreate()
{
    // It can be resized and maximised.
    qxSetUpEditorWindow(this, true);
    ui->PageControl->setCurrentWidget(ui->tsGeneral);
    ui->theText->setFocus();
    ui->lbZoomPrompt->setText(QString(rsTXEnlargePrompt));

    FCommands = new TVandrelTextCommands(ui->theText, this, TVandrelTextCommands::DeleteItem);
    FCommands->SetComponent([this] { return EditedComponent(); });
    FCommands->SetMergeEnabled([this] { return ui->Properties->GetBoolProperty(bpMergeEnabled); });
    EnlargeTextEdit1 = FCommands->AddCommand("EnlargeTextEdit1", QString(rsTXEnlargeMenuCap),
                                             QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ToggleEnlarge(); });
    connect(ui->theText, &QPlainTextEdit::textChanged, this, &TVandrelTextProperties::theTextChange);
}

TQxText *TVandrelTextProperties::text() const
{
    return static_cast<TQxText *>(EditedComponent());
}

// ---------------------------------------------------------------------------------------------------
// Refresh and the text's change
// ---------------------------------------------------------------------------------------------------

void TVandrelTextProperties::RefreshControls()
{
    const QString shown = qxTextLines(text()->RawText());
    // Each keystroke comes back here: the same text must leave caret and selection alone.
    if (ui->theText->toPlainText() != shown)
        ui->theText->setPlainText(shown);
}

void TVandrelTextProperties::theTextChange()
{
    if (Updating())
        return;
    text()->SetCaption(ui->theText->toPlainText());
    Written();
}

// ---------------------------------------------------------------------------------------------------
// The text area
// ---------------------------------------------------------------------------------------------------

QMenu *TVandrelTextProperties::TextMenu()
{
    return FCommands->Menu();
}

void TVandrelTextProperties::HighlightMergeField()
{
    FCommands->HighlightMergeField();
}

void TVandrelTextProperties::ToggleEnlarge()
{
    const bool enlarge = !Enlarged();
    ui->pnlRightProperties->setVisible(!enlarge);
    ui->pnlBottomProperties->setVisible(!enlarge);
    ui->lbZoomPrompt->setText(QString(enlarge ? rsTXShrinkPrompt : rsTXEnlargePrompt));
    EnlargeTextEdit1->setText(QString(enlarge ? rsTXShrinkMenuCap : rsTXEnlargeMenuCap));
}

bool TVandrelTextProperties::Enlarged() const
{
    return ui->pnlRightProperties->isHidden();
}

// ---------------------------------------------------------------------------------------------------
// Text files
// ---------------------------------------------------------------------------------------------------

void TVandrelTextProperties::LoadFromFile(const QString &path)
{
    // The memo's change writes the caption.
    ui->theText->setPlainText(qxReadTextFile(path));
}

void TVandrelTextProperties::SaveToFile(const QString &path) const
{
    qxWriteTextFile(path, ui->theText->toPlainText());
}
