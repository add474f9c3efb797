// Host/model/ClassRegistry.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

// Creates registered classes by name: the template reader builds objects from the class names it
// reads, and the archive reader its draw commands. One registry per process, kept in vandrel_host.
using TPersistentFactory = std::function<TPersistent *(TComponent *owner)>;

VANDREL_HOST_EXPORT void ppRegisterClass(const QMetaObject *metaObject, TPersistentFactory factory);
VANDREL_HOST_EXPORT void ppUnregisterClass(const QMetaObject *metaObject);

template<typename T> void ppRegisterClass()
{
    static_assert(std::is_base_of_v<TPersistent, T>, "only persistent classes can be created by name");
    // Components are owned by owner; other persistent objects are parented to it.
    ppRegisterClass(&T::staticMetaObject, [](TComponent *owner) -> TPersistent * { return new T(owner); });
}

// Classes registered and unregistered together: a layer's start and its end use the one list.
template<typename... Classes> struct TppClassList
{
    // Each registers every class of the list, or takes them all back.
    static void Register() { (ppRegisterClass<Classes>(), ...); }
    static void UnRegister() { (ppUnregisterClass(&Classes::staticMetaObject), ...); }
};

// Called once, the first time a class asked for by name is not registered: a program that loads its
// component packages only when a template needs them loads them here, and returns whether it did (the
// name is then looked up again). Empty: none.
using TppMissingClassHandler = std::function<bool()>;
VANDREL_HOST_EXPORT void ppSetMissingClassHandler(TppMissingClassHandler handler);

// The registered class with this name (exact case, as class names are); nullptr when none.
VANDREL_HOST_EXPORT const QMetaObject *ppFindClass(const QString &className);
VANDREL_HOST_EXPORT QStringList ppRegisteredClassNames();

// A new object of the named class; raises Exception "Class TFoo not found" for an unregistered name.
VANDREL_HOST_EXPORT TPersistent *ppCreateObject(const QString &className, TComponent *owner);

// The class chain from the object's class up to TPersistent: "TQxText", "TQxCustomText", ...
VANDREL_HOST_EXPORT QStringList ppClassChain(const QMetaObject *metaObject);
