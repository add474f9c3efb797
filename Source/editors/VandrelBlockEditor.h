// Source/editors/VandrelBlockEditor.h
//
// A properties editor assembled from the shared blocks (position page, font and appearance, user name,
// zero behaviour, data block, …) and the component's switches: it binds them to the live component,
// refreshes them all whenever the component reports a change — with a guard set, so that nothing is
// written back — and leaves each editor only its own controls to copy and write.
#pragma once
#include "Source/components/VandrelControls.h"
#include "Source/editors/VandrelEditorBlock.h"

#include <QList>
#include <QPointer>

#include <initializer_list>

class TVandrelPropertyList;

class VANDREL_RT_EXPORT TVandrelBlockEditor : public tVandrelPropertiesEditorForm
{
    Q_OBJECT

public:
    // Copies the component into every block, the switches and the editor's own controls; does nothing
    // while a refresh runs already (a write made by a refresh would otherwise come back to it).
    void PropertyChange() final;

protected:
    TVandrelBlockEditor(TComponent *owner, TVandrelCustomComponent *component);

    // Raises VandrelException "ERROR: A control to edit is required" unless the component is the one to
    // edit (present, of the editor's class).
    static void RequireComponent(bool present);
    // Binds the editor, its blocks and its switch list (nullptr: none) to component. The editor then
    // refreshes once.
    void BindComponent(TVandrelCustomComponent *component,
                       std::initializer_list<TVandrelEditorBlock *> blocks, TVandrelPropertyList *switches);

    // Binds further blocks to the component already bound (an editor extending another's), then
    // refreshes.
    void AddBlocks(std::initializer_list<TVandrelEditorBlock *> blocks);

    // The report's custom colours into the editor's own colour pickers, first in every refresh so that
    // the pickers can select from them. Pickers inside a block are the block's.
    virtual void ApplyReportColors() { }
    // The editor's own controls, copied from the component with the guard set. The window's title is
    // the component's user name already.
    virtual void RefreshControls() { }
    // Whether a handler must leave the component alone: during a refresh, or once it is gone.
    bool Updating() const { return FUpdating || !FComponent; }
    // After a write: the designer repaints the component, and every view of it reads it again.
    void Written();
    // Writes several properties as one change, then as Written(): the refreshes the parts bring back
    // are held until the last part is written.
    template<typename Write> void WriteTogether(Write write)
    {
        qxWriteTogether(FComponent, FUpdating, write);
    }

    TVandrelCustomComponent *EditedComponent() const override { return FComponent.data(); }

private:
    // Kept as the component base: while a component is destroyed (and closes its editor) it is no longer
    // of its own class.
    QPointer<TVandrelCustomComponent> FComponent;
    bool FUpdating = false;
    QList<TVandrelEditorBlock *> FBlocks;
    TVandrelPropertyList *FSwitches = nullptr;
};
