// Host/script/ScriptValues.cpp
//
// Conversions between the engine's values and a script's.
#include "Host/script/ScriptValues_p.h"

#include "Host/core/DataType.h"
#include "Host/core/Exception.h"
#include "Host/core/Variant.h"
#include "Host/events/Scripting.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Component.h"

#include <QJSEngine>
#include <QMetaEnum>
#include <QMetaProperty>

#include <cmath>
#include <limits>

namespace {

// A report's date goes to the script as a JavaScript Date, made by the engine from a QDateTime, so
// a handler can call the Date methods on it.
QJSValue dateToScript(QJSEngine &engine, TDateTime value)
{
    return engine.toScriptValue(QDateTimeFromDateTime(value));
}

// A Date comes back through QDateTime, the same way dateToScript sent it. Any other value is read
// as a number.
TDateTime dateFromScript(const QJSValue &value)
{
    if (value.isDate())
        return DateTimeFromQDateTime(value.toDateTime());
    return TDateTime(value.toNumber()); // a day number, as the engine counts them
}

// The storage of every enumeration the parameters hold.
static_assert(sizeof(TppDataType) == sizeof(int));

// Names the value an enumeration parameter holds. TppDataType is answered from the names templates
// use, for values from 0 up to ppDataTypeCount. Any other type is looked up by EnumTypeName in
// Qt's meta-types, and the decimal number is the last resort.
QString enumName(const TraParam &param, int value)
{
    // Data types are what events hand on most: by the names templates use.
    if (param.EnumTypeName.compare(QLatin1String("TppDataType"), Qt::CaseInsensitive) == 0 && value >= 0
        && value < ppDataTypeCount)
        return ppDataTypeName(static_cast<TppDataType>(value));
    // For an enumeration registered with Q_ENUM, the meta-type gives the meta-object of the class
    // enclosing it. That class may declare several enumerators, so the loop below picks the one
    // named.
    const QMetaType type = QMetaType::fromName(param.EnumTypeName.toLatin1());
    if (const QMetaObject *scope = type.isValid() ? type.metaObject() : nullptr) {
        for (int i = 0; i < scope->enumeratorCount(); ++i) {
            const QMetaEnum enumerator = scope->enumerator(i);
            // EnumTypeName is compared without regard to case, as TppDataType is above.
            if (QString::fromLatin1(enumerator.enumName()).compare(param.EnumTypeName, Qt::CaseInsensitive)
                != 0)
                continue;
            // valueToKey answers null for a value with no key of its own, so the search goes on to
            // the next enumerator of the same name, if there is one.
            if (const char *key = enumerator.valueToKey(value))
                return QString::fromLatin1(key);
        }
    }
    // For example, 7 in an enumeration with no key for 7, or in a type Qt does not know, becomes
    // "7".
    return QString::number(value);
}

} // namespace

// Empty and Null stay apart, as undefined and null. Int64 and Currency become doubles, the one
// number type a script has.
QJSValue raVariantToScript(QJSEngine &engine, const Variant &value)
{
    switch (value.type()) {
    case TVarType::Empty:
        return QJSValue(QJSValue::UndefinedValue);
    case TVarType::Null:
        return QJSValue(QJSValue::NullValue);
    case TVarType::Boolean:
        return QJSValue(value.toBool());
    case TVarType::Int32:
        return QJSValue(value.toInt32());
    case TVarType::Int64:
    case TVarType::Double:
    case TVarType::Currency:
        return QJSValue(value.toDouble());
    case TVarType::DateTime:
        return dateToScript(engine, value.toDateTime());
    case TVarType::String:
        return QJSValue(value.toString());
    }
    // Reached only for a type the switch does not name; a default QJSValue is undefined.
    return {};
}

// Null and undefined both become Null, so a Variant that went out Empty comes back Null.
Variant raVariantFromScript(const QJSValue &value)
{
    if (value.isNull() || value.isUndefined())
        return Variant::Null();
    if (value.isBool())
        return Variant(value.toBool());
    if (value.isNumber()) {
        const double number = value.toNumber();
        // A whole number within qint32's range comes back Int32. For example, 42 gives Int32 42,
        // while 42.5, 3e9 and NaN (which never equals its own trunc) stay Double.
        if (std::trunc(number) == number && number >= std::numeric_limits<qint32>::min()
            && number <= std::numeric_limits<qint32>::max())
            return Variant(static_cast<qint32>(number));
        return Variant(number);
    }
    if (value.isDate())
        return Variant(DateTimeFromQDateTime(value.toDateTime()));
    // Everything else, objects and arrays included, goes through the engine's toString: an array
    // [1, 2] comes back as the text "1,2".
    return Variant(value.toString());
}

// A property read for a script. An enumeration gives its key, and a flag gives its keys joined by
// "|". A number with no key gives an empty string, since valueToKey answers null.
QJSValue raPropertyToScript(QJSEngine &engine, const QMetaProperty &property, const QObject *object)
{
    const QVariant value = property.read(object);
    if (property.isEnumType()) {
        const QMetaEnum enumerator = property.enumerator();
        const int number = value.toInt();
        const QByteArray keys = enumerator.isFlag() ? enumerator.valueToKeys(number)
                                                    : QByteArray(enumerator.valueToKey(number));
        return QJSValue(QString::fromLatin1(keys));
    }
    // A component is named rather than viewed, so reading a property never hands out another
    // component's view.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject *held = value.value<QObject *>();
        if (!held)
            return QJSValue(QJSValue::NullValue);
        if (const auto *component = qobject_cast<const TComponent *>(held))
            return QJSValue(component->Name());
        // An object the component owns (a font, a pen): its own properties, one level deep.
        QJSValue plain = engine.newObject();
        const QMetaObject *meta = held->metaObject();
        // Starts past QObject's own properties, so objectName is left out. Properties that hold
        // objects are skipped, which keeps the copy one level deep and cannot loop.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty inner = meta->property(i);
            if (!inner.metaType().flags().testFlag(QMetaType::PointerToQObject))
                plain.setProperty(QString::fromLatin1(inner.name()), raPropertyToScript(engine, inner, held));
        }
        return plain;
    }
    // A Variant inside the QVariant gets the same mapping as a Variant parameter.
    if (value.metaType() == QMetaType::fromType<Variant>())
        return raVariantToScript(engine, value.value<Variant>());
    return engine.toScriptValue(value);
}

// A parameter with no Address is undefined. Otherwise its value is read by DataType, and
// components are handed to componentView so the caller decides what a script may see of them.
QJSValue raParamToScript(QJSEngine &engine, const TraParamList &params, int index,
                         const TraComponentView &componentView)
{
    const TraParam &param = params.Params(index);
    if (!param.Address)
        return QJSValue(QJSValue::UndefinedValue);
    switch (param.DataType) {
    case daBoolean:
        return QJSValue(params.GetParamValue<bool>(index));
    case daChar:
        return QJSValue(QString(params.GetParamValue<QChar>(index)));
    case daInteger:
        return QJSValue(params.GetParamValue<int>(index));
    case daInt64:
        // Int64 goes as a double, as in raVariantToScript.
        return QJSValue(static_cast<double>(params.GetParamValue<qint64>(index)));
    case daSingle:
        return QJSValue(static_cast<double>(params.GetParamValue<float>(index)));
    case daDouble:
    case daExtended:
        return QJSValue(params.GetParamValue<double>(index));
    case daCurrency:
        return QJSValue(params.GetParamValue<Currency>(index).toDouble());
    case daDate:
    case daTime:
    case daDateTime:
        return dateToScript(engine, params.GetParamValue<TDateTime>(index));
    case daString:
        return QJSValue(params.GetParamValue<QString>(index));
    case daVariant:
        return raVariantToScript(engine, params.GetParamValue<Variant>(index));
    case daObject: {
        // Only a TComponent gets a view; any other object, or none, is null.
        auto *component = qobject_cast<TComponent *>(params.GetParamValue<QObject *>(index));
        return component ? componentView(component) : QJSValue(QJSValue::NullValue);
    }
    case daClass: {
        const QMetaObject *theClass = params.GetParamValue<const QMetaObject *>(index);
        return theClass ? QJSValue(QString::fromLatin1(theClass->className()))
                        : QJSValue(QJSValue::NullValue);
    }
    case daEnum:
        // The value is read as an int, which the static_assert above requires of TppDataType's
        // storage.
        return QJSValue(enumName(param, *static_cast<const int *>(param.Address)));
    // Sets and pointers have no script form and go as undefined.
    case daSet:
    case daPointer:
        break;
    }
    return QJSValue(QJSValue::UndefinedValue);
}

// Writes a script value into a parameter's storage. Types a script may not set throw an Exception,
// which ScriptRun's call catches and hands to fail. Whether the parameter is by reference and has
// an Address is checked by writeBack before this is called.
void raParamFromScript(const QJSValue &value, TraParamList &params, int index)
{
    const TraParam &param = params.Params(index);
    switch (param.DataType) {
    case daBoolean:
        params.SetParamValue<bool>(index, value.toBool());
        return;
    case daChar: {
        const QString text = value.toString();
        // Only the first character is kept: "abc" gives 'a', and "" gives a null QChar.
        params.SetParamValue<QChar>(index, text.isEmpty() ? QChar() : text.at(0));
        return;
    }
    case daInteger:
        // toInt follows the language's ToInt32: 3.7 becomes 3 and NaN becomes 0.
        params.SetParamValue<int>(index, value.toInt());
        return;
    case daInt64:
        params.SetParamValue<qint64>(index, static_cast<qint64>(value.toNumber()));
        return;
    case daSingle:
        params.SetParamValue<float>(index, static_cast<float>(value.toNumber()));
        return;
    case daDouble:
    case daExtended:
        params.SetParamValue<double>(index, value.toNumber());
        return;
    case daCurrency:
        params.SetParamValue<Currency>(index, Currency::fromDouble(value.toNumber()));
        return;
    case daDate:
    case daTime:
    case daDateTime:
        params.SetParamValue<TDateTime>(index, dateFromScript(value));
        return;
    case daString:
        // Null and undefined clear the text instead of storing "null" or "undefined".
        params.SetParamValue<QString>(index,
                                      value.isNull() || value.isUndefined() ? QString() : value.toString());
        return;
    case daVariant:
        params.SetParamValue<Variant>(index, raVariantFromScript(value));
        return;
    case daClass: {
        if (value.isNull() || value.isUndefined()) {
            params.SetParamValue<const QMetaObject *>(index, nullptr);
            return;
        }
        const QString name = value.toString();
        // The name must be a registered class, and one inheriting ClassType when the parameter
        // sets it. Otherwise the message names the class wanted, or says "registered" when the
        // parameter sets none.
        const QMetaObject *theClass = ppFindClass(name);
        bool fits = theClass != nullptr;
        if (fits && param.ClassType)
            fits = theClass->inherits(param.ClassType);
        if (!fits)
            throw Exception(QStringLiteral("%1 is no %2 class")
                                .arg(name,
                                     param.ClassType ? QString::fromLatin1(param.ClassType->className())
                                                     : QStringLiteral("registered")));
        params.SetParamValue<const QMetaObject *>(index, theClass);
        return;
    }
    case daObject:
    case daEnum:
    case daSet:
    case daPointer:
        throw Exception(QStringLiteral("%1 cannot be changed by a script").arg(param.Name));
    }
}
