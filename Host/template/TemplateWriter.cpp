// Host/template/TemplateWriter.cpp
//
// Writes a component tree as template text. A property is written when its value differs from the
// same property of a newly created object of the class, so templates hold only what the author set.
#include "Host/template/Template.h"

#include "Host/core/Exception.h"
#include "Host/core/FileOutput.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Collection.h"
#include "Host/model/ComponentNames.h"
#include "Host/model/Graphics.h"
#include "Host/model/MadeByOwner.h"

#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>

#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace {

// True when the property's type is a pointer to a QObject subclass; such properties are routed to
// writeObjectProperty rather than turned into value text.
bool isObjectPointer(const QMetaProperty &property)
{
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// Printable runs are quoted and control characters are written outside the quotes as # and their
// decimal code, so "it's" becomes 'it''s', "a" TAB "b" becomes 'a'#9'b', and the empty string
// becomes ''.
QString quotedString(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("''");
    QString out;
    bool inQuotes = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Codes below 32 and DEL close any open quoted run before the #code, so the next printable
        // character opens a new one.
        if (u < 32 || u == 127) {
            if (inQuotes)
                out += QLatin1Char('\'');
            inQuotes = false;
            out += QLatin1Char('#') + QString::number(u);
            continue;
        }
        if (!inQuotes)
            out += QLatin1Char('\'');
        inQuotes = true;
        out += c;
        // A quote inside a quoted run is doubled so a reader does not take it as the run's end.
        if (u == u'\'')
            out += c;
    }
    if (inQuotes)
        out += QLatin1Char('\'');
    return out;
}

QString floatText(double value)
{
    // Plain digits as a reader expects a measurement ("100000", "0.25"), the shortest that reads back
    // exactly; an exponent only for magnitudes no measurement has.
    const double magnitude = std::abs(value);
    // to_chars without a precision gives the shortest text that reads back to the same double, so
    // 0.25 gives "0.25" and 100000 gives "100000"; outside the range, for example 1e20, the
    // general form may use an exponent.
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
    char buffer[64];
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString enumText(const QMetaProperty &property, int value)
{
    const QMetaEnum enumerator = property.enumerator();
    // Flag sets list every nonzero key whose bits are all present in value, so keys A=1 and B=2
    // with value 3 give "[A, B]", and value 0 gives "[]".
    if (enumerator.isFlag()) {
        QStringList names;
        for (int i = 0; i < enumerator.keyCount(); ++i) {
            const int flag = enumerator.value(i);
            if (flag != 0 && (value & flag) == flag)
                names.append(QString::fromLatin1(enumerator.key(i)));
        }
        return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    const char *key = enumerator.valueToKey(value);
    // A value with no key, such as one combined by hand, falls back to its number.
    return key ? QString::fromLatin1(key) : QString::number(value);
}

// Walks the owner chain upward, so root itself and anything it owns at any depth count as inside.
bool isInsideTree(const TComponent *component, const TComponent *root)
{
    for (const TComponent *c = component; c; c = c->Owner()) {
        if (c == root)
            return true;
    }
    return false;
}

// Builds the text for one root in a single pass, appending to FOut and creating one prototype per
// class on first need.
class TemplateWriter
{
public:
    explicit TemplateWriter(TComponent *root) : FRoot(root) { }

    QString write()
    {
        writeComponent(FRoot, 0);
        return FOut;
    }

private:
    // Two spaces per nesting level.
    void line(int indent, const QString &text)
    {
        FOut += QString(indent * 2, QLatin1Char(' '));
        FOut += text;
        FOut += QLatin1Char('\n');
    }

    // A newly created object of the class, kept for the whole write so each class is built once.
    const TPersistent *prototypeOf(const TPersistent *object)
    {
        // Prototypes are keyed by meta-object, so two objects of the same class share one.
        const QMetaObject *meta = object->metaObject();
        auto found = FPrototypes.find(meta);
        if (found != FPrototypes.end())
            return found->second.get();
        const QString className = QString::fromLatin1(meta->className());
        // The class is checked before anything is created, so an unregistered class fails with a
        // message naming the object instead of producing an incomplete prototype.
        if (!ppFindClass(className))
            throw Exception(QStringLiteral("Class %1 is not registered, so %2 cannot be stored in a template")
                                .arg(className, objectLabel(object)));
        // Created with no owner; the map owns it until the writer is destroyed.
        std::unique_ptr<TPersistent> prototype(ppCreateObject(className, nullptr));
        return FPrototypes.emplace(meta, std::move(prototype)).first->second.get();
    }

    static QString objectLabel(const TPersistent *object)
    {
        const auto *component = qobject_cast<const TComponent *>(object);
        return component && !component->Name().isEmpty() ? component->Name() : QStringLiteral("an object");
    }

    void writeComponent(TComponent *component, int indent)
    {
        // The component stays marked for its whole subtree, and the mark is cleared after its end
        // line.
        component->SetWritingState(true);
        const QString className = component->ClassName();
        line(indent,
             component->Name().isEmpty() ? QStringLiteral("object %1").arg(className)
                                         : QStringLiteral("object %1: %2").arg(component->Name(), className));
        writeProperties(component, prototypeOf(component), QString(), indent + 1);
        for (int i = 0; i < component->ComponentCount(); ++i) {
            TComponent *owned = component->Components(i);
            // Components made by their owner are skipped unless they own components themselves; in
            // that case they are written so their children can be reached.
            if (!ppIsMadeByOwner(owned) || owned->ComponentCount() > 0)
                writeComponent(owned, indent + 1);
        }
        line(indent, QStringLiteral("end"));
        component->SetWritingState(false);
    }

    void writeProperties(const TPersistent *object, const TPersistent *prototype, const QString &prefix,
                         int indent)
    {
        const QMetaObject *meta = object->metaObject();
        // Starting at TPersistent's property count skips every property declared by TPersistent
        // and its bases.
        for (int i = TPersistent::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.isStored() || !object->IsPropertyStored(property.name()))
                continue;
            writeProperty(object, prototype, property, prefix, indent);
        }
    }

    void writeProperty(const TPersistent *object, const TPersistent *prototype, const QMetaProperty &property,
                       const QString &prefix, int indent)
    {
        const QString path = prefix + QString::fromLatin1(property.name());
        // TemplateValue may replace the value read, so the comparison with the prototype uses what
        // would be written.
        const QVariant value = object->TemplateValue(property.name(), property.read(object));
        // With no prototype, every writable stored property is written, because nothing is
        // compared.
        const QVariant defaultValue = prototype ? property.read(prototype) : QVariant();

        // Object properties are handled even when read-only, so the contents of a read-only
        // collection or nested object are still written.
        if (isObjectPointer(property)) {
            writeObjectProperty(qvariant_cast<QObject *>(value), qvariant_cast<QObject *>(defaultValue), path,
                                property.isWritable(), indent);
            return;
        }
        if (!property.isWritable())
            return;
        // Equal to a fresh object's value means nothing is written, unless the class lists the
        // property as stored always.
        if (prototype && value == defaultValue
            && !ppIsPropertyStoredAlways(object->metaObject(), property.name()))
            return;
        line(indent, path + QStringLiteral(" = ") + ppPropertyValueText(property, value));
    }

    void writeObjectProperty(QObject *value, QObject *defaultValue, const QString &path, bool writable,
                             int indent)
    {
        // A reference is written only when it differs from the prototype's and the property can be
        // assigned.
        if (auto *component = qobject_cast<TComponent *>(value)) {
            if (component != defaultValue && writable)
                line(indent, path + QStringLiteral(" = ") + referenceText(component, path));
            return;
        }
        // A collection is written whatever the prototype holds; writeCollection decides from its
        // item count.
        if (auto *collection = qobject_cast<TCollection *>(value)) {
            writeCollection(collection, path, indent);
            return;
        }
        if (auto *persistent = qobject_cast<TPersistent *>(value)) {
            // Nested properties get the path as a prefix, so a property Size under path Font is
            // written as "Font.Size = …".
            writeProperties(persistent, qobject_cast<TPersistent *>(defaultValue), path + QLatin1Char('.'),
                            indent);
            return;
        }
        // Null is written as nil only when a fresh object holds something there; otherwise null is
        // the default.
        if (!value && defaultValue && writable)
            line(indent, path + QStringLiteral(" = nil"));
    }

    QString referenceText(const TComponent *component, const QString &path) const
    {
        if (component->Name().isEmpty())
            throw Exception(
                QStringLiteral("%1 refers to a component without a name, which a template cannot store")
                    .arg(path));
        // Components in the written tree are named plainly; others are given by NamePath.
        if (isInsideTree(component, FRoot))
            return component->Name();
        return component->NamePath();
    }

    void writeCollection(const TCollection *collection, const QString &path, int indent)
    {
        // An empty collection writes no lines at all.
        if (collection->Count() == 0)
            return;
        line(indent, path + QStringLiteral(" = <"));
        // One fresh item serves as the default for every item; it is freed when this call returns.
        std::unique_ptr<TCollectionItem> defaults(collection->NewDefaultItem());
        for (int i = 0; i < collection->Count(); ++i) {
            line(indent + 1, QStringLiteral("item"));
            writeProperties(collection->Items(i), defaults.get(), QString(), indent + 2);
            line(indent + 1, QStringLiteral("end"));
        }
        line(indent, QStringLiteral(">"));
    }

    // Not owned; it only bounds which references are written by plain name.
    TComponent *FRoot;
    QString FOut;
    std::unordered_map<const QMetaObject *, std::unique_ptr<TPersistent>> FPrototypes;
};

} // namespace

QString ppWriteComponent(TComponent *root)
{
    if (!root)
        throw Exception(QStringLiteral("No component to write"));
    return TemplateWriter(root).write();
}

void ppSaveComponentToFile(TComponent *root, const QString &path)
{
    if (!root)
        throw Exception(QStringLiteral("No component to write"));
    // Called before the text is built, because referenceText rejects a reference to a component
    // whose Name is empty.
    ppNameUnnamedComponents(root);
    QString failure;
    // The text is written as UTF-8, and the save's failure text becomes part of the exception.
    if (!ppSaveFileWhole(path, ppWriteComponent(root).toUtf8(), failure))
        throw Exception(QStringLiteral("Cannot write template '%1': %2").arg(path, failure));
}

QString ppPropertyValueText(const QMetaProperty &property, const QVariant &value)
{
    // Enumerations and colour properties are recognised by the property before the variant's type
    // is looked at, so an int-valued colour becomes colour text, not a number.
    if (property.isEnumType())
        return enumText(property, value.toInt());
    if (ppIsColorProperty(property))
        return ppColorToString(value.toInt());
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(value.toDouble());
    case QMetaType::QString:
        return quotedString(value.toString());
    case QMetaType::QStringList: {
        QStringList items;
        for (const QString &item : value.toStringList())
            items.append(quotedString(item));
        // Items are separated by single spaces, so ['a','b'] gives "( 'a' 'b' )" and an empty list
        // gives "(  )".
        return QStringLiteral("( ") + items.join(QLatin1Char(' ')) + QStringLiteral(" )");
    }
    case QMetaType::QByteArray:
        // Bytes 0x0A and 0xFF give "{ 0AFF }".
        return QStringLiteral("{ ") + QString::fromLatin1(value.toByteArray().toHex().toUpper())
            + QStringLiteral(" }");
    default:
        // Any other type stops the whole write, so a template is never left with a property
        // missing without notice.
        throw Exception(
            QStringLiteral("Property %1 has a type (%2) that templates cannot store")
                .arg(QString::fromLatin1(property.name()), QString::fromLatin1(property.metaType().name())));
    }
}

bool ppIsPropertyStoredAlways(const QMetaObject *metaObject, const char *propertyName)
{
    const QByteArray name(propertyName);
    // Class info includes the entries of base classes, so a property listed on a base class stays
    // stored always for derived ones.
    for (int i = 0; i < metaObject->classInfoCount(); ++i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        if (qstrcmp(info.name(), "ppStoredAlways") != 0)
            continue;
        // Entries are comma-separated and trimmed, so "A, B" lists both A and B.
        for (const QByteArray &listed : QByteArray(info.value()).split(','))
            if (listed.trimmed() == name)
                return true;
    }
    return false;
}
