// tools/ClassReference.h
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What a template may say about a registered class, read from the class itself: its Qt meta-object
// (published properties, their types, enumerations and storage), a newly created object (defaults) and
// its scripting description (events). `vandrel classes`, `vandrel describe` and the generated template
// reference all show this one description, so the reference cannot say what the code does not do.
struct PropertyReference
{
    QString name; // "Font.Size" for a property of a sub-object
    QString declaredBy; // the class that declares it
    QString type; // "Integer", "Length", "String", "Boolean", "Colour", "TppPassSettingType", ...
    bool isLength = false; // in thousandths of a millimetre
    QStringList values; // the names an enumeration or set takes
    QString defaultText; // as a template writes it; empty for references and sub-objects
    QString storage; // "stored", "not stored", "always stored", "read-only"
};

struct EventReference
{
    QString name;
    QStringList parameters; // "Text: daString, by reference"
};

struct ClassReference
{
    QString name;
    QString base; // the nearest ancestor's class name; empty for TPersistent
    QString origin; // "host" or the package that registers the class ("VandrelRT")
    QStringList chain; // from the class up to TPersistent
    QList<PropertyReference> properties; // in declaration order, the ancestors' first
    QList<EventReference> events;
};

// The description of a registered class; without members, only its name, base, origin and chain.
// Raises Exception "Class TFoo not found: no loaded package provides it" for any other name.
ClassReference ppDescribeClass(const QString &className, bool withMembers = true);
