// Source/editors/VandrelTextCommands.cpp
//
// The text commands of the editors. The two kinds of text control differ only in how their text, caret
// and selection are reached; a small adapter hides that, and every command is written once on it.
#include "Source/editors/VandrelTextCommands.h"

#include "Host/core/Exception.h"
#include "Host/core/FileOutput.h"
#include "Source/editors/VandrelMergeFieldPropertiesForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTextCursor>

namespace {

// The picker installed instead of the merge-field dialog; none normally.
TVandrelTextCommands::tMergeFieldPicker &installedMergeFieldPicker()
{
    static TVandrelTextCommands::tMergeFieldPicker picker;
    return picker;
}

// Both braces count as boundaries, so the scans in QxMergeFieldAround stop at the nearest brace of
// either kind.
bool isBrace(QChar c)
{
    return c == QLatin1Char('{') || c == QLatin1Char('}');
}

} // namespace

// The "\r\n" pairs must be replaced before lone '\r', or each pair would become two breaks;
// "a\r\nb\rc" becomes "a\nb\nc".
QString qxTextLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Returns a 0-based start and a length covering both braces, or the default range when no
// reference surrounds the caret; HighlightMergeField only selects when start is 0 or more.
tQxTextRange QxMergeFieldAround(const QString &text, int caret)
{
    // Positions count from 1 here, as the reference is described: T[1..L].
    const int length = int(text.size());
    if (length == 0)
        return {};
    auto at = [&text](int position) { return text.at(position - 1); };
    // The 0-based caret is the 1-based position of the character just after it, so the backward
    // scan starts there. Example: "ab{x}c" with caret 3 starts at 'x', steps back to '{' at 3,
    // then finds '}' at 5 and returns {2, 3}, the text "{x}".
    int i = std::min(caret + 1, length);
    while (i > 0 && !isBrace(at(i)))
        --i;
    if (i == 0)
        return {};
    // The character right after the brace is never the end: "{}" holds no reference.
    int j = i + 2;
    // The forward scan also stops at an opening brace, so "{a{b}" scanned from its first brace
    // meets the second '{' and yields nothing.
    while (j <= length && !isBrace(at(j)))
        ++j;
    if (j <= length && at(j) == QLatin1Char('}'))
        return {i - 1, j - i + 1};
    return {};
}

// Throws Exception when the file cannot be opened, is larger than MaxFileBytes, or fails while
// being read. The size test comes before readAll, so an oversized file is never read into memory.
QByteArray qxReadFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    if (file.size() > TVandrelTextCommands::MaxFileBytes)
        throw Exception(QStringLiteral("Cannot load %1: the file is larger than %2 bytes")
                            .arg(path)
                            .arg(TVandrelTextCommands::MaxFileBytes));
    const QByteArray content = file.readAll();
    // readAll reports no failure of its own, so the device's error state is checked after it.
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return content;
}

QString qxReadTextFile(const QString &path)
{
    // The bytes are decoded as UTF-8 and every break becomes '\n'. Only one final break is
    // dropped, which undoes the one qxWriteTextFile adds: "a\nb" is written as "a\nb\n" and read
    // back as "a\nb".
    QString text = qxTextLines(QString::fromUtf8(qxReadFileBytes(path)));
    // The break after the last line ends the file, not a line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void qxWriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QString failure;
    // ppSaveFileWhole reports failure through its result and its text, and that is turned into an
    // Exception the menu commands catch.
    if (!ppSaveFileWhole(path, bytes, failure))
        throw Exception(QStringLiteral("Cannot save %1: %2").arg(path, failure));
}

void qxWriteTextFile(const QString &path, const QString &text)
{
    QString lines = text;
    // Empty text is written as an empty file, which qxReadTextFile reads back as empty.
    if (!lines.isEmpty())
        lines += QLatin1Char('\n');
    qxWriteFileBytes(path, lines.toUtf8());
}

// ---------------------------------------------------------------------------------------------------
// The text controls
// ---------------------------------------------------------------------------------------------------

class TVandrelTextCommands::tTextControl
{
public:
    virtual ~tTextControl() = default;
    virtual QWidget *widget() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // Every command uses the same character offsets for text(), caret(), selectionStart() and
    // select().
    virtual int caret() const = 0;
    virtual QString selectedText() const = 0;
    virtual int selectionStart() const = 0;
    virtual void select(int start, int length) = 0;
    // Replaces the selection (none: inserts at the caret).
    virtual void replaceSelection(const QString &text) = 0;
    virtual void selectAll() = 0;
};

class TVandrelTextCommands::tTextAreaControl final : public tTextControl
{
public:
    explicit tTextAreaControl(QPlainTextEdit *area) : FArea(area) { }
    QWidget *widget() const override { return FArea; }
    QString text() const override { return FArea->toPlainText(); }
    void setText(const QString &text) override { FArea->setPlainText(text); }
    int caret() const override { return FArea->textCursor().position(); }
    QString selectedText() const override
    {
        // A selection across lines holds paragraph separators, which the clipboard shows as breaks.
        return FArea->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    int selectionStart() const override { return FArea->textCursor().selectionStart(); }
    void select(int start, int length) override
    {
        QTextCursor cursor = FArea->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        FArea->setTextCursor(cursor);
    }
    void replaceSelection(const QString &text) override { FArea->textCursor().insertText(text); }
    void selectAll() override { FArea->selectAll(); }

private:
    QPlainTextEdit *FArea;
};

class TVandrelTextCommands::tLineControl final : public tTextControl
{
public:
    explicit tLineControl(QLineEdit *line) : FLine(line) { }
    QWidget *widget() const override { return FLine; }
    QString text() const override { return FLine->text(); }
    void setText(const QString &text) override { FLine->setText(text); }
    int caret() const override { return FLine->cursorPosition(); }
    QString selectedText() const override { return FLine->selectedText(); }
    int selectionStart() const override
    {
        // QLineEdit gives -1 as the selection start when nothing is selected, so the caret stands
        // in for it. InsertMergeField then gets the point where the text went in.
        return FLine->hasSelectedText() ? FLine->selectionStart() : FLine->cursorPosition();
    }
    void select(int start, int length) override { FLine->setSelection(start, length); }
    // QLineEdit::insert deletes any selected text before inserting.
    void replaceSelection(const QString &text) override { FLine->insert(text); }
    void selectAll() override { FLine->selectAll(); }

private:
    QLineEdit *FLine;
};

// ---------------------------------------------------------------------------------------------------
// Construction and the menu
// ---------------------------------------------------------------------------------------------------

TVandrelTextCommands::TVandrelTextCommands(QPlainTextEdit *text, QWidget *window, int extraItems)
    : TVandrelTextCommands(std::make_unique<tTextAreaControl>(text), window, extraItems)
{
}

TVandrelTextCommands::TVandrelTextCommands(QLineEdit *text, QWidget *window, int extraItems)
    : TVandrelTextCommands(std::make_unique<tLineControl>(text), window, extraItems)
{
}

// Both public constructors end here. The object is a child of the window and dies with it. The
// menu is built before the context-menu connection, which opens it through Menu(). The event
// filter lets the menu's Ctrl shortcuts reach the text control.
TVandrelTextCommands::TVandrelTextCommands(std::unique_ptr<tTextControl> control, QWidget *window,
                                           int extraItems)
    : QObject(window), FControl(std::move(control)), FWindow(window)
{
    createMenu(extraItems);
    QWidget *text = FControl->widget();
    text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { Menu()->exec(FControl->widget()->mapToGlobal(position)); });
    text->installEventFilter(this);
}

TVandrelTextCommands::~TVandrelTextCommands() = default;

void TVandrelTextCommands::SetComponent(std::function<TVandrelCustomComponent *()> component)
{
    FComponent = std::move(component);
}

void TVandrelTextCommands::SetMergeEnabled(std::function<bool()> mergeEnabled)
{
    FMergeEnabled = std::move(mergeEnabled);
}

void TVandrelTextCommands::SetFileText(std::function<QString()> saved,
                                       std::function<void(const QString &)> loaded)
{
    FSavedText = std::move(saved);
    FLoadedText = std::move(loaded);
}

// The action belongs to the menu but is not added to it, so the caller places it. Because of
// WidgetShortcut, the shortcut is shown in the menu, but the text control's event filter is what
// runs it. The handler is disconnected once the context object is destroyed.
QAction *qxMenuCommand(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                       QObject *context, std::function<void()> handler)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action, &QAction::triggered, context, std::move(handler));
    return action;
}

QAction *TVandrelTextCommands::addAction(const char *name, const QString &caption,
                                         const QKeySequence &shortcut, std::function<void()> handler)
{
    return qxMenuCommand(FMenu, name, caption, shortcut, this, std::move(handler));
}

void TVandrelTextCommands::createMenu(int extraItems)
{
    // The fixed order is Cut, Copy, Paste, the optional Delete, Select All, Load and Save, then
    // the merge separator and Merge Field. FDelete stays null unless DeleteItem is asked for.
    FMenu = new QMenu(FWindow);
    FMenu->setObjectName(QStringLiteral("pmTheText"));
    FCut = addAction("Cut1", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] {
        // With nothing selected, Cut leaves the clipboard as it was.
        if (FControl->selectedText().isEmpty())
            return;
        QGuiApplication::clipboard()->setText(FControl->selectedText());
        FControl->replaceSelection(QString());
    });
    FCopy = addAction("Copy1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        if (!FControl->selectedText().isEmpty())
            QGuiApplication::clipboard()->setText(FControl->selectedText());
    });
    FPaste = addAction("Paste1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                       [this] { FControl->replaceSelection(QGuiApplication::clipboard()->text()); });
    FMenu->addActions({FCut, FCopy, FPaste});
    if (extraItems & DeleteItem) {
        FDelete = addAction("Delete1", QStringLiteral("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_D),
                            [this] { FControl->replaceSelection(QString()); });
        FMenu->addAction(FDelete);
    }
    FMenu->addAction(addAction("SelectAll1", QStringLiteral("Se&lect All"), QKeySequence(),
                               [this] { FControl->selectAll(); }));
    FMenu->addSeparator();
    FMenu->addAction(addAction("LoadFromFile1", QStringLiteral("Load From File"), QKeySequence(),
                               [this] { LoadFromChosenFile(); }));
    FMenu->addAction(addAction("SaveToFile1", QStringLiteral("Save To File"), QKeySequence(),
                               [this] { SaveToChosenFile(); }));
    // This separator is kept as the anchor before which AddCommand places its commands.
    FMergeSeparator = FMenu->addSeparator();
    FMergeField = addAction("MergeField1", QStringLiteral("&Merge Field"), QKeySequence(Qt::CTRL | Qt::Key_M),
                            [this] { InsertMergeField(); });
    FMenu->addAction(FMergeField);
}

// Each added command gets its own group just before the merge separator. After one call the menu
// ends: Save To File, separator, the new command, separator, Merge Field.
QAction *TVandrelTextCommands::AddCommand(const char *name, const QString &caption,
                                          const QKeySequence &shortcut, std::function<void()> handler)
{
    QAction *action = addAction(name, caption, shortcut, std::move(handler));
    FMenu->insertAction(FMergeSeparator, action);
    FMenu->insertSeparator(action);
    return action;
}

bool TVandrelTextCommands::mergeEnabled() const
{
    // False while no callback is set.
    return FMergeEnabled && FMergeEnabled();
}

// Gives the text control the focus, selects the reference around the caret, and only then enables
// the commands, so Cut and Copy follow the selection the menu will act on.
QMenu *TVandrelTextCommands::Menu()
{
    QWidget *text = FControl->widget();
    if (text->window()->focusWidget() != text)
        text->setFocus();
    HighlightMergeField();
    enableCommands();
    return FMenu;
}

void TVandrelTextCommands::enableCommands()
{
    FMergeField->setEnabled(mergeEnabled());
    const QClipboard *clipboard = QGuiApplication::clipboard();
    FPaste->setEnabled(clipboard && !clipboard->text().isEmpty());
    const bool selected = !FControl->selectedText().isEmpty();
    // FDelete is null when the menu was built without DeleteItem.
    for (QAction *action : {FCut, FCopy, FDelete})
        if (action)
            action->setEnabled(selected);
}

bool TVandrelTextCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The menu's shortcuts belong to the text control, which must not take them as its own keys first
    // (Ctrl+Z stays its Undo, as everywhere else).
    if (watched == FControl->widget()
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl alone is matched: Ctrl+Shift combinations and unmatched keys such as Ctrl+Z go
        // on to the control.
        if (key->modifiers() == Qt::ControlModifier) {
            // A shortcut keeps the user's selection: only the menu's opening selects the reference.
            enableCommands();
            const QKeySequence pressed(key->keyCombination());
            for (QAction *action : FMenu->actions()) {
                if (action->isSeparator() || action->shortcut() != pressed)
                    continue;
                event->accept();
                // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress, and the
                // KeyPress runs the action. Both are consumed even when the action is disabled, so
                // Ctrl+V with an empty clipboard does nothing at all.
                if (event->type() == QEvent::KeyPress && action->isEnabled())
                    action->trigger();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Merge fields
// ---------------------------------------------------------------------------------------------------

void TVandrelTextCommands::SetMergeFieldPicker(tMergeFieldPicker picker)
{
    // One picker serves every instance; an empty function brings back the dialog.
    installedMergeFieldPicker() = std::move(picker);
}

// mergeField comes in as the text to start from and is changed only when the dialog is accepted. A
// cancel returns false and leaves it as it was.
bool TVandrelTextCommands::RunMergeFieldPicker(TVandrelCustomComponent *component, QString &mergeField,
                                               QWidget *parent)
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

bool TVandrelTextCommands::PickMergeField(TVandrelCustomComponent *component, QString &mergeField,
                                          QWidget *parent)
{
    const tMergeFieldPicker &installed = installedMergeFieldPicker();
    // An installed picker follows the same contract as the dialog: true and the chosen field, or
    // false.
    return installed ? installed(component, mergeField, parent)
                     : RunMergeFieldPicker(component, mergeField, parent);
}

void TVandrelTextCommands::HighlightMergeField()
{
    const QString text = FControl->text();
    if (!mergeEnabled() || text.isEmpty())
        return;
    // Runs only while merging is enabled; otherwise the user's selection stays untouched.
    const tQxTextRange reference = QxMergeFieldAround(text, FControl->caret());
    if (reference.start >= 0)
        FControl->select(reference.start, reference.length);
}

void TVandrelTextCommands::InsertMergeField()
{
    TVandrelCustomComponent *component = FComponent ? FComponent() : nullptr;
    if (!component)
        return;
    // Selecting the surrounding reference first makes it both the picker's starting value and the
    // text the result replaces.
    HighlightMergeField();
    QString mergeField = FControl->selectedText();
    try {
        if (!PickMergeField(component, mergeField, FWindow) || mergeField.isEmpty())
            return;
    } catch (const Exception &error) {
        // A component with nowhere to list pipelines from: the command is given up, the text stays.
        QMessageBox::critical(FWindow, FWindow->windowTitle(), error.Message());
        return;
    }
    // The start is read before replacing, since the replacement moves the caret. Example: "ab{x}c"
    // with "{x}" selected and "{y}" chosen gives "ab{y}c", with offsets 2 to 5 selected.
    const int start = FControl->selectionStart();
    FControl->replaceSelection(mergeField);
    FControl->select(start, int(mergeField.size()));
}

// ---------------------------------------------------------------------------------------------------
// Text files
// ---------------------------------------------------------------------------------------------------

QString qxChooseFile(QWidget *parent, bool saving, const QString &lastFile, const QStringList &filters,
                     const QString &defaultSuffix)
{
    // Returns an empty string when the dialog is cancelled or yields no file. When saving, a name
    // without a suffix gets the default suffix.
    QFileDialog dialog(parent);
    dialog.setObjectName(saving ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setNameFilters(filters);
    if (lastFile.isEmpty()) {
        // A user without a documents folder starts at home.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        dialog.setDirectory(QDir(documents).exists() ? documents : QDir::homePath());
    } else {
        // With a remembered file, the dialog opens in that file's folder with its name
        // preselected.
        dialog.selectFile(lastFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// FFileName is shared by loading and saving, so Save starts at the file last loaded. A cancel
// keeps the earlier name.
QString TVandrelTextCommands::chooseFile(bool saving)
{
    const QString chosen = qxChooseFile(
        FWindow, saving, FFileName, {QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")},
        QStringLiteral("txt"));
    if (!chosen.isEmpty())
        FFileName = chosen;
    return chosen;
}

void TVandrelTextCommands::LoadFromChosenFile()
{
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    try {
        const QString text = qxReadTextFile(path);
        // With a loaded-text callback set, the owner takes the text instead of the control. A read
        // error is shown in a message box and the text stays unchanged.
        if (FLoadedText)
            FLoadedText(text);
        else
            FControl->setText(text);
    } catch (const Exception &error) {
        QMessageBox::critical(FWindow, FWindow->windowTitle(), error.Message());
    }
}

void TVandrelTextCommands::SaveToChosenFile()
{
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    try {
        // With a saved-text callback set, its text is written instead of the control's.
        qxWriteTextFile(path, FSavedText ? FSavedText() : FControl->text());
    } catch (const Exception &error) {
        QMessageBox::critical(FWindow, FWindow->windowTitle(), error.Message());
    }
}
