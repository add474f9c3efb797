// Host/report/ReportTemplate.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QString>

class TppReport;
class TppTemplateDatabaseSettings;
Q_MOC_INCLUDE("Host/template/TemplateTable.h")

// Where a report's template is kept — a file, or a row of a database table — and the operations that
// store the report there and build it again from what is stored. Loading replaces the report's bands,
// groups, components, own pipelines and settings with the stored ones, but keeps these settings: they
// say where the template came from. A load that fails, for whatever reason, leaves the report as it was.
class VANDREL_HOST_EXPORT TppTemplate : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(TppTemplateDatabaseSettings *DatabaseSettings READ DatabaseSettings)

public:
    // The template of report, which owns it.
    explicit TppTemplate(TppReport *report = nullptr);

    // The report the template loads and saves; nullptr for a template of no report.
    TppReport *Report() const { return FReport; }
    // The template file SaveToFile writes and LoadFromFile reads.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName) { FFileName = fileName; }
    // The template table row SaveToDatabase writes and LoadFromDatabase reads.
    TppTemplateDatabaseSettings *DatabaseSettings() const { return FDatabaseSettings; }

    // Raise Exception when no file name or no report is set, or with the reason the file could not be
    // written or read.
    void SaveToFile();
    void LoadFromFile();
    // Raise Exception when no report is set, or with the reason the row could not be stored or read
    // (an unknown table or field, a missing row, SQLite's words).
    void SaveToDatabase();
    void LoadFromDatabase();

    void Assign(const TPersistent *source) override;

private:
    TppReport *requireReport() const;
    // Takes over what a template read for the report holds, and frees it.
    void replaceReportWith(TComponent *loaded);

    TppReport *FReport;
    QString FFileName;
    TppTemplateDatabaseSettings *FDatabaseSettings;
};

// A module read from (or stored to) a row of a template table as a whole, not through a report's own
// template: each of its reports takes the row's name, as a report its template loads keeps where it
// came from. What the system pipeline's "Template Name" prints. Only the name: the table's database
// belongs to whoever read the row.
VANDREL_HOST_EXPORT void ppNoteTemplateName(TComponent *module, const QString &name);
