// Source/editors/VandrelRichTextPropertiesForm.cpp
//
// The rich text editor: the text page (tool bar, working copy, files, commit and cancel) and the page of
// the component's other properties, bound live as in every editor.
#include "Source/editors/VandrelRichTextPropertiesForm.h"

#include "Host/core/Exception.h"
#include "Host/output/PrinterChoice.h"
#include "Source/controls/QxRichEdit.h"
#include "Source/controls/VandrelSupportControls.h"
#include "Source/editors/VandrelColorCustomization.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "Source/editors/VandrelRichTextCommands.h"
#include "Source/editors/VandrelRichTextPrinting.h"
#include "Source/editors/VandrelRichTextTabStopsForm.h"
#include "Source/editors/VandrelTextCommands.h"
#include "ui_VandrelRichTextPropertiesForm.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopeGuard>

using namespace VandrelEnums;

namespace {

// The open dialog lists RTF, plain text and any file. LoadFromFile tells RTF from text by the
// file's content, not its name, so any file can be offered.
const QStringList loadFilters {QStringLiteral("Rich Text Format (*.rtf)"),
                               QStringLiteral("Plain Text (*.txt)"), QStringLiteral("Any File (*)")};
// Only the two formats SaveToFile can write are offered. It writes RTF for a ".rtf" suffix and
// plain text for anything else.
const QStringList saveFilters {QStringLiteral("Rich Text Format (*.rtf)"),
                               QStringLiteral("Plain Text (*.txt)")};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------------

TVandrelRichTextProperties::TVandrelRichTextProperties(TComponent *owner, TVandrelCustomComponent *component)
    : TVandrelBlockEditor(owner, component), ui(std::make_unique<Ui::TVandrelRichTextProperties>())
{
    // setupUi must run first: every later step reaches its widgets through ui.
    ui->setupUi(this);
    qxSetUpEditorWindow(this, true);
    ui->PageControl->setCurrentWidget(ui->tsText);

    // The commands are parented to this window, so Qt deletes them with it; FCommands is only a
    // pointer to them. The component is handed over as a getter, so each command asks for the
    // currently edited component rather than holding one.
    FCommands = new TVandrelRichTextCommands(ui->RText, this);
    FCommands->SetComponent([this] { return EditedComponent(); });
    // The menu's file, print and tab-stop commands call back into this editor, so they run the
    // same code as the buttons.
    FCommands->SetEditorCommands([this] { LoadFromFile(); }, [this] { SaveToFile(); },
                                 [this] { PrintText(); }, [this] { EditTabStops(); });
    // The function itself is passed rather than its result, so whether printing is offered can be
    // asked again later.
    FCommands->SetPrintAvailable(&ppCanChoosePrinter);
    ui->ToolBar->SetRichEdit(ui->RText);
    // Every tool bar edit goes through runToolBarCommand, so it may touch protected text and the
    // commit buttons follow it.
    ui->ToolBar->SetCommandRunner(
        [this](const std::function<void()> &command) { runToolBarCommand(command); });

    // Every change of the working copy decides again whether Commit and Cancel are offered.
    connect(ui->RText, &TQxRichEdit::Change, this, &TVandrelRichTextProperties::updateButtons);
    connect(ui->RText, &TQxRichEdit::SelectionChange, ui->ToolBar, &TVandrelRichTextToolBar::FollowSelection);
    connect(ui->btnOk, &QPushButton::clicked, this, &TVandrelRichTextProperties::CommitEdits);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TVandrelRichTextProperties::CancelEdits);
    connect(ui->btnLoad, &QPushButton::clicked, this, &TVandrelRichTextProperties::LoadFromFile);
    connect(ui->btnSave, &QPushButton::clicked, this, &TVandrelRichTextProperties::SaveToFile);
    connect(ui->ToolBar, &TVandrelRichTextToolBar::TabStopsClicked, this,
            &TVandrelRichTextProperties::EditTabStops);
    connect(ui->ToolBar, &TVandrelRichTextToolBar::BackgroundClicked, this,
            &TVandrelRichTextProperties::BackgroundClick);
    connect(ui->MaxLengthField, &TVandrelMaxLengthField::MaxLengthWritten, ui->RText,
            &TQxRichEdit::SetMaxLength);
    connect(ui->btnColors, &QToolButton::clicked, this, &TVandrelRichTextProperties::btnColorsClick);

    // qobject_cast yields null for a component that is not a TQxRichText, and RequireComponent
    // receives that null.
    auto *edited = qobject_cast<TQxRichText *>(component);
    RequireComponent(edited);
    // These fields and the switch panel are bound to the component and write to it at once, unlike
    // the text, which waits for Commit.
    BindComponent(edited, {ui->UserNameField, ui->ZeroBehaviorBox, ui->PositionPage, ui->MaxLengthField},
                  ui->Properties);
    // Fills the working copy and marks it unmodified, so Commit and Cancel start disabled.
    loadComponentText();
    qxFitSwitches(ui->Properties, ui->pnlRightProperties);
    qxPlaceEditorWindow(this, true);
    ui->RText->setFocus();
}

TVandrelRichTextProperties::~TVandrelRichTextProperties() = default;

// Null when there is no edited component or it is not a TQxRichText.
TQxRichText *TVandrelRichTextProperties::richText() const
{
    return qobject_cast<TQxRichText *>(EditedComponent());
}

TQxRichEdit *TVandrelRichTextProperties::RichEdit() const
{
    return ui->RText;
}

QMenu *TVandrelRichTextProperties::TextMenu()
{
    return FCommands->Menu();
}

// ---------------------------------------------------------------------------------------------------
// The live properties
// ---------------------------------------------------------------------------------------------------

void TVandrelRichTextProperties::ApplyReportColors()
{
    // The text's colours come from the report's; the background keeps the standard ones.
    QxApplyCustomColors(EditedComponent(), ui->ToolBar->FontColor(), nullptr);
}

void TVandrelRichTextProperties::RefreshControls()
{
    TQxRichText *text = richText();
    if (!text)
        return;
    // The text shows on what it prints on; a transparent one on the window's own colour.
    const bool transparent = ui->Properties->GetBoolProperty(bpTransparent);
    // A transparent text is shown on the style's Base colour, any other on the component's Color.
    // In both cases the background combo shows the component's own Color.
    ui->RText->SetColor(transparent ? ppQColorToColor(style()->standardPalette().color(QPalette::Base))
                                    : text->Color());
    ui->ToolBar->Background()->SetSelectedColor(text->Color());
    ui->RText->SetMaxLength(text->MaxLength());
}

void TVandrelRichTextProperties::BackgroundClick()
{
    // A Click that arrives while Updating() is true writes nothing to the component.
    if (Updating())
        return;
    // The background colour goes straight to the component, not to the working copy, so it needs
    // no commit.
    richText()->SetColor(ui->ToolBar->Background()->SelectedColor());
    Written();
}

void TVandrelRichTextProperties::btnColorsClick()
{
    // Nothing happens without a component; the colours chosen are those the font colour combo
    // offers.
    if (EditedComponent())
        QxCustomizeColors(EditedComponent(), ui->ToolBar->FontColor(), nullptr, this);
}

// ---------------------------------------------------------------------------------------------------
// The working copy
// ---------------------------------------------------------------------------------------------------

void TVandrelRichTextProperties::loadComponentText()
{
    TQxRichText *text = richText();
    if (!text)
        return;
    // The default font is set before the stream is loaded, so text that names no font of its own
    // takes the component's font.
    FCommands->RunInternalEdit([this, text] {
        ui->RText->RichEdit()->DefaultFont()->Assign(text->Font());
        try {
            // The Caption is handed to the loader as UTF-8 bytes.
            ui->RText->LoadFromStream(text->Caption().toUtf8());
        } catch (const Exception &) {
            // Damaged formatted text shows as the characters it is made of, to be mended rather than
            // lost when the edits are committed.
            ui->RText->setPlainText(text->Caption());
        }
    });
    // A load is neither an edit nor an undo step. Emptying the undo history and clearing Modified
    // means Cancel leaves nothing to undo and both buttons grey out.
    ui->RText->EmptyUndoBuffer();
    ui->RText->SetModified(false);
    updateButtons();
    // The tool bar shows the format at the cursor of the freshly loaded text.
    ui->ToolBar->FollowSelection();
}

void TVandrelRichTextProperties::updateButtons()
{
    // Modified alone decides: any edit enables both buttons, and commit, cancel or load clear it.
    const bool modified = ui->RText->Modified();
    ui->btnOk->setEnabled(modified);
    ui->btnCancel->setEnabled(modified);
}

void TVandrelRichTextProperties::runToolBarCommand(const std::function<void()> &command)
{
    // Tool bar commands run so that protected text, such as merge fields kept whole, can be
    // changed. The buttons are updated after each one.
    FCommands->RunAllowingProtectedEdit(command);
    updateButtons();
}

void TVandrelRichTextProperties::CommitEdits()
{
    // Without a component the edits are not written, but the copy is still marked unmodified
    // below, so the buttons grey out either way.
    if (TQxRichText *text = richText()) {
        // The RTF saved from the working copy becomes the component's Caption, its bytes read as
        // Latin-1.
        text->SetCaption(QString::fromLatin1(ui->RText->SaveToStream()));
        Written();
    }
    ui->RText->SetModified(false);
    updateButtons();
}

void TVandrelRichTextProperties::CancelEdits()
{
    // Reloading also clears the undo history and Modified, so the dropped edits cannot be brought
    // back by undo.
    loadComponentText();
}

// ---------------------------------------------------------------------------------------------------
// Files, printing, tab stops
// ---------------------------------------------------------------------------------------------------

void TVandrelRichTextProperties::LoadFromFile()
{
    // The dialog starts from FFileName. An empty path means the dialog was cancelled, and
    // FFileName stays as it was.
    const QString path = qxChooseFile(this, false, FFileName, loadFilters, QStringLiteral("rtf"));
    if (path.isEmpty())
        return;
    // The path is remembered even when reading it fails below.
    FFileName = path;
    try {
        // The content decides the format. Bytes starting, after white space, with "{\rtf" load as
        // RTF; anything else is read again as a text file and loaded as UTF-8. So a ".txt" file
        // holding RTF source loads formatted.
        QByteArray bytes = qxReadFileBytes(path);
        // A text file's last line break ends its last line; it starts no empty paragraph.
        if (!bytes.trimmed().startsWith("{\\rtf"))
            bytes = qxReadTextFile(path).toUtf8();
        // bytes is captured by reference; that holds because the lambda runs within this call.
        FCommands->RunAllowingProtectedEdit([this, &bytes] { ui->RText->LoadFromStream(bytes); });
        // Loaded, not committed: the component still holds its own text.
        ui->RText->SetModified(true);
    } catch (const Exception &error) {
        QMessageBox::critical(this, windowTitle(), error.Message());
    }
    // Runs after success and failure alike, so the buttons and tool bar match whatever the copy
    // now holds.
    updateButtons();
    ui->ToolBar->FollowSelection();
}

void TVandrelRichTextProperties::SaveToFile()
{
    const QString path = qxChooseFile(this, true, FFileName, saveFilters, QStringLiteral("rtf"));
    if (path.isEmpty())
        return;
    FFileName = path;
    try {
        // Only the suffix decides: "notes.RTF" is saved as RTF, while "notes.doc" gets only
        // Text().
        if (QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
            qxWriteFileBytes(path, ui->RText->SaveToStream());
        else
            qxWriteTextFile(path, ui->RText->Text());
    } catch (const Exception &error) {
        // A failed write shows its message; FFileName still names the chosen file.
        QMessageBox::critical(this, windowTitle(), error.Message());
    }
}

void TVandrelRichTextProperties::PrintText()
{
    TQxRichText *text = richText();
    if (!text)
        return;
    // With no printer to choose, a message says so and no dialog is shown.
    if (!ppCanChoosePrinter()) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("This program has no printers to print on."));
        return;
    }
    // One title serves as the dialog's title, the job's name and every page's header.
    const QString title = qxRichTextPrintTitle(text->UserName(), QDateTime::currentDateTime());
    // The dialog is told whether a selection exists, so it can offer printing only that.
    std::optional<TppPrinterChoice> choice = ppChoosePrinter({this, title, ui->RText->SelLength() > 0});
    if (!choice)
        return;
    // The range is inclusive. SelStart 10 and SelLength 5 print characters 10..14. For an empty
    // text, end is -1 and qxPrintRichText sends no page.
    const bool selectionOnly = choice->range == TppPrinterChoice::Selection && ui->RText->SelLength() > 0;
    const int start = selectionOnly ? ui->RText->SelStart() : 0;
    const int end
        = selectionOnly ? ui->RText->SelStart() + ui->RText->SelLength() - 1 : ui->RText->TextLength() - 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every exit, including an exception that the catch below
    // does not take.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        // The page count returned is not used. Device failures arrive as Exception and are shown
        // as a warning.
        qxPrintRichText(*ui->RText->document(), start, end, title, *choice);
    } catch (const Exception &error) {
        QMessageBox::warning(this, windowTitle(), error.Message());
    }
}

void TVandrelRichTextProperties::EditTabStops()
{
    TQxRichText *text = richText();
    if (!text)
        return;
    // The dialog shows the stops in the component's units and writes them to the working copy's
    // paragraphs, not to the component.
    TVandrelRichTextTabs dialog(this, ui->RText, text->Units());
    dialog.exec();
    // The buttons are updated after the modal dialog, because its tab changes went to the working
    // copy.
    updateButtons();
}

// ---------------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------------

void TVandrelRichTextProperties::closeEvent(QCloseEvent *event)
{
    // btnOk's enabled state stands for uncommitted edits, since updateButtons keeps it equal to
    // Modified().
    if (ui->btnOk->isEnabled()) {
        TVandrelCustomComponent *component = EditedComponent();
        // When the component still names this window as its properties editor, the user is the one
        // closing it.
        const bool userCloses = component && component->GetPropertiesEditor() == this;
        if (userCloses) {
            const QMessageBox::StandardButton answer = QMessageBox::question(
                this, windowTitle(), QString(rsRTFSaveEdits),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            // Ignoring the event keeps the window open with its edits.
            if (answer == QMessageBox::Cancel) {
                event->ignore();
                return;
            }
            // No commits nothing and goes on to close, so the edits are dropped.
            if (answer == QMessageBox::Yes)
                CommitEdits();
        } else if (richText()) {
            // The component let go of its editor to print: what was typed prints too.
            CommitEdits();
        }
    }
    // Reached on every path except Cancel.
    TVandrelBlockEditor::closeEvent(event);
}
