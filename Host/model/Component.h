// Host/model/Component.h
#pragma once
#include "Host/core/HostExport.h"
#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// Objects with published properties that templates store: fonts, pens, brushes, collections and
// every component. Published properties are Q_PROPERTYs; the template writer stores each one whose
// value differs from a newly created object of the same class, when IsPropertyStored allows it.
class VANDREL_HOST_EXPORT TPersistent : public QObject
{
    Q_OBJECT

public:
    explicit TPersistent(QObject *parent = nullptr);

    // Copies the state of source into this object. Classes that can copy override it; the default asks
    // source to AssignTo this object and raises "Cannot assign a TFont to a TPen" when neither can.
    virtual void Assign(const TPersistent *source);

    // Whether the template writer stores the property now, for properties whose storage depends on the
    // object's state. Properties not named here are stored when they differ from their default.
    virtual bool IsPropertyStored(const char *propertyName) const;
    // The value the template writer stores for a property whose value read now is value: value itself,
    // unless the object keeps what its author set apart from what a run set (a database a print pointed
    // at its file, read-only).
    virtual QVariant TemplateValue(const char *propertyName, const QVariant &value) const;

    // The name of the object's class, as templates store it.
    QString ClassName() const { return QString::fromLatin1(metaObject()->className()); }
    // Whether the object's class is ancestor or derives from it.
    bool InheritsFrom(const QMetaObject *ancestor) const;

protected:
    // Copies this object into destination when destination's Assign cannot; raises the "Cannot assign"
    // Exception by default.
    virtual void AssignTo(TPersistent *destination) const;
};

// Copies every published property of source into destination, which must be of the same class:
// sub-objects (a font, a pen) are assigned in place, other writable properties — references to
// components among them — are written. What Assign does for objects that are plain published state.
VANDREL_HOST_EXPORT void ppAssignPublishedProperties(TPersistent *destination, const TPersistent *source);

enum TComponentStateFlag {
    csLoading = 0x01, // between the start of reading a template and Loaded
    csReading = 0x02, // while its own properties are read
    csWriting = 0x04, // while it is written to a template
    csDesigning = 0x08, // owned by a designer
    csDestroying = 0x10, // its destructor has started
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentState)

enum TOperation { opInsert, opRemove };

// A named object that owns the components created with it as owner and frees them with itself.
// Components that refer to each other learn of a removal through Notification: every component of the
// same owner is told, and so is every component that asked for FreeNotification.
class VANDREL_HOST_EXPORT TComponent : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TComponent(TComponent *owner = nullptr);
    ~TComponent() override;

    // A name is empty or an identifier (a letter or '_', then letters, digits, '_') that no other
    // component of the same owner has, compared without regard to case; otherwise Exception.
    QString Name() const { return objectName(); }
    void SetName(const QString &name);
    // Whether name is an identifier: a letter or '_', then letters, digits and '_'.
    static bool IsValidIdent(const QString &name);

    // A number the application keeps with the component for its own use.
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // The component that owns this one and frees it with itself; nullptr when none does.
    TComponent *Owner() const { return FOwner; }
    // How many components this one owns.
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // The owned component at index, from 0.
    TComponent *Components(int index) const { return FComponents.at(index); }
    // This component's index among its owner's components; -1 without an owner.
    int ComponentIndex() const;
    // Moves this component to position index among its owner's components (0 is first, printed and
    // painted first, so behind the others); the index is clamped to the list.
    void SetComponentIndex(int index);
    // The owned component with this name, ignoring case; nullptr when none.
    TComponent *FindComponent(const QString &name) const;

    // Moves a component into this owner (removing it from its previous one).
    void InsertComponent(TComponent *component);
    // Takes component from this owner, which no longer frees it.
    void RemoveComponent(TComponent *component);
    // Frees every owned component, last first.
    void DestroyComponents();

    // What the component is going through: loading, reading, writing, designing, destroying.
    TComponentState ComponentState() const { return FComponentState; }
    // Whether it is being read from a template (csLoading).
    bool IsLoading() const { return FComponentState.testFlag(csLoading); }
    // Whether it is shown in a designer (csDesigning).
    bool IsDesigning() const { return FComponentState.testFlag(csDesigning); }
    // Whether its destructor has started (csDestroying).
    bool IsDestroying() const { return FComponentState.testFlag(csDestroying); }
    // Whether it is being written to a template (csWriting).
    bool IsWriting() const { return FComponentState.testFlag(csWriting); }
    // The designer marks what it edits, with everything it owns.
    void SetDesigning(bool designing, bool includeOwned = true);
    // Used by the template reader; Loaded clears csLoading.
    void SetLoadingState(bool loading);
    // Each marks the component as being read (csReading) or written (csWriting), for the template
    // reader and writer.
    void SetReadingState(bool reading);
    void SetWritingState(bool writing);

    // Asks to be told (through Notification) when component is freed, whoever owns it.
    void FreeNotification(TComponent *component);
    // No longer asks to be told when component is freed.
    void RemoveFreeNotification(TComponent *component);

    // Called once every component of a template has been read and every reference resolved.
    virtual void Loaded();

    // A component of the same owner, or one this component asked about, was inserted or is being removed.
    virtual void Notification(TComponent *component, TOperation operation);

    // "Owner.Name" path used in messages and references across owners.
    QString NamePath() const;

private:
    void notifyOwnerTree(TComponent *component, TOperation operation);

    TComponent *FOwner = nullptr;
    QList<TComponent *> FComponents;
    QList<TComponent *> FFreeNotifies;
    quint64 FRemovals = 0; // lets notifyOwnerTree skip re-checking siblings when none went away
    TComponentState FComponentState;
    int FTag = 0;
};
