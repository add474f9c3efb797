// Source/editors/VandrelShapePropertiesForm.h
//
// The properties editor of the shape: its figure, its user name and switches, where it sits on its
// band, and the brush it is filled with and the pen it is framed with. Like every editor it works on the
// live component: each change is written at once, and every change of the component shows in the
// editor.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"

#include <memory>

namespace Ui {
class TVandrelShapeProperties;
}

class VANDREL_RT_EXPORT TVandrelShapeProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // The component must be a TQxShape (or a descendant): anything else raises VandrelException
    // "ERROR: A control to edit is required".
    Q_INVOKABLE TVandrelShapeProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelShapeProperties() override;

protected:
    void ApplyReportColors() override;
    void RefreshControls() override;

private:
    void FormCreate();
    void theShapeClick();
    void BrushColorChange();
    void BrushStyleChange();
    void btnColorsClick();

    // The edited shape; nullptr once it is gone.
    TQxShape *shape() const;

    std::unique_ptr<Ui::TVandrelShapeProperties> ui;
};
