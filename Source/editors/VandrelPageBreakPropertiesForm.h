// Source/editors/VandrelPageBreakPropertiesForm.h
//
// The properties editor of the page break: whether it is on, whether it always breaks or only when
// less than a given height is left on the page, the component it shifts below and how far below it
// the band goes on. Like every editor it works on the live component: each change is written at once,
// and every change of the component shows in the editor.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"

#include <memory>

namespace Ui {
class TVandrelPageBreakProperties;
}

class VANDREL_RT_EXPORT TVandrelPageBreakProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // The component must be a TQxPageBreak (or a descendant): anything else raises VandrelException
    // "ERROR: A control to edit is required".
    Q_INVOKABLE TVandrelPageBreakProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelPageBreakProperties() override;

protected:
    void RefreshControls() override;

private:
    void FormCreate();
    void isEnabledClick();
    void ForcePageBreakClick();
    // Leaving the minimum's edit, or a click on its spinner.
    void MinLeftExit();

    // The edited page break; nullptr once it is gone.
    TQxPageBreak *pageBreak() const;

    std::unique_ptr<Ui::TVandrelPageBreakProperties> ui;
};
