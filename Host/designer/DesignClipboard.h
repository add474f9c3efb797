// Host/designer/DesignClipboard.h
#pragma once
#include <QList>
#include <QString>

class QMetaObject;
class TComponent;
class TppBand;
class TppComponent;

// Components travel through the clipboard as template text, one object block each, so that a pasted
// component keeps every property the original had.
inline constexpr char ppComponentsMimeType[] = "application/x-vandrel-components";

// The template text of components, one top-level object block after another.
QString ppComponentsToText(const QList<TppComponent *> &components);

// Builds the components text holds into band, each renamed to a name no component under root has
// (references inside them resolve against the band's report and module as when reading a template).
// Raises Exception when the text is no component template; nothing is added then.
QList<TppComponent *> ppPasteComponents(const QString &text, TppBand *band, TComponent *root);

// A name for a new component of componentClass no component under root has: the class name without
// its T and pp prefix, and the first free number ("Label1", "QxText3").
QString ppUniqueComponentName(const QMetaObject *componentClass, TComponent *root);
// Whether root or a component anywhere under it, other than except, is named name (compared without
// regard to case): references go by name, so a name must be unique in the whole design.
bool ppNameTaken(const TComponent *root, const QString &name, const TComponent *except = nullptr);
