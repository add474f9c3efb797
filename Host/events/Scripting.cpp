// Host/events/Scripting.cpp
//
// The scripting layer's view of components: typed parameter lists over the caller's variables, the
// registry of class descriptions, and the handlers applications bind to component events.
#include "Host/events/Scripting.h"

#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"

#include <QHash>
#include <QMetaProperty>
#include <QPair>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// Variables of these types are shared by several declared types.
TraDataType storageTypeOf(TraDataType dataType)
{
    switch (dataType) {
    case daExtended:
        return daDouble;
    case daDate:
    case daTime:
        return daDateTime;
    default:
        return dataType;
    }
}

// Names of events and parameters compare without regard to case. Names of different lengths never
// match, and most names asked for differ from the one at hand in length: no letter is folded for them.
bool sameName(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// "TQxText::TAlign" names the same enumeration as a declared "tAlign".
bool sameEnumType(const QString &cppName, const QString &declaredName)
{
    const qsizetype scope = cppName.lastIndexOf(QLatin1String("::"));
    const QString ownName = scope < 0 ? cppName : cppName.mid(scope + 2);
    return ownName.compare(declaredName, Qt::CaseInsensitive) == 0;
}

// What a script sees of a published property, from its meta-type.
void describeProperty(const QMetaProperty &property, TraPropRec &record)
{
    record.Name = QString::fromLatin1(property.name());
    record.ReadOnly = !property.isWritable();
    const QMetaType type = property.metaType();
    if (property.isFlagType() || property.isEnumType()) {
        record.DataType = property.isFlagType() ? daSet : daEnum;
        record.EnumTypeName = QString::fromLatin1(property.enumerator().enumName());
        return;
    }
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        record.DataType = daObject;
        record.ClassType = type.metaObject();
        return;
    }
    if (type == QMetaType::fromType<Currency>())
        record.DataType = daCurrency;
    else if (type == QMetaType::fromType<TDateTime>())
        record.DataType = daDateTime;
    else if (type == QMetaType::fromType<Variant>())
        record.DataType = daVariant;
    else {
        switch (type.id()) {
        case QMetaType::Bool:
            record.DataType = daBoolean;
            break;
        case QMetaType::QChar:
            record.DataType = daChar;
            break;
        case QMetaType::Int:
            record.DataType = daInteger;
            break;
        case QMetaType::LongLong:
            record.DataType = daInt64;
            break;
        case QMetaType::Float:
            record.DataType = daSingle;
            break;
        case QMetaType::Double:
            record.DataType = daDouble;
            break;
        case QMetaType::QString:
            record.DataType = daString;
            break;
        default:
            // Fonts, lists and the like reach a script as opaque values.
            record.DataType = daVariant;
            break;
        }
    }
}

std::vector<std::unique_ptr<TraRTTI>> &descriptions()
{
    static std::vector<std::unique_ptr<TraRTTI>> registered;
    return registered;
}

// Counts the changes of the registered descriptions, so that what was found in them is forgotten.
std::atomic<int> descriptionsChanged {0};

// What each thread found in the registered descriptions: asked for every event a component raises
// while a report prints, and the same answer until a description is registered or taken back.
template<typename Key, typename Value> class DescriptionCache
{
public:
    const Value *find(const Key &key)
    {
        const int changes = descriptionsChanged.load();
        if (changes != FChanges) {
            FValues.clear();
            FChanges = changes;
        }
        const auto found = FValues.constFind(key);
        return found == FValues.constEnd() ? nullptr : &*found;
    }
    const Value &keep(const Key &key, const Value &value) { return *FValues.insert(key, value); }

private:
    QHash<Key, Value> FValues;
    int FChanges = -1;
};

TraRTTI *descriptionOfExactly(const QString &className)
{
    for (const auto &description : descriptions())
        if (description->RefClassName() == className)
            return description.get();
    return nullptr;
}

// Holds the handlers bound to components' events. It asks every component it holds handlers for to
// tell it when it is freed, so a freed component's handlers go with it and a later component at the
// same address starts with none.
class EventBindings : public TComponent
{
public:
    static EventBindings &instance()
    {
        static EventBindings bindings;
        return bindings;
    }

    void bind(TComponent *component, const QString &eventName, TraEventHandler handler)
    {
        if (!handler) {
            unbind(component, eventName);
            return;
        }
        ++FChanges;
        QList<Binding> &bindings = FHandlers[component];
        if (Binding *bound = find(bindings, eventName))
            bound->handler = std::move(handler);
        else
            bindings.append({eventName, std::move(handler)});
        FreeNotification(component);
    }

    void unbind(TComponent *component, const QString &eventName)
    {
        const auto found = FHandlers.find(component);
        if (found == FHandlers.end())
            return;
        ++FChanges;
        found->removeIf([&](const Binding &binding) { return binding.isFor(eventName); });
        if (found->isEmpty()) {
            FHandlers.erase(found);
            RemoveFreeNotification(component);
        }
    }

    // Asked for every event every component raises while a report prints: no allocation on the way.
    // A component raises several events in a row (a text: its value's, its format's, its text's), so
    // each thread keeps where it found the last component's bindings until any binding changes.
    TraEventHandler handler(const TComponent *component, const QString &eventName) const
    {
        struct LastFound
        {
            const TComponent *component = nullptr;
            const QList<Binding> *bindings = nullptr;
            quint64 changes = 0;
        };
        thread_local LastFound last;
        const quint64 changes = FChanges.load(std::memory_order_acquire);
        if (last.component != component || last.changes != changes) {
            const auto found = FHandlers.constFind(const_cast<TComponent *>(component));
            last = {component, found == FHandlers.constEnd() ? nullptr : &*found, changes};
        }
        const Binding *bound = last.bindings ? find(*last.bindings, eventName) : nullptr;
        return bound ? bound->handler : TraEventHandler();
    }

    void Notification(TComponent *component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove) {
            ++FChanges;
            FHandlers.remove(component);
        }
    }

private:
    // A component has a handful of handlers at most: a list searched without regard to case beats a
    // hash of lower-cased names, which would cost a new string at every look.
    struct Binding
    {
        QString eventName;
        TraEventHandler handler;
        bool isFor(const QString &name) const { return sameName(eventName, name); }
    };
    // The binding of that event in bindings (a const list or not); nullptr when there is none.
    template<typename Bindings>
    static auto find(Bindings &bindings, const QString &eventName) -> decltype(&*bindings.begin())
    {
        const auto found = std::find_if(bindings.begin(), bindings.end(),
                                        [&](const Binding &binding) { return binding.isFor(eventName); });
        return found == bindings.end() ? nullptr : &*found;
    }

    EventBindings() = default;

    QHash<TComponent *, QList<Binding>> FHandlers;
    std::atomic<quint64> FChanges {0}; // counts the changes of FHandlers
};

} // namespace

QString raDataTypeName(TraDataType dataType)
{
    static const char *const names[] = {
        "daBoolean",  "daChar",     "daInteger", "daInt64", "daSingle",   "daDouble",
        "daExtended", "daCurrency", "daDate",    "daTime",  "daDateTime", "daString",
        "daVariant",  "daObject",   "daClass",   "daEnum",  "daSet",      "daPointer",
    };
    static_assert(std::size(names) == daPointer + 1, "one name per data type");
    return QString::fromLatin1(names[dataType]);
}

TraDataType raDataTypeFromppDataType(TppDataType dataType)
{
    switch (dataType) {
    case dtBoolean:
        return daBoolean;
    case dtDate:
        return daDate;
    case dtTime:
        return daTime;
    case dtDateTime:
        return daDateTime;
    case dtInteger:
    case dtLongint:
        return daInteger;
    case dtLargeInt:
        return daInt64;
    case dtSingle:
        return daSingle;
    case dtDouble:
        return daDouble;
    case dtExtended:
        return daExtended;
    case dtCurrency:
        return daCurrency;
    case dtChar:
        return daChar;
    case dtString:
    case dtMemo:
    case dtBLOB:
        return daString;
    case dtGraphic:
        return daObject;
    case dtVariant:
    case dtNotKnown:
        return daVariant;
    }
    return daVariant;
}

// ---------------------------------------------------------------------------------------------------
// TraParamList

TraParamList &TraParamList::AddParam(const QString &name, TraDataType dataType, const QMetaObject *classType,
                                     const QString &enumTypeName, bool byReference)
{
    if (IndexOfParam(name) >= 0)
        throw Exception(QStringLiteral("Duplicate parameter name %1").arg(name));
    FParams.append(TraParam {name, dataType, classType, enumTypeName, byReference, nullptr});
    return *this;
}

const TraParam &TraParamList::Params(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("Parameter index out of bounds (%1)").arg(index));
    return FParams.at(index);
}

const TraParam &TraParamList::ParamByName(const QString &name) const
{
    return FParams.at(indexOfExisting(name));
}

int TraParamList::IndexOfParam(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FParams.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TraParamList::SetParamValue(int index, void *address)
{
    Params(index); // raises for an index out of range
    FParams[index].Address = address;
}

void TraParamList::SetParamValue(const QString &name, void *address)
{
    FParams[indexOfExisting(name)].Address = address;
}

TraParamList TraParamList::CopyDescription() const
{
    TraParamList copy = *this;
    for (TraParam &param : copy.FParams)
        param.Address = nullptr;
    return copy;
}

int TraParamList::indexOfExisting(const QString &name) const
{
    const int index = IndexOfParam(name);
    if (index < 0)
        throw Exception(QStringLiteral("Parameter %1 not found").arg(name));
    return index;
}

void *TraParamList::checkedAddress(int index, TraDataType storageType, const QString &enumTypeName,
                                   bool forWriting) const
{
    const TraParam &param = Params(index);
    const bool typeFits = storageTypeOf(param.DataType) == storageType
        && (enumTypeName.isEmpty() || param.EnumTypeName.isEmpty()
            || sameEnumType(enumTypeName, param.EnumTypeName));
    if (!typeFits) {
        const QString wanted = enumTypeName.isEmpty() ? raDataTypeName(storageType) : enumTypeName;
        const QString declared
            = param.EnumTypeName.isEmpty() ? raDataTypeName(param.DataType) : param.EnumTypeName;
        throw Exception(
            QStringLiteral("Parameter %1 is of type %2, not %3").arg(param.Name, declared, wanted));
    }
    if (forWriting && !param.ByReference)
        throw Exception(
            QStringLiteral("Parameter %1 is passed by value and cannot be changed").arg(param.Name));
    if (!param.Address)
        throw Exception(QStringLiteral("Parameter %1 has no value").arg(param.Name));
    return param.Address;
}

// ---------------------------------------------------------------------------------------------------
// TraRTTI

TraRTTI::TraRTTI(const QMetaObject *refClass)
    : FRefClass(refClass), FRefClassName(refClass ? QString::fromLatin1(refClass->className()) : QString())
{
}

TraRTTI::TraRTTI(const QString &refClassName) : FRefClassName(refClassName) { }

TraRTTI::~TraRTTI() = default;

const QMetaObject *TraRTTI::RefClass() const
{
    return FRefClass ? FRefClass : ppFindClass(FRefClassName);
}

TraParamList TraRTTI::GetParams(const QString &methodName) const
{
    const EventDescription *event = findEvent(methodName);
    return event ? event->params.CopyDescription() : TraParamList();
}

bool TraRTTI::GetPropRec(const QString &propName, TraPropRec &record) const
{
    if (const EventDescription *event = findEvent(propName)) {
        EventToRec(event->name, event->eventId, event->params.Count() > 0, record);
        return true;
    }
    const QMetaObject *refClass = RefClass();
    if (!refClass)
        return false;
    for (int i = 0; i < refClass->propertyCount(); ++i) {
        const QMetaProperty property = refClass->property(i);
        if (QString::fromLatin1(property.name()).compare(propName, Qt::CaseInsensitive) == 0) {
            record = TraPropRec();
            describeProperty(property, record);
            return true;
        }
    }
    return false;
}

QStringList TraRTTI::GetEventNames() const
{
    QStringList names;
    for (const EventDescription &event : FEvents)
        names.append(event.name);
    return names;
}

QString TraRTTI::EventNameOf(int eventId) const
{
    // Asked through the virtual operations, so descriptions that answer them in code are heard too.
    for (const QString &name : GetEventNames()) {
        TraPropRec record;
        if (GetPropRec(name, record) && record.IsEvent && record.EventId == eventId)
            return record.Name;
    }
    return {};
}

void TraRTTI::EventToRec(const QString &name, int eventId, bool hasParams, TraPropRec &record)
{
    record = TraPropRec();
    record.Name = name;
    record.DataType = daPointer;
    record.IsEvent = true;
    record.EventId = eventId;
    record.HasParams = hasParams;
}

TraParamList &TraRTTI::AddEvent(const QString &name, int eventId)
{
    for (EventDescription &event : FEvents) {
        if (event.name.compare(name, Qt::CaseInsensitive) == 0) {
            event = EventDescription {name, eventId, {}};
            return event.params;
        }
    }
    FEvents.append(EventDescription {name, eventId, {}});
    return FEvents.last().params;
}

const TraRTTI::EventDescription *TraRTTI::findEvent(const QString &name) const
{
    for (const EventDescription &event : FEvents)
        if (sameName(event.name, name))
            return &event;
    return nullptr;
}

TraTppStretchableRTTI::TraTppStretchableRTTI() : TraRTTI(QStringLiteral("TppStretchable")) { }

// ---------------------------------------------------------------------------------------------------
// Registry and events

void raRegisterRTTI(TraRTTI *description)
{
    if (!description)
        return;
    ++descriptionsChanged;
    std::unique_ptr<TraRTTI> owned(description);
    for (auto &registered : descriptions()) {
        if (registered.get() == description) {
            (void)owned.release(); // registered twice: it is already ours
            return;
        }
        if (registered->RefClassName() == description->RefClassName()) {
            registered = std::move(owned);
            return;
        }
    }
    descriptions().push_back(std::move(owned));
}

void raRegisterHostRTTI()
{
    // Another description of the class may have replaced ours on purpose: it stays.
    if (!descriptionOfExactly(QStringLiteral("TppStretchable")))
        raRegisterRTTI(new TraTppStretchableRTTI);
}

void raUnRegisterHostRTTI()
{
    // Only the host's own: a description that replaced it stays with whoever registered it.
    TraRTTI *description = descriptionOfExactly(QStringLiteral("TppStretchable"));
    if (description && typeid(*description) == typeid(TraTppStretchableRTTI))
        raUnRegisterRTTI(description);
}

void raUnRegisterRTTI(TraRTTI *description)
{
    ++descriptionsChanged;
    auto &registered = descriptions();
    for (auto it = registered.begin(); it != registered.end(); ++it) {
        if (it->get() == description) {
            registered.erase(it);
            return;
        }
    }
}

TraRTTI *raGetRTTI(const QMetaObject *componentClass)
{
    thread_local DescriptionCache<const QMetaObject *, TraRTTI *> found;
    if (TraRTTI *const *known = found.find(componentClass))
        return *known;
    for (const QMetaObject *m = componentClass; m; m = m->superClass())
        if (TraRTTI *description = descriptionOfExactly(QString::fromLatin1(m->className())))
            return found.keep(componentClass, description);
    return found.keep(componentClass, nullptr);
}

void raBindEventHandler(TComponent *component, const QString &eventName, TraEventHandler handler)
{
    if (component)
        EventBindings::instance().bind(component, eventName, std::move(handler));
}

void raUnbindEventHandler(TComponent *component, const QString &eventName)
{
    if (component)
        EventBindings::instance().unbind(component, eventName);
}

bool raHasEventHandler(const TComponent *component, const QString &eventName)
{
    return component && EventBindings::instance().handler(component, eventName) != nullptr;
}

TraEventHandler raEventHandler(const TComponent *component, const QString &eventName)
{
    return component ? EventBindings::instance().handler(component, eventName) : TraEventHandler();
}

void raSendEventTo(TComponent *sender, int eventId, const QString &eventName, void *const *addresses,
                   int count)
{
    if (!sender)
        return;
    // A copy, so a handler that unbinds itself (or frees the sender) does not pull the code from under
    // its own call.
    const TraEventHandler handler = EventBindings::instance().handler(sender, eventName);
    if (!handler)
        return;
    // The parameters of each class's event are described once, each description numbered; serial 0
    // stands for a class without a description.
    struct Described
    {
        QString eventName;
        TraParamList params;
        quint64 serial = 0;
    };
    thread_local DescriptionCache<QPair<const QMetaObject *, int>, Described> described;
    thread_local quint64 describedSoFar = 0;
    const QPair<const QMetaObject *, int> key(sender->metaObject(), eventId);
    const Described *known = described.find(key);
    if (!known || known->eventName != eventName) {
        const TraRTTI *description = raGetRTTI(key.first);
        known = &described.keep(
            key,
            description ? Described {eventName, description->GetParams(eventName), ++describedSoFar}
                        : Described {eventName, {}, 0});
    }
    if (known->serial == 0)
        return;

    // An event raised while a handler runs (at a depth) has a list of its own. The list of a depth is
    // copied from a description only when the event differs from the last raised there: raising the
    // same event again only points its parameters at the new variables.
    struct Raising
    {
        quint64 serial = 0;
        TraParamList params;
    };
    thread_local std::deque<Raising> raisings;
    thread_local int depth = 0;
    if (raisings.size() <= size_t(depth))
        raisings.resize(depth + 1);
    Raising &raising = raisings[depth];
    if (raising.serial != known->serial) {
        raising.params = known->params;
        raising.serial = known->serial;
    }
    for (int i = 0; i < count; ++i)
        raising.params.SetParamValue(i, addresses[i]);
    ++depth;
    const auto leave = qScopeGuard([] { --depth; });
    handler(sender, raising.params);
}

void SendEventNotify(TComponent *sender, int eventId, TraParamList *params)
{
    if (!sender)
        return;
    const TraRTTI *description = raGetRTTI(sender->metaObject());
    if (!description)
        return;
    thread_local DescriptionCache<QPair<const TraRTTI *, int>, QString> eventNames;
    const QPair<const TraRTTI *, int> key(description, eventId);
    const QString *known = eventNames.find(key);
    const QString eventName = known ? *known : eventNames.keep(key, description->EventNameOf(eventId));
    if (eventName.isEmpty())
        return;
    // A copy, so a handler that unbinds itself (or frees the sender) does not pull the code from under
    // its own call.
    const TraEventHandler handler = EventBindings::instance().handler(sender, eventName);
    if (!handler)
        return;
    TraParamList noParams;
    handler(sender, params ? *params : noParams);
}
