// Source/editors/VandrelCodedFieldPropertiesForm.h
//
// The properties editor of the coded field: the numeric field it reads, the code texts it prints for
// the field's values from the base value on, its user name, zero behaviour and switches, its position,
// font, colours and tab stops — each change written to the live component.
#pragma once
#include "Source/editors/VandrelBlockEditor.h"

#include <memory>

namespace Ui {
class TVandrelCodedFieldProperties;
}

class VANDREL_RT_EXPORT TVandrelCodedFieldProperties : public TVandrelBlockEditor
{
    Q_OBJECT

public:
    // The component must be a TQxCodedField (or a descendant): anything else raises VandrelException
    // "ERROR: A control to edit is required"; one outside a module "UltimateOwner property cannot be
    // nil".
    Q_INVOKABLE TVandrelCodedFieldProperties(TComponent *owner, TVandrelCustomComponent *component);
    ~TVandrelCodedFieldProperties() override;

    // Whether a field of this type can be coded: the field's value must be a number (a truth value and
    // the dates and times count as theirs).
    static bool IsCodableType(TppDataType type);

private:
    std::unique_ptr<Ui::TVandrelCodedFieldProperties> ui;
};
