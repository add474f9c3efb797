// Host/designer/DesignEdits.h
#pragma once
#include "Host/core/Units.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class QMetaObject;
class TComponent;
class TPersistent;
class TppBand;
class TppComponent;
class TppDBText;
class TppDataPipeline;
class TppReport;

// The edits the designer's commands make to a design, apart from any window: each is what one menu
// command, toolbar button or dialog does, run by the window inside one step of undo. Each raises
// Exception with the reason and changes nothing when it cannot be done.

// Renames component to newName. References between components go by name, so a name must be unique in
// the whole design under root, not only among its owner's components. Raises Exception for a name that
// is empty, not an identifier, or held by another component under root (compared without regard to case).
void ppRenameComponent(TComponent *component, const QString &newName, TComponent *root);

// Places a data text of pipeline's field in band at boundsMMThou, named uniquely under root. With
// withCaption, a label holding the field's name goes into the band printed just above (a column
// heading in the header over the detail's field), at the same Left and as low in that band as it fits;
// a band with none above (the first) gets no caption. Returns the data text.
TppDBText *ppPlaceField(TppBand *band, TppDataPipeline *pipeline, const QString &fieldName,
                        const QRect &boundsMMThou, bool withCaption, TComponent *root);

// The bands the designer adds and removes one by one: title, header, detail, footer and summary. A
// report holds at most one of each; group bands come and go with their groups.
QList<const QMetaObject *> ppAddableBandClasses();
// The band's kind as the designer names it: "Title", "Header", "Detail", "Footer", "Summary".
QString ppBandKindName(const QMetaObject *bandClass);
bool ppCanAddBand(const TppReport *report, const QMetaObject *bandClass);
// Adds a band of bandClass to report, named after its kind ("Summary") or, when that name is taken
// under root, the first free "Summary1"... Raises Exception when the report has one already.
TppBand *ppAddBand(TppReport *report, const QMetaObject *bandClass, TComponent *root);
// Whether ppRemoveBand takes band: one of the kinds above.
bool ppCanRemoveBand(const TppBand *band);
// Removes band with its components; whatever referred to them forgets them. Raises Exception for a
// group band (the Groups dialog removes those with their group).
void ppRemoveBand(TppBand *band);

// Keeps component where it prints: not left of or above its band, not past the printable width of the
// page (a component wider than that moves to the left edge and keeps its width), and its band as tall
// as its bottom edge (the band grows; it never shrinks here).
void ppFitInBand(TppComponent *component);

// Sets the property at path ("Font", "Style", "fsBold" for one member of a set, as the inspector's rows
// name them) on every object that has it, from input as the inspector takes it (typed text, a bool for
// a check box, a QColor, a QFont). The value is worked out for each object from its own state, so
// turning one style member on keeps each object's other members, size and name. Objects without the
// path are skipped; an object already holding the value is left alone. Returns how many objects have
// the path. Raises Exception when input is no value of the property (objects written before stay
// written: run it inside one step of undo).
int ppSetPropertyOnAll(const QList<TPersistent *> &objects, const QStringList &path, const QVariant &input,
                       TppUnitType unit = ppUnitEnums::utMillimeters);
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
// Whether report prints its page count ("Page 7 of 12") while it lays its pages out in one pass, when
// the count is not known yet: the designer offers to switch it to two passes.
bool ppPrintsPageCountInOnePass(const TppReport &report);
