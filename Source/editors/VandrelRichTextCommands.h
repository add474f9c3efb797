// Source/editors/VandrelRichTextCommands.h
//
// The commands of the rich text editor's text: its pop-up menu (undo, the clipboard, files, printing,
// tab stops and merge fields), their keys, and the answer to the text's question whether protected
// text — the merge-field references, kept as protected runs — may change. The user can neither type into
// a reference nor take part of one away; the merge-field commands insert, cut and delete references
// whole.
#pragma once
#include "Source/VandrelExport.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;
class TQxRichEdit;
class TVandrelCustomComponent;

class VANDREL_RT_EXPORT TVandrelRichTextCommands : public QObject
{
    Q_OBJECT

public:
    // The commands on text, in window (whose children the menu, PopupMenu1, and its items become); they
    // answer text's protect-change question from now on.
    TVandrelRichTextCommands(TQxRichEdit *text, QWidget *window);
    ~TVandrelRichTextCommands() override;

    // The component whose pipelines the merge-field picker offers; asked each time.
    void SetComponent(std::function<TVandrelCustomComponent *()> component);
    // The editor's own commands behind "L&oad", "&Save", "Pri&nt" and "Tab Stops".
    void SetEditorCommands(std::function<void()> load, std::function<void()> save,
                           std::function<void()> print, std::function<void()> tabStops);
    // Whether printing can be offered (a program without printers cannot).
    void SetPrintAvailable(std::function<bool()> available);

    // The menu, prepared as it is when it pops up: the selection extended to the merge field around it,
    // each item enabled exactly when it can act.
    QMenu *Menu();

    // ---- Permissions to change protected text
    // The next change of protected text may go ahead (once); a selection change takes the permission
    // back.
    void AllowProtectedEdit();
    // Runs command with protected text open to it: the editor's own loading and the merge-field
    // commands, which change references whole.
    void RunInternalEdit(const std::function<void()> &command);
    // Runs command with one change of protected text allowed, and takes what is left of the permission
    // back afterwards: formatting, loading a file, undoing.
    void RunAllowingProtectedEdit(const std::function<void()> &command);
    bool OverwriteMode() const { return FOverwriteMode; }

    // ---- The commands
    void Undo();
    void SelectAll();
    // Runs the merge-field picker on the merge field around the caret (or the selection) and puts the
    // chosen reference in its place, selected and protected. An error of the picker is shown and
    // changes nothing.
    void InsertMergeField();
    void CutMergeField();
    void DeleteMergeField();
    // Selects the merge field around the selection when the selection lies in one: from its "{" to its
    // "}". True when it did.
    bool SelectMergeFieldAround();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addAction(const char *name, const QString &caption, const QKeySequence &shortcut,
                       std::function<void()> handler);
    void createMenu();
    void enableCommands();
    // The answer to the text's protect-change question.
    void protectChange(int startPos, int endPos, bool &allow);
    bool wholeTextSelected() const;

    QPointer<TQxRichEdit> FText;
    QWidget *FWindow;
    QMenu *FMenu = nullptr;
    QAction *FUndo = nullptr;
    QAction *FCut = nullptr;
    QAction *FCopy = nullptr;
    QAction *FPaste = nullptr;
    QAction *FDelete = nullptr;
    QAction *FPrint = nullptr;
    QAction *FMergeField = nullptr;
    QAction *FCutMergeField = nullptr;
    QAction *FDeleteMergeField = nullptr;
    std::function<TVandrelCustomComponent *()> FComponent;
    std::function<void()> FLoad;
    std::function<void()> FSave;
    std::function<void()> FPrintText;
    std::function<void()> FTabStops;
    std::function<bool()> FPrintAvailable;
    bool FOverwriteMode = false;
    // One change of protected text is allowed: after Select All, and around formatting, loading and
    // undoing. Used up by that change, and taken back by a selection change.
    bool FAllowProtectedEdit = false;
    // The editor itself changes the text: loading it, or inserting, cutting and deleting a merge field.
    bool FInternalEdit = false;
};
