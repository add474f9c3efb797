// tools/ClassReference.cpp
//
// Reading a registered class's template vocabulary from the class itself. Defaults come from a newly
// created object, as the template writer takes them, so a property shows the default it really has.
#include "tools/ClassReference.h"

#include "Host/core/Exception.h"
#include "Host/events/Scripting.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Collection.h"
#include "Host/model/Graphics.h"
#include "Host/model/LengthProperties.h"
#include "Host/template/Template.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaProperty>

#include <dlfcn.h>

#include <memory>

namespace {

// The library the class's code is in: the host, or the package that registers it.
QString originOf(const QMetaObject *meta)
{
    // dladdr finds the shared object that holds the meta-object's address. If it fails or gives no
    // file name, the origin is "unknown".
    Dl_info info {};
    if (dladdr(static_cast<const void *>(meta), &info) == 0 || !info.dli_fname)
        return QStringLiteral("unknown");
    // For example, libVandrelRT.so.1 loses "lib" and then everything from the first dot, leaving
    // VandrelRT.
    QString name = QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
    if (name.startsWith(QLatin1String("lib")))
        name = name.mid(3);
    name = name.section(QLatin1Char('.'), 0, 0);
    // The host's own library is reported as "host"; any other library is reported by its trimmed
    // name.
    return name == QLatin1String("vandrel_host") ? QStringLiteral("host") : name;
}

// A class's propertyOffset is the index of the first property it declares itself. The loop climbs
// while the index lies below that offset, so the first class whose offset is at or under the index
// declares the property. If the class's own properties start at 5, index 3 climbs to a base.
QString declaringClass(const QMetaObject *meta, int propertyIndex)
{
    const QMetaObject *declaring = meta;
    while (declaring->superClass() && propertyIndex < declaring->propertyOffset())
        declaring = declaring->superClass();
    return QString::fromLatin1(declaring->className());
}

// The type as the reference names it.
QString typeName(const QMetaProperty &property, const QVariant &value)
{
    // Enumerations are named before any other check; a flag type becomes "set of" its
    // enumeration's name.
    if (property.isEnumType()) {
        const QString name = QString::fromLatin1(property.enumerator().name());
        return property.isFlagType() ? QStringLiteral("set of %1").arg(name) : name;
    }
    // The colour check comes before the value's type, so a colour is named Colour whatever type
    // holds it.
    if (ppIsColorProperty(property))
        return QStringLiteral("Colour");
    // The name follows the value read from the object. Types not listed fall back to the
    // property's C++ type name.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QStringLiteral("Boolean");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("Integer");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("Float");
    case QMetaType::QString:
        return QStringLiteral("String");
    case QMetaType::QStringList:
        return QStringLiteral("String list");
    case QMetaType::QByteArray:
        return QStringLiteral("Binary");
    default:
        return QString::fromLatin1(property.typeName());
    }
}

// Appends PropertyReferences to the caller's list and recurses into sub-objects with a dotted
// prefix. It holds a reference, so the list must outlive the reader.
class PropertyReader
{
public:
    explicit PropertyReader(QList<PropertyReference> &properties) : FProperties(properties) { }

    // declaredBy: for the properties of a sub-object, the class that declares the sub-object.
    void read(const QObject *object, const QString &prefix, const QString &declaredBy = {})
    {
        const QMetaObject *meta = object->metaObject();
        // Starting at TPersistent's property count skips the properties TPersistent and its bases
        // declare. The rest come in index order, ancestors first.
        for (int i = TPersistent::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            readProperty(object, meta, i, prefix, declaredBy);
    }

private:
    void readProperty(const QObject *object, const QMetaObject *meta, int index, const QString &prefix,
                      const QString &declaredBy)
    {
        const QMetaProperty property = meta->property(index);
        PropertyReference reference;
        reference.name = prefix + QString::fromLatin1(property.name());
        // For a sub-object, meta is the sub-object's class, so the owner's declaring class is
        // passed down instead.
        reference.declaredBy = declaredBy.isEmpty() ? declaringClass(meta, index) : declaredBy;
        // The conditions are checked in order, so a property that is not writable is "read-only"
        // whatever its stored flag says.
        reference.storage = !property.isWritable()            ? QStringLiteral("read-only")
            : !property.isStored()                            ? QStringLiteral("not stored")
            : ppIsPropertyStoredAlways(meta, property.name()) ? QStringLiteral("always stored")
                                                              : QStringLiteral("stored");
        const QVariant value = property.read(object);
        const QMetaObject *pointed = property.metaType().metaObject();

        // Properties that point to a QObject end here: component references, collections and
        // sub-objects. None of them goes through the value path below.
        if (pointed && (property.metaType().flags() & QMetaType::PointerToQObject)) {
            if (pointed->inherits(&TComponent::staticMetaObject)) {
                reference.type
                    = QStringLiteral("reference to a %1").arg(QString::fromLatin1(pointed->className()));
                // A new object holding no reference gets the default "nil"; one that holds a
                // reference gets no default text.
                reference.defaultText = qvariant_cast<QObject *>(value) ? QString() : QStringLiteral("nil");
                FProperties.append(reference);
                return;
            }
            // A null sub-object adds nothing. A non-null one adds only its own properties, each
            // named under this property's path, such as Font.Size.
            const QObject *sub = qvariant_cast<QObject *>(value);
            if (const auto *collection = qobject_cast<const TCollection *>(sub)) {
                // The item class is learned from a throwaway default item, which unique_ptr
                // deletes. If there is no item, the type reads "collection of " with no class
                // name.
                std::unique_ptr<TCollectionItem> item(collection->NewDefaultItem());
                reference.type = QStringLiteral("collection of %1").arg(item ? item->ClassName() : QString());
                // Replaces the storage worked out above, whatever the property's flags say.
                reference.storage = QStringLiteral("stored");
                FProperties.append(reference);
                return;
            }
            // A sub-object (a font, a pen, the printer setup): its own properties, written by path.
            if (sub)
                read(sub, reference.name + QLatin1Char('.'), reference.declaredBy);
            return;
        }

        // Looked up on the object's own class, which for a sub-object is the sub-object's class.
        reference.isLength = ppIsLengthProperty(object->metaObject(), property.name());
        reference.type = reference.isLength ? QStringLiteral("Length") : typeName(property, value);
        if (property.isEnumType()) {
            const QMetaEnum enumerator = property.enumerator();
            for (int k = 0; k < enumerator.keyCount(); ++k)
                reference.values.append(QString::fromLatin1(enumerator.key(k)));
        }
        // A value that ppPropertyValueText cannot write raises Exception. The property is still
        // listed, with an empty defaultText.
        try {
            reference.defaultText = ppPropertyValueText(property, value);
        } catch (const Exception &) {
            // A type templates cannot store: the property is described without a default.
        }
        FProperties.append(reference);
    }

    QList<PropertyReference> &FProperties;
};

QString parameterText(const TraParam &parameter)
{
    QString type = raDataTypeName(parameter.DataType);
    // A class type takes precedence over an enumeration name, and at most one of them is added in
    // brackets.
    if (parameter.ClassType)
        type += QStringLiteral(" (%1)").arg(QString::fromLatin1(parameter.ClassType->className()));
    else if (!parameter.EnumTypeName.isEmpty())
        type += QStringLiteral(" (%1)").arg(parameter.EnumTypeName);
    QString text = parameter.Name + QStringLiteral(": ") + type;
    if (parameter.ByReference)
        text += QStringLiteral(", by reference");
    return text;
}

} // namespace

ClassReference ppDescribeClass(const QString &className, bool withMembers)
{
    const QMetaObject *meta = ppFindClass(className);
    if (!meta)
        throw Exception(QStringLiteral("Class %1 not found: no loaded package provides it").arg(className));
    ClassReference reference;
    reference.name = className;
    reference.chain = ppClassChain(meta);
    // The second entry of the chain; QList::value gives an empty string when the chain holds only
    // the class itself.
    reference.base = reference.chain.value(1);
    reference.origin = originOf(meta);
    // Listing classes this way creates no object, so no class has to be instantiated just to be
    // named.
    if (!withMembers)
        return reference;

    // Defaults are read from this object, which has no owner and is deleted when the function
    // returns.
    const std::unique_ptr<TPersistent> prototype(ppCreateObject(className, nullptr));
    PropertyReader(reference.properties).read(prototype.get(), QString());

    // A class without a scripting description is given no events.
    if (const TraRTTI *description = raGetRTTI(meta)) {
        for (const QString &event : description->GetEventNames()) {
            EventReference eventReference {event, {}};
            const TraParamList parameters = description->GetParams(event);
            for (int i = 0; i < parameters.Count(); ++i)
                eventReference.parameters.append(parameterText(parameters.Params(i)));
            reference.events.append(eventReference);
        }
    }
    return reference;
}
