// Host/events/Scripting.h
#pragma once
#include "Host/core/Currency.h"
#include "Host/core/DataType.h"
#include "Host/core/DateTime.h"
#include "Host/core/HostExport.h"
#include "Host/core/Set.h"
#include "Host/core/Variant.h"
#include "Host/model/Component.h"

#include <QChar>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

// How the scripting layer sees a component: which events it raises, with which parameters, and the
// handlers an application binds to them. A component raises an event by pointing a parameter list at
// its own live variables and calling SendEventNotify; a handler reads and (for by-reference
// parameters) changes those variables, and the component reads them back once the call returns.

// The types a script can see. Several share one C++ storage type: daExtended is kept in a double,
// daDate and daTime in a TDateTime, every enumeration in its own enum type, every set in a TSet.
enum TraDataType {
    daBoolean, // bool
    daChar, // QChar
    daInteger, // int
    daInt64, // qint64
    daSingle, // float
    daDouble, // double
    daExtended, // double
    daCurrency, // Currency
    daDate, // TDateTime
    daTime, // TDateTime
    daDateTime, // TDateTime
    daString, // QString
    daVariant, // Variant
    daObject, // QObject *
    daClass, // const QMetaObject *
    daEnum, // the enumeration named by the parameter's enumeration type name
    daSet, // TSet of the enumeration named by the parameter's enumeration type name
    daPointer, // void *
};

// "daString" for daString; used in messages.
VANDREL_HOST_EXPORT QString raDataTypeName(TraDataType dataType);
// The type a script sees for a value of the engine's data type: memo and BLOB values are strings,
// graphics are objects, values of no known type are variants.
VANDREL_HOST_EXPORT TraDataType raDataTypeFromppDataType(TppDataType dataType);

// The event ids the component set raises; the names that go with them are registered by the
// scripting descriptions that declare the events (TraRTTI::AddEvent).
namespace raEventId {
// These are the ids, each named as its event.
inline constexpr int DecidePageBreak = 249;
inline constexpr int OnCalc = 250;
inline constexpr int OnGroupBreak = 251;
inline constexpr int OnFormat = 252;
inline constexpr int OnGetValue = 253;
inline constexpr int OnGetPropertiesEditorClass = 254;
inline constexpr int OnGetText = 255;
// A calendar names the day it moves onto (its pipeline or data set).
inline constexpr int GetDateName = 256;
} // namespace raEventId

// One parameter of an event or method, and while the event is raised, the caller's variable that
// holds its value.
struct VANDREL_HOST_EXPORT TraParam
{
    // The parameter's name as scripts use it.
    QString Name;
    // The type a script sees for the parameter.
    TraDataType DataType = daVariant;
    const QMetaObject *ClassType = nullptr; // for daObject and daClass parameters
    QString EnumTypeName; // for daEnum and daSet parameters, e.g. "TppDataType"
    bool ByReference = false; // a handler may change the value and the caller reads it back
    void *Address = nullptr; // the caller's live variable; nullptr until the caller points at one
};

namespace raDetail {
template<typename T> struct SetTraits : std::false_type
{
};
template<typename Enum, int MemberCount> struct SetTraits<TSet<Enum, MemberCount>> : std::true_type
{
    using Element = Enum;
};

template<typename T, typename... Types> constexpr bool isOneOf = (std::is_same_v<T, Types> || ...);

// The C++ types that hold parameter values, each with the data type it stands for.
template<typename T>
constexpr bool isParamValueType
    = isOneOf<T, bool, QChar, int, qint64, float, double, Currency, TDateTime, QString, Variant, QObject *,
              const QMetaObject *, void *> || std::is_enum_v<T> || SetTraits<T>::value;

template<typename T> constexpr TraDataType storageTypeOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return daBoolean;
    else if constexpr (std::is_same_v<T, QChar>)
        return daChar;
    else if constexpr (std::is_same_v<T, int>)
        return daInteger;
    else if constexpr (std::is_same_v<T, qint64>)
        return daInt64;
    else if constexpr (std::is_same_v<T, float>)
        return daSingle;
    else if constexpr (std::is_same_v<T, double>)
        return daDouble;
    else if constexpr (std::is_same_v<T, Currency>)
        return daCurrency;
    else if constexpr (std::is_same_v<T, TDateTime>)
        return daDateTime;
    else if constexpr (std::is_same_v<T, QString>)
        return daString;
    else if constexpr (std::is_same_v<T, Variant>)
        return daVariant;
    else if constexpr (std::is_same_v<T, QObject *>)
        return daObject;
    else if constexpr (std::is_same_v<T, const QMetaObject *>)
        return daClass;
    else if constexpr (std::is_same_v<T, void *>)
        return daPointer;
    else if constexpr (std::is_enum_v<T>)
        return daEnum;
    else
        return daSet;
}

// The enumeration's own name as the compiler spells it ("TppDataType", "TQxText::TAlign"); the
// parameter list compares its last part with the declared enumeration type name.
template<typename T> QString enumTypeNameOf()
{
    if constexpr (std::is_enum_v<T>)
        return QString::fromLatin1(QMetaType::fromType<T>().name());
    else if constexpr (SetTraits<T>::value)
        return enumTypeNameOf<typename SetTraits<T>::Element>();
    else
        return {};
}
} // namespace raDetail

template<typename T>
concept TraParamValue = raDetail::isParamValueType<T>;

// The parameters of one event or method, in order. The description of a list (names, types) is made
// once by a scripting description; each raising of the event copies it and points the copy's
// parameters at the caller's variables. Typed access checks the declared type, so a handler can never
// read a string variable as an integer or write to a value the caller passed by value.
class VANDREL_HOST_EXPORT TraParamList
{
public:
    // Raises Exception when the list already has a parameter of that name (ignoring case).
    TraParamList &AddParam(const QString &name, TraDataType dataType, const QMetaObject *classType = nullptr,
                           const QString &enumTypeName = {}, bool byReference = false);

    // How many parameters the list holds.
    int Count() const { return static_cast<int>(FParams.size()); }
    // Raise Exception for an index out of range or a name the list does not have.
    const TraParam &Params(int index) const;
    const TraParam &ParamByName(const QString &name) const;
    // -1 when no parameter has that name; names compare without regard to case.
    int IndexOfParam(const QString &name) const;

    // Points the parameter at the caller's variable, which must be of the parameter's storage type
    // (see TraDataType) and outlive every use of this list.
    void SetParamValue(int index, void *address);
    void SetParamValue(const QString &name, void *address);

    // The value of the caller's variable; raises Exception when T is not the declared type's storage
    // type or the parameter points at nothing.
    template<TraParamValue T> T GetParamValue(int index) const
    {
        return *static_cast<const T *>(
            checkedAddress(index, raDetail::storageTypeOf<T>(), raDetail::enumTypeNameOf<T>(), false));
    }
    template<TraParamValue T> T GetParamValue(const QString &name) const
    {
        return GetParamValue<T>(indexOfExisting(name));
    }

    // Changes the caller's variable; additionally raises Exception for a by-value parameter. A void *
    // argument points the parameter instead, so a daPointer value is written as SetParamValue<void *>.
    template<TraParamValue T> void SetParamValue(int index, const T &value)
    {
        *static_cast<T *>(
            checkedAddress(index, raDetail::storageTypeOf<T>(), raDetail::enumTypeNameOf<T>(), true))
            = value;
    }
    template<TraParamValue T> void SetParamValue(const QString &name, const T &value)
    {
        SetParamValue<T>(indexOfExisting(name), value);
    }

    // The same parameters, pointing at nothing: what a description hands out for each raising.
    TraParamList CopyDescription() const;

private:
    int indexOfExisting(const QString &name) const;
    void *checkedAddress(int index, TraDataType storageType, const QString &enumTypeName,
                         bool forWriting) const;

    QList<TraParam> FParams;
};

// What a description answers about one property or event of its class.
struct VANDREL_HOST_EXPORT TraPropRec
{
    // The property's or event's name.
    QString Name;
    // The type a script sees for the property.
    TraDataType DataType = daVariant;
    // The class of an object or class property; nullptr otherwise.
    const QMetaObject *ClassType = nullptr;
    // The enumeration of an enumerated property; empty otherwise.
    QString EnumTypeName;
    // Whether scripts may only read the property.
    bool ReadOnly = false;
    // Whether the record describes an event, with its id and whether it has parameters.
    bool IsEvent = false;
    // The event's id (raEventId); 0 for a property.
    int EventId = 0;
    // Whether the event passes parameters (GetParams lists them).
    bool HasParams = false;
};

// Describes one component class for the scripting layer: its events, their parameters and its
// properties. A description of a descendant class derives from its ancestor's description and adds
// its events to the ones it inherits; a component class without a description of its own is seen
// through its nearest ancestor's.
class VANDREL_HOST_EXPORT TraRTTI
{
public:
    virtual ~TraRTTI();
    TraRTTI(const TraRTTI &) = delete;
    TraRTTI &operator=(const TraRTTI &) = delete;

    // The described class. A description made by class name answers the registered class of that
    // name, nullptr while none is registered.
    const QMetaObject *RefClass() const;
    // The described class's name.
    const QString &RefClassName() const { return FRefClassName; }

    // A new parameter list for an event (or method) the description knows, compared without regard to
    // case; an empty list for any other name.
    virtual TraParamList GetParams(const QString &methodName) const;
    // Fills record for an event the description knows, else for a published property of the described
    // class (names compared without regard to case); false when neither has that name.
    virtual bool GetPropRec(const QString &propName, TraPropRec &record) const;
    // Every event the description knows, ancestors' first.
    virtual QStringList GetEventNames() const;

    // The name of the event with this id among GetEventNames; empty when the description has none.
    QString EventNameOf(int eventId) const;

    // Fills record for the event name with its id and whether it has parameters.
    static void EventToRec(const QString &name, int eventId, bool hasParams, TraPropRec &record);

protected:
    // A description of refClass; register it for the class to be seen through it.
    explicit TraRTTI(const QMetaObject *refClass);
    // For classes the describing library cannot name at compile time.
    explicit TraRTTI(const QString &refClassName);

    // Declares an event (replacing an ancestor's event of the same name) and returns its parameter
    // list for the caller to fill with AddParam. An event declared without parameters has none.
    TraParamList &AddEvent(const QString &name, int eventId);

private:
    struct EventDescription
    {
        QString name;
        int eventId = 0;
        TraParamList params;
    };
    const EventDescription *findEvent(const QString &name) const;

    const QMetaObject *FRefClass = nullptr;
    QString FRefClassName;
    QList<EventDescription> FEvents;
};

// The description every printable component's description derives from. It describes the host's
// stretchable class by name, so a library can build on it without linking that class in.
class VANDREL_HOST_EXPORT TraTppStretchableRTTI : public TraRTTI
{
public:
    TraTppStretchableRTTI();

protected:
    // A description of refClass, a descendant of TppStretchable.
    explicit TraTppStretchableRTTI(const QMetaObject *refClass) : TraRTTI(refClass) { }
};

// Registers the host's own descriptions (the stretchable's) unless they are registered already, and
// takes them back. Part of the host's start and end (ppHostStartUnits).
VANDREL_HOST_EXPORT void raRegisterHostRTTI();
VANDREL_HOST_EXPORT void raUnRegisterHostRTTI();

// Registers a description, taking ownership of it; a later description of the same class replaces
// (and frees) the earlier one. Descriptions stay registered until unregistered or the library unloads.
VANDREL_HOST_EXPORT void raRegisterRTTI(TraRTTI *description);
// Unregisters and frees a registered description; does nothing for any other pointer.
VANDREL_HOST_EXPORT void raUnRegisterRTTI(TraRTTI *description);
// The description of the class, or of its nearest ancestor that has one; nullptr when none has.
VANDREL_HOST_EXPORT TraRTTI *raGetRTTI(const QMetaObject *componentClass);

using TraEventHandler = std::function<void(TComponent *sender, TraParamList &params)>;

// Binds the handler to the component's event of that name (ignoring case), replacing an earlier
// binding; an empty handler unbinds. Bindings are forgotten when the component is freed.
VANDREL_HOST_EXPORT void raBindEventHandler(TComponent *component, const QString &eventName,
                                            TraEventHandler handler);
VANDREL_HOST_EXPORT void raUnbindEventHandler(TComponent *component, const QString &eventName);
VANDREL_HOST_EXPORT bool raHasEventHandler(const TComponent *component, const QString &eventName);
// The handler bound to the component's event; an empty one when none is.
VANDREL_HOST_EXPORT TraEventHandler raEventHandler(const TComponent *component, const QString &eventName);

// Delivers an event to the scripting layer: the sender's description (through its class chain) names
// the event id, and the handler bound to that name for the sender is called with the parameters.
// Nothing happens when the description does not know the id or no handler is bound. An exception
// raised by the handler passes to the caller.
VANDREL_HOST_EXPORT void SendEventNotify(TComponent *sender, int eventId, TraParamList *params);

// Raises one of sender's events with the parameters the description declares for eventName pointed
// at addresses (count of them, in the declared order), and calls the handler bound to that name;
// nothing happens when none is bound or the sender's class has no description. An exception raised by
// the handler passes to the caller. The untyped half of raSendEvent.
VANDREL_HOST_EXPORT void raSendEventTo(TComponent *sender, int eventId, const QString &eventName,
                                       void *const *addresses, int count);

// Raises one of sender's events with its parameters pointed at the given variables, in the order the
// description declares them; nothing is built when no handler is bound to the event or the sender's
// class has no description.
template<typename... Values>
void raSendEvent(TComponent *sender, int eventId, const QString &eventName, Values *...values)
{
    void *const addresses[] = {static_cast<void *>(values)..., nullptr};
    raSendEventTo(sender, eventId, eventName, addresses, static_cast<int>(sizeof...(Values)));
}
