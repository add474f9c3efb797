// Host/designer/DesignClipboard.h
#pragma once
#include "Host/model/ComponentNames.h"

#include <QList>
#include <QString>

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
