// Host/model/EnumProperties.h
#pragma once
#include "Host/core/HostExport.h"

#include <QHash>
#include <QMetaEnum>
#include <QString>
#include <QStringList>

// Enumerations as designers show them. A published int property that holds an enumeration's ordinal
// (templates keep the number) names its type in a "ppEnums" class info, "Property=Type" pairs separated
// by commas, and a subclass adds its own in another:
//
//     Q_CLASSINFO("ppEnums", "Units=TppUnitType")
//
// The type is declared with Q_ENUM_NS and registered once by whoever declares it, so that a name in a
// class info can find it. Any enumeration, a Q_ENUM property's own included, may register captions
// that read as what the value does ("Millimetres", "Page N of M") in place of its keys.

// Makes enumerator known to "ppEnums" class infos, by its name and by its scoped name.
VANDREL_HOST_EXPORT void ppRegisterEnum(const QMetaEnum &enumerator);
// Forgets enumerator and its captions: a package unloading takes its meta-objects with it.
VANDREL_HOST_EXPORT void ppUnregisterEnum(const QMetaEnum &enumerator);
// Captions of enumerator's values keyed by the values' keys; a key without one shows as itself.
VANDREL_HOST_EXPORT void ppRegisterEnumCaptions(const QMetaEnum &enumerator,
                                                const QHash<QByteArray, QString> &captionsByKey);

// The enumeration a "ppEnums" class info of metaObject (or an ancestor) names for the int property
// propertyName; an invalid QMetaEnum when none or when the type was never registered.
VANDREL_HOST_EXPORT QMetaEnum ppEnumOfProperty(const QMetaObject *metaObject, const char *propertyName);

// What a designer shows for value: its caption, else its key, else (a value outside the type, set in
// code) its number.
VANDREL_HOST_EXPORT QString ppEnumCaption(const QMetaEnum &enumerator, int value);
// The captions (or keys) of every value, in the type's order.
VANDREL_HOST_EXPORT QStringList ppEnumCaptions(const QMetaEnum &enumerator);
// The value whose caption or key is text (either compared without regard to case); false when none.
VANDREL_HOST_EXPORT bool ppEnumValueOf(const QMetaEnum &enumerator, const QString &text, int &value);
