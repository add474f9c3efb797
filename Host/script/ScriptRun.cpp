// Host/script/ScriptRun.cpp
//
// One run of a report's script: its engine, the prelude that gives the script its read-only views of
// the report, the top level run once, and the handlers bound to the components' events.
#include "Host/script/ScriptRun.h"

#include "Host/core/Exception.h"
#include "Host/events/Scripting.h"
#include "Host/model/Component.h"
#include "Host/report/Report.h"
#include "Host/script/ScriptBridge_p.h"
#include "Host/script/ScriptLanguage.h"
#include "Host/script/ScriptValues_p.h"
#include "Host/script/ScriptWatchdog_p.h"

#include <QJSEngine>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <deque>

namespace {

// Run once in each engine, before the report's script. It keeps the bridge to itself and hands the
// script read-only views: a pipeline's fields and a component's properties by name, each view
// refusing to be changed.
const char preludeName[] = "vandrel:prelude";
const char prelude[] = R"js(
(function (bridge, global) {
    "use strict";
    // The bridge's methods, taken once: reading a method of a C++ object makes a new function object
    // each time, which a handler reading a field on every call would pay for again and again.
    var fieldOf = bridge.field, propertyOf = bridge.property;
    function checked(value) {
        if (value instanceof Error)
            throw value;
        return value;
    }
    function refuse(what) {
        return function () { throw new TypeError(what + " is read-only"); };
    }
    function view(what, read, names) {
        return new Proxy({}, {
            get: function (target, key) { return typeof key === "string" ? read(key) : undefined; },
            set: refuse(what),
            defineProperty: refuse(what),
            deleteProperty: refuse(what),
            has: function (target, key) { return names().indexOf(key) >= 0; },
            ownKeys: function () { return names(); },
            getOwnPropertyDescriptor: function (target, key) {
                if (names().indexOf(key) < 0)
                    return undefined;
                return { value: read(key), writable: false, enumerable: true, configurable: true };
            }
        });
    }
    var pipelines = {}, components = {};
    // A view is made once: handlers read a field on every call.
    function pipeline(name) {
        name = String(name);
        var key = name.toLowerCase();
        if (pipelines[key])
            return pipelines[key];
        if (!bridge.hasPipeline(name))
            throw new ReferenceError("no pipeline " + name);
        var field = function (fieldName) { return checked(fieldOf(name, String(fieldName))); };
        return pipelines[key] = view("pipeline " + name,
            function (key) { return key === "field" ? field : checked(fieldOf(name, key)); },
            function () { return bridge.fieldNames(name); });
    }
    function component(name) {
        name = String(name);
        var key = name.toLowerCase();
        if (components[key])
            return components[key];
        if (!bridge.hasComponent(name))
            throw new ReferenceError("no component " + name);
        return components[key] = view("component " + name,
            function (key) { return checked(propertyOf(name, key)); },
            function () { return bridge.propertyNames(name); });
    }
    function say() {
        bridge.log(Array.prototype.join.call(arguments, " "));
    }
    function define(name, value) {
        Object.defineProperty(global, name, { value: value, writable: false, enumerable: false,
                                              configurable: true });
    }
    define("pipeline", pipeline);
    define("component", component);
    define("console", Object.freeze({ log: say, info: say, warn: say, error: say, debug: say }));
    return {
        // Each name once: pipelines are named first and keep a name a component shares with them. The
        // views are made here, as plain values: a global read through a getter costs the engine
        // microseconds, and handlers name them on every call.
        name: function (names, make) {
            names.forEach(function (name) {
                if (/^[A-Za-z_$][A-Za-z0-9_$]*$/.test(name) && !(name in global))
                    Object.defineProperty(global, name, { value: make(name), writable: false,
                                                          enumerable: false, configurable: true });
            });
        },
        pipeline: pipeline,
        component: component,
        fixed: function (e, names) {
            names.forEach(function (name) {
                Object.defineProperty(e, name, { writable: false });
            });
            return e;
        }
    };
})
)js";

QString describeError(const QJSValue &error)
{
    QString text = error.toString();
    // An error raised inside the prelude (a name the report does not have) has a line of the prelude's,
    // which would only mislead.
    const int line = error.property(QStringLiteral("lineNumber")).toInt();
    if (line > 0 && error.property(QStringLiteral("fileName")).toString() != QLatin1String(preludeName))
        text += QStringLiteral(" (line %1)").arg(line);
    return text;
}

// The report's module: what its script may name.
TComponent *moduleOf(TppReport &report)
{
    TComponent *root = &report;
    while (root->Owner())
        root = root->Owner();
    return root;
}

} // namespace

struct TraScriptRun::Private
{
    struct Binding
    {
        QPointer<TComponent> component;
        QString eventName;
        QString handlerName;
        QJSValue function;
        TraEventHandler previous; // what the application had bound, back when the run detaches
        bool running = false;
    };

    Private(TppReport &report)
        : report(&report), bridge(&engine, moduleOf(report)), engine(),
          watchdog(&engine, std::chrono::milliseconds(report.ScriptTimeBudget()),
                   qint64(report.ScriptMemoryBudget()) * 1024 * 1024)
    {
    }

    void start();
    void findHandlers(const QString &scriptText, bool compiled);
    void call(Binding &binding, TraParamList &params);
    QJSValue eventObject(const TraParamList &params);
    void fail(Binding &binding, TraParamList &params, const QString &reason);
    QString budgetReason(ScriptWatchdog::Verdict verdict) const;

    // The engine outlives every value of its own held here, and the watchdog that interrupts it.
    QPointer<TppReport> report;
    ScriptBridge bridge;
    QJSEngine engine;
    ScriptWatchdog watchdog;
    QJSValue api;
    // The prelude's functions an event object is made with, taken from api once.
    QJSValue componentView;
    QJSValue fixedParameters;
    std::deque<Binding> bindings; // a deque: the handlers bound keep their addresses
    QString startFailure; // why the top level did not run through; empty when it did
    QSet<QString> errorsTold;
    int depth = 0;
    bool attached = false;
};

TraScriptRun::TraScriptRun(TppReport &report) : d(std::make_unique<Private>(report))
{
    d->start();
}

TraScriptRun::~TraScriptRun()
{
    Detach();
}

void TraScriptRun::Private::start()
{
    engine.setObjectOwnership(&bridge, QJSEngine::CppOwnership);
    const QJSValue make = engine.evaluate(QString::fromLatin1(prelude), QString::fromLatin1(preludeName));
    api = make.call({engine.newQObject(&bridge), engine.globalObject()});
    Q_ASSERT(!api.isError());
    componentView = api.property(QStringLiteral("component"));
    fixedParameters = api.property(QStringLiteral("fixed"));
    const QJSValue name = api.property(QStringLiteral("name"));
    name.call({engine.toScriptValue(bridge.PipelineNames()), api.property(QStringLiteral("pipeline"))});
    name.call({engine.toScriptValue(bridge.ComponentNames()), componentView});

    const QString scriptText = report->Script().join(QLatin1Char('\n'));
    watchdog.Arm();
    const QJSValue result = engine.evaluate(scriptText, QStringLiteral("script"), 1);
    const ScriptWatchdog::Verdict verdict = watchdog.Disarm();
    if (result.isError()) {
        startFailure = budgetReason(verdict);
        if (startFailure.isEmpty())
            startFailure = describeError(result);
        report->AddScriptError(QStringLiteral("%1 script: %2").arg(report->Name(), startFailure));
    }
    findHandlers(scriptText, !result.isError());
}

void TraScriptRun::Private::findHandlers(const QString &scriptText, bool compiled)
{
    // A script that did not run through may not have declared its functions: the text says which
    // handlers it meant to declare, and those report why it did not.
    QSet<QString> declared;
    if (!compiled) {
        static const QRegularExpression function(QStringLiteral("\\bfunction\\s+([A-Za-z_$][A-Za-z0-9_$]*)"));
        for (auto match = function.globalMatch(scriptText); match.hasNext();)
            declared.insert(match.next().captured(1));
    }
    const QJSValue global = engine.globalObject();
    for (const QString &name : bridge.ComponentNames()) {
        TComponent *component = bridge.Component(name);
        for (const TraScriptEvent &event : raScriptEvents(component)) {
            QJSValue function = compiled ? global.property(event.HandlerName) : QJSValue();
            if (compiled ? !function.isCallable() : !declared.contains(event.HandlerName))
                continue;
            bindings.push_back(Binding {component, event.EventName, event.HandlerName, function, {}, false});
        }
    }
}

void TraScriptRun::Attach()
{
    if (d->attached)
        return;
    d->attached = true;
    for (Private::Binding &binding : d->bindings) {
        if (!binding.component)
            continue;
        binding.previous = raEventHandler(binding.component, binding.eventName);
        raBindEventHandler(
            binding.component, binding.eventName,
            [this, &binding](TComponent *, TraParamList &params) { d->call(binding, params); });
    }
}

void TraScriptRun::Detach()
{
    if (!d->attached)
        return;
    d->attached = false;
    for (Private::Binding &binding : d->bindings) {
        if (binding.component)
            raBindEventHandler(binding.component, binding.eventName, std::exchange(binding.previous, {}));
    }
}

QStringList TraScriptRun::HandlerNames() const
{
    QStringList names;
    for (const Private::Binding &binding : d->bindings)
        names.append(binding.handlerName);
    return names;
}

QJSValue TraScriptRun::Private::eventObject(const TraParamList &params)
{
    QJSValue e = engine.newObject();
    QStringList fixed;
    const auto view = [this](TComponent *component) {
        return bridge.Component(component->Name()) == component
            ? componentView.call({QJSValue(component->Name())})
            : QJSValue(QJSValue::NullValue);
    };
    for (int i = 0; i < params.Count(); ++i) {
        const TraParam &param = params.Params(i);
        e.setProperty(param.Name, raParamToScript(engine, params, i, view));
        if (!param.ByReference)
            fixed.append(param.Name);
    }
    if (fixed.isEmpty())
        return e;
    return fixedParameters.call({e, engine.toScriptValue(fixed)});
}

void TraScriptRun::Private::call(Binding &binding, TraParamList &params)
{
    // A handler is not run again from inside itself (a property it reads raising its own event).
    if (binding.running)
        return;
    if (!startFailure.isEmpty()) {
        fail(binding, params, QStringLiteral("the script did not start: ") + startFailure);
        return;
    }
    if (depth == 0 && watchdog.MemorySpent()) {
        fail(binding, params,
             QStringLiteral("the report's scripts used up their memory budget (%1 MB)")
                 .arg(watchdog.MemoryBudget() / (1024 * 1024)));
        return;
    }
    QJSValue e;
    QList<QJSValue> before;
    try {
        e = eventObject(params);
    } catch (const std::exception &error) {
        fail(binding, params, QString::fromUtf8(error.what()));
        return;
    }
    for (int i = 0; i < params.Count(); ++i)
        before.append(e.property(params.Params(i).Name));

    binding.running = true;
    const bool outermost = depth++ == 0;
    if (outermost)
        watchdog.Arm();
    const QJSValue result = binding.function.call({e});
    const ScriptWatchdog::Verdict verdict = outermost ? watchdog.Disarm() : ScriptWatchdog::Verdict::Finished;
    --depth;
    binding.running = false;

    if (result.isError()) {
        const QString reason = budgetReason(verdict);
        fail(binding, params, reason.isEmpty() ? describeError(result) : reason);
        return;
    }
    // Only what the handler changed goes back, so a value it left alone keeps its exact type.
    try {
        for (int i = 0; i < params.Count(); ++i) {
            const TraParam &param = params.Params(i);
            if (!param.ByReference || !param.Address)
                continue;
            const QJSValue after = e.property(param.Name);
            if (!after.strictlyEquals(before.at(i)))
                raParamFromScript(after, params, i);
        }
    } catch (const std::exception &error) {
        fail(binding, params, QString::fromUtf8(error.what()));
    }
}

QString TraScriptRun::Private::budgetReason(ScriptWatchdog::Verdict verdict) const
{
    switch (verdict) {
    case ScriptWatchdog::Verdict::OutOfTime:
        return QStringLiteral("stopped after its time budget of %1 ms").arg(watchdog.TimeBudget().count());
    case ScriptWatchdog::Verdict::OutOfMemory:
        return QStringLiteral("stopped at the memory budget of %1 MB")
            .arg(watchdog.MemoryBudget() / (1024 * 1024));
    case ScriptWatchdog::Verdict::Finished:
        break;
    }
    return {};
}

void TraScriptRun::Private::fail(Binding &binding, TraParamList &params, const QString &reason)
{
    // Where the event's value goes: its first by-reference parameter that holds text or a value.
    for (int i = 0; i < params.Count(); ++i) {
        const TraParam &param = params.Params(i);
        if (!param.ByReference || !param.Address)
            continue;
        const QString text = QStringLiteral("ERROR: %1: %2").arg(binding.handlerName, reason);
        if (param.DataType == daString) {
            params.SetParamValue<QString>(i, text);
            break;
        }
        if (param.DataType == daVariant) {
            params.SetParamValue<Variant>(i, Variant(text));
            break;
        }
    }
    // Each failure is told once, however many records it fails on.
    const QString told
        = QStringLiteral("%1.%2: %3")
              .arg(binding.component ? binding.component->Name() : QString(), binding.eventName, reason);
    if (report && !errorsTold.contains(told)) {
        errorsTold.insert(told);
        report->AddScriptError(told);
    }
}
