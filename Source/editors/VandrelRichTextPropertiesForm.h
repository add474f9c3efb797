// Source/editors/VandrelRichTextPropertiesForm.h
//
// The properties editor of the rich text: a small word processor for its formatted text — fonts,
// paragraphs, merge fields kept whole, files, printing, tab stops — and, on a second page, its user name,
// zero behaviour, maximum length, position and switches.
//
// Unlike the other editors, the text is edited on a working copy: "Commit Edits" writes it to the
// component and "Cancel Edits" brings the component's text back. Closing with edits not yet committed
// asks whether to keep them. Everything on the second page is written to the component at once.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"

#include <functional>
#include <memory>

namespace Ui {
class TVandrelRichTextProperties;
}
class QMenu;
class TQxRichEdit;
class TVandrelRichTextCommands;

class VANDREL_RT_EXPORT TVandrelRichTextProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // The component must be a TQxRichText (or a descendant): anything else raises VandrelException
    // "ERROR: A control to edit is required".
    Q_INVOKABLE TVandrelRichTextProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelRichTextProperties() override;

    // The working copy of the text, and the commands on it.
    TQxRichEdit *RichEdit() const;
    TVandrelRichTextCommands *Commands() const { return FCommands; }
    // The text's pop-up menu, prepared as it is when it pops up.
    QMenu *TextMenu();

    // Writes the working copy into the component's Caption.
    void CommitEdits();
    // Loads the component's text again, dropping the edits.
    void CancelEdits();
    // The file commands with their dialogs (RTF, or plain text by the file's content when loading and by
    // its ".rtf" extension when saving); both dialogs start from the last file used. An error is shown and
    // changes nothing.
    void LoadFromFile();
    void SaveToFile();
    // Prints the text (or the selection, when the user chooses so) on a printer chosen in the print
    // dialog, each page headed by the user name, the time of printing and the page number.
    void PrintText();
    // The tab-stop dialog on the selected paragraphs.
    void EditTabStops();

protected:
    void ApplyReportColors() override;
    void RefreshControls() override;
    // Edits not yet committed: the user is asked whether to keep them (Yes commits, No drops them, Cancel
    // keeps the window open). When the component closes its editor as a report prints it, they are
    // committed, so that the text prints as it was edited; a component being destroyed takes nothing.
    void closeEvent(QCloseEvent *event) override;

private:
    TQxRichText *richText() const;
    void loadComponentText();
    // "Commit Edits" and "Cancel Edits" are offered exactly when the working copy differs.
    void updateButtons();
    void runToolBarCommand(const std::function<void()> &command);
    void BackgroundClick();
    void btnColorsClick();

    std::unique_ptr<Ui::TVandrelRichTextProperties> ui;
    TVandrelRichTextCommands *FCommands = nullptr;
    // The last file loaded or saved: both file dialogs start from it.
    QString FFileName;
};
