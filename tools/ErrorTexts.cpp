// tools/ErrorTexts.cpp
//
// Error texts on printed pages, as the user reads of them. Components print an error as text instead of
// stopping the report, so that one bad value does not cost the whole run; the report keeps where each
// one printed, and this names the pipeline and field it came from.
#include "tools/ErrorTexts.h"

#include "Host/data/DataPipeline.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "tools/PageRanges.h"

#include <QRegularExpression>

namespace {

QString nameOf(const QObject *object)
{
    return object ? object->objectName() : QString();
}

} // namespace

ErrorTextFindings::ErrorTextFindings(TComponent *module, const TppReport &report, const PageRanges &pages)
    : FModule(module), FReport(report)
{
    QStringList findings;
    QList<int> times; // how often each finding was printed
    for (const TppPrintError &error : report.PrintErrors()) {
        if (!pages.IsEmpty() && !pages.Contains(error.PageNo))
            continue;
        ++FCount;
        const QString finding
            = QStringLiteral("page %1, %2: %3").arg(error.PageNo).arg(describeSource(error), error.Text);
        if (const qsizetype known = findings.indexOf(finding); known >= 0) {
            ++times[known];
            continue;
        }
        findings.append(finding);
        times.append(1);
    }
    for (qsizetype i = 0; i < findings.size(); ++i)
        FLines.append(times.at(i) > 1 ? QStringLiteral("%1 (%2 times)").arg(findings.at(i)).arg(times.at(i))
                                      : findings.at(i));
    // The report keeps only its first errors; the others are counted, wherever they printed.
    if (const int unlisted = report.PrintErrorCount() - int(report.PrintErrors().size()); unlisted > 0) {
        FCount += unlisted;
        FLines.append(QStringLiteral("and %1 more not listed").arg(unlisted));
    }
}

QString ErrorTextFindings::Summary() const
{
    return QStringLiteral("The report printed %1 error text%2")
        .arg(FCount)
        .arg(FCount == 1 ? QString() : QStringLiteral("s"));
}

// "component LetterBody, pipeline Letters, field Balanse": the component, and what it reads — the merge
// field whose value the error stands for, when the component said which; else its own pipeline and
// field, or else the first merge field of its text that names no pipeline or field of the module (or
// every merge field, when each does and a value failed its format).
QString ErrorTextFindings::describeSource(const TppPrintError &error) const
{
    const TppComponent *component = error.Component;
    if (!component)
        return QStringLiteral("component unknown");
    QString source = QStringLiteral("component %1").arg(component->Name());
    if (!error.ReferenceFieldName.isEmpty() || !error.ReferencePipelineName.isEmpty())
        return source
            + QStringLiteral(", pipeline %1, field %2")
                  .arg(error.ReferencePipelineName, error.ReferenceFieldName);
    const QString pipelineName = nameOf(qvariant_cast<QObject *>(component->property("DataPipeline")));
    const QString fieldName = component->property("DataField").toString();
    if (!fieldName.isEmpty())
        return source + QStringLiteral(", pipeline %1, field %2").arg(pipelineName, fieldName);

    static const QRegularExpression reference(QStringLiteral(R"(\{([^{}:]+)(?::[^{}]*)?\})"));
    QStringList references;
    const QString caption = ppCaptionText(*component); // a rich text's fields are in its text
    auto matches = reference.globalMatch(caption);
    while (matches.hasNext()) {
        const QString name = matches.next().captured(1).trimmed();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        const TppReport *report = component->Report() ? component->Report() : &FReport;
        const QString pipeline = dot < 0 ? nameOf(report->DataPipeline()) : name.left(dot);
        const QString field = dot < 0 ? name : name.mid(dot + 1);
        TppDataPipeline *found = nullptr;
        for (TppDataPipeline *candidate : FModule->findChildren<TppDataPipeline *>()) {
            if (candidate->Name().compare(pipeline, Qt::CaseInsensitive) == 0)
                found = candidate;
        }
        if (!found || !found->FieldObjectForFieldName(field))
            return source + QStringLiteral(", pipeline %1, field %2").arg(pipeline, field);
        references.append(pipeline + QLatin1Char('.') + field);
    }
    if (!references.isEmpty())
        source += QStringLiteral(", fields %1").arg(references.join(QStringLiteral(", ")));
    return source;
}
