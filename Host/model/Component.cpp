// Host/model/Component.cpp
//
// Ownership, names, component state and removal notices of the engine's component model.
#include "Host/model/Component.h"

#include <algorithm>

#include "Host/core/Exception.h"

#include <QMetaProperty>

TPersistent::TPersistent(QObject *parent) : QObject(parent) { }

// A non-null source is asked to copy itself through AssignTo, whose default raises; a nullptr
// source raises "Cannot assign nil".
void TPersistent::Assign(const TPersistent *source)
{
    if (source) {
        source->AssignTo(this);
        return;
    }
    throw Exception(QStringLiteral("Cannot assign nil to a %1").arg(ClassName()));
}

void TPersistent::AssignTo(TPersistent *destination) const
{
    throw Exception(QStringLiteral("Cannot assign a %1 to a %2").arg(ClassName(), destination->ClassName()));
}

bool TPersistent::IsPropertyStored(const char *) const
{
    return true;
}

QVariant TPersistent::TemplateValue(const char *, const QVariant &value) const
{
    return value;
}

bool TPersistent::InheritsFrom(const QMetaObject *ancestor) const
{
    return metaObject()->inherits(ancestor);
}

void ppAssignPublishedProperties(TPersistent *destination, const TPersistent *source)
{
    const QMetaObject *meta = source->metaObject();
    // Starting past TPersistent's properties skips objectName, which comes from QObject, so a
    // component's Name is never copied; Tag and each property a subclass adds are.
    for (int i = TPersistent::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
            auto *target = qobject_cast<TPersistent *>(property.read(destination).value<QObject *>());
            auto *from = qobject_cast<TPersistent *>(property.read(source).value<QObject *>());
            // Only non-component sub-objects present on both sides are assigned in place;
            // component references, and pointers that are nullptr on either side, fall through to
            // a plain write when the property is writable.
            if (target && from && !qobject_cast<TComponent *>(target)) {
                target->Assign(from); // an owned sub-object keeps its identity
                continue;
            }
        }
        if (property.isWritable())
            property.write(destination, property.read(source));
    }
}

// The Qt parent is set by InsertComponent, so an owned component's Qt parent is always its owner.
TComponent::TComponent(TComponent *owner) : TPersistent(nullptr)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // The flag is set first so that RemoveComponent, reached below through the owner, does not
    // reparent a half-destroyed object.
    FComponentState |= csDestroying;

    // Those who hold a reference across owners forget it now.
    const QList<TComponent *> notifies = FFreeNotifies;
    FFreeNotifies.clear();
    for (TComponent *other : notifies) {
        other->FFreeNotifies.removeAll(this);
        other->Notification(this, opRemove);
    }

    // Owned components go first, while this component is still in its owner's list.
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

bool TComponent::IsValidIdent(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Only ASCII letters, digits and '_' pass: "_a1" and "Text2" are identifiers, "2Text" and
    // "Größe" are not.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

void TComponent::SetName(const QString &name)
{
    if (name == Name())
        return;
    if (!name.isEmpty() && !IsValidIdent(name))
        throw Exception(QStringLiteral("'%1' is not a valid component name").arg(name));
    // A change of case only, "Title" to "title", finds this component itself and is allowed.
    if (FOwner && !name.isEmpty()) {
        const TComponent *existing = FOwner->FindComponent(name);
        if (existing && existing != this)
            throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
    }
    setObjectName(name);
}

int TComponent::ComponentIndex() const
{
    return FOwner ? static_cast<int>(FOwner->FComponents.indexOf(const_cast<TComponent *>(this))) : -1;
}

void TComponent::SetComponentIndex(int index)
{
    if (!FOwner)
        return;
    QList<TComponent *> &siblings = FOwner->FComponents;
    const qsizetype from = siblings.indexOf(this);
    // Out-of-range indexes are clamped: 10 among 3 siblings moves the component to 2, and -1 moves
    // it to 0.
    const qsizetype to = std::clamp<qsizetype>(index, 0, siblings.size() - 1);
    if (from >= 0 && from != to)
        siblings.move(from, to);
}

TComponent *TComponent::FindComponent(const QString &name) const
{
    // Empty names never match, so any number of unnamed components may share an owner.
    if (name.isEmpty())
        return nullptr;
    for (TComponent *component : FComponents) {
        if (component->Name().compare(name, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}

void TComponent::InsertComponent(TComponent *component)
{
    if (!component || component->FOwner == this)
        return;
    if (component == this)
        throw Exception(QStringLiteral("A component cannot own itself"));
    // The duplicate check runs before the component leaves its previous owner, so a failure leaves
    // it where it was.
    if (!component->Name().isEmpty() && FindComponent(component->Name()))
        throw Exception(QStringLiteral("A component named %1 already exists").arg(component->Name()));
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.append(component);
    component->FOwner = this;
    component->setParent(this);
    if (FComponentState.testFlag(csDesigning))
        component->SetDesigning(true);
    notifyOwnerTree(component, opInsert);
}

void TComponent::RemoveComponent(TComponent *component)
{
    if (!component || component->FOwner != this)
        return;
    // Notification comes before the list changes, so handlers still find the component among its
    // siblings; FRemovals counts the removal for notifyOwnerTree.
    notifyOwnerTree(component, opRemove);
    FComponents.removeOne(component);
    ++FRemovals;
    component->FOwner = nullptr;
    if (!component->IsDestroying())
        component->setParent(nullptr);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.isEmpty())
        delete FComponents.last(); // its destructor removes it from the list
}

void TComponent::notifyOwnerTree(TComponent *component, TOperation operation)
{
    // The owner and each component it owns hear of the change. A handler may free components, so the
    // siblings are taken from a copy and, once anything was removed, checked before use.
    Notification(component, operation);
    const QList<TComponent *> siblings = FComponents;
    const quint64 removalsBefore = FRemovals;
    for (TComponent *sibling : siblings) {
        if (sibling == component)
            continue;
        // The membership check only runs once a handler has removed something, since FRemovals is
        // unchanged otherwise.
        if (FRemovals != removalsBefore && !FComponents.contains(sibling))
            continue;
        sibling->Notification(component, operation);
    }
}

void TComponent::SetDesigning(bool designing, bool includeOwned)
{
    FComponentState.setFlag(csDesigning, designing);
    if (includeOwned) {
        for (TComponent *component : FComponents)
            component->SetDesigning(designing, true);
    }
}

void TComponent::SetLoadingState(bool loading)
{
    FComponentState.setFlag(csLoading, loading);
}

void TComponent::SetReadingState(bool reading)
{
    FComponentState.setFlag(csReading, reading);
}

void TComponent::SetWritingState(bool writing)
{
    FComponentState.setFlag(csWriting, writing);
}

void TComponent::FreeNotification(TComponent *component)
{
    if (!component || component == this)
        return;
    if (!FFreeNotifies.contains(component))
        FFreeNotifies.append(component);
    // The link is recorded on both sides, so whichever of the two is freed first tells the other
    // and removes itself from the other's list.
    if (!component->FFreeNotifies.contains(this))
        component->FFreeNotifies.append(this);
}

void TComponent::RemoveFreeNotification(TComponent *component)
{
    if (!component)
        return;
    FFreeNotifies.removeAll(component);
    component->FFreeNotifies.removeAll(this);
}

void TComponent::Loaded()
{
    // Loaded clears only csLoading; csReading and csWriting stay as their setters left them.
    FComponentState.setFlag(csLoading, false);
}

void TComponent::Notification(TComponent *, TOperation) { }

QString TComponent::NamePath() const
{
    // Owner "Report" and name "Title" give "Report.Title"; with no owner, or an unnamed one, only
    // "Title".
    return FOwner && !FOwner->Name().isEmpty() ? FOwner->Name() + QLatin1Char('.') + Name() : Name();
}
