// Host/model/Collection.cpp
//
// Collections of persistent items owned by a component's property.
#include "Host/model/Collection.h"

#include "Host/core/Exception.h"

// An item's collection is its Qt parent, so an item made with nullptr (as NewDefaultItem does)
// reports no collection and an Index of -1.
TCollectionItem::TCollectionItem(TCollection *collection) : TPersistent(collection) { }

TCollection *TCollectionItem::Collection() const
{
    return qobject_cast<TCollection *>(parent());
}

int TCollectionItem::Index() const
{
    const TCollection *collection = Collection();
    // Index is a linear search of the list, so an item parented to a collection but never appended
    // by Add also gets -1.
    return collection ? static_cast<int>(collection->FItems.indexOf(const_cast<TCollectionItem *>(this)))
                      : -1;
}

TCollection::TCollection(ItemFactory factory, QObject *parent)
    : TPersistent(parent), FFactory(std::move(factory))
{
}

TCollection::~TCollection()
{
    // Deleting a child also takes it out of the collection's Qt children, so QObject's own cleanup
    // does not free these items a second time.
    qDeleteAll(FItems);
}

TCollectionItem *TCollection::Add()
{
    TCollectionItem *item = FFactory(this);
    item->setParent(this);
    FItems.append(item);
    changed();
    return item;
}

void TCollection::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    // takeAt removes the pointer from the list before the item is freed, so the list never names a
    // deleted item.
    delete FItems.takeAt(index);
    changed();
}

void TCollection::Clear()
{
    if (FItems.isEmpty())
        return;
    qDeleteAll(FItems);
    FItems.clear();
    changed();
}

void TCollection::Assign(const TPersistent *source)
{
    const auto *other = qobject_cast<const TCollection *>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Every current item is freed and one new item is made per source item with this collection's
    // factory; a source that is no collection goes to the base Assign instead.
    qDeleteAll(FItems);
    FItems.clear();
    for (const TCollectionItem *sourceItem : other->FItems) {
        TCollectionItem *item = FFactory(this);
        item->setParent(this);
        FItems.append(item);
        ppAssignPublishedProperties(item, sourceItem); // items are plain published state
    }
    changed();
}

void TCollection::changed()
{
    if (OnChange)
        OnChange(this);
}
