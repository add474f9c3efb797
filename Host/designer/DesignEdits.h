// Host/designer/DesignEdits.h
#pragma once
#include <QRect>
#include <QString>

class TComponent;
class TppBand;
class TppDBText;
class TppDataPipeline;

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
