// Source/controls/VandrelPropertyList.cpp
//
// Building the check list from the component's published switches, and writing a toggled check back.
#include "Source/controls/VandrelPropertyList.h"

#include "Source/VandrelStrings.h"
#include "Source/components/VandrelControls.h"

#include <QScopedValueRollback>

namespace {

// One change at a time for every list of the program: a handler that sets another switch while a
// change is applied must not start a second round of writes and notifications.
bool applyingChange = false;

constexpr int propertyRole = Qt::UserRole;

const TQxResourceString captions[QxBoolPropertyCount] = {
    rsUAutosize,
    rsUKeepTogether,
    rsUMergeEnabled,
    rsUParentHeight,
    rsUParentWidth,
    rsUReprintOnOverflow,
    rsUReprintOnSubsequent,
    rsUShiftWithParent,
    rsUShowMergeFields,
    rsUStretch,
    rsUStretchWithParent,
    rsUSuppressRepeatedValues,
    rsUTransparent,
    rsUVisible,
    rsUWordWrap,
    rsUPrintOnOddPages,
    rsUPrintOnEvenPages,
    rsUAlternateTransparent,
    rsUOverrideFontName,
    rsUOverrideFontSize,
    rsUOverrideFontColor,
};

QByteArray propertyName(tQxBoolProperty p)
{
    return QxBoolPropNames[p].toLatin1();
}

// Whether the component's class offers p as a switch: it publishes p as a boolean property, and p is not
// one of the switches the class keeps from the user.
bool offers(const TVandrelCustomComponent *component, tQxBoolProperty p)
{
    if (component->HiddenSwitches().contains(p))
        return false;
    const int index = component->metaObject()->indexOfProperty(propertyName(p).constData());
    return index >= 0 && component->metaObject()->property(index).typeId() == QMetaType::Bool;
}

} // namespace

TVandrelPropertyList::TVandrelPropertyList(QWidget *parent) : QListWidget(parent)
{
    setSortingEnabled(true);
    connect(this, &QListWidget::itemChanged, this, &TVandrelPropertyList::userToggled);
}

QString TVandrelPropertyList::Caption(tQxBoolProperty p)
{
    return captions[p];
}

void TVandrelPropertyList::SetTheControl(TVandrelCustomComponent *control)
{
    FTheControl = control;
    BuildPropertyList();
}

void TVandrelPropertyList::SetExclusions(const tQxBoolProperties &exclusions)
{
    if ((exclusions - FExclusions).isEmpty())
        return;
    FExclusions = exclusions;
    BuildPropertyList();
}

void TVandrelPropertyList::setCheck(QListWidgetItem *item, bool checked)
{
    const QScopedValueRollback setting(FSettingChecks, true);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TVandrelPropertyList::BuildPropertyList()
{
    {
        const QScopedValueRollback setting(FSettingChecks, true);
        clear();
        if (!FTheControl)
            return;
        for (int ordinal = 0; ordinal < QxBoolPropertyCount; ++ordinal) {
            const auto p = tQxBoolProperty(ordinal);
            if (FExclusions.contains(p) || !offers(FTheControl, p))
                continue;
            auto *item = new QListWidgetItem(Caption(p));
            item->setData(propertyRole, ordinal);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(FTheControl->property(propertyName(p).constData()).toBool() ? Qt::Checked
                                                                                            : Qt::Unchecked);
            addItem(item);
        }
    }
    // The dialog learns the state of every listed switch, in the order the list shows them.
    for (int row = 0; row < count(); ++row)
        DoPropertyChange(tQxBoolProperty(item(row)->data(propertyRole).toInt()),
                         item(row)->checkState() == Qt::Checked);
}

void TVandrelPropertyList::PropertiesChanged()
{
    if (!FTheControl)
        return;
    for (int row = 0; row < count(); ++row) {
        const auto p = tQxBoolProperty(item(row)->data(propertyRole).toInt());
        setCheck(item(row), FTheControl->property(propertyName(p).constData()).toBool());
    }
}

QListWidgetItem *TVandrelPropertyList::itemFor(tQxBoolProperty p) const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(propertyRole).toInt() == p)
            return item(row);
    }
    return nullptr;
}

bool TVandrelPropertyList::GetBoolProperty(tQxBoolProperty p) const
{
    const QListWidgetItem *entry = itemFor(p);
    return entry && entry->checkState() == Qt::Checked;
}

void TVandrelPropertyList::SetBoolProperty(tQxBoolProperty p, bool value)
{
    QListWidgetItem *entry = itemFor(p);
    if (!entry)
        return;
    setCheck(entry, value);
    PropertyChange(row(entry));
}

void TVandrelPropertyList::DoPropertyChange(tQxBoolProperty p, bool value)
{
    if (OnPropertyChange)
        OnPropertyChange(this, p, value);
}

void TVandrelPropertyList::PropertyChange(int row)
{
    QListWidgetItem *entry = item(row);
    if (applyingChange || !entry || !FTheControl)
        return;
    const QScopedValueRollback applying(applyingChange, true); // cleared also when a setter throws
    const auto p = tQxBoolProperty(entry->data(propertyRole).toInt());
    const bool value = entry->checkState() == Qt::Checked;
    // Through the component's own setter, which keeps its other switches consistent.
    FTheControl->setProperty(propertyName(p).constData(), value);
    DoPropertyChange(p, value);
}

void TVandrelPropertyList::userToggled(QListWidgetItem *entry)
{
    if (FSettingChecks)
        return;
    PropertyChange(row(entry));
}
