// Host/model/Collection.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QList>

#include <functional>

class TCollection;

// One item of a collection: an object with published properties that belongs to a collection rather
// than to a component (a group's settings, a field definition).
class VANDREL_HOST_EXPORT TCollectionItem : public TPersistent
{
    Q_OBJECT

public:
    // A new item made for collection (its Qt parent); Add is what puts an item in a collection's list.
    explicit TCollectionItem(TCollection *collection = nullptr);

    // The collection the item belongs to; nullptr when none.
    TCollection *Collection() const;
    // The item's place in its collection, from 0; -1 when it belongs to none.
    int Index() const;
};

// A list of items of one class, created by a factory, stored in templates as "< item ... end >".
class VANDREL_HOST_EXPORT TCollection : public TPersistent
{
    Q_OBJECT

public:
    // Makes a new item of the collection's class for collection (nullptr: for none).
    using ItemFactory = std::function<TCollectionItem *(TCollection *collection)>;

    // A collection whose items factory makes, owned by parent like any QObject.
    TCollection(ItemFactory factory, QObject *parent = nullptr);
    ~TCollection() override;

    // How many items the collection holds.
    int Count() const { return static_cast<int>(FItems.size()); }
    // The item at index, from 0.
    TCollectionItem *Items(int index) const { return FItems.at(index); }
    // Makes a new item with the factory and appends it.
    TCollectionItem *Add();
    // Removes and frees the item at index.
    void Delete(int index);
    // Removes and frees every item.
    void Clear();

    void Assign(const TPersistent *source) override;

    // A new item that belongs to no collection, showing the defaults; the caller deletes it.
    TCollectionItem *NewDefaultItem() const { return FFactory(nullptr); }

    // Called after items were added or removed, or the collection took another's items.
    std::function<void(TCollection *)> OnChange;

private:
    friend class TCollectionItem;
    void changed();

    ItemFactory FFactory;
    QList<TCollectionItem *> FItems;
};
