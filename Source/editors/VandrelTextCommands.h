// Source/editors/VandrelTextCommands.h
//
// The commands the editors offer on a text they edit, a multi-line text area or a one-line edit alike:
// the clipboard, text files, and the merge-field reference around the caret with the picker that puts
// one in. One pop-up menu holds them, each item enabled exactly when it can act, and their shortcuts act
// inside the text control itself.
#pragma once
#include "Source/VandrelExport.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QKeySequence;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;
class TVandrelCustomComponent;

// Where the merge-field reference around the caret lies in text (caret: characters before it): the
// nearest brace at or before the caret (of either kind), up to the next brace when that one closes.
// Returns the start and length of the reference, or start -1 when there is none.
struct tQxTextRange
{
    int start = -1;
    int length = 0;
};
VANDREL_RT_EXPORT tQxTextRange QxMergeFieldAround(const QString &text, int caret);

// A file's bytes, as the editors load them. A missing, unreadable or too large file (more than
// TVandrelTextCommands::MaxFileBytes) raises Exception naming it.
VANDREL_RT_EXPORT QByteArray qxReadFileBytes(const QString &path);
// Text as the editors show it: lines joined by "\n", whatever line ends it was stored with.
VANDREL_RT_EXPORT QString qxTextLines(QString text);
// A text file's text as the editors show it: lines joined by "\n" whatever line ends it was stored
// with, without the break that ends the file. Fails as qxReadFileBytes does.
VANDREL_RT_EXPORT QString qxReadTextFile(const QString &path);
// Writes bytes to a new file that replaces path only once it is complete; a failure raises Exception
// naming the file and leaves the old one as it was.
VANDREL_RT_EXPORT void qxWriteFileBytes(const QString &path, const QByteArray &bytes);
// Writes text (lines joined by "\n") as UTF-8, each line ended, as qxWriteFileBytes does.
VANDREL_RT_EXPORT void qxWriteTextFile(const QString &path, const QString &text);

// The file dialog of the editors' file commands, modal on parent: "OpenDialog" for an existing file or
// "SaveDialog" for any name (a name without a suffix takes defaultSuffix), offering filters ("Text Files
// (*.txt)"), starting from lastFile, or without one in the documents folder (home when there is none).
// The chosen file; empty when the user cancelled.
VANDREL_RT_EXPORT QString qxChooseFile(QWidget *parent, bool saving, const QString &lastFile,
                                       const QStringList &filters, const QString &defaultSuffix);

// A command of a text's pop-up menu, named as the editors' forms name them (Cut1, …), run by handler in
// context's lifetime. Its shortcut is only shown: the text control's event filter dispatches it, so that
// the control does not take the key as its own first.
VANDREL_RT_EXPORT QAction *qxMenuCommand(QMenu *menu, const char *name, const QString &caption,
                                         const QKeySequence &shortcut, QObject *context,
                                         std::function<void()> handler);

class VANDREL_RT_EXPORT TVandrelTextCommands : public QObject
{
    Q_OBJECT

public:
    // The longest text file that is loaded.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    // Picks a merge-field reference for component, starting from mergeField (empty: from scratch); true
    // when the user confirmed a choice, which is then in mergeField. The "Merge Field" command runs the
    // merge-field picker dialog (RunMergeFieldPicker) unless another picker is installed; installing
    // none brings the dialog back.
    using tMergeFieldPicker
        = std::function<bool(TVandrelCustomComponent *component, QString &mergeField, QWidget *parent)>;
    static void SetMergeFieldPicker(tMergeFieldPicker picker);
    // The merge-field picker dialog, modal on parent, preloaded with mergeField. Raises
    // VandrelException when the component has nowhere to list pipelines from.
    static bool RunMergeFieldPicker(TVandrelCustomComponent *component, QString &mergeField, QWidget *parent);
    // Picks with the installed picker, or else with the dialog.
    static bool PickMergeField(TVandrelCustomComponent *component, QString &mergeField, QWidget *parent);

    // Which items the menu has besides the clipboard's, the files' and the merge field's.
    enum tExtraItem { NoExtraItem = 0, DeleteItem = 1 };

    // The commands on a text area or a one-line edit, in window (whose children the menu and its items
    // become, named as the editors' forms name them: pmTheText, Cut1, Copy1, …).
    TVandrelTextCommands(QPlainTextEdit *text, QWidget *window, int extraItems = NoExtraItem);
    TVandrelTextCommands(QLineEdit *text, QWidget *window, int extraItems = NoExtraItem);
    ~TVandrelTextCommands() override;

    // The component whose pipelines the merge-field picker offers, and whether its text is merged (the
    // merge-field command and highlight act only then). Asked each time, since both change.
    void SetComponent(std::function<TVandrelCustomComponent *()> component);
    void SetMergeEnabled(std::function<bool()> mergeEnabled);
    // What the file commands load into and save from; the control's whole text unless told otherwise.
    void SetFileText(std::function<QString()> saved, std::function<void(const QString &)> loaded);

    // Adds an editor's own command to the menu, in a section of its own before the merge field. Its
    // shortcut acts in the text control like the others'.
    QAction *AddCommand(const char *name, const QString &caption, const QKeySequence &shortcut,
                        std::function<void()> handler);

    // The menu, after it prepared itself as it does when it pops up: the text control focused, the
    // merge-field reference around the caret selected, each item enabled exactly when it can act.
    QMenu *Menu();
    // Selects the merge-field reference around the caret, when merging is on.
    void HighlightMergeField();
    // Runs the merge-field picker on the reference around the caret (or the selection) and puts the
    // chosen reference in its place, selected. An error of the picker is shown and changes nothing.
    void InsertMergeField();

    // The file commands with their dialogs: both dialogs start from the last file used in either
    // direction, else in the documents folder; an error is shown and changes nothing.
    void LoadFromChosenFile();
    void SaveToChosenFile();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class tTextControl;
    class tTextAreaControl;
    class tLineControl;

    TVandrelTextCommands(std::unique_ptr<tTextControl> control, QWidget *window, int extraItems);
    void createMenu(int extraItems);
    QAction *addAction(const char *name, const QString &caption, const QKeySequence &shortcut,
                       std::function<void()> handler);
    void enableCommands();
    bool mergeEnabled() const;
    QString chooseFile(bool saving);

    std::unique_ptr<tTextControl> FControl;
    QWidget *FWindow;
    QMenu *FMenu = nullptr;
    QAction *FCut = nullptr;
    QAction *FCopy = nullptr;
    QAction *FPaste = nullptr;
    QAction *FDelete = nullptr;
    QAction *FMergeField = nullptr;
    QAction *FMergeSeparator = nullptr;
    std::function<TVandrelCustomComponent *()> FComponent;
    std::function<bool()> FMergeEnabled;
    std::function<QString()> FSavedText;
    std::function<void(const QString &)> FLoadedText;
    // The last file loaded or saved: both file dialogs start from it.
    QString FFileName;
};
