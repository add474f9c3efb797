// Source/editors/VandrelDBRichTextPropertiesForm.h
//
// The properties editor of the data rich text: the pipeline and field whose formatted text it prints, its
// user name, zero behaviour, maximum length and switches, its position, and the font name, size and
// colour that may replace those of the text throughout — each change written to the live component.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"
#include "Source/editors/VandrelPositionPage.h"

#include <memory>

namespace Ui {
class TVandrelDBRichTextProperties;
}

class VANDREL_RT_EXPORT TVandrelDBRichTextProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // Any component of the set will do; none raises VandrelException "ERROR: A control to edit is
    // required", and one outside a module "UltimateOwner property cannot be nil".
    Q_INVOKABLE TVandrelDBRichTextProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelDBRichTextProperties() override;

protected:
    void ApplyReportColors() override;
    void RefreshControls() override;

private:
    void OverrideClick();
    // A width or height typed by hand is the component's own: it no longer takes its size from its text
    // or its band.
    void MeasureEdited(TVandrelPositionPage::tPositionMeasure which);
    // Shifting below another component, it stretches on its own and no longer with its band.
    void ShiftRelativeToChosen();
    void btnColorsClick();

    std::unique_ptr<Ui::TVandrelDBRichTextProperties> ui;
};
