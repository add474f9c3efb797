// Source/editors/VandrelEditorBlock.h
//
// What every shared block of the properties editors (position page, font block, tab stops, user name,
// zero behaviour) has in common: it works on the editor's live component, writes each change through at
// once, and writes nothing while the editor copies the component into the controls.
#pragma once
#include "Host/core/Units.h"
#include "Source/VandrelExport.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

class TQxNumericEdit;
class TQxNumericSpinner;
class TVandrelCustomComponent;

class VANDREL_RT_EXPORT TVandrelEditorBlock : public QWidget
{
    Q_OBJECT

public:
    explicit TVandrelEditorBlock(QWidget *parent = nullptr);

    // Binds the block to component (not owned). editorUpdating is the editor's own guard, set while the
    // editor refreshes; the block's handlers write nothing while it is set. A block made of blocks binds
    // them too.
    virtual void Bind(TVandrelCustomComponent *component, bool *editorUpdating);
    TVandrelCustomComponent *Component() const { return FComponent; }

    // Copies the component's values into the block's controls. The editor calls it from its refresh,
    // with its guard set.
    virtual void Refresh() = 0;

    // What a block does after writing to component; the editor's own controls do the same.
    static void NotifyWritten(TVandrelCustomComponent *component);

protected:
    // Whether a handler must leave the component alone: during a refresh, or with no component bound.
    bool updating() const;
    // After a write: the designer repaints the component and every open view of it, the editor
    // included, reads it again (the host's setters tell nobody themselves).
    void written();
    // Writes several properties as one change (write), then as written().
    template<typename Write> void writeTogether(Write write);

private:
    QPointer<TVandrelCustomComponent> FComponent;
    bool *FEditorUpdating = nullptr;
};

// Writes several properties of component as one change. Each part makes the component report a
// change, and the refresh that brings back would show the half-written state in the controls the
// rest of the write still reads; so the editor's guard (updating) holds the refreshes back until the
// last part is written, and then the designer and the editor are told once.
template<typename Write> void qxWriteTogether(TVandrelCustomComponent *component, bool &updating, Write write)
{
    {
        const QScopedValueRollback<bool> holding(updating, true);
        write();
    }
    TVandrelEditorBlock::NotifyWritten(component);
}

template<typename Write> void TVandrelEditorBlock::writeTogether(Write write)
{
    bool unguarded = false;
    qxWriteTogether(FComponent, FEditorUpdating ? *FEditorUpdating : unguarded, write);
}

// The report unit's name as the unit labels show it: "Screen Pixels", "Inches", "Millimeters",
// "Printer Pixels", "Thousandths of MM", and "Units" for any other.
VANDREL_RT_EXPORT QString qxUnitName(TppUnitType unit);

// Adapts a measurement's edit and spinner to the report's unit: whole numbers up to a million, or four
// decimals stepping by 0.1 up to 100 in inches and millimetres. Only offsets and tab stops go below 0.
VANDREL_RT_EXPORT void qxApplyUnitToMeasure(TQxNumericEdit *edit, TQxNumericSpinner *spinner,
                                            bool mayBeNegative, TppUnitType unit);
