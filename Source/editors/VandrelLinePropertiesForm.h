// Source/editors/VandrelLinePropertiesForm.h
//
// The properties editor of the line: the edge it runs along, single or double, its user name and
// switches, where it sits on its band, and the pen it is drawn with. Like every editor it works on the
// live component: each change is written at once, and every change of the component shows in the
// editor.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"

#include <memory>

namespace Ui {
class TVandrelLineProperties;
}

class VANDREL_RT_EXPORT TVandrelLineProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // The component must be a TQxLine (or a descendant): anything else raises VandrelException
    // "ERROR: A control to edit is required".
    Q_INVOKABLE TVandrelLineProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelLineProperties() override;

protected:
    void ApplyReportColors() override;
    void RefreshControls() override;

private:
    void FormCreate();
    void LinePositionChange(int index);
    void LineStyleChange(int index);
    void btnColorsClick();

    // The edited line; nullptr once it is gone.
    TQxLine *line() const;

    std::unique_ptr<Ui::TVandrelLineProperties> ui;
};
