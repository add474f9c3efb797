// Source/editors/VandrelFontBlock.h
//
// The font block of the properties editors: font name, colour, size and style, the background colour,
// the leading between lines and the horizontal alignment of the text.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelFontBlock;
}
class QButtonGroup;
class TQxColorCombo;

class VANDREL_RT_EXPORT TVandrelFontBlock : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelFontBlock(QWidget *parent = nullptr);
    ~TVandrelFontBlock() override;

    void Refresh() override;

    // Narrows the font size to 4..maxSize points and the leading to -maxLeading..maxLeading.
    void LimitSizes(int maxSize, int maxLeading);
    // Offers only the font's name, colour and size, for formatted text that brings its own styles,
    // alignment and spacing; the other controls are hidden.
    void ShowFontOnly();

    // Takes the controls that belong to the component whatever its appearance — the leading and the
    // horizontal alignment — out of the block, for an editor that shows them apart from the font (the
    // calendar editors, whose font differs from day to day). The block still drives them.
    QList<QWidget *> DetachCommonControls();

    // The two colour pickers, which the colour customisation refills.
    TQxColorCombo *FontColor() const;
    TQxColorCombo *Background() const;

private:
    void FontNameClick();
    void FontColorClick();
    void BackgroundChange();
    void FontSizeSetterClick();
    void LeadingSetterClick();
    void FontStyleClick();
    void HorizontalAlignmentClick(int index);

    std::unique_ptr<Ui::TVandrelFontBlock> ui;
    QButtonGroup *FAlignments;
};
