// Source/controls/VandrelPropertyList.h
//
// The check list of a component's boolean properties that every properties dialog carries: one check
// box per switch the component's class publishes and offers, captioned for people and sorted by caption, and
// a changed check written straight into the component.
#pragma once
#include "Source/VandrelExport.h"
#include "Source/VandrelTypes.h"

#include <QListWidget>
#include <QPointer>

class TVandrelCustomComponent;

class VANDREL_RT_EXPORT TVandrelPropertyList : public QListWidget
{
    Q_OBJECT

public:
    explicit TVandrelPropertyList(QWidget *parent = nullptr);

    TVandrelCustomComponent *TheControl() const { return FTheControl; }
    // Shows the switches of control (not owned) and reports each once through OnPropertyChange.
    virtual void SetTheControl(TVandrelCustomComponent *control);
    tQxBoolProperties Exclusions() const { return FExclusions; }
    // Properties never listed. The exclusions only grow: a set that adds none is ignored.
    virtual void SetExclusions(const tQxBoolProperties &exclusions);

    // Rebuilds the entries from TheControl.
    void BuildPropertyList();
    // Reads every listed switch from the component again, firing nothing; for a dialog that changed the
    // component by other means.
    virtual void PropertiesChanged();
    // The check of p; false when p is not listed.
    virtual bool GetBoolProperty(tQxBoolProperty p) const;
    // Checks or clears p and applies it to the component; nothing when p is not listed.
    virtual void SetBoolProperty(tQxBoolProperty p, bool value);
    virtual void DoPropertyChange(tQxBoolProperty p, bool value);
    // Applies the check of the entry in row to the component. One change at a time in the whole program:
    // a change requested while another is being applied (by a handler of OnPropertyChange) only shows.
    void PropertyChange(int row);

    tQxBoolPropertyChange OnPropertyChange;

    // The caption of p and the entry that lists it (nullptr when not listed).
    static QString Caption(tQxBoolProperty p);
    QListWidgetItem *itemFor(tQxBoolProperty p) const;

private:
    // Sets a check without taking it for the user's.
    void setCheck(QListWidgetItem *item, bool checked);
    void userToggled(QListWidgetItem *item);

    QPointer<TVandrelCustomComponent> FTheControl;
    tQxBoolProperties FExclusions;
    bool FSettingChecks = false;
};
