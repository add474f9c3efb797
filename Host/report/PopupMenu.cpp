// Host/report/PopupMenu.cpp
//
// The component pop-up menu: ordered items, boolean-property items that work with no code of their
// own. The designer builds the menu it shows from it (Host/designer/PopupMenuWidget.h).
#include "Host/report/PopupMenu.h"

#include <QMetaProperty>

#include <algorithm>

// ---- Item ---------------------------------------------------------------------------------------

TppMenuItem::TppMenuItem(TppPopupMenu *menu, int group, const QString &name, const QString &caption,
                         int shortCut)
    : QObject(menu), FGroup(group), FName(name), FCaption(caption), FShortCut(shortCut)
{
}

// Every item is built with its menu as its QObject parent (see the constructor), so the parent can
// be cast straight back to the menu.
TppPopupMenu *TppMenuItem::menu() const
{
    return static_cast<TppPopupMenu *>(parent());
}

// The check state is kept in one place only: an item whose name matches a readable boolean
// property of the bound component reports that property's live value, and any other item reports
// its own stored flag.
bool TppMenuItem::Checked() const
{
    const int index = menu()->boolPropertyIndex(FName);
    if (index < 0)
        return FChecked;
    const QObject *component = menu()->Component();
    return component->metaObject()->property(index).read(component).toBool();
}

// The same split as Checked: a property-bound item writes through to the component, and any other
// item stores the flag itself.
void TppMenuItem::SetChecked(bool checked)
{
    const int index = menu()->boolPropertyIndex(FName);
    if (index < 0) {
        FChecked = checked;
        return;
    }
    QObject *component = menu()->Component();
    component->metaObject()->property(index).write(component, checked);
}

// ---- Menu ---------------------------------------------------------------------------------------

namespace {

// Orders by group number first, then by name without regard to case. Example: (1, "Zoom") sorts
// before (2, "Align"), and within group 2 "align" sorts before "Bold".
bool itemLess(int group, const QString &name, const TppMenuItem *item)
{
    if (group != item->Group())
        return group < item->Group();
    return QString::compare(name, item->Name(), Qt::CaseInsensitive) < 0;
}

} // namespace

TppPopupMenu::TppPopupMenu(QObject *parent) : QObject(parent) { }

TppPopupMenu::~TppPopupMenu() = default;

// A named item that already exists is taken out of the list and put back in, so a new group number
// also moves it to its new place in the order.
TppMenuItem *TppPopupMenu::AddItem(int group, const QString &name, const QString &caption, int shortCut)
{
    TppMenuItem *item = name.isEmpty() ? nullptr : ItemByName(name);
    if (item) {
        FItems.removeOne(item);
        item->FGroup = group;
        item->FCaption = caption;
        item->FShortCut = shortCut;
    } else {
        item = new TppMenuItem(this, group, name, caption, shortCut);
    }
    // After every item that sorts equal, so unnamed separators of a group keep the order they came in.
    const auto position = std::upper_bound(FItems.begin(), FItems.end(), item,
                                           [](const TppMenuItem *added, const TppMenuItem *existing) {
                                               // upper_bound calls the comparator as (value,
                                               // element), so this finds the first existing item
                                               // that sorts after the added one.
                                               return itemLess(added->Group(), added->Name(), existing);
                                           });
    FItems.insert(position, item);
    return item;
}

TppMenuItem *TppPopupMenu::ItemByName(const QString &name) const
{
    if (name.isEmpty())
        return nullptr; // unnamed items cannot be told apart
    for (TppMenuItem *item : FItems)
        if (QString::compare(item->Name(), name, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

void TppPopupMenu::BindComponent(QObject *component)
{
    FComponent = component;
}

// Scans every property of the component's meta-object, inherited ones included, and returns the
// first readable bool one whose name matches, ignoring case. With no bound component or an empty
// name, no item is property-bound.
int TppPopupMenu::boolPropertyIndex(const QString &itemName) const
{
    if (!FComponent || itemName.isEmpty())
        return -1;
    const QMetaObject *meta = FComponent->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isReadable() && property.metaType().id() == QMetaType::Bool
            && QString::compare(QLatin1String(property.name()), itemName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TppPopupMenu::Click(const QString &name)
{
    return ClickItem(ItemByName(name));
}

bool TppPopupMenu::ClickItem(TppMenuItem *item)
{
    if (!item || item->IsSeparator() || !item->Enabled() || !item->Visible())
        return false;
    // An OnClick handler takes precedence, even for an item bound to a property.
    if (item->OnClick) {
        item->OnClick(item);
        return true;
    }
    const int index = boolPropertyIndex(item->Name());
    // A read-only boolean property still shows as a check mark but cannot be toggled, so the click
    // reports that nothing ran.
    if (index < 0 || !FComponent->metaObject()->property(index).isWritable())
        return false;
    item->SetChecked(!item->Checked());
    return true;
}
