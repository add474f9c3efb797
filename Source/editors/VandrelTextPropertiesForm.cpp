// Source/editors/VandrelTextPropertiesForm.cpp
//
// The text properties editor: the General page (text, name, zero behaviour, switches), the Position page
// and the Appearance page (font, colours, tab stops), bound to the live component.
#include "Source/editors/VandrelTextPropertiesForm.h"

#include "Host/core/Exception.h"
#include "Host/core/FileOutput.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelUtility.h"
#include "Source/editors/VandrelAppearancePage.h"
#include "Source/editors/VandrelEditorBlock.h"
#include "Source/editors/VandrelEditorWindow.h"
#include "Source/editors/VandrelMergeFieldPropertiesForm.h"
#include "ui_VandrelTextPropertiesForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextCursor>

namespace {

// The picker installed instead of the merge-field dialog; none normally.
TVandrelTextProperties::tMergeFieldPicker &installedMergeFieldPicker()
{
    static TVandrelTextProperties::tMergeFieldPicker picker;
    return picker;
}

// The memo shows lines joined by "\n" whatever line ends the caption was stored with.
QString memoText(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

bool isBrace(QChar c)
{
    return c == QLatin1Char('{') || c == QLatin1Char('}');
}

} // namespace

tQxTextRange QxMergeFieldAround(const QString &text, int caret)
{
    // Positions count from 1 here, as the reference is described: T[1..L].
    const int length = int(text.size());
    if (length == 0)
        return {};
    auto at = [&text](int position) { return text.at(position - 1); };
    int i = std::min(caret + 1, length);
    while (i > 0 && !isBrace(at(i)))
        --i;
    if (i == 0)
        return {};
    // The character right after the brace is never the end: "{}" holds no reference.
    int j = i + 2;
    while (j <= length && !isBrace(at(j)))
        ++j;
    if (j <= length && at(j) == QLatin1Char('}'))
        return {i - 1, j - i + 1};
    return {};
}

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
    createTextMenu();

    connect(ui->theText, &QPlainTextEdit::textChanged, this, &TVandrelTextProperties::theTextChange);
    connect(ui->theText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { TextMenu()->exec(ui->theText->mapToGlobal(position)); });
    ui->theText->installEventFilter(this);
}

void TVandrelTextProperties::createTextMenu()
{
    pmTheText = new QMenu(this);
    pmTheText->setObjectName(QStringLiteral("pmTheText"));
    auto add = [this](const char *name, const QString &caption, const QKeySequence &shortcut, auto handler) {
        QAction *action = pmTheText->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        // The shortcuts act through the text area (eventFilter); here they are only shown.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    Cut1 = add("Cut1", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
               &TVandrelTextProperties::Cut1Click);
    Copy1 = add("Copy1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                &TVandrelTextProperties::Copy1Click);
    Paste1 = add("Paste1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                 &TVandrelTextProperties::Paste1Click);
    Delete1 = add("Delete1", QStringLiteral("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_D),
                  &TVandrelTextProperties::Delete1Click);
    SelectAll1 = add("SelectAll1", QStringLiteral("Se&lect All"), QKeySequence(),
                     [this] { ui->theText->selectAll(); });
    pmTheText->addSeparator();
    LoadFromFile1 = add("LoadFromFile1", QStringLiteral("Load From File"), QKeySequence(),
                        &TVandrelTextProperties::LoadFromFile1Click);
    SaveToFile1 = add("SaveToFile1", QStringLiteral("Save To File"), QKeySequence(),
                      &TVandrelTextProperties::SaveToFile1Click);
    pmTheText->addSeparator();
    EnlargeTextEdit1 = add("EnlargeTextEdit1", QString(rsTXEnlargeMenuCap),
                           QKeySequence(Qt::CTRL | Qt::Key_E), &TVandrelTextProperties::ToggleEnlarge);
    pmTheText->addSeparator();
    MergeField1 = add("MergeField1", QStringLiteral("&Merge Field"), QKeySequence(Qt::CTRL | Qt::Key_M),
                      &TVandrelTextProperties::MergeField1Click);
}

void TVandrelTextProperties::SetMergeFieldPicker(tMergeFieldPicker picker)
{
    installedMergeFieldPicker() = std::move(picker);
}

bool TVandrelTextProperties::RunMergeFieldPicker(TQxText *component, QString &mergeField, QWidget *parent)
{
    // Freed however the choice ends, an error included.
    TVandrelMergeFieldProperties picker(parent);
    picker.SetTheComponent(component);
    picker.SetMergeField(mergeField);
    if (picker.exec() != QDialog::Accepted)
        return false;
    mergeField = picker.GetMergeField();
    return true;
}

TQxText *TVandrelTextProperties::text() const
{
    return static_cast<TQxText *>(EditedComponent());
}

// ---------------------------------------------------------------------------------------------------
// Refresh
// ---------------------------------------------------------------------------------------------------

void TVandrelTextProperties::RefreshControls()
{
    const QString shown = memoText(text()->RawText());
    // Each keystroke comes back here: the same text must leave caret and selection alone.
    if (ui->theText->toPlainText() != shown)
        ui->theText->setPlainText(shown);
}

// ---------------------------------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------------------------------

void TVandrelTextProperties::theTextChange()
{
    if (Updating())
        return;
    text()->SetCaption(ui->theText->toPlainText());
    Written();
}

// ---------------------------------------------------------------------------------------------------
// The text area and its menu
// ---------------------------------------------------------------------------------------------------

bool TVandrelTextProperties::mergeEnabled() const
{
    return ui->Properties->GetBoolProperty(bpMergeEnabled);
}

QMenu *TVandrelTextProperties::TextMenu()
{
    pmTheTextPopup();
    return pmTheText;
}

void TVandrelTextProperties::pmTheTextPopup()
{
    if (focusWidget() != ui->theText)
        ui->theText->setFocus();
    HighlightMergeField();
    enableTextCommands();
}

void TVandrelTextProperties::enableTextCommands()
{
    MergeField1->setEnabled(mergeEnabled());
    const QClipboard *clipboard = QGuiApplication::clipboard();
    Paste1->setEnabled(clipboard && !clipboard->text().isEmpty());
    const bool selected = ui->theText->textCursor().hasSelection();
    Cut1->setEnabled(selected);
    Copy1->setEnabled(selected);
    Delete1->setEnabled(selected);
}

bool TVandrelTextProperties::eventFilter(QObject *watched, QEvent *event)
{
    // The menu's shortcuts belong to the text area: Ctrl+E enlarges it, Ctrl+D deletes the selection
    // (Ctrl+Z stays the text area's Undo, as everywhere else). The text area must not take them as its own
    // keys first.
    if (watched == ui->theText
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier) {
            // A shortcut keeps the user's selection: only the menu's opening selects the reference.
            enableTextCommands();
            for (QAction *action : {Cut1, Copy1, Paste1, Delete1, EnlargeTextEdit1, MergeField1}) {
                if (action->shortcut() != QKeySequence(key->keyCombination()))
                    continue;
                event->accept();
                if (event->type() == QEvent::KeyPress && action->isEnabled())
                    action->trigger();
                return true;
            }
        }
    }
    return tVandrelPropertiesEditorForm::eventFilter(watched, event);
}

void TVandrelTextProperties::Cut1Click()
{
    QTextCursor cursor = ui->theText->textCursor();
    if (!cursor.hasSelection())
        return;
    QGuiApplication::clipboard()->setText(
        cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    cursor.removeSelectedText();
}

void TVandrelTextProperties::Copy1Click()
{
    const QTextCursor cursor = ui->theText->textCursor();
    if (cursor.hasSelection())
        QGuiApplication::clipboard()->setText(
            cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void TVandrelTextProperties::Paste1Click()
{
    ui->theText->textCursor().insertText(QGuiApplication::clipboard()->text());
}

void TVandrelTextProperties::Delete1Click()
{
    QTextCursor cursor = ui->theText->textCursor();
    cursor.removeSelectedText();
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

void TVandrelTextProperties::HighlightMergeField()
{
    const QString text = ui->theText->toPlainText();
    if (!mergeEnabled() || text.isEmpty())
        return;
    QTextCursor cursor = ui->theText->textCursor();
    const tQxTextRange reference = QxMergeFieldAround(text, cursor.position());
    if (reference.start < 0)
        return;
    cursor.setPosition(reference.start);
    cursor.setPosition(reference.start + reference.length, QTextCursor::KeepAnchor);
    ui->theText->setTextCursor(cursor);
}

void TVandrelTextProperties::MergeField1Click()
{
    if (!EditedComponent())
        return;
    const tMergeFieldPicker &installed = installedMergeFieldPicker();
    const tMergeFieldPicker picker = installed ? installed : tMergeFieldPicker(RunMergeFieldPicker);
    HighlightMergeField();
    QTextCursor cursor = ui->theText->textCursor();
    QString mergeField = cursor.selectedText();
    try {
        if (!picker(text(), mergeField, this) || mergeField.isEmpty())
            return;
    } catch (const Exception &error) {
        // A text with nowhere to list pipelines from: the command is given up, the text stays as it was.
        QMessageBox::critical(this, windowTitle(), error.Message());
        return;
    }
    const int start = cursor.selectionStart();
    cursor.insertText(mergeField);
    cursor.setPosition(start);
    cursor.setPosition(start + int(mergeField.size()), QTextCursor::KeepAnchor);
    ui->theText->setTextCursor(cursor);
}

// ---------------------------------------------------------------------------------------------------
// Text files
// ---------------------------------------------------------------------------------------------------

void TVandrelTextProperties::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    if (file.size() > MaxFileBytes)
        throw Exception(
            QStringLiteral("Cannot load %1: the file is larger than %2 bytes").arg(path).arg(MaxFileBytes));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QString text = memoText(QString::fromUtf8(content));
    // The memo holds the file's lines; the break after the last one ends the file, not a line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // The memo's change writes the caption.
    ui->theText->setPlainText(text);
}

void TVandrelTextProperties::SaveToFile(const QString &path) const
{
    QString text = ui->theText->toPlainText();
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    QString failure;
    if (!ppSaveFileWhole(path, text.toUtf8(), failure))
        throw Exception(QStringLiteral("Cannot save %1: %2").arg(path, failure));
}

QString TVandrelTextProperties::chooseFile(bool saving)
{
    // Both dialogs start from the last file used in either direction, else in the documents folder.
    QFileDialog dialog(this);
    dialog.setObjectName(saving ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")});
    if (FFileName.isEmpty()) {
        // A user without a documents folder starts at home.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        dialog.setDirectory(QDir(documents).exists() ? documents : QDir::homePath());
    } else {
        dialog.selectFile(FFileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    FFileName = dialog.selectedFiles().constFirst();
    return FFileName;
}

void TVandrelTextProperties::LoadFromFile1Click()
{
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    try {
        LoadFromFile(path);
    } catch (const Exception &error) {
        QMessageBox::critical(this, windowTitle(), error.Message());
    }
}

void TVandrelTextProperties::SaveToFile1Click()
{
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    try {
        SaveToFile(path);
    } catch (const Exception &error) {
        QMessageBox::critical(this, windowTitle(), error.Message());
    }
}
