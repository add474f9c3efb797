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
    explicit TCollectionItem(TCollection *collection = nullptr);

    TCollection *Collection() const;
    int Index() const;
};

// A list of items of one class, created by a factory, stored in templates as "< item ... end >".
class VANDREL_HOST_EXPORT TCollection : public TPersistent
{
    Q_OBJECT

public:
    using ItemFactory = std::function<TCollectionItem *(TCollection *collection)>;

    TCollection(ItemFactory factory, QObject *parent = nullptr);
    ~TCollection() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem *Items(int index) const { return FItems.at(index); }
    TCollectionItem *Add();
    void Delete(int index);
    void Clear();

    void Assign(const TPersistent *source) override;

    // A new item that belongs to no collection, showing the defaults; the caller deletes it.
    TCollectionItem *NewDefaultItem() const { return FFactory(nullptr); }

    std::function<void(TCollection *)> OnChange;

private:
    friend class TCollectionItem;
    void changed();

    ItemFactory FFactory;
    QList<TCollectionItem *> FItems;
};
