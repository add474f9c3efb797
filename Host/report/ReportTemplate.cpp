// Host/report/ReportTemplate.cpp
//
// A report's template file or table row: saving the report there, and loading it back in place.
#include "Host/report/ReportTemplate.h"

#include "Host/core/Exception.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "Host/template/TemplateTable.h"

#include <memory>

TppTemplate::TppTemplate(TppReport *report)
    : TPersistent(report), FReport(report), FDatabaseSettings(new TppTemplateDatabaseSettings(this))
{
}

void TppTemplate::Assign(const TPersistent *source)
{
    if (qobject_cast<const TppTemplate *>(source)) {
        ppAssignPublishedProperties(this, source);
        return;
    }
    TPersistent::Assign(source);
}

// Every save and load passes through here first, so a template with no report raises before any
// file or table is touched.
TppReport *TppTemplate::requireReport() const
{
    if (!FReport)
        throw Exception(QStringLiteral("The template belongs to no report"));
    return FReport;
}

void TppTemplate::SaveToFile()
{
    TppReport *report = requireReport();
    if (FFileName.isEmpty())
        throw Exception(QStringLiteral("No template file name given for report '%1'").arg(report->Name()));
    // The guard stays in scope across the write and ends when the function leaves, whether it
    // returns or throws.
    const TppReport::SavingTemplate saving(report);
    ppSaveComponentToFile(report, FFileName);
}

void TppTemplate::LoadFromFile()
{
    TppReport *report = requireReport();
    if (FFileName.isEmpty())
        throw Exception(QStringLiteral("No template file name given for report '%1'").arg(report->Name()));
    // The file is read with no owner; replaceReportWith takes ownership of what it yields.
    replaceReportWith(ppLoadComponentFromFile(FFileName, nullptr));
}

void TppTemplate::SaveToDatabase()
{
    TppReport *report = requireReport();
    const TppReport::SavingTemplate saving(report);
    ppSaveComponentToTable(report, *FDatabaseSettings);
}

void TppTemplate::LoadFromDatabase()
{
    // Called only for its check; replaceReportWith works on FReport directly.
    requireReport();
    replaceReportWith(ppLoadComponentFromTable(*FDatabaseSettings, nullptr));
}

void TppTemplate::replaceReportWith(TComponent *loaded)
{
    // Ownership is taken before the type check, so the loaded component is freed on every path:
    // the mismatch throw, or after its contents are taken over.
    std::unique_ptr<TComponent> owned(loaded);
    auto *source = qobject_cast<TppReport *>(loaded);
    if (!source)
        throw Exception(QStringLiteral("The template holds a %1, not a report").arg(loaded->ClassName()));
    FReport->TakeOverContents(source);
}

void ppNoteTemplateName(TComponent *module, const QString &name)
{
    if (!module)
        return;
    // findChildren searches the whole tree but never includes the module itself, so a module that
    // is a report is added at the front.
    QList<TppReport *> reports = module->findChildren<TppReport *>();
    if (auto *report = qobject_cast<TppReport *>(module))
        reports.prepend(report);
    for (TppReport *report : std::as_const(reports)) {
        // Only top-level reports take the name.
        if (!report->ParentReport()) // a child report prints as part of its parent
            report->Template()->DatabaseSettings()->SetName(name);
    }
}
