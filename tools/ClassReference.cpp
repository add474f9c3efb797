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

#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaProperty>

#include <dlfcn.h>

#include <memory>

namespace {

// The library the class's code is in: the host, or the package that registers it.
QString originOf(const QMetaObject *meta)
{
    Dl_info info {};
    if (dladdr(static_cast<const void *>(meta), &info) == 0 || !info.dli_fname)
        return QStringLiteral("unknown");
    QString name = QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
    if (name.startsWith(QLatin1String("lib")))
        name = name.mid(3);
    name = name.section(QLatin1Char('.'), 0, 0);
    return name == QLatin1String("vandrel_host") ? QStringLiteral("host") : name;
}

// A string as a template writes it: in quotes, a quote doubled, control characters as #nn.
QString quoted(const QString &text)
{
    QString result;
    bool open = false;
    for (const QChar c : text) {
        if (c.unicode() < 32) {
            if (open)
                result += QLatin1Char('\'');
            open = false;
            result += QStringLiteral("#%1").arg(c.unicode());
            continue;
        }
        if (!open)
            result += QLatin1Char('\'');
        open = true;
        result += c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c);
    }
    if (open || result.isEmpty())
        result += result.isEmpty() ? QStringLiteral("''") : QStringLiteral("'");
    return result;
}

bool isStoredAlways(const QMetaObject *meta, const char *propertyName)
{
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (qstrcmp(info.name(), "ppStoredAlways") != 0)
            continue;
        for (const QByteArray &listed : QByteArray(info.value()).split(','))
            if (listed.trimmed() == propertyName)
                return true;
    }
    return false;
}

QString declaringClass(const QMetaObject *meta, int propertyIndex)
{
    const QMetaObject *declaring = meta;
    while (declaring->superClass() && propertyIndex < declaring->propertyOffset())
        declaring = declaring->superClass();
    return QString::fromLatin1(declaring->className());
}

class PropertyReader
{
public:
    explicit PropertyReader(QList<PropertyReference> &properties) : FProperties(properties) { }

    // declaredBy: for the properties of a sub-object, the class that declares the sub-object.
    void read(const QObject *object, const QString &prefix, const QString &declaredBy = {})
    {
        const QMetaObject *meta = object->metaObject();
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
        reference.declaredBy = declaredBy.isEmpty() ? declaringClass(meta, index) : declaredBy;
        reference.storage = !property.isWritable()  ? QStringLiteral("read-only")
            : !property.isStored()                  ? QStringLiteral("not stored")
            : isStoredAlways(meta, property.name()) ? QStringLiteral("always stored")
                                                    : QStringLiteral("stored");
        const QVariant value = property.read(object);
        const QMetaObject *pointed = property.metaType().metaObject();

        if (pointed && (property.metaType().flags() & QMetaType::PointerToQObject)) {
            if (pointed->inherits(&TComponent::staticMetaObject)) {
                reference.type
                    = QStringLiteral("reference to a %1").arg(QString::fromLatin1(pointed->className()));
                reference.defaultText = qvariant_cast<QObject *>(value) ? QString() : QStringLiteral("nil");
                FProperties.append(reference);
                return;
            }
            const QObject *sub = qvariant_cast<QObject *>(value);
            if (const auto *collection = qobject_cast<const TCollection *>(sub)) {
                std::unique_ptr<TCollectionItem> item(collection->NewDefaultItem());
                reference.type = QStringLiteral("collection of %1").arg(item ? item->ClassName() : QString());
                reference.storage = QStringLiteral("stored");
                FProperties.append(reference);
                return;
            }
            // A sub-object (a font, a pen, the printer setup): its own properties, written by path.
            if (sub)
                read(sub, reference.name + QLatin1Char('.'), reference.declaredBy);
            return;
        }

        if (property.isEnumType()) {
            const QMetaEnum enumerator = property.enumerator();
            reference.type = property.isFlagType()
                ? QStringLiteral("set of %1").arg(QString::fromLatin1(enumerator.name()))
                : QString::fromLatin1(enumerator.name());
            for (int k = 0; k < enumerator.keyCount(); ++k)
                reference.values.append(QString::fromLatin1(enumerator.key(k)));
            if (property.isFlagType()) {
                const QByteArray keys = enumerator.valueToKeys(value.toInt());
                reference.defaultText = QStringLiteral("[%1]").arg(
                    keys.isEmpty()
                        ? QString()
                        : QString::fromLatin1(keys).replace(QLatin1Char('|'), QStringLiteral(", ")));
            } else {
                reference.defaultText = QString::fromLatin1(enumerator.valueToKey(value.toInt()));
            }
        } else if (ppIsColorProperty(property)) {
            reference.type = QStringLiteral("Colour");
            reference.defaultText = ppColorToString(value.toInt());
        } else {
            switch (value.metaType().id()) {
            case QMetaType::Bool:
                reference.type = QStringLiteral("Boolean");
                reference.defaultText = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                reference.isLength = ppIsLengthProperty(object->metaObject(), property.name());
                reference.type = reference.isLength ? QStringLiteral("Length") : QStringLiteral("Integer");
                reference.defaultText = value.toString();
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                reference.type = QStringLiteral("Float");
                reference.defaultText = QString::number(value.toDouble(), 'g', 15);
                break;
            case QMetaType::QString:
                reference.type = QStringLiteral("String");
                reference.defaultText = quoted(value.toString());
                break;
            case QMetaType::QStringList: {
                reference.type = QStringLiteral("String list");
                QStringList items;
                for (const QString &item : value.toStringList())
                    items.append(quoted(item));
                reference.defaultText = items.isEmpty()
                    ? QStringLiteral("( )")
                    : QStringLiteral("( %1 )").arg(items.join(QLatin1Char(' ')));
                break;
            }
            case QMetaType::QByteArray:
                reference.type = QStringLiteral("Binary");
                reference.defaultText
                    = QStringLiteral("{ %1 }").arg(QString::fromLatin1(value.toByteArray().toHex()));
                break;
            default:
                reference.type = QString::fromLatin1(property.typeName());
                break;
            }
        }
        FProperties.append(reference);
    }

    QList<PropertyReference> &FProperties;
};

QString parameterText(const TraParam &parameter)
{
    QString type = raDataTypeName(parameter.DataType);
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
    reference.base = reference.chain.value(1);
    reference.origin = originOf(meta);
    if (!withMembers)
        return reference;

    const std::unique_ptr<TPersistent> prototype(ppCreateObject(className, nullptr));
    PropertyReader(reference.properties).read(prototype.get(), QString());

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
