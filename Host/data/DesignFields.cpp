// Host/data/DesignFields.cpp
//
// The describers designers add, each living as long as its designer.
#include "Host/data/DesignFields.h"

#include "Host/data/DataPipeline.h"

#include <QObject>
#include <QPointer>

#include <utility>

namespace {

QList<std::pair<QPointer<QObject>, TppDesignFieldDescriber>> &describers()
{
    static QList<std::pair<QPointer<QObject>, TppDesignFieldDescriber>> list;
    return list;
}

} // namespace

void ppAddDesignFieldDescriber(QObject *owner, TppDesignFieldDescriber describer)
{
    if (!owner || !describer)
        return;
    // A designer that closed takes its describer with it.
    describers().removeIf([](const auto &entry) { return entry.first.isNull(); });
    describers().append({owner, std::move(describer)});
}

QList<TppFieldDescription> ppDescribeDesignFields(TppDataPipeline *pipeline)
{
    QList<TppFieldDescription> fields;
    if (!pipeline)
        return fields;
    // A copy: a describer may add or remove describers while it answers.
    const auto current = describers();
    for (const auto &[owner, describer] : current) {
        fields.clear();
        if (owner && describer(pipeline, fields))
            return fields;
    }
    return {};
}

TppDataType ppDesignFieldDataType(TppDataPipeline *pipeline, const QString &fieldName)
{
    if (!pipeline || fieldName.isEmpty())
        return dtNotKnown;
    if (const TppDataType known = pipeline->GetFieldDataType(fieldName); known != dtNotKnown)
        return known;
    // A table closed in the designer knows no field: the designer describes it from the schema.
    for (const TppFieldDescription &field : ppDescribeDesignFields(pipeline)) {
        if (field.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return field.dataType;
    }
    return dtNotKnown;
}
