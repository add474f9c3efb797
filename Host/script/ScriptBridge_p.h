// Host/script/ScriptBridge_p.h
#pragma once
#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QJSEngine;
class TComponent;
class TppDataPipeline;

// What a script may read of the report: field values of the pipelines and published properties of the
// components, found by name among everything the report's module owns. The script never holds this
// object: the prelude keeps it inside a closure and offers read-only views instead, so that none of
// the object's own slots (deleteLater) can be reached.
class ScriptBridge : public QObject
{
    Q_OBJECT

public:
    // Looks through root and everything it owns, at any depth.
    ScriptBridge(QJSEngine *engine, TComponent *root);

    QStringList PipelineNames() const;
    QStringList ComponentNames() const;
    TComponent *Component(const QString &name) const;

    // What cannot be read comes back as an error object (a ReferenceError for a name the module does
    // not have), which the prelude throws: an exception raised from here would not reach every caller.
    Q_INVOKABLE bool hasPipeline(const QString &pipeline) const;
    Q_INVOKABLE bool hasComponent(const QString &component) const;
    Q_INVOKABLE QJSValue field(const QString &pipeline, const QString &field);
    // A number for a field of a pipeline that valueOf reads by; -1 when there is no such field.
    Q_INVOKABLE int fieldId(const QString &pipeline, const QString &field);
    // The current value of the field fieldId numbered: a number crosses into the engine far more
    // cheaply than two names.
    Q_INVOKABLE QJSValue valueOf(int fieldId);
    // The value valueOf would give, read for a handler before it runs; absent when it cannot be read
    // (the handler then reads it itself, and meets the error).
    QJSValue prefetch(int fieldId, const QJSValue &absent);
    Q_INVOKABLE QStringList fieldNames(const QString &pipeline);
    Q_INVOKABLE QJSValue property(const QString &component, const QString &property);
    Q_INVOKABLE QStringList propertyNames(const QString &component) const;
    // console.log and its kin: a line on the "vandrel.script" logging category.
    Q_INVOKABLE void log(const QString &text) const;

private:
    void collect(TComponent *owner);
    TppDataPipeline *pipelineNamed(const QString &name);
    bool hasField(TppDataPipeline *pipeline, const QString &field);
    QJSValue valueIn(TppDataPipeline *pipeline, const QString &field);

    QJSEngine *FEngine;
    // By name in lower case: names compare without regard to case, as the engine's do.
    QHash<QString, QPointer<TppDataPipeline>> FPipelines;
    QHash<QString, QPointer<TComponent>> FComponents;
    QStringList FPipelineNames;
    QStringList FComponentNames;
    QJSValue FFailure; // why pipelineNamed found none
    QString FLastPipelineName; // as the script spelt it
    QPointer<TppDataPipeline> FLastPipeline;
    QHash<TppDataPipeline *, QStringList> FFieldNames; // what each pipeline named when last asked
    struct NumberedField
    {
        QPointer<TppDataPipeline> pipeline;
        QString name;
    };
    QList<NumberedField> FNumberedFields; // by fieldId
};
