// Source/editors/VandrelAppearancePage.h
//
// The "Appearance" page of the text editors: the font block, justification of last lines, the tab stops
// (for components that have them) and the button that customises the report's colours.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelAppearancePage;
}
class TVandrelFontBlock;
class TVandrelTabStopBlock;

class VANDREL_RT_EXPORT TVandrelAppearancePage : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelAppearancePage(QWidget *parent = nullptr);
    ~TVandrelAppearancePage() override;

    void Bind(TVandrelCustomComponent *component, bool *editorUpdating) override;
    // Leaves the tab stops out, for components that print one value on a line.
    void HideTabStops();
    // Puts the tab stops and the colour button under the font column instead of beside it, for an editor
    // that shows the page in a narrow column.
    void StackColumns();
    // Offers the sixteen standard colours in both colour pickers instead of the text editor's longer
    // font colour list.
    void UseStandardColors();

    // The report's custom colours first, so the pickers can select from them; then every control.
    void Refresh() override;

    TVandrelFontBlock *FontBlock() const;

private:
    void JustifyLastLineClick();
    void btnColorsClick();

    std::unique_ptr<Ui::TVandrelAppearancePage> ui;
};
