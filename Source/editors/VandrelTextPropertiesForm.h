// Source/editors/VandrelTextPropertiesForm.h
//
// The properties editor of the static text component: its text with merge fields, the clipboard and
// text files, its user name and zero behaviour, its switches, its position, font, colours and tab stops.
// Like every editor it works on the live component: each change is written at once, and every change of
// the component, wherever it comes from, shows in the editor.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"
#include "Source/editors/VandrelTextCommands.h"

#include <memory>

namespace Ui {
class TVandrelTextProperties;
}
class QAction;
class QMenu;

class VANDREL_RT_EXPORT TVandrelTextProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // The component must be a TQxText (or a descendant): anything else raises VandrelException
    // "ERROR: A control to edit is required".
    Q_INVOKABLE TVandrelTextProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelTextProperties() override;

    // The text area's file commands, without their dialogs. Loading replaces the text and the caption;
    // a file that cannot be read raises Exception naming it and changes nothing. Saving writes the text's
    // lines to a new file that replaces the old one only once it is complete; a failure raises Exception
    // naming the file and leaves the old file as it was.
    void LoadFromFile(const QString &path);
    void SaveToFile(const QString &path) const;

    // Gives the text area the room of the switches and the name fields, or gives it back (Ctrl+E).
    void ToggleEnlarge();
    bool Enlarged() const;
    // Selects the merge-field reference around the caret, when merging is on.
    void HighlightMergeField();
    // The text area's pop-up menu, with its items enabled for the current state.
    QMenu *TextMenu();

protected:
    void RefreshControls() override;

private:
    void FormCreate();
    void theTextChange();

    // The edited text; nullptr once it is gone.
    TQxText *text() const;

    std::unique_ptr<Ui::TVandrelTextProperties> ui;
    TVandrelTextCommands *FCommands = nullptr;
    QAction *EnlargeTextEdit1 = nullptr;
};
