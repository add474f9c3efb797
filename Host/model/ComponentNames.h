// Host/model/ComponentNames.h
#pragma once
#include "Host/core/HostExport.h"

#include <QString>

class QMetaObject;
class TComponent;

// Whether root or a component anywhere under it, other than except, is named name (compared without
// regard to case): references go by name, so a name must be unique in the whole design.
VANDREL_HOST_EXPORT bool ppNameTaken(const TComponent *root, const QString &name,
                                     const TComponent *except = nullptr);

// A name for a new component of a class no component under root has, as the designer names what it
// places: the class name without its T and pp prefix, and the first free number ("Label1", "QxText3").
VANDREL_HOST_EXPORT QString ppUniqueComponentName(const QMetaObject *componentClass, const TComponent *root);
VANDREL_HOST_EXPORT QString ppUniqueComponentName(const QString &className, const TComponent *root);

// Gives tree and every component it owns, at any depth, that has no name one as the designer would
// (ppUniqueComponentName), unique in the whole design tree belongs to (its topmost owner): a template
// refers to components by name, and a design holds none without one.
VANDREL_HOST_EXPORT void ppNameUnnamedComponents(TComponent *tree);
