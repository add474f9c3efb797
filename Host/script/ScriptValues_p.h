// Host/script/ScriptValues_p.h
#pragma once
#include <QJSValue>

#include <functional>

class QJSEngine;
class QMetaProperty;
class QObject;
class TComponent;
class TraParamList;
class Variant;

// Values crossing between the engine and a script. Numbers of every kind (currency too) are numbers,
// date-times are Date objects, Null is null, Empty is undefined, enumerations are their names.

QJSValue raVariantToScript(QJSEngine &engine, const Variant &value);
Variant raVariantFromScript(const QJSValue &value);

// A published property of object as a script sees it: a component by its name, an owned object (a
// font) as a plain object of its own properties.
QJSValue raPropertyToScript(QJSEngine &engine, const QMetaProperty &property, const QObject *object);

// The value of parameter index as a script sees it; a component through componentView.
using TraComponentView = std::function<QJSValue(TComponent *component)>;
QJSValue raParamToScript(QJSEngine &engine, const TraParamList &params, int index,
                         const TraComponentView &componentView);
// Writes a script's value into the caller's variable of by-reference parameter index, converted to
// its type. Raises Exception for a value that has no place there (a class that is no class of the
// kind the parameter holds).
void raParamFromScript(const QJSValue &value, TraParamList &params, int index);
