// Host/designer/DesignEdits.h
#pragma once
#include <QString>

class TComponent;
class TppReport;

// The edits the designer's commands make to a design, apart from any window: each is what one menu
// command, toolbar button or dialog does, run by the window inside one step of undo. Each raises
// Exception with the reason and changes nothing when it cannot be done.

// Renames component to newName. References between components go by name, so a name must be unique in
// the whole design under root, not only among its owner's components. Raises Exception for a name that
// is empty, not an identifier, or held by another component under root (compared without regard to case).
void ppRenameComponent(TComponent *component, const QString &newName, TComponent *root);

// Whether report prints its page count ("Page 7 of 12") while it lays its pages out in one pass, when
// the count is not known yet: the designer offers to switch it to two passes.
bool ppPrintsPageCountInOnePass(const TppReport &report);
