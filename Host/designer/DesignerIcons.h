// Host/designer/DesignerIcons.h
#pragma once
#include <QColor>
#include <QIcon>
#include <QStringList>

// The designer's icons, drawn as SVG (Host/designer/icons) so that they stay sharp at every button size
// and screen density. A name is a component class ("TppLabel"), "select", or a toolbar action by its
// freedesktop theme name where one exists ("format-text-bold"): the desktop's theme gives those when it
// has them, the bundled drawing otherwise. Where SVG cannot be rendered (no SVG icon engine installed)
// a tile with the name's capitals stands in ("DBT" for TppDBText), so a button never shows blank; so
// does it for a component class the designer has no drawing of.
QIcon ppDesignerIcon(const QString &name);
// Every name ppDesignerIcon has a drawing for.
QStringList ppDesignerIconNames();
// name's icon with a bar of color under it (the colour buttons show the colour they would apply); an
// invalid color draws a crossed-out bar (no colour).
QIcon ppDesignerSwatchIcon(const QString &name, const QColor &color);
