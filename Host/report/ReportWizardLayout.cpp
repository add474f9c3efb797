// Host/report/ReportWizardLayout.cpp
//
// The report the wizard makes: a plain listing whose parts each sit in the band that prints them where
// a reader expects them. Everything is measured from the printable width of the chosen page, so that
// a landscape page spreads the same columns wider.
#include "Host/report/ReportWizardLayout.h"

#include "Host/core/Exception.h"
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/DataSet.h"
#include "Host/data/SqlDataSet.h"
#include "Host/report/Band.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/Group.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"

#include <QSet>

using namespace TppFieldEnums;
using namespace ppReportEnums;
using namespace ppSystemVariableEnums;

namespace {

constexpr int mm = 1000; // thousandths of a millimetre
constexpr int columnGapMMThou = 2 * mm;

// Component names made from what the user typed (a table or field name may hold blanks or start with
// a digit), each unique in the module.
class ComponentNames
{
public:
    QString take(const QString &wanted, const QString &suffix)
    {
        QString base;
        for (const QChar c : wanted) {
            if (c.isLetterOrNumber() && c.unicode() < 128)
                base.append(c);
            else if (c == QLatin1Char('_'))
                base.append(c);
        }
        if (base.isEmpty() || base.front().isDigit())
            base.prepend(QLatin1Char('F'));
        base += suffix;
        QString name = base;
        for (int n = 2; FUsed.contains(name.toLower()); ++n)
            name = base + QString::number(n);
        FUsed.insert(name.toLower());
        return name;
    }

private:
    QSet<QString> FUsed; // names compare without regard to case
};

// The horizontal place of one printed field: every field gets an equal share of the printable width.
struct Column
{
    int leftMMThou;
    int widthMMThou;
};

QList<Column> shareWidth(int fieldCount, int printableWidthMMThou)
{
    QList<Column> columns;
    const int share = printableWidthMMThou / fieldCount;
    for (int i = 0; i < fieldCount; ++i)
        columns.append({i * share, share - columnGapMMThou});
    return columns;
}

void setFont(TppCustomText *text, int points, bool bold)
{
    text->Font()->SetName(QStringLiteral("Arial"));
    text->Font()->SetSize(points);
    text->Font()->SetStyle(bold ? TFontStyles(ppGraphicsEnums::fsBold) : TFontStyles());
}

template<typename Band>
Band *addBand(TppReport *report, ComponentNames &names, const QString &name, int heightMMThou)
{
    auto *band = new Band(report);
    band->SetName(names.take(name, QString()));
    band->SetHeight(heightMMThou);
    return band;
}

template<typename Text>
Text *addText(TppBand *band, const QString &name, const QRect &boundsMMThou, int points, bool bold)
{
    auto *text = new Text(band);
    text->SetName(name);
    text->SetBoundsMMThou(boundsMMThou.x(), boundsMMThou.y(), boundsMMThou.width(), boundsMMThou.height());
    setFont(text, points, bold);
    return text;
}

TppLabel *addLabel(TppBand *band, const QString &name, const QString &caption, const QRect &boundsMMThou,
                   int points, bool bold)
{
    auto *label = addText<TppLabel>(band, name, boundsMMThou, points, bold);
    label->SetCaption(caption);
    return label;
}

void checkSpec(const TppReportWizardSpec &spec)
{
    if (spec.Fields.isEmpty())
        throw Exception(QStringLiteral("Choose at least one field to print"));
    if (spec.TableName.trimmed().isEmpty() && spec.SQL.trimmed().isEmpty())
        throw Exception(QStringLiteral("Choose a table or write a query"));
    if (spec.TotalsKind == TppReportWizardSpec::Totals::Sums) {
        if (spec.SumFields.isEmpty())
            throw Exception(QStringLiteral("Choose the fields to sum"));
        for (const QString &field : spec.SumFields) {
            if (!spec.Fields.contains(field))
                throw Exception(QStringLiteral("Field '%1' is summed but not printed").arg(field));
        }
    }
}

// The database, the data set, its data source and the pipeline the report prints from.
TppDBPipeline *addData(TDataModule *module, const TppReportWizardSpec &spec, ComponentNames &names)
{
    auto *database = new TSqlDatabase(module);
    database->SetName(names.take(QStringLiteral("Database"), QString()));
    database->SetDriverName(spec.DriverName);
    database->SetDatabaseName(spec.DatabaseName);
    database->SetHostName(spec.HostName);
    database->SetPort(spec.Port);
    database->SetUserName(spec.UserName);

    const bool fromTable = !spec.TableName.trimmed().isEmpty();
    const QString base = fromTable ? spec.TableName : QStringLiteral("Query");
    TSqlDataSet *dataSet = nullptr;
    if (fromTable) {
        auto *table = new TSqlTable(module);
        table->SetName(names.take(base, QStringLiteral("Table")));
        table->SetTableName(spec.TableName.trimmed());
        dataSet = table;
    } else {
        auto *query = new TSqlQuery(module);
        query->SetName(names.take(base, QString()));
        query->SetSQL(spec.SQL);
        dataSet = query;
    }
    dataSet->SetDatabase(database);
    // A group breaks wherever its value changes, so its records must come together. The data set
    // sorts in memory, which leaves the query's own text alone (an ORDER BY added to any SQL a user
    // writes could break it); within a group the rows keep the order the database gave them.
    if (!spec.GroupField.isEmpty())
        dataSet->SetIndexFieldNames(spec.GroupField);

    auto *source = new TDataSource(module);
    source->SetName(names.take(base, QStringLiteral("Source")));
    source->SetDataSet(dataSet);
    auto *pipeline = new TppDBPipeline(module);
    pipeline->SetName(names.take(base, QStringLiteral("Pipeline")));
    pipeline->SetDataSource(source);
    return pipeline;
}

// The totals of one group (or of the whole report): the count at the left, or each sum under its own
// field's column, with a caption to the left of the first of them.
void addTotals(TppBand *band, const TppReportWizardSpec &spec, const QList<Column> &columns,
               TppDataPipeline *pipeline, TppGroup *resetGroup, ComponentNames &names)
{
    const bool count = spec.TotalsKind == TppReportWizardSpec::Totals::Count;
    const int top = 1 * mm, height = 5 * mm;
    QList<int> totalledColumns;
    if (count) {
        totalledColumns.append(0);
    } else {
        for (const QString &field : spec.SumFields)
            totalledColumns.append(static_cast<int>(spec.Fields.indexOf(field)));
    }

    const QString caption = count ? QStringLiteral("Count") : QStringLiteral("Total");
    const int firstColumn = *std::min_element(totalledColumns.begin(), totalledColumns.end());
    // The caption takes the column left of the first total; when there is none, it shares the first.
    const Column captionColumn
        = firstColumn > 0 ? columns[firstColumn - 1] : Column {columns[0].leftMMThou, 20 * mm};
    addLabel(band, names.take(band->Name(), QStringLiteral("Caption")), caption,
             QRect(captionColumn.leftMMThou, top, captionColumn.widthMMThou, height), 10, true);

    for (int i = 0; i < totalledColumns.size(); ++i) {
        const int index = totalledColumns[i];
        Column column = columns[index];
        if (firstColumn == 0 && index == 0) {
            column.leftMMThou += 20 * mm;
            column.widthMMThou -= 20 * mm;
        }
        const QString field = count ? spec.Fields.first() : spec.SumFields[i];
        auto *calc = addText<TppDBCalc>(
            band, names.take(field, count ? QStringLiteral("Count") : QStringLiteral("Sum")),
            QRect(column.leftMMThou, top, column.widthMMThou, height), 10, true);
        calc->SetDataPipeline(pipeline);
        calc->SetDataField(field);
        calc->SetCalcType(count ? ppCalcEnums::ctCount : ppCalcEnums::ctSum);
        calc->SetResetGroup(resetGroup);
        if (!count)
            calc->SetAlignment(taRightJustify);
    }
}

} // namespace

std::unique_ptr<TComponent> ppBuildWizardModule(const TppReportWizardSpec &spec)
{
    checkSpec(spec);
    ComponentNames names;
    auto module = std::make_unique<TDataModule>();
    module->SetName(names.take(QStringLiteral("ReportModule"), QString()));
    TppDBPipeline *pipeline = addData(module.get(), spec, names);

    auto *report = new TppReport(module.get());
    report->SetName(names.take(QStringLiteral("Report"), QString()));
    report->SetDataPipeline(pipeline);
    // "Page N of M" needs the page count, which only a first pass learns.
    report->SetPassSetting(psTwoPass);
    TppPrinterSetup *page = report->PrinterSetup();
    page->SetOrientation(spec.Orientation);
    const QString title = spec.Title.trimmed().isEmpty() ? QStringLiteral("Report") : spec.Title.trimmed();
    page->SetDocumentName(title);
    const int printableWidth = page->PageWidth() - page->MarginLeft() - page->MarginRight();
    const QList<Column> columns = shareWidth(static_cast<int>(spec.Fields.size()), printableWidth);
    const auto rightAligned = [&spec](const QString &field) {
        return spec.TotalsKind == TppReportWizardSpec::Totals::Sums && spec.SumFields.contains(field);
    };

    auto *titleBand = addBand<TppTitleBand>(report, names, QStringLiteral("Title"), 14 * mm);
    addLabel(titleBand, names.take(QStringLiteral("Title"), QStringLiteral("Label")), title,
             QRect(0, 2 * mm, printableWidth, 9 * mm), 16, true);

    auto *header = addBand<TppHeaderBand>(report, names, QStringLiteral("Header"), 8 * mm);
    auto *detail = addBand<TppDetailBand>(report, names, QStringLiteral("Detail"), 5 * mm);
    for (int i = 0; i < spec.Fields.size(); ++i) {
        const QString &field = spec.Fields[i];
        const Column &column = columns[i];
        auto *caption = addLabel(header, names.take(field, QStringLiteral("Caption")), field,
                                 QRect(column.leftMMThou, 2 * mm, column.widthMMThou, 5 * mm), 10, true);
        auto *text = addText<TppDBText>(detail, names.take(field, QStringLiteral("Text")),
                                        QRect(column.leftMMThou, 500, column.widthMMThou, 4500), 10, false);
        text->SetDataPipeline(pipeline);
        text->SetDataField(field);
        if (rightAligned(field)) {
            caption->SetAlignment(taRightJustify);
            text->SetAlignment(taRightJustify);
        }
    }

    auto *footer = addBand<TppFooterBand>(report, names, QStringLiteral("Footer"), 10 * mm);
    auto *pageOfPages
        = addText<TppSystemVariable>(footer, names.take(QStringLiteral("PageOfPages"), QString()),
                                     QRect(printableWidth - 60 * mm, 3 * mm, 60 * mm, 5 * mm), 10, false);
    pageOfPages->SetVarType(vtPageSetDesc);
    pageOfPages->SetAlignment(taRightJustify);

    const bool totals = spec.TotalsKind != TppReportWizardSpec::Totals::None;
    if (spec.GroupField.isEmpty()) {
        if (totals) {
            auto *summary = addBand<TppSummaryBand>(report, names, QStringLiteral("Summary"), 9 * mm);
            addTotals(summary, spec, columns, pipeline, nullptr, names);
        }
        return module;
    }

    auto *group = new TppGroup(report);
    group->SetName(names.take(spec.GroupField, QStringLiteral("Group")));
    group->SetBreakName(spec.GroupField);
    group->SetDataPipeline(pipeline);
    auto *groupHeader
        = addBand<TppGroupHeaderBand>(report, names, spec.GroupField + QStringLiteral("Header"), 9 * mm);
    groupHeader->SetGroup(group);
    auto *heading = addText<TppDBText>(groupHeader, names.take(spec.GroupField, QStringLiteral("Heading")),
                                       QRect(0, 3 * mm, printableWidth, 5500), 12, true);
    heading->SetDataPipeline(pipeline);
    heading->SetDataField(spec.GroupField);
    auto *groupFooter
        = addBand<TppGroupFooterBand>(report, names, spec.GroupField + QStringLiteral("Footer"), 8 * mm);
    groupFooter->SetGroup(group);
    if (totals)
        addTotals(groupFooter, spec, columns, pipeline, group, names);
    return module;
}
