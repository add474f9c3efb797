// Source/editors/VandrelRichTextToolBar.h
//
// The rich text editor's tool bar: the font, size, colour and style of the selected text, the alignment,
// indents, bullets and tab stops of its paragraphs, and the component's background colour. The buttons
// and boxes follow the selection; each command changes the selection or its paragraphs in the rich edit
// it formats.
#pragma once
#include "Source/VandrelExport.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TVandrelRichTextToolBar;
}
class TQxColorCombo;
class TQxRichEdit;

class VANDREL_RT_EXPORT TVandrelRichTextToolBar : public QWidget
{
    Q_OBJECT

public:
    // How much each indent command moves an indent.
    static constexpr int IndentStepTwips = 50;

    explicit TVandrelRichTextToolBar(QWidget *parent = nullptr);
    ~TVandrelRichTextToolBar() override;

    // The rich edit the commands format (not owned).
    void SetRichEdit(TQxRichEdit *richEdit);
    // How a command runs: the editor wraps each one (with its permission to format protected text, and
    // the state of its buttons afterwards). Without a runner a command just runs.
    using tCommandRunner = std::function<void(const std::function<void()> &command)>;
    void SetCommandRunner(tCommandRunner runner);

    // Shows the selection's font, size, colour and styles and its paragraph's alignment and bullet.
    void FollowSelection();

    TQxColorCombo *FontColor() const;
    TQxColorCombo *Background() const;

Q_SIGNALS:
    // rParaTabs: the tab stops are edited in a dialog of their own.
    void TabStopsClicked();
    // The user chose a background colour (the component's, not the text's).
    void BackgroundClicked();

private:
    void run(const std::function<void()> &command);
    void toggleStyle(int style);
    void align(Qt::Alignment alignment);
    void changeFirstIndent(int stepTwips);
    void changeLeftIndent(int stepTwips);
    void changeRightIndent(int stepTwips);
    void setFontSizeFromEdit();

    std::unique_ptr<Ui::TVandrelRichTextToolBar> ui;
    TQxRichEdit *FRichEdit = nullptr;
    tCommandRunner FRunner;
};
