// Source/editors/VandrelPenBlock.h
//
// The pen block of the shape and line editors: the colour, width, style and drawing mode of the pen
// a figure is drawn with.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelPenBlock;
}
class TPen;
class TQxColorCombo;

class VANDREL_RT_EXPORT TVandrelPenBlock : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    // How the pen's width and style go together; the figures differ.
    enum tPenWidthRule {
        // A shape's frame: dashed and dotted frames are one pixel wide, so widening one makes it solid
        // and choosing one narrows the frame to 1. The width is written as it is typed.
        pwDashesAreThin,
        // A line: the thin pen is one pixel wide, so the width shows 1 for it and widening it makes it
        // solid. The width is written when its edit is left or its spinner clicked.
        pwThinIsOnePixel,
    };

    explicit TVandrelPenBlock(QWidget *parent = nullptr);
    ~TVandrelPenBlock() override;

    void SetWidthRule(tPenWidthRule rule) { FWidthRule = rule; }
    tPenWidthRule WidthRule() const { return FWidthRule; }

    void Refresh() override;

    // The colour picker, which the colour customisation refills.
    TQxColorCombo *PenColor() const;

private:
    // The bound figure's pen; nullptr for a component that has none.
    TPen *pen() const;
    // Shows width in the width edit, leaving a text that already reads so (being typed) alone.
    void showWidth(int width);
    int shownWidth() const;

    void PenColorChange();
    void PenModeChange();
    void PenStyleChange();
    // Every change of the width's text, the spinner's steps included (pwDashesAreThin).
    void PenWidthChange();
    // Leaving the width's edit, or a click on its spinner (pwThinIsOnePixel).
    void PenWidthExit();

    std::unique_ptr<Ui::TVandrelPenBlock> ui;
    tPenWidthRule FWidthRule = pwDashesAreThin;
};
