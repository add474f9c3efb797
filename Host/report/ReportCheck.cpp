// Host/report/ReportCheck.cpp
//
// What a report must hold before it prints. A template is data that anyone may have written: a length
// near the limits of int, a negative margin or a band without height would otherwise make the engine
// overflow its sums, or lay out pages that never end. Every rule names what breaks it.
#include "Host/report/ReportCheck.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/report/Band.h"
#include "Host/report/HostComponents.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "Host/report/SubReport.h"

using namespace ppBandEnums;
using namespace ppReportEnums;
using namespace ppSystemVariableEnums;

namespace {

// The smallest page side: a page smaller than a centimetre holds no line of text.
constexpr int minPaperMMThou = 10'000;

// Each rule ends here by throwing Exception with its message, so the first rule broken stops the
// check and only that rule is reported.
[[noreturn]] void refuse(const QString &message)
{
    throw Exception(message);
}

// Renders a length in thousandths of a millimetre as millimetres. For example, 6350 gives "6.35"
// and 210000 gives "210". Ten significant digits hold any int exactly, so a value shown in a
// message is never rounded.
QString mm(int lengthMMThou)
{
    return QString::number(lengthMMThou / 1000.0, 'g', 10);
}

// Falls back to the class name when the component has no name, so every message names something.
QString nameOf(const TComponent *component)
{
    return component->Name().isEmpty() ? component->ClassName() : component->Name();
}

// A size is accepted from 0 to ppMaxLengthMMThou, both ends included.
bool isLength(int lengthMMThou)
{
    return lengthMMThou >= 0 && lengthMMThou <= ppMaxLengthMMThou;
}

// A position may be negative as far as ppMaxLengthMMThou, so a position plus a size stays within
// twice that limit.
bool isPosition(int positionMMThou)
{
    return positionMMThou >= -ppMaxLengthMMThou && positionMMThou <= ppMaxLengthMMThou;
}

// Checks run in a fixed order: the paper's sides, then each margin, then the printable area, then
// the room left by the header and footer. The first one that fails throws.
void checkPaper(const TppReport &report)
{
    const TppPrinterSetup *setup = report.PrinterSetup();
    const int width = setup->PaperWidth();
    const int height = setup->PaperHeight();
    if (width < minPaperMMThou || width > ppMaxLengthMMThou || height < minPaperMMThou
        || height > ppMaxLengthMMThou)
        refuse(QStringLiteral("Report '%1': paper of %2 x %3 mm cannot print; each side must be from %4 to "
                              "%5 mm")
                   .arg(nameOf(&report), mm(width), mm(height), mm(minPaperMMThou), mm(ppMaxLengthMMThou)));
    // Pairs each margin with its property name, so the message says which margin is wrong.
    const struct
    {
        const char *name;
        int valueMMThou;
    } margins[] = {{"MarginLeft", setup->MarginLeft()},
                   {"MarginTop", setup->MarginTop()},
                   {"MarginRight", setup->MarginRight()},
                   {"MarginBottom", setup->MarginBottom()}};
    for (const auto &margin : margins) {
        if (!isLength(margin.valueMMThou))
            refuse(QStringLiteral("Report '%1': PrinterSetup.%2 of %3 mm cannot print; a margin is from 0 "
                                  "to %4 mm")
                       .arg(nameOf(&report), QLatin1String(margin.name), mm(margin.valueMMThou),
                            mm(ppMaxLengthMMThou)));
    }
    // Computed in 64 bits so that subtracting two margins, each up to ppMaxLengthMMThou, cannot
    // overflow. PageWidth applies the orientation. For example, A4 portrait gives 210000 - 6350 -
    // 6350 = 197300.
    const qint64 bodyWidth = qint64(setup->PageWidth()) - setup->MarginLeft() - setup->MarginRight();
    const qint64 bodyHeight = qint64(setup->PageHeight()) - setup->MarginTop() - setup->MarginBottom();
    // A body of zero or less is refused. For example, two 110 mm side margins on 210 mm paper
    // leave -10 mm.
    if (bodyWidth <= 0 || bodyHeight <= 0)
        refuse(QStringLiteral("Report '%1': the margins leave no printable area on a %2 x %3 mm page")
                   .arg(nameOf(&report), mm(setup->PageWidth()), mm(setup->PageHeight())));

    // Header and footer print on every page; the other bands need some of the page between them.
    int everyPage = 0;
    // Invisible bands add nothing here. A band whose height is out of range is also skipped here;
    // checkBand refuses it later, when checkContents runs.
    for (const TppBand *band : {static_cast<const TppBand *>(report.HeaderBand()),
                                static_cast<const TppBand *>(report.FooterBand())}) {
        if (band && band->Visible() && isLength(band->Height()))
            everyPage += band->Height();
    }
    // Equality is refused too. On A4 with default margins the body is 284600, so a header and
    // footer totalling 284600 leave nothing for the other bands.
    if (everyPage >= bodyHeight)
        refuse(QStringLiteral("Report '%1': the page header and footer (%2 mm) leave no room between the "
                              "margins (%3 mm)")
                   .arg(nameOf(&report), mm(everyPage), mm(static_cast<int>(bodyHeight))));
}

// The span is taken in 64 bits before it is compared. For example, 4 columns of 50000 give 200000.
void checkColumns(const TppDetailBand &detail)
{
    const qint64 spanMMThou = qint64(detail.Columns()) * detail.ColumnWidth();
    if (detail.Columns() > ppMaxColumns || spanMMThou > ppMaxLengthMMThou)
        refuse(QStringLiteral("Band '%1': %2 columns of %3 mm cannot print; at most %4 columns, %5 mm wide "
                              "together")
                   .arg(nameOf(&detail))
                   .arg(detail.Columns())
                   .arg(mm(detail.ColumnWidth()))
                   .arg(ppMaxColumns)
                   .arg(mm(ppMaxLengthMMThou)));
    // Entries that do not parse as integers are passed over; only a numeric entry outside 0 to
    // ppMaxLengthMMThou is refused.
    const QStringList positions = detail.ColumnPositions();
    for (const QString &entry : positions) {
        bool isNumber = false;
        const int position = entry.trimmed().toInt(&isNumber);
        if (isNumber && !isLength(position))
            refuse(QStringLiteral("Band '%1': a column position of %2 mm cannot print; positions are from 0 "
                                  "to %3 mm")
                       .arg(nameOf(&detail), mm(position), mm(ppMaxLengthMMThou)));
    }
}

// Every band's height is range-checked, visible or not. The zero-height rule applies only to a
// visible detail band.
void checkBand(const TppBand &band)
{
    ppRefuseSize(band, "height", band.Height());
    if (const auto *detail = qobject_cast<const TppDetailBand *>(&band)) {
        // Without height a detail band would take no room, however many records it prints.
        if (band.Visible() && band.Height() == 0)
            refuse(QStringLiteral("Band '%1': a detail band needs a height above 0").arg(nameOf(&band)));
        checkColumns(*detail);
    }
}

// A component's place may lie within ppMaxLengthMMThou either side of its band, and its size runs
// from 0 to ppMaxLengthMMThou.
void checkComponent(const TppComponent &component)
{
    if (!isPosition(component.Left()) || !isPosition(component.Top()) || !isLength(component.Width())
        || !isLength(component.Height()))
        refuse(QStringLiteral("Component '%1': Left %2, Top %3, Width %4 and Height %5 mm cannot print; a "
                              "place is within %6 mm of its band and a size from 0 to %6 mm")
                   .arg(nameOf(&component), mm(component.Left()), mm(component.Top()), mm(component.Width()),
                        mm(component.Height()), mm(ppMaxLengthMMThou)));
}

// Bands and components of report and of the child reports inside it; enclosing holds the pipelines
// the reports around it traverse.
void checkContents(const TppReport &report, QList<const TppDataPipeline *> enclosing)
{
    // enclosing is taken by value, so each child sees only the pipelines of the reports around it.
    // Sibling subreports may share a pipeline.
    if (const TppDataPipeline *pipeline = report.DataPipeline())
        enclosing.append(pipeline);
    for (const TppBand *band : report.Bands())
        checkBand(*band);
    // Components of nested child reports are reached through the recursion below, each with the
    // enclosing list of its own parents.
    for (const TppComponent *component : report.AllComponents()) {
        checkComponent(*component);
        const auto *subReport = qobject_cast<const TppSubReport *>(component);
        if (!subReport || !subReport->ChildReport())
            continue;
        // A child moving the pipeline its parent stands on would start the parent's records again
        // with every print, and never end.
        const TppDataPipeline *childPipeline = subReport->ChildReport()->DataPipeline();
        // contains compares pointers, so only the very same pipeline object counts as a conflict.
        if (childPipeline && enclosing.contains(childPipeline))
            refuse(QStringLiteral("Subreport '%1' cannot print from pipeline '%2': a report it lies in "
                                  "already prints from it")
                       .arg(nameOf(subReport), nameOf(childPipeline)));
        checkContents(*subReport->ChildReport(), enclosing);
    }
}

} // namespace

// Returns quietly for an in-range size; otherwise the message calls the component a Band or a
// Component according to its class.
void ppRefuseSize(const TComponent &component, const char *sizeName, int lengthMMThou)
{
    if (isLength(lengthMMThou))
        return;
    const bool band = qobject_cast<const TppBand *>(&component);
    refuse(QStringLiteral("%1 '%2': a %3 of %4 mm cannot print; a size is from 0 to %5 mm")
               .arg(band ? QStringLiteral("Band") : QStringLiteral("Component"), nameOf(&component),
                    QLatin1String(sizeName), mm(lengthMMThou), mm(ppMaxLengthMMThou)));
}

// Checks copies first, then the paper, then every band and component down through the subreports.
void ppCheckReportCanPrint(const TppReport &report)
{
    const int copies = report.PrinterSetup()->Copies();
    if (copies > ppMaxPagesPerJob)
        refuse(QStringLiteral("Report '%1': %2 copies cannot print; a job has at most %3 pages")
                   .arg(nameOf(&report))
                   .arg(copies)
                   .arg(ppMaxPagesPerJob));
    checkPaper(report);
    checkContents(report, {});
}

// True only for a system variable printing the page set description or the page count. Both need
// the totals that only a two-pass run knows.
bool ppNeedsPageCount(const TComponent *component)
{
    const auto *variable = qobject_cast<const TppSystemVariable *>(component);
    return variable && (variable->VarType() == vtPageSetDesc || variable->VarType() == vtPageCount);
}

namespace {

// Where component lies outside what its band prints, in words; empty when it lies inside.
QString outsideOfPrintableArea(const TppComponent &component, int printableWidthMMThou)
{
    // Only the first reason found is returned: a negative place, then the right margin, then the
    // band bottom.
    if (component.Left() < 0 || component.Top() < 0)
        return QStringLiteral("is at a negative place (Left %1, Top %2 mm)")
            .arg(mm(component.Left()), mm(component.Top()));
    // For example, with a printable width of 197300, Left 150000 plus Width 50000 reaches 200000
    // and is reported.
    if (component.Left() + component.Width() > printableWidthMMThou)
        return QStringLiteral("reaches %1 mm from the left margin, past the right margin at %2 mm")
            .arg(mm(component.Left() + component.Width()), mm(printableWidthMMThou));
    const TppBand *band = component.Band();
    // The band bottom is checked only for bands of static print height; bands of any other
    // PrintHeight are not checked here.
    if (band && band->PrintHeight() == phStatic && component.Top() + component.Height() > band->Height())
        return QStringLiteral("reaches %1 mm down, below the %2 mm height of band '%3'")
            .arg(mm(component.Top() + component.Height()), mm(band->Height()), nameOf(band));
    return {};
}

// The pass setting and the page are those of the report that prints: a child report prints on its pages.
void collectWarnings(const TppReport &report, const TppReport &printing, QStringList &warnings)
{
    // Takes the paper width less the left and right margins of the report that prints. For
    // example, 210000 - 6350 - 6350 = 197300.
    const TppPrinterSetup *setup = printing.PrinterSetup();
    const int printableWidth = setup->PaperWidth() - setup->MarginLeft() - setup->MarginRight();
    for (const TppComponent *component : report.AllComponents()) {
        if (!component->Visible())
            continue;
        // A nested child is judged by the pass setting of the report that prints, not by its own.
        if (ppNeedsPageCount(component) && printing.PassSetting() == psOnePass)
            warnings.append(
                QStringLiteral("Component '%1' prints the page count, which a report of one pass "
                               "does not know (it prints \"of 0\"); set PassSetting of report '%2' "
                               "to psTwoPass")
                    .arg(nameOf(component), nameOf(&printing)));
        const QString outside = outsideOfPrintableArea(*component, printableWidth);
        if (!outside.isEmpty())
            warnings.append(
                QStringLiteral("Component '%1' %2: it may not print").arg(nameOf(component), outside));
        const auto *subReport = qobject_cast<const TppSubReport *>(component);
        if (subReport && subReport->ChildReport())
            collectWarnings(*subReport->ChildReport(), printing, warnings);
    }
}

} // namespace

// Unlike ppCheckReportCanPrint, this never throws; it returns an empty list when nothing lies
// outside the page and no page count needs two passes.
QStringList ppReportCheckWarnings(const TppReport &report)
{
    QStringList warnings;
    collectWarnings(report, report, warnings);
    return warnings;
}
