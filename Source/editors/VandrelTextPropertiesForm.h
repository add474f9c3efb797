// Source/editors/VandrelTextPropertiesForm.h
//
// The properties editor of the static text component: its text with merge fields, the clipboard and
// text files, its user name and zero behaviour, its switches, its position, font, colours and tab stops.
// Like every editor it works on the live component: each change is written at once, and every change of
// the component, wherever it comes from, shows in the editor.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace Ui {
class TVandrelTextProperties;
}
class QAction;
class QMenu;

// Where the merge-field reference around the caret lies in text (caret: characters before it): the
// nearest brace at or before the caret (of either kind), up to the next brace when that one closes.
// Returns the start and length of the reference, or start -1 when there is none.
struct tQxTextRange
{
    int start = -1;
    int length = 0;
};
VANDREL_RT_EXPORT tQxTextRange QxMergeFieldAround(const QString &text, int caret);

class VANDREL_RT_EXPORT TVandrelTextProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // The component must be a TQxText (or a descendant): anything else raises VandrelException
    // "ERROR: A control to edit is required".
    Q_INVOKABLE TVandrelTextProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelTextProperties() override;

    // Picks a merge-field reference for component, starting from mergeField (empty: from scratch); true
    // when the user confirmed a choice, which is then in mergeField. The "Merge Field" command runs the
    // merge-field picker dialog (RunMergeFieldPicker) unless another picker is installed; installing
    // none brings the dialog back.
    using tMergeFieldPicker = std::function<bool(TQxText *component, QString &mergeField, QWidget *parent)>;
    static void SetMergeFieldPicker(tMergeFieldPicker picker);
    // The merge-field picker dialog, modal on parent, preloaded with mergeField. Raises
    // VandrelException when the component has nowhere to list pipelines from.
    static bool RunMergeFieldPicker(TQxText *component, QString &mergeField, QWidget *parent);

    // The text area's file commands, without their dialogs. Loading replaces the text and the caption;
    // a file that cannot be read raises Exception naming it and changes nothing. Saving writes the text's
    // lines to a new file that replaces the old one only once it is complete; a failure raises Exception
    // naming the file and leaves the old file as it was.
    void LoadFromFile(const QString &path);
    void SaveToFile(const QString &path) const;
    // The longest text file that is loaded.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    // Gives the text area the room of the switches and the name fields, or gives it back (Ctrl+E).
    void ToggleEnlarge();
    bool Enlarged() const;
    // Selects the merge-field reference around the caret, when merging is on.
    void HighlightMergeField();
    // The text area's pop-up menu, with its items enabled for the current state.
    QMenu *TextMenu();

protected:
    void RefreshControls() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void createTextMenu();
    void pmTheTextPopup();
    // Offers each command of the text area's menu exactly when it can act.
    void enableTextCommands();
    void theTextChange();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void LoadFromFile1Click();
    void SaveToFile1Click();
    void MergeField1Click();
    bool mergeEnabled() const;
    QString chooseFile(bool saving);

    // The edited text; nullptr once it is gone.
    TQxText *text() const;

    std::unique_ptr<Ui::TVandrelTextProperties> ui;
    QMenu *pmTheText = nullptr;
    QAction *Cut1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *Delete1 = nullptr;
    QAction *SelectAll1 = nullptr;
    QAction *LoadFromFile1 = nullptr;
    QAction *SaveToFile1 = nullptr;
    QAction *EnlargeTextEdit1 = nullptr;
    QAction *MergeField1 = nullptr;
    // The last file loaded or saved: both file dialogs start from it.
    QString FFileName;
};
