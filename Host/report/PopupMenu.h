// Host/report/PopupMenu.h
#pragma once
#include "Host/core/HostExport.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TppPopupMenu;

// One command of a component's pop-up menu in the designer. An item named after a published boolean
// property of the menu's component shows that property as its check mark.
class VANDREL_HOST_EXPORT TppMenuItem : public QObject
{
    Q_OBJECT

public:
    // The group number the menu orders its items by, before their names.
    int Group() const { return FGroup; }
    // The name the item is found by (ItemByName) and ordered by within its group; its caption may
    // differ.
    QString Name() const { return FName; }
    // The item's key code combination, as Qt codes it; 0 for none.
    int ShortCut() const { return FShortCut; }

    // The text the menu shows for the item.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption) { FCaption = caption; }
    // A caption of "-" draws a dividing line instead of a command.
    bool IsSeparator() const { return FCaption == QLatin1String("-"); }

    // For an item bound to a boolean property, the property itself: reading gives its value and
    // setting writes it.
    bool Checked() const;
    void SetChecked(bool checked);

    // Whether the item can be clicked.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    // A hidden item is left out of the menu and cannot be clicked: a component hides the host's items
    // that mean nothing for it.
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }

    // Runs when the item is clicked, with the item as sender. Without it, an item bound to a boolean
    // property toggles the property.
    std::function<void(QObject *sender)> OnClick;

private:
    friend class TppPopupMenu;
    TppMenuItem(TppPopupMenu *menu, int group, const QString &name, const QString &caption, int shortCut);

    TppPopupMenu *menu() const;

    int FGroup;
    QString FName;
    QString FCaption;
    int FShortCut;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
};

// The designer's pop-up menu of a component: the host adds its commands, then the component adds its
// own. Items stay ordered by group number, then by name without regard to case, however they were
// added, so each party places its items by choosing group and name. The designer shows it as a menu
// (ppBuildPopupMenu); the menu itself needs no widgets.
class VANDREL_HOST_EXPORT TppPopupMenu : public QObject
{
    Q_OBJECT

public:
    explicit TppPopupMenu(QObject *parent = nullptr);
    ~TppPopupMenu() override;

    // Adds an item in its place in the order and returns it. A name identifies one item: adding a name
    // that is already there updates that item's group, caption and shortcut instead. Items without a
    // name (unnamed separators) are always added. shortCut is a Qt key code combination; 0 for none.
    TppMenuItem *AddItem(int group, const QString &name, const QString &caption, int shortCut);

    // The item with this name, ignoring case; nullptr when none, and for an empty name.
    TppMenuItem *ItemByName(const QString &name) const;
    // The menu's items, ordered by group, then name.
    QList<TppMenuItem *> Items() const { return FItems; }

    // The component whose boolean properties items may show and toggle; forgotten when it is freed.
    void BindComponent(QObject *component);
    // The component BindComponent bound; nullptr when none or when it was freed.
    QObject *Component() const { return FComponent; }

    // Runs the named item as a user's click would: its OnClick, or the toggle of its boolean property.
    // Separators, disabled or hidden items and unknown names do nothing; returns whether something ran.
    bool Click(const QString &name);

    // Runs item as Click runs the item of its name; also an item without a name.
    bool ClickItem(TppMenuItem *item);
    // Whether the item shows a boolean property of the component as its check mark.
    bool ShowsBooleanProperty(const TppMenuItem *item) const { return boolPropertyIndex(item->Name()) >= 0; }

private:
    friend class TppMenuItem;
    // The index of the component's readable boolean property named like the item; -1 when none.
    int boolPropertyIndex(const QString &itemName) const;

    QList<TppMenuItem *> FItems;
    QPointer<QObject> FComponent;
};
