// Samples/SampleModules.h
#pragma once
#include <QList>
#include <QString>

#include <memory>

class TComponent;

// The two kinds of sample, each with the data its reports print from: the standard samples' order,
// client, catalogue, letter and vendor pipelines, and the calendar samples' calendar with the orders and
// invoices of each day. A stored template is the kind's data module with one report in it, so it opens
// in the designer and prints on its own; the module's database is the sample database, named relative
// to the folder the template is kept in.
enum class TqxaSampleKind { Standard, Calendars };

// The Type of the kind's rows in qxaReports: "Standard" or "Calendars".
QString qxaSampleTypeName(TqxaSampleKind kind);

// A new module of kind: its data components, and report read from reportText (the template text of a
// report alone) into it, with the system pipeline attached to that report. Raises Exception when the
// text cannot be read or holds no report.
std::unique_ptr<TComponent> qxaComposeSampleModule(TqxaSampleKind kind, const QString &reportText);

// A module of kind with an empty report of header, detail and footer bands: what the designer starts
// a new template from.
std::unique_ptr<TComponent> qxaNewSampleModule(TqxaSampleKind kind);

// The stored templates, each read from a file in the samples' templates folder.
struct TqxaSampleTemplateFile
{
    TqxaSampleKind kind;
    QString reportName;
    QString fileName;
};
QList<TqxaSampleTemplateFile> qxaSampleTemplateFiles();

// Writes every template of qxaSampleTemplateFiles from templatesFolder into the qxaReports table of the
// database at databasePath, each composed with its kind's data module. Needs the component set started.
// Raises Exception naming the file that failed.
void qxaStoreSampleTemplates(const QString &databasePath, const QString &templatesFolder);
