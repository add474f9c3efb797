// Host/data/DesignFields.h
//
// What fields a pipeline offers while nothing of its template runs. In a designer the data sets stay
// closed, so a pipeline over a closed SQL table has no field objects; the designer can still tell its
// columns from the database's schema. Dialogs that let the user pick a field ask here, without knowing
// the designer.
#pragma once
#include "Host/core/DataType.h"
#include "Host/core/HostExport.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;
class TppDataPipeline;

// A field a pipeline offers, named and typed as its field object would be.
struct VANDREL_HOST_EXPORT TppFieldDescription
{
    // The field's name.
    QString name;
    // The field's type, as its field object would have it.
    TppDataType dataType = dtNotKnown;
};

// Fills fields for a pipeline it knows and returns true; false for any other pipeline.
using TppDesignFieldDescriber
    = std::function<bool(TppDataPipeline *pipeline, QList<TppFieldDescription> &fields)>;

// Adds a describer that answers as long as owner (a designer window) lives.
VANDREL_HOST_EXPORT void ppAddDesignFieldDescriber(QObject *owner, TppDesignFieldDescriber describer);

// The fields of pipeline as the first describer that knows it tells them; empty when none does.
VANDREL_HOST_EXPORT QList<TppFieldDescription> ppDescribeDesignFields(TppDataPipeline *pipeline);

// The data type of pipeline's field called fieldName (ignoring case): as the pipeline knows it, else as
// its describer tells it; dtNotKnown when neither knows the field.
VANDREL_HOST_EXPORT TppDataType ppDesignFieldDataType(TppDataPipeline *pipeline, const QString &fieldName);
