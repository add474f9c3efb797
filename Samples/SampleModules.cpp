// Samples/SampleModules.cpp
//
// The data modules are template texts kept as resources; a stored template is written out whole, data
// module and report, so that whoever reads it (the designer, vandrel print) needs nothing else.
#include "Samples/SampleModules.h"

#include "Host/core/Exception.h"
#include "Host/data/SqlDataSet.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"
#include "Host/template/TemplateTable.h"
#include "Source/pipes/VandrelPipes.h"

#include <QDir>
#include <QFile>

using namespace ppReportEnums;

// Resources of a static library are registered by hand, by a function outside any namespace.
static void registerSampleResources()
{
    Q_INIT_RESOURCE(samples);
}

namespace {

QString dataModuleText(TqxaSampleKind kind)
{
    // The static local is initialised on the first call only, so the resources are registered once
    // before the first resource path is opened, however many modules are read afterwards.
    static const bool registered = (registerSampleResources(), true);
    Q_UNUSED(registered);
    // Only Standard selects the standard data module; Calendars, the only other kind, selects the
    // calendar one.
    const QString path = kind == TqxaSampleKind::Standard ? QStringLiteral(":/samples/StandardSamples.rtm")
                                                          : QStringLiteral(":/samples/CalendarSamples.rtm");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The samples' data module %1 is missing").arg(path));
    // The whole resource is read and decoded as UTF-8; an empty resource yields an empty text
    // rather than an error.
    return QString::fromUtf8(file.readAll());
}

// The system pipeline counts the copies and pages of the report it is attached to.
void attachSystemPipeline(TComponent *module, TppReport *report)
{
    // The pipeline is found by its component name; when it is missing or of another type, the cast
    // yields null and the report is left without one, with no error.
    if (auto *systemInfo
        = qobject_cast<TQxSystemPipeline *>(module->FindComponent(QStringLiteral("ppSystemInfo"))))
        systemInfo->SetReport(report);
}

std::unique_ptr<TComponent> dataModule(TqxaSampleKind kind)
{
    // The component read from the module text is owned by the returned pointer from here on.
    return std::unique_ptr<TComponent>(ppReadComponent(dataModuleText(kind)));
}

} // namespace

QString qxaSampleTypeName(TqxaSampleKind kind)
{
    // These strings are the Type values the templates are stored under, so they must match what
    // readers filter qxaReports by.
    return kind == TqxaSampleKind::Standard ? QStringLiteral("Standard") : QStringLiteral("Calendars");
}

std::unique_ptr<TComponent> qxaComposeSampleModule(TqxaSampleKind kind, const QString &reportText)
{
    // The report goes into the module's text as the module's last object, so that its pipeline names
    // are read where the pipelines are.
    QString moduleText = dataModuleText(kind).trimmed();
    // The search finds the module's final closing line; the report text is spliced in just before
    // it. For example, "object M\n  ...\nend" keeps "object M\n  ..." and appends the indented
    // report and a fresh "\nend".
    const qsizetype lastEnd = moduleText.lastIndexOf(QLatin1String("\nend"));
    if (lastEnd < 0)
        throw Exception(QStringLiteral("The samples' data module does not end with 'end'"));
    QString indentedReport;
    // Each report line gets a newline and two spaces in front, nesting it one level inside the
    // module's object.
    for (const QString &line : reportText.trimmed().split(QLatin1Char('\n')))
        indentedReport += QStringLiteral("\n  ") + line;
    std::unique_ptr<TComponent> module(
        ppReadComponent(moduleText.left(lastEnd) + indentedReport + QStringLiteral("\nend\n")));
    TppReport *report = nullptr;
    // The first component that casts to TppReport is taken; later ones are ignored.
    for (int i = 0; i < module->ComponentCount() && !report; ++i)
        report = qobject_cast<TppReport *>(module->Components(i));
    if (!report)
        throw Exception(QStringLiteral("A sample template must hold a report"));
    attachSystemPipeline(module.get(), report);
    return module;
}

std::unique_ptr<TComponent> qxaNewSampleModule(TqxaSampleKind kind)
{
    std::unique_ptr<TComponent> module = dataModule(kind);
    // The report is created with the module as its owner argument, named Report and set to two
    // passes before its three bands are added.
    auto *report = new TppReport(module.get());
    report->SetName(QStringLiteral("Report"));
    report->SetPassSetting(psTwoPass);
    (new TppHeaderBand(report))->SetName(QStringLiteral("Header"));
    (new TppDetailBand(report))->SetName(QStringLiteral("Detail"));
    (new TppFooterBand(report))->SetName(QStringLiteral("Footer"));
    attachSystemPipeline(module.get(), report);
    return module;
}

QList<TqxaSampleTemplateFile> qxaSampleTemplateFiles()
{
    using enum TqxaSampleKind;
    // Each entry's kind gives the stored Type and its report name the ReportName, which together
    // form qxaReports' primary key, so no two entries may share both.
    return {
        {Standard, QStringLiteral("System Pipeline Info"), QStringLiteral("SystemPipelineInfo.rtm")},
        {Standard, QStringLiteral("Order Invoices"), QStringLiteral("OrderInvoices.rtm")},
        {Standard, QStringLiteral("Order Letters"), QStringLiteral("OrderLetters.rtm")},
        {Standard, QStringLiteral("Client List"), QStringLiteral("ClientList.rtm")},
        {Standard, QStringLiteral("Vendor Invoices"), QStringLiteral("VendorInvoices.rtm")},
        {Calendars, QStringLiteral("Calendar 8 1/2 x 14"), QStringLiteral("Calendar.rtm")},
        {Calendars, QStringLiteral("Order Calendar"), QStringLiteral("OrderCalendar.rtm")},
    };
}

void qxaStoreSampleTemplates(const QString &databasePath, const QString &templatesFolder)
{
    // The settings point at qxaReports and its Type, ReportName and Report columns, as the schema
    // in SamplesDatabase.cpp declares them.
    TSqlDatabase database;
    database.SetDatabaseName(databasePath);
    TppTemplateDatabaseSettings settings;
    settings.SetDatabase(&database);
    settings.SetTableName(QStringLiteral("qxaReports"));
    settings.SetNameField(QStringLiteral("ReportName"));
    settings.SetTemplateField(QStringLiteral("Report"));
    settings.SetFilterField(QStringLiteral("Type"));
    for (const TqxaSampleTemplateFile &file : qxaSampleTemplateFiles()) {
        const QString path = QDir(templatesFolder).filePath(file.fileName);
        QFile reportFile(path);
        // A file that cannot be opened stops the run; templates earlier in the list are already
        // saved by then.
        if (!reportFile.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read '%1': %2").arg(path, reportFile.errorString()));
        try {
            const std::unique_ptr<TComponent> module
                = qxaComposeSampleModule(file.kind, QString::fromUtf8(reportFile.readAll()));
            settings.SetFilterValue(qxaSampleTypeName(file.kind));
            settings.SetName(file.reportName);
            ppSaveComponentToTable(module.get(), settings);
        } catch (const Exception &error) {
            // Any failure while composing or saving is raised again with the file's path in front
            // of its message.
            throw Exception(QStringLiteral("%1: %2").arg(path, error.Message()));
        }
    }
    database.Close();
}
