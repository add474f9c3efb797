// Host/model/ClassRegistry.cpp
//
// The process-wide registry of classes that can be created by name.
#include "Host/model/ClassRegistry.h"

#include "Host/core/Exception.h"

#include <QHash>

#include <utility>

namespace {

struct RegisteredClass
{
    const QMetaObject *metaObject = nullptr;
    TPersistentFactory factory;
};

QHash<QString, RegisteredClass> &registry()
{
    static QHash<QString, RegisteredClass> classes;
    return classes;
}

} // namespace

void ppRegisterClass(const QMetaObject *metaObject, TPersistentFactory factory)
{
    if (!metaObject || !factory)
        return;
    registry().insert(QString::fromLatin1(metaObject->className()),
                      RegisteredClass {metaObject, std::move(factory)});
}

void ppUnregisterClass(const QMetaObject *metaObject)
{
    if (metaObject)
        registry().remove(QString::fromLatin1(metaObject->className()));
}

namespace {

TppMissingClassHandler &missingClassHandler()
{
    static TppMissingClassHandler handler;
    return handler;
}

// The registry's entry for the name, after the missing-class handler had its chance. The handler is
// asked once: taken out before it runs, it may register classes (or set another handler) freely.
auto lookUp(const QString &className)
{
    auto found = registry().constFind(className);
    if (found != registry().constEnd() || !missingClassHandler())
        return found;
    const TppMissingClassHandler handler = std::exchange(missingClassHandler(), {});
    if (handler())
        found = registry().constFind(className);
    return found;
}

} // namespace

void ppSetMissingClassHandler(TppMissingClassHandler handler)
{
    missingClassHandler() = std::move(handler);
}

const QMetaObject *ppFindClass(const QString &className)
{
    const auto found = lookUp(className);
    return found == registry().constEnd() ? nullptr : found->metaObject;
}

QStringList ppRegisteredClassNames()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

TPersistent *ppCreateObject(const QString &className, TComponent *owner)
{
    const auto found = lookUp(className);
    if (found == registry().constEnd())
        throw Exception(QStringLiteral("Class %1 not found: no loaded package provides it").arg(className));
    return found->factory(owner);
}

QStringList ppClassChain(const QMetaObject *metaObject)
{
    QStringList chain;
    for (const QMetaObject *m = metaObject; m && m != &QObject::staticMetaObject; m = m->superClass())
        chain.append(QString::fromLatin1(m->className()));
    return chain;
}
