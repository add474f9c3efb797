// Host/designer/DesignEdits.h
#pragma once
#include "Host/core/Units.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class TComponent;
class TPersistent;
class TppComponent;

// The edits the designer's commands make to a design, apart from any window: each is what one menu
// command, toolbar button or dialog does, run by the window inside one step of undo. Each raises
// Exception with the reason and changes nothing when it cannot be done.

// Renames component to newName. References between components go by name, so a name must be unique in
// the whole design under root, not only among its owner's components. Raises Exception for a name that
// is empty, not an identifier, or held by another component under root (compared without regard to case).
void ppRenameComponent(TComponent *component, const QString &newName, TComponent *root);

// Sets the property at path ("Font", "Style", "fsBold" for one member of a set, as the inspector's rows
// name them) on every object that has it, from input as the inspector takes it (typed text, a bool for
// a check box, a QColor, a QFont). The value is worked out for each object from its own state, so
// turning one style member on keeps each object's other members, size and name. Objects without the
// path are skipped; an object already holding the value is left alone. Returns how many objects have
// the path. Raises Exception when input is no value of the property (objects written before stay
// written: run it inside one step of undo).
int ppSetPropertyOnAll(const QList<TPersistent *> &objects, const QStringList &path, const QVariant &input,
                       TppUnitType unit = utMillimeters);
// Whether object has a published property at path (in the inspector's sense, set members included).
bool ppHasPropertyPath(TPersistent *object, const QStringList &path);

// The arrangements of the layout toolbar. Alignment and sizing follow the lead rectangle (the first
// selected component); spacing keeps the outermost two in place and shares the room between them.
enum class TppArrangement {
    AlignLeft,
    AlignRight,
    AlignTop,
    AlignBottom,
    AlignCentresHorizontally, // centres on one vertical line
    AlignCentresVertically, // centres on one horizontal line
    SameWidth,
    SameHeight,
    SameSize,
    SpaceAcross,
    SpaceDown,
};
// "Align left", "Space evenly across": what an undo step of the arrangement is called.
QString ppArrangementName(TppArrangement arrangement);
// rects arranged; rects[0] is the lead. Fewer than two rectangles (three for spacing) stay as they are.
QList<QRect> ppArrangeRects(const QList<QRect> &rects, TppArrangement arrangement);
// Arranges the components' bounds with ppArrangeRects; components[0] is the lead.
void ppArrangeComponents(const QList<TppComponent *> &components, TppArrangement arrangement);

// Moves the components in front of (or behind) the others of their bands, keeping their order among
// themselves: a band prints and paints its components in their order, the last on top.
void ppBringToFront(const QList<TppComponent *> &components);
void ppSendToBack(const QList<TppComponent *> &components);

// What a step that changes several objects is called: pattern's %1 is "Label1" for one object, "3
// components" for more ("Bold %1" becomes "Bold 3 components").
QString ppObjectsText(const QList<TPersistent *> &objects);
