// Host/template/Template.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QMetaProperty>
#include <QString>
#include <QVariant>

#include <functional>

// Report templates in a readable text form:
//
//   object Report1: TppReport
//     Caption = 'Invoice'#13#10'Copy'      strings in quotes, '' for a quote, #nn for a character code
//     Tag = 5                              integers; floats 1.5; booleans True/False
//     Font.Style = [fsBold, fsItalic]      enumerations by name, sets in [ ], nested objects by path
//     Font.Color = clRed                   colours by name or $00BBGGRR
//     DataSource = Source1                 component references by name ("Module.Name" across owners)
//     Lines.Strings = ( 'one' 'two' )      string lists
//     Picture = { 0A1B2C }                 binary data in hexadecimal
//     Groups = < item ... end >            collections
//     object Band1: TppDetailBand ... end  owned components, nested
//   end
//
// Properties are written in declaration order, only where they differ from a newly created object of
// the same class and the object says they are stored. References are resolved once the whole tree is
// read; Loaded is then called on every component in the order they were read.

// The template text of root and everything it owns.
VANDREL_HOST_EXPORT QString ppWriteComponent(TComponent *root);

// A property's value as a template writes it: 'text', True, 1.5, clRed, taCenter, [fsBold, fsItalic],
// ( 'a' 'b' ), { 0A1B }. Raises Exception for a type templates cannot store.
VANDREL_HOST_EXPORT QString ppPropertyValueText(const QMetaProperty &property, const QVariant &value);

// Whether the class lists the property in a "ppStoredAlways" class info (names separated by commas,
// a subclass adding its own in another): a property without a default, written even when a new object
// holds the same value.
VANDREL_HOST_EXPORT bool ppIsPropertyStoredAlways(const QMetaObject *metaObject, const char *propertyName);

// Writes the template to path through a temporary file that replaces the old one only once complete,
// so a failed save never destroys the previous template. What it saves is what a designer would: each
// component without a name is named first, as the designer names what it places
// (ppNameUnnamedComponents), and no state of a run is stored (a connection or data set a program
// opened, the file and read-only setting a print pointed a database at: see TemplateValue). Raises
// Exception on failure.
VANDREL_HOST_EXPORT void ppSaveComponentToFile(TComponent *root, const QString &path);

// Builds the component tree a template describes, owned by owner (may be nullptr). Any error — bad
// syntax, an unknown class or property, a wrong value type, a missing referenced component, input
// nested too deeply or too large — raises Exception naming the line; nothing that was built survives.
VANDREL_HOST_EXPORT TComponent *ppReadComponent(const QString &text, TComponent *owner = nullptr);
VANDREL_HOST_EXPORT TComponent *ppLoadComponentFromFile(const QString &path, TComponent *owner = nullptr);

// Limits that keep a damaged or hostile template from exhausting the stack or memory.
inline constexpr int ppMaxTemplateDepth = 64;
inline constexpr qsizetype ppMaxTemplateSize = 64 * 1024 * 1024;

// Resolves references to components outside the template being read, once the template itself has no
// component of that name: first through the resolver installed by whoever keeps such components, then
// among the application's data modules (ppDataModules), where "Module.Name" is the component Name of
// the data module Module and a plain "Name" the first component so named. So a report template that
// names a pipeline "Orders" prints from the application's pipeline "Orders" in a data module.
using TppGlobalComponentResolver = std::function<TComponent *(const QString &name)>;
VANDREL_HOST_EXPORT void ppSetGlobalComponentResolver(TppGlobalComponentResolver resolver);
VANDREL_HOST_EXPORT TComponent *ppResolveGlobalComponent(const QString &name);
