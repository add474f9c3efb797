// Source/editors/VandrelCalendarPropertiesForms.h
//
// The properties editors of the calendar components. Each is the editor of the component's base class
// (text, data text, coded field, calculation, shape, line) with a "Calendar Data" page added and its
// appearance page arranged around the working appearance: the "In Month" / "Out Of Month" tabs and the
// weekday tabs choose which of the fourteen appearances the controls inside them edit, the edit mode
// which others follow, and a box inside the tabs shows or hides the chosen one (so the switches leave
// visibility out).
#pragma once
#include "Source/editors/VandrelCodedFieldPropertiesForm.h"
#include "Source/editors/VandrelDBCalcPropertiesForm.h"
#include "Source/editors/VandrelDBTextPropertiesForm.h"
#include "Source/editors/VandrelLinePropertiesForm.h"
#include "Source/editors/VandrelShapePropertiesForm.h"
#include "Source/editors/VandrelTextPropertiesForm.h"

// Each raises VandrelException "ERROR: A control to edit is required" unless the component is a
// calendar component of its class.

class VANDREL_RT_EXPORT TVandrelCalendarTextProperties : public TVandrelTextProperties
{
    Q_OBJECT

public:
    Q_INVOKABLE TVandrelCalendarTextProperties(TComponent *owner, TVandrelCustomComponent *component);
};

class VANDREL_RT_EXPORT TVandrelCalendarDBTextProperties : public TVandrelDBTextProperties
{
    Q_OBJECT

public:
    Q_INVOKABLE TVandrelCalendarDBTextProperties(TComponent *owner, TVandrelCustomComponent *component);
};

class VANDREL_RT_EXPORT TVandrelCalendarCodedFieldProperties : public TVandrelCodedFieldProperties
{
    Q_OBJECT

public:
    Q_INVOKABLE TVandrelCalendarCodedFieldProperties(TComponent *owner, TVandrelCustomComponent *component);
};

class VANDREL_RT_EXPORT TVandrelCalendarDBCalcProperties : public TVandrelDBCalcProperties
{
    Q_OBJECT

public:
    Q_INVOKABLE TVandrelCalendarDBCalcProperties(TComponent *owner, TVandrelCustomComponent *component);
};

class VANDREL_RT_EXPORT TVandrelCalendarShapeProperties : public TVandrelShapeProperties
{
    Q_OBJECT

public:
    Q_INVOKABLE TVandrelCalendarShapeProperties(TComponent *owner, TVandrelCustomComponent *component);
};

class VANDREL_RT_EXPORT TVandrelCalendarLineProperties : public TVandrelLineProperties
{
    Q_OBJECT

public:
    Q_INVOKABLE TVandrelCalendarLineProperties(TComponent *owner, TVandrelCustomComponent *component);
};
