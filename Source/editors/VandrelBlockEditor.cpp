// Source/editors/VandrelBlockEditor.cpp
//
// Binding and refreshing an editor made of shared blocks.
#include "Source/editors/VandrelBlockEditor.h"

#include "Host/core/Exception.h"
#include "Source/VandrelStrings.h"
#include "Source/controls/VandrelPropertyList.h"

#include <QScopeGuard>

TVandrelBlockEditor::TVandrelBlockEditor(TComponent *owner, TVandrelCustomComponent *component)
    : tVandrelPropertiesEditorForm(owner, component)
{
}

// The caller passes the result of a qobject_cast, so a component of another class arrives here as
// false and throws before the editor goes further.
void TVandrelBlockEditor::RequireComponent(bool present)
{
    if (!present)
        throw VandrelException(QString(rsError) + QString(rsControlRequired));
}

void TVandrelBlockEditor::BindComponent(TVandrelCustomComponent *component,
                                        std::initializer_list<TVandrelEditorBlock *> blocks,
                                        TVandrelPropertyList *switches)
{
    FComponent = component;
    // Assigning replaces any blocks bound before; AddBlocks is what appends.
    FBlocks = blocks;
    FSwitches = switches;
    for (TVandrelEditorBlock *block : std::as_const(FBlocks))
        block->Bind(component, &FUpdating);
    if (FSwitches)
        FSwitches->SetTheControl(component);
    // A refresh copies the component into every control just bound.
    PropertyChange();
}

void TVandrelBlockEditor::AddBlocks(std::initializer_list<TVandrelEditorBlock *> blocks)
{
    for (TVandrelEditorBlock *block : blocks) {
        FBlocks.append(block);
        // Binds to the component that BindComponent stored; FComponent is null until BindComponent
        // has run.
        block->Bind(FComponent, &FUpdating);
    }
    PropertyChange();
}

void TVandrelBlockEditor::PropertyChange()
{
    // FComponent is a QPointer, so it reads null once the component is destroyed, and the refresh
    // stops there.
    if (FUpdating || !FComponent)
        return;
    FUpdating = true;
    // The guard clears the flag even if a block throws, so later changes are not ignored for good.
    const auto done = qScopeGuard([this] { FUpdating = false; });
    ApplyReportColors();
    setWindowTitle(FComponent->UserName());
    for (TVandrelEditorBlock *block : std::as_const(FBlocks))
        block->Refresh();
    if (FSwitches)
        FSwitches->PropertiesChanged();
    RefreshControls();
}

void TVandrelBlockEditor::Written()
{
    TVandrelEditorBlock::NotifyWritten(FComponent);
}
