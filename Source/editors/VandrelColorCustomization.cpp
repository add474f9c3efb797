// Source/editors/VandrelColorCustomization.cpp
//
// Reading and editing a report's custom colours from a properties editor.
#include "Source/editors/VandrelColorCustomization.h"

#include "Source/controls/QxCustomColorDialogForm.h"
#include "Source/controls/QxCustomColorHolder.h"
#include "Source/controls/VandrelSupportControls.h"

// Returns early when no holder is found or its colour list is empty, so the combos keep their
// designed colours. Otherwise secondary copies primary's entries after SetColorList, so both show
// the same list.
void QxApplyCustomColors(TppComponent *component, TQxColorCombo *primary, TQxColorCombo *secondary)
{
    const tQxCustomColorHolder *holder = QxFindCustomColorHolder(component);
    if (!holder || holder->Colors().isEmpty())
        return;
    primary->SetColorList(holder->Colors());
    if (secondary)
        secondary->AssignColorList(primary->ColorEntries());
}

void QxCustomizeColors(TppComponent *component, TQxColorCombo *primary, TQxColorCombo *secondary,
                       QWidget *parent)
{
    // The dialog edits this copy through a pointer. The copy is applied whatever exec returns,
    // since its result is ignored.
    tQxColorEntries colors = primary->ColorEntries();
    {
        // The inner scope destroys the dialog before the edited colours are applied.
        TQxCustomColorDialog dialog(parent, &colors);
        dialog.exec();
    }
    primary->AssignColorList(colors);
    if (secondary)
        secondary->AssignColorList(colors);
    // The holder stores text built from primary's entries after AssignColorList. When no holder
    // can be obtained, only the combos change.
    if (tQxCustomColorHolder *holder = QxObtainCustomColorHolder(component))
        holder->SetColors(qxColorListText(primary->ColorEntries()));
}
