// Source/editors/VandrelDBTextPropertiesForm.h
//
// The properties editor of the data text (and of the field name, which prints a field's name the same
// way): the pipeline and field it prints, their display format, its user name, zero behaviour and
// switches, its position, font, colours and tab stops — each change written to the live component.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"

#include <memory>

namespace Ui {
class TVandrelDBTextProperties;
}

class VANDREL_RT_EXPORT TVandrelDBTextProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // Any component of the set with a data field will do; none raises VandrelException
    // "ERROR: A control to edit is required", and one outside a module "UltimateOwner property cannot
    // be nil".
    Q_INVOKABLE TVandrelDBTextProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelDBTextProperties() override;

private:
    std::unique_ptr<Ui::TVandrelDBTextProperties> ui;
};
