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
#include "Host/script/ScriptLexer.h"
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
    var fieldOf = bridge.field, valueOf = bridge.valueOf, propertyOf = bridge.property;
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
    // Every field with a getter of its own, by its number, and the numbers by pipeline and field name.
    var slots = [], fieldIds = {};
    // The fields a handler's code (the engine keeps none of it) reads as Pipeline.Field, through the
    // global that names the pipeline: those are read for it as it is called, far more cheaply than
    // one by one from inside.
    function fieldsNamedIn(code) {
        var found = [], seen = {};
        var reference = /([A-Za-z_$][A-Za-z0-9_$]*)\s*\.\s*([A-Za-z_$][A-Za-z0-9_$]*)/g, match;
        while ((match = reference.exec(code)) !== null) {
            var ids = Object.prototype.hasOwnProperty.call(fieldIds, match[1]) ? fieldIds[match[1]] : null;
            if (!ids || global[match[1]] !== pipelines[match[1].toLowerCase()]
                || !Object.prototype.hasOwnProperty.call(ids, match[2]) || seen[ids[match[2]]])
                continue;
            seen[ids[match[2]]] = true;
            found.push(ids[match[2]]);
        }
        return found;
    }
    // A view is made once: handlers read a field on every call.
    function pipeline(name) {
        name = String(name);
        var key = name.toLowerCase();
        if (pipelines[key])
            return pipelines[key];
        if (!bridge.hasPipeline(name))
            throw new ReferenceError("no pipeline " + name);
        var field = function (fieldName) { return checked(fieldOf(name, String(fieldName))); };
        var what = "pipeline " + name;
        var byName = view(what,
            function (key) { return key === "field" ? field : checked(fieldOf(name, key)); },
            function () { return bridge.fieldNames(name); });
        // The fields the pipeline has now are read through getters of their own, which cost a
        // handler far less than the view's traps; any other name (a field spelt in another case,
        // one added later, "field") goes on to the view.
        var fields = Object.create(byName), ids = {};
        bridge.fieldNames(name).forEach(function (fieldName) {
            var id = bridge.fieldId(name, fieldName);
            if (fieldName === "field" || id < 0)
                return;
            // While a handler that names the field runs, its value is in the slot (see invoker).
            var slot = slots[id] = { value: undefined, held: false };
            ids[fieldName] = id;
            Object.defineProperty(fields, fieldName, {
                get: function () { return slot.held ? slot.value : checked(valueOf(id)); },
                set: refuse(what),
                enumerable: true
            });
        });
        fieldIds[name] = ids;
        // Kept first and handed back after: this engine drops the store of "return a[k] = v".
        pipelines[key] = Object.preventExtensions(fields);
        return pipelines[key];
    }
    function component(name) {
        name = String(name);
        var key = name.toLowerCase();
        if (components[key])
            return components[key];
        if (!bridge.hasComponent(name))
            throw new ReferenceError("no component " + name);
        components[key] = view("component " + name,
            function (key) { return checked(propertyOf(name, key)); },
            function () { return bridge.propertyNames(name); });
        return components[key];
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
        // What a handler is called through: one function, made once for each handler, that builds
        // the event object, calls the handler and hands back what it changed. It takes the values of
        // the fields the handler names first (its prefetch property lists their numbers; absent
        // stands for one that could not be read, which the handler then reads itself), then the
        // parameters. The event object holds the parameters by their names, those the handler may
        // not change read-only. It answers unchanged when the handler changed nothing; else the one
        // changed value when the event has a single parameter to change; else an array [mask,
        // values...], bit i of mask set when parameter i changed. The array is the invoker's own,
        // used again at every call.
        invoker: function (handler, code, names, byReference, unchanged, absent) {
            var prefetch = fieldsNamedIn(code);
            var held = prefetch.map(function (id, i) { return "f" + i; });
            var args = held.concat(names.map(function (name, i) { return "a" + i; }));
            var key = function (i) { return JSON.stringify(String(names[i])); };
            var body = "var e = {" + names.map(function (name, i) { return key(i) + ": a" + i; }).join(", ") + "};\n";
            var changeable = [];
            names.forEach(function (name, i) {
                if (byReference[i])
                    changeable.push(i);
                else
                    body += "define(e, " + key(i) + ", fixed);\n";
            });
            // A handler called from inside another gets its own values; the outer one's come back.
            held.forEach(function (f, i) {
                body += "var s" + i + " = slots[" + i + "], v" + i + " = s" + i + ".value, h" + i + " = s" + i +
                        ".held;\ns" + i + ".value = " + f + "; s" + i + ".held = " + f + " !== absent;\n";
            });
            var restore = held.map(function (f, i) {
                return "s" + i + ".value = v" + i + "; s" + i + ".held = h" + i + ";";
            }).join(" ");
            body += held.length ? "try { handler(e); } finally { " + restore + " }\n" : "handler(e);\n";
            if (changeable.length === 1) {
                var only = changeable[0];
                body += "var v = e[" + key(only) + "];\nreturn v !== a" + only + " ? v : unchanged;";
            } else {
                body += "var v, mask = 0;\n";
                changeable.forEach(function (i) {
                    body += "if ((v = e[" + key(i) + "]) !== a" + i + ") { mask |= " + (1 << i) + "; out[" +
                            (i + 1) + "] = v; }\n";
                });
                body += "if (!mask) return unchanged;\nout[0] = mask;\nreturn out;";
            }
            var make = new Function("handler", "define", "fixed", "unchanged", "absent", "out", "slots",
                                    "return function (" + args.join(", ") + ") {\n" + body + "\n};");
            var invoke = make(handler, Object.defineProperty, Object.freeze({ writable: false }), unchanged,
                              absent, new Array(names.length + 1),
                              prefetch.map(function (id) { return slots[id]; }));
            invoke.prefetch = prefetch;
            return invoke;
        },
        absent: Object.freeze({}),
        unchanged: Object.freeze({})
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

// The code of the function declared as name in code (a script's code only, see ppScriptCodeOnly): from
// the declaration to the brace that closes its body; the rest of the script when no brace closes it,
// and nothing when there is no such declaration. Only which fields are read ahead for a handler depends
// on it, never what the handler does.
QString functionCode(const QString &code, const QString &name)
{
    const qsizetype start = ppHandlerDeclaration(code, name);
    if (start < 0)
        return {};
    int depth = 0;
    for (qsizetype at = code.indexOf(QLatin1Char('{'), start); at >= 0 && at < code.size(); ++at) {
        if (code.at(at) == QLatin1Char('{'))
            ++depth;
        else if (code.at(at) == QLatin1Char('}') && --depth == 0)
            return code.mid(start, at + 1 - start);
    }
    return code.mid(start);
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
        QJSValue invoker; // made at the first call, from the parameters the event has
        QList<int> prefetch; // the fields the invoker takes first, by number
        TraEventHandler previous; // what the application had bound, back when the run detaches
        bool running = false;
    };

    // A component's read-only view, kept for as long as the component lives.
    struct View
    {
        QPointer<TComponent> component;
        QJSValue value;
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
    const QJSValue &invokerFor(Binding &binding, const TraParamList &params);
    // Fills the argument list of a call at level (its depth): kept from call to call, so that a call
    // makes no new list.
    const QJSValueList &arguments(const Binding &binding, const TraParamList &params, int level);
    QJSValue viewOf(TComponent *component);
    void writeBack(const QJSValue &value, TraParamList &params, int index);
    void fail(Binding &binding, TraParamList &params, const QString &reason);
    QString budgetReason(ScriptWatchdog::Verdict verdict) const;

    // The engine outlives every value of its own held here, and the watchdog that interrupts it.
    QPointer<TppReport> report;
    ScriptBridge bridge;
    QJSEngine engine;
    ScriptWatchdog watchdog;
    QJSValue api;
    // The prelude's functions handlers are called with, taken from api once.
    QJSValue componentView;
    QJSValue makeInvoker;
    QJSValue unchanged; // what an invoker answers when its handler changed nothing
    QJSValue absent; // what an invoker is handed for a field that could not be read
    QHash<const TComponent *, View> views;
    std::deque<QJSValueList> argumentLists; // by depth of the call
    std::deque<Binding> bindings; // a deque: the handlers bound keep their addresses
    QString scriptCode; // the script with comments and strings blanked out, where handlers' code is read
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
    makeInvoker = api.property(QStringLiteral("invoker"));
    unchanged = api.property(QStringLiteral("unchanged"));
    absent = api.property(QStringLiteral("absent"));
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
    if (!bindings.empty())
        scriptCode = ppScriptCodeOnly(scriptText);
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
            bindings.push_back(
                Binding {component, event.EventName, event.HandlerName, function, {}, {}, {}, false});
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

QJSValue TraScriptRun::Private::viewOf(TComponent *component)
{
    auto known = views.constFind(component);
    if (known != views.cend() && known->component == component)
        return known->value;
    // Only a component of the report's module has a view; another (an application's object) is null.
    const QJSValue view = bridge.Component(component->Name()) == component
        ? componentView.call({QJSValue(component->Name())})
        : QJSValue(QJSValue::NullValue);
    views.insert(component, {component, view});
    return view;
}

const QJSValue &TraScriptRun::Private::invokerFor(Binding &binding, const TraParamList &params)
{
    if (!binding.invoker.isUndefined())
        return binding.invoker;
    QStringList names;
    QJSValue byReference = engine.newArray(params.Count());
    for (int i = 0; i < params.Count(); ++i) {
        names.append(params.Params(i).Name);
        byReference.setProperty(i, params.Params(i).ByReference);
    }
    const QJSValue made = makeInvoker.call({binding.function, functionCode(scriptCode, binding.handlerName),
                                            engine.toScriptValue(names), byReference, unchanged, absent});
    if (made.isError())
        throw Exception(describeError(made));
    const QJSValue prefetch = made.property(QStringLiteral("prefetch"));
    const int count = prefetch.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
        binding.prefetch.append(prefetch.property(i).toInt());
    binding.invoker = made;
    return binding.invoker;
}

const QJSValueList &TraScriptRun::Private::arguments(const Binding &binding, const TraParamList &params,
                                                     int level)
{
    if (argumentLists.size() <= size_t(level))
        argumentLists.resize(level + 1);
    QJSValueList &values = argumentLists[level];
    values.clear();
    for (int fieldId : binding.prefetch)
        values.append(bridge.prefetch(fieldId, absent));
    const auto view = [this](TComponent *component) { return viewOf(component); };
    for (int i = 0; i < params.Count(); ++i)
        values.append(raParamToScript(engine, params, i, view));
    return values;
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
    // The call begins with reading the fields the handler names, which may raise events of their own
    // (the system pipeline's): those run inside this call, within its budget, a level deeper.
    binding.running = true;
    const bool outermost = depth++ == 0;
    if (outermost)
        watchdog.Arm();
    QJSValue result;
    QString cannotCall;
    try {
        const QJSValue &invoker = invokerFor(binding, params);
        result = invoker.call(arguments(binding, params, depth - 1));
    } catch (const std::exception &error) {
        cannotCall = QString::fromUtf8(error.what());
    }
    const ScriptWatchdog::Verdict verdict = outermost ? watchdog.Disarm() : ScriptWatchdog::Verdict::Finished;
    --depth;
    binding.running = false;

    if (!cannotCall.isEmpty()) {
        fail(binding, params, cannotCall);
        return;
    }
    if (result.isError()) {
        const QString reason = budgetReason(verdict);
        fail(binding, params, reason.isEmpty() ? describeError(result) : reason);
        return;
    }
    if (result.strictlyEquals(unchanged))
        return;
    // Only what the handler changed comes back, so a value it left alone keeps its exact type.
    try {
        int changeable = -1;
        for (int i = 0; i < params.Count(); ++i) {
            if (params.Params(i).ByReference)
                changeable = changeable == -1 ? i : -2;
        }
        if (changeable >= 0) {
            writeBack(result, params, changeable);
            return;
        }
        const int changed = result.property(0).toInt();
        for (int i = 0; i < params.Count(); ++i) {
            if (changed & (1 << i))
                writeBack(result.property(i + 1), params, i);
        }
    } catch (const std::exception &error) {
        fail(binding, params, QString::fromUtf8(error.what()));
    }
}

void TraScriptRun::Private::writeBack(const QJSValue &value, TraParamList &params, int index)
{
    const TraParam &param = params.Params(index);
    if (param.ByReference && param.Address)
        raParamFromScript(value, params, index);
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
