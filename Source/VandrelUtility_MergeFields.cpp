// Source/VandrelUtility_MergeFields.cpp
//
// Building and splitting merge-field references, and filling the lists from which designers pick
// pipelines and fields.
#include "Source/VandrelUtility.h"

#include "Host/data/DataModule.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/Field.h"
#include "Host/report/CustomReport.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"

// Builds a reference such as {Orders.Total:0.00}: the pipeline name and a full stop are left out
// when pipeline is null or is mainPipeline, the field name when field is null, and the colon when
// the trimmed format is empty, so mainPipeline's Date with no format gives {Date}.
QString QxMakeMergeField(const TppDataPipeline *mainPipeline, const TppDataPipeline *pipeline,
                         const TppField *field, const QString &format)
{
    const QString trimmedFormat = format.trimmed();
    QString result = QStringLiteral("{");
    if (pipeline && pipeline != mainPipeline)
        result += pipeline->Name() + QLatin1Char('.');
    if (field)
        result += field->FieldName();
    if (!trimmedFormat.isEmpty())
        result += QLatin1Char(':') + trimmedFormat;
    return result + QLatin1Char('}');
}

void QxMergeFieldBreakIntoConstituents(const QString &text, const TppDataPipeline *mainPipeline,
                                       QString &pipelineName, QString &fieldName, QString &format)
{
    // All three outputs start empty, so text that does not open with a brace leaves them empty.
    pipelineName.clear();
    fieldName.clear();
    format.clear();
    QString rest = text.trimmed();
    if (!rest.startsWith(QLatin1Char('{')))
        return;

    // A full stop after the first colon belongs to the format ({Time:hh.nn}).
    qsizetype dot = rest.indexOf(QLatin1Char('.'));
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    // A full stop before the first colon ends the pipeline name; no full stop means the main
    // pipeline's name, or an empty one when mainPipeline is null.
    if (dot >= 0 && colon >= 0 && dot > colon)
        dot = -1;

    if (dot < 0) {
        if (mainPipeline)
            pipelineName = mainPipeline->Name();
        rest.remove(0, 1);
    } else {
        // For {Orders.Total:0.00}, dot is 7, giving "Orders" and leaving "Total:0.00}".
        pipelineName = rest.mid(1, dot - 1);
        rest.remove(0, dot + 1);
    }

    // What is left is "Field}" or "Field:format}", the closing brace being whatever comes last.
    qsizetype fieldEnd = rest.indexOf(QLatin1Char(':'));
    // Without a colon the field runs up to the last character, which is dropped unchecked as the
    // brace.
    if (fieldEnd < 0)
        fieldEnd = rest.size() - 1;
    // Text of a lone "{" ends here with field and format empty.
    if (rest.isEmpty())
        return;
    fieldName = rest.left(fieldEnd);
    rest.remove(0, fieldEnd + 1);
    // "Total:0.00}" yields field "Total" and format "0.00", the last character again dropped.
    format = rest.left(rest.size() - 1);
}

namespace {

// Undoes the list's BeginUpdate however the filling ends.
class ListUpdate
{
public:
    explicit ListUpdate(TStrings &list) : FList(list) { FList.BeginUpdate(); }
    ~ListUpdate() { FList.EndUpdate(); }
    // Not copyable, as a copy would call EndUpdate a second time.
    ListUpdate(const ListUpdate &) = delete;
    ListUpdate &operator=(const ListUpdate &) = delete;

private:
    TStrings &FList;
};

// Visible pipelines are added under their names with the pipeline as object; a report's
// data-module pipelines are added with no visibility or duplicate check.
void appendPipelinesOfOwner(TComponent *owner, TStrings &list)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent *component = owner->Components(i);
        if (auto *pipeline = qobject_cast<TppDataPipeline *>(component)) {
            if (pipeline->Visible())
                list.Add(pipeline->Name(), pipeline);
        } else if (auto *report = qobject_cast<TppCustomReport *>(component)) {
            QList<TppDataPipeline *> reportPipelines;
            report->GetRBDataModulePipelines(reportPipelines);
            for (TppDataPipeline *pipeline : std::as_const(reportPipelines))
                list.Add(pipeline->Name(), pipeline);
        }
    }
}

void appendPipelinesOfDataModules(TStrings &list)
{
    const QList<TDataModule *> modules = ppDataModules();
    for (TDataModule *module : modules) {
        for (int i = 0; i < module->ComponentCount(); ++i) {
            auto *pipeline = qobject_cast<TppDataPipeline *>(module->Components(i));
            // IndexOf ignores case, as pipeline names in references do.
            if (pipeline && pipeline->Visible() && list.IndexOf(pipeline->Name()) < 0)
                list.Add(pipeline->Name(), pipeline);
        }
    }
}

} // namespace

// The list is not cleared: entries are appended, the owner's first, so a data-module pipeline of
// an already listed name is skipped.
void QxBuildPipelineList(TComponent *owner, TStrings *list)
{
    if (!list)
        return;
    ListUpdate update(*list);
    if (owner)
        appendPipelinesOfOwner(owner, *list);
    if (QxSearchDataModules)
        appendPipelinesOfDataModules(*list);
}

// Climbs to the outermost parent report and returns its owner, or that report itself when it has
// none; a component without a report gives its own owner.
TComponent *QxPipelineOwner(const TppComponent *component)
{
    if (!component)
        return nullptr;
    TppReport *report = component->Report();
    while (report && report->ParentReport())
        report = report->ParentReport();
    if (!report)
        return component->Owner();
    return report->Owner() ? report->Owner() : report;
}

// Only fields whose type, as the pipeline reports it by name, is in QxPrintableTypes are appended;
// the list is not cleared.
void QxBuildFieldList(TppDataPipeline *pipeline, TStrings *list)
{
    if (!pipeline || !list)
        return;
    ListUpdate update(*list);
    for (int i = 0; i < pipeline->FieldCount(); ++i) {
        TppField *field = pipeline->Fields(i);
        if (QxPrintableTypes.contains(pipeline->GetFieldDataType(field->FieldName())))
            list->Add(field->FieldName(), field);
    }
}

bool CandidateCalendarPipeline(TppDataPipeline *pipeline)
{
    if (!pipeline)
        return false;
    bool hasDate = false;
    bool hasDayFlag = false;
    // Scans from the last field and stops once both kinds are seen: fields Date (dtDate), Name,
    // Holiday (dtBoolean) qualify, while a pipeline with no fields does not.
    for (int i = pipeline->FieldCount() - 1; i >= 0 && !(hasDate && hasDayFlag); --i) {
        switch (pipeline->Fields(i)->DataType()) {
        case dtDate:
        case dtDateTime:
            hasDate = true;
            break;
        case dtBoolean:
        case dtInteger:
        case dtLongint:
            hasDayFlag = true;
            break;
        default:
            break;
        }
    }
    return hasDate && hasDayFlag;
}
