// Source/editors/VandrelRichTextCommands.cpp
//
// The rich text commands and the protection of merge fields. The text asks before any change that
// touches protected text; the answer here lets the editor's own changes through, and one change after
// Select All or around a formatting, loading or undoing command. Typing between two references, or
// next to one, never needs asking: it enters no reference, and what is typed there is not protected.
#include "Source/editors/VandrelRichTextCommands.h"

#include "Host/core/Exception.h"
#include "Source/controls/QxRichEdit.h"
#include "Source/editors/VandrelTextCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScopedValueRollback>

TVandrelRichTextCommands::TVandrelRichTextCommands(TQxRichEdit *text, QWidget *window)
    : QObject(window), FText(text), FWindow(window)
{
    createMenu();
    FText->OnProtectChange = [this](TQxRichEdit *, int startPos, int endPos, bool &allow) {
        protectChange(startPos, endPos, allow);
    };
    connect(FText, &TQxRichEdit::SelectionChange, this, [this] { FAllowProtectedEdit = false; });
    FText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { Menu()->exec(FText->mapToGlobal(position)); });
    FText->installEventFilter(this);
}

TVandrelRichTextCommands::~TVandrelRichTextCommands()
{
    if (FText)
        FText->OnProtectChange = nullptr;
}

void TVandrelRichTextCommands::SetComponent(std::function<TVandrelCustomComponent *()> component)
{
    FComponent = std::move(component);
}

void TVandrelRichTextCommands::SetEditorCommands(std::function<void()> load, std::function<void()> save,
                                                 std::function<void()> print, std::function<void()> tabStops)
{
    FLoad = std::move(load);
    FSave = std::move(save);
    FPrintText = std::move(print);
    FTabStops = std::move(tabStops);
}

void TVandrelRichTextCommands::SetPrintAvailable(std::function<bool()> available)
{
    FPrintAvailable = std::move(available);
}

// ---------------------------------------------------------------------------------------------------
// The menu
// ---------------------------------------------------------------------------------------------------

QAction *TVandrelRichTextCommands::addAction(const char *name, const QString &caption,
                                             const QKeySequence &shortcut, std::function<void()> handler)
{
    QAction *action = qxMenuCommand(FMenu, name, caption, shortcut, this, std::move(handler));
    FMenu->addAction(action);
    return action;
}

void TVandrelRichTextCommands::createMenu()
{
    FMenu = new QMenu(FWindow);
    FMenu->setObjectName(QStringLiteral("PopupMenu1"));
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    FUndo = addAction("Undo1", QStringLiteral("&Undo"), ctrl(Qt::Key_Z), [this] { Undo(); });
    FMenu->addSeparator();
    FCut = addAction("Cut1", QStringLiteral("Cu&t"), ctrl(Qt::Key_X), [this] { FText->CutSelection(); });
    FCopy = addAction("Copy1", QStringLiteral("&Copy"), ctrl(Qt::Key_C), [this] { FText->CopySelection(); });
    FPaste
        = addAction("Paste1", QStringLiteral("&Paste"), ctrl(Qt::Key_V), [this] { FText->PasteClipboard(); });
    FDelete = addAction("Delete1", QStringLiteral("&Delete"), ctrl(Qt::Key_D),
                        [this] { FText->DeleteSelection(); });
    addAction("SelectAll1", QStringLiteral("Se&lect All"), QKeySequence(), [this] { SelectAll(); });
    FMenu->addSeparator();
    addAction("Load1", QStringLiteral("L&oad"), ctrl(Qt::Key_L), [this] {
        if (FLoad)
            FLoad();
    });
    addAction("Save1", QStringLiteral("&Save"), ctrl(Qt::Key_S), [this] {
        if (FSave)
            FSave();
    });
    FPrint = addAction("Print1", QStringLiteral("Pri&nt"), ctrl(Qt::Key_P), [this] {
        if (FPrintText)
            FPrintText();
    });
    FMenu->addSeparator();
    addAction("TabStops1", QStringLiteral("Tab Stops"), QKeySequence(), [this] {
        if (FTabStops)
            FTabStops();
    });
    FMergeField = addAction("MergeField1", QStringLiteral("&Merge Field"), ctrl(Qt::Key_M),
                            [this] { InsertMergeField(); });
    FCutMergeField = addAction("CutMergeField1", QStringLiteral("Cut Merge Field"), QKeySequence(),
                               [this] { CutMergeField(); });
    FDeleteMergeField = addAction("DeleteMergeField1", QStringLiteral("Delete Merge Field"), QKeySequence(),
                                  [this] { DeleteMergeField(); });
}

QMenu *TVandrelRichTextCommands::Menu()
{
    if (FText->window()->focusWidget() != FText)
        FText->setFocus();
    enableCommands();
    return FMenu;
}

bool TVandrelRichTextCommands::wholeTextSelected() const
{
    return FText->TextLength() > 0 && FText->SelStart() == 0 && FText->SelLength() == FText->TextLength();
}

void TVandrelRichTextCommands::enableCommands()
{
    // After Select All the whole text decides; otherwise a selection in a merge field grows to the whole
    // field first, and one that holds a field in part offers nothing that would change or copy it.
    const bool partlyProtected = !wholeTextSelected()
        && FText->SelectionProtection() == TQxRichEdit::PartlyProtected && FText->SelLength() > 0;
    if (!wholeTextSelected() && !partlyProtected)
        SelectMergeFieldAround();

    const bool selected = FText->SelLength() > 0;
    const TQxRichEdit::tProtection protection
        = selected ? FText->SelectionProtection() : TQxRichEdit::NotProtected;
    FPaste->setEnabled(!partlyProtected && FText->CanPaste());
    FCut->setEnabled(!partlyProtected && selected && protection == TQxRichEdit::NotProtected);
    FDelete->setEnabled(FCut->isEnabled());
    FCopy->setEnabled(!partlyProtected && selected);
    FMergeField->setEnabled(!partlyProtected);
    FCutMergeField->setEnabled(!partlyProtected && selected && protection == TQxRichEdit::Protected);
    FDeleteMergeField->setEnabled(FCutMergeField->isEnabled());
    FUndo->setEnabled(FText->CanUndo());
    FPrint->setEnabled(!FPrintAvailable || FPrintAvailable());
}

bool TVandrelRichTextCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Keys first: the text's other events come also while it is being destroyed.
    if ((event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) || watched != FText)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool pressed = event->type() == QEvent::KeyPress;
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
        if (pressed) {
            FOverwriteMode = !FOverwriteMode;
            FText->setOverwriteMode(FOverwriteMode);
        }
        event->accept();
        return true;
    }
    // The editor's own keys; the others (undo and the clipboard's) are the text's, which asks as the menu
    // would.
    if (key->modifiers() != Qt::ControlModifier)
        return QObject::eventFilter(watched, event);
    for (QAction *action : {FDelete, FMergeField, FPrint}) {
        if (action->shortcut() != QKeySequence(key->keyCombination()))
            continue;
        event->accept();
        if (pressed && (action != FPrint || !FPrintAvailable || FPrintAvailable()))
            action->trigger();
        return true;
    }
    for (const char *name : {"Load1", "Save1"}) {
        auto *action = FMenu->findChild<QAction *>(QLatin1String(name));
        if (!action || action->shortcut() != QKeySequence(key->keyCombination()))
            continue;
        event->accept();
        if (pressed)
            action->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Protection
// ---------------------------------------------------------------------------------------------------

void TVandrelRichTextCommands::protectChange(int startPos, int endPos, bool &allow)
{
    // Typing between two merge fields (the one before ends here) enters neither.
    const QString text = FText->Text();
    if (startPos == endPos && startPos > 0 && startPos <= text.size()
        && text.at(startPos - 1) == QLatin1Char('}')) {
        allow = true;
        return;
    }
    allow = FInternalEdit || FAllowProtectedEdit;
    FAllowProtectedEdit = false;
}

void TVandrelRichTextCommands::AllowProtectedEdit()
{
    FAllowProtectedEdit = true;
}

void TVandrelRichTextCommands::RunInternalEdit(const std::function<void()> &command)
{
    const QScopedValueRollback<bool> internal(FInternalEdit, true);
    command();
}

void TVandrelRichTextCommands::RunAllowingProtectedEdit(const std::function<void()> &command)
{
    FAllowProtectedEdit = true;
    // Left over, the permission would let the next key type into a merge field.
    const auto takeBack = qScopeGuard([this] { FAllowProtectedEdit = false; });
    command();
}

// ---------------------------------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------------------------------

void TVandrelRichTextCommands::Undo()
{
    RunAllowingProtectedEdit([this] { FText->Undo(); });
}

void TVandrelRichTextCommands::SelectAll()
{
    FText->selectAll();
    AllowProtectedEdit();
}

bool TVandrelRichTextCommands::SelectMergeFieldAround()
{
    const QString text = FText->Text();
    const int start = FText->SelStart();
    const int end = start + FText->SelLength();
    // A caret lies in a field when the characters on both sides of it belong to that one field.
    const bool caretInField = start == end && FText->IsProtected(start - 1) && FText->IsProtected(start)
        && text.at(start - 1) != QLatin1Char('}');
    const bool selectionInField = start != end && FText->SelectionProtection() == TQxRichEdit::Protected;
    if (!caretInField && !selectionInField)
        return false;
    int first = caretInField ? start - 1 : start;
    int last = caretInField ? start : end - 1;
    while (first > 0 && text.at(first) != QLatin1Char('{') && FText->IsProtected(first - 1))
        --first;
    while (last + 1 < text.size() && text.at(last) != QLatin1Char('}') && FText->IsProtected(last + 1))
        ++last;
    FText->Select(first, last - first + 1);
    return true;
}

void TVandrelRichTextCommands::InsertMergeField()
{
    TVandrelCustomComponent *component = FComponent ? FComponent() : nullptr;
    if (!component)
        return;
    // A caret in a field edits that field; a selection holding part of one would cut it apart.
    SelectMergeFieldAround();
    if (FText->SelLength() > 0 && FText->SelectionProtection() == TQxRichEdit::PartlyProtected) {
        QApplication::beep();
        return;
    }
    QString mergeField = FText->SelText();
    try {
        if (!TVandrelTextCommands::PickMergeField(component, mergeField, FWindow) || mergeField.isEmpty())
            return;
    } catch (const Exception &error) {
        // A component with nowhere to list pipelines from: the command is given up, the text stays.
        QMessageBox::critical(FWindow, FWindow->windowTitle(), error.Message());
        return;
    }
    RunInternalEdit([this, &mergeField] {
        FText->BeginEdit();
        const int start = FText->SelStart();
        if (FText->ReplaceSelection(mergeField)) {
            FText->Select(start, int(mergeField.size()));
            FText->SetSelectionProtected(true);
        }
        FText->EndEdit();
    });
}

void TVandrelRichTextCommands::CutMergeField()
{
    RunInternalEdit([this] { FText->CutSelection(); });
}

void TVandrelRichTextCommands::DeleteMergeField()
{
    RunInternalEdit([this] {
        FText->BeginEdit();
        FText->SetSelectionProtected(false);
        FText->DeleteSelection();
        FText->EndEdit();
    });
}
