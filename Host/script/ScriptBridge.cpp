// Host/script/ScriptBridge.cpp
//
// The report as a script reads it: pipelines' fields and components' properties, by name.
#include "Host/script/ScriptBridge_p.h"

#include "Host/data/DataPipeline.h"
#include "Host/model/Component.h"
#include "Host/script/ScriptValues_p.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QMetaProperty>

// The category the log slot writes to at info level, so Qt logging rules can switch script output
// on or off.
Q_LOGGING_CATEGORY(lcScript, "vandrel.script")

ScriptBridge::ScriptBridge(QJSEngine *engine, TComponent *root) : FEngine(engine)
{
    // Without a root every map stays empty, so each lookup ends in a ReferenceError.
    if (root)
        collect(root);
}

// Walks depth first: each component is recorded before those it owns, and they all come before its
// next sibling. The name lists keep the order of this walk.
void ScriptBridge::collect(TComponent *owner)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent *component = owner->Components(i);
        const QString name = component->Name();
        if (!name.isEmpty()) {
            // The first of a name wins, as a search from the module down finds it.
            const QString key = name.toLower();
            // A pipeline goes into both maps, each with its own duplicate check. A pipeline that
            // shares its name with an earlier component of another kind still becomes the pipeline
            // under that key.
            if (auto *pipeline = qobject_cast<TppDataPipeline *>(component);
                pipeline && !FPipelines.contains(key)) {
                FPipelines.insert(key, pipeline);
                // The lists keep each name as written, while the keys are lower case.
                FPipelineNames.append(name);
            }
            if (!FComponents.contains(key)) {
                FComponents.insert(key, component);
                FComponentNames.append(name);
            }
        }
        collect(component);
    }
}

QStringList ScriptBridge::PipelineNames() const
{
    return FPipelineNames;
}

QStringList ScriptBridge::ComponentNames() const
{
    return FComponentNames;
}

TComponent *ScriptBridge::Component(const QString &name) const
{
    // A missing name, or a component destroyed since it was collected, gives nullptr through the
    // QPointer.
    return FComponents.value(name.toLower());
}

bool ScriptBridge::hasPipeline(const QString &pipeline) const
{
    return FPipelines.value(pipeline.toLower()) != nullptr;
}

bool ScriptBridge::hasComponent(const QString &component) const
{
    return Component(component) != nullptr;
}

TppDataPipeline *ScriptBridge::pipelineNamed(const QString &name)
{
    // A handler reads the same pipeline again and again: the last one is found without a new string.
    if (FLastPipeline && name == FLastPipelineName)
        return FLastPipeline;
    TppDataPipeline *pipeline = FPipelines.value(name.toLower());
    // The name is remembered even when nothing is found. But the null FLastPipeline makes the next
    // call look it up again.
    FLastPipelineName = name;
    FLastPipeline = pipeline;
    // FFailure is only overwritten on a miss, so a caller must read it straight after the null
    // return.
    if (!pipeline)
        FFailure
            = FEngine->newErrorObject(QJSValue::ReferenceError, QStringLiteral("no pipeline %1").arg(name));
    return pipeline;
}

QJSValue ScriptBridge::field(const QString &pipeline, const QString &field)
{
    TppDataPipeline *found = pipelineNamed(pipeline);
    if (!found)
        return FFailure;
    return valueIn(found, field);
}

int ScriptBridge::fieldId(const QString &pipeline, const QString &field)
{
    TppDataPipeline *found = pipelineNamed(pipeline);
    if (!found || !hasField(found, field))
        return -1;
    // Each call appends a new entry, even for a field that already has a number. Asking twice for
    // the same field gives 0 and then 1.
    FNumberedFields.append({found, field});
    return static_cast<int>(FNumberedFields.size() - 1);
}

QJSValue ScriptBridge::valueOf(int fieldId)
{
    if (fieldId < 0 || fieldId >= FNumberedFields.size())
        return FEngine->newErrorObject(QJSValue::ReferenceError,
                                       QStringLiteral("no field numbered %1").arg(fieldId));
    const NumberedField &numbered = FNumberedFields.at(fieldId);
    // The pipeline was destroyed after the field was numbered.
    if (!numbered.pipeline)
        return FEngine->newErrorObject(QJSValue::ReferenceError,
                                       QStringLiteral("the pipeline of field %1 is gone").arg(numbered.name));
    return valueIn(numbered.pipeline, numbered.name);
}

QJSValue ScriptBridge::prefetch(int fieldId, const QJSValue &absent)
{
    if (fieldId < 0 || fieldId >= FNumberedFields.size())
        return absent;
    const NumberedField &numbered = FNumberedFields.at(fieldId);
    if (!numbered.pipeline)
        return absent;
    // Any exception while reading becomes absent, so the handler's own read is the one that raises
    // the error.
    try {
        return raVariantToScript(*FEngine, numbered.pipeline->GetFieldValue(numbered.name));
    } catch (const std::exception &) {
        return absent;
    }
}

QJSValue ScriptBridge::valueIn(TppDataPipeline *found, const QString &field)
{
    try {
        // hasField may ask the pipeline for its names, so it runs inside the try with the read.
        if (!hasField(found, field))
            return FEngine->newErrorObject(
                QJSValue::ReferenceError,
                QStringLiteral("no field %1 in pipeline %2").arg(field, found->Name()));
        return raVariantToScript(*FEngine, found->GetFieldValue(field));
    } catch (const std::exception &error) {
        return FEngine->newErrorObject(QJSValue::GenericError, QString::fromUtf8(error.what()));
    }
}

bool ScriptBridge::hasField(TppDataPipeline *pipeline, const QString &field)
{
    // The names are asked of the pipeline again only when one is not among those it gave last.
    QStringList &names = FFieldNames[pipeline];
    // The exact match is tried first as the cheaper test. When the list does not hold the name, it
    // is rebuilt from the pipeline, so a field added later is still found.
    if (names.contains(field) || names.contains(field, Qt::CaseInsensitive))
        return true;
    names.clear();
    pipeline->GetFieldNames(names);
    return names.contains(field, Qt::CaseInsensitive);
}

QStringList ScriptBridge::fieldNames(const QString &pipeline)
{
    QStringList names;
    if (TppDataPipeline *found = pipelineNamed(pipeline)) {
        try {
            found->GetFieldNames(names);
        } catch (const std::exception &) {
            names.clear(); // a pipeline that cannot tell its fields offers none
        }
    }
    return names;
}

QJSValue ScriptBridge::property(const QString &component, const QString &property)
{
    TComponent *found = Component(component);
    if (!found)
        return FEngine->newErrorObject(QJSValue::ReferenceError,
                                       QStringLiteral("no component %1").arg(component));
    const QMetaObject *meta = found->metaObject();
    // Unlike component names, property names must match exactly, since indexOfProperty compares
    // case-sensitively.
    const int index = meta->indexOfProperty(property.toLatin1().constData());
    if (index < 0)
        return FEngine->newErrorObject(QJSValue::ReferenceError,
                                       QStringLiteral("%1 has no property %2").arg(found->Name(), property));
    try {
        return raPropertyToScript(*FEngine, meta->property(index), found);
    } catch (const std::exception &error) {
        return FEngine->newErrorObject(QJSValue::GenericError, QString::fromUtf8(error.what()));
    }
}

QStringList ScriptBridge::propertyNames(const QString &component) const
{
    QStringList names;
    if (const TComponent *found = Component(component)) {
        const QMetaObject *meta = found->metaObject();
        // The loop runs from index 0, so inherited properties are included, QObject's objectName
        // among them.
        for (int i = 0; i < meta->propertyCount(); ++i)
            names.append(QString::fromLatin1(meta->property(i).name()));
    }
    return names;
}

void ScriptBridge::log(const QString &text) const
{
    // noquote writes the text without the quotes the stream would otherwise add around a QString.
    qCInfo(lcScript).noquote() << text;
}
