// Host/report/ReportWizardLayout.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/Page.h"

#include <QString>
#include <QStringList>

#include <memory>

class TComponent;

// What the report wizard asks of its user: where the data is, which of it to print, and how. Plain
// values, so that the wizard's pages only fill them in and the layout is built (and tested) apart
// from any window.
struct VANDREL_HOST_EXPORT TppReportWizardSpec
{
    enum class Totals {
        None,
        Count, // the number of records, per group (or of the whole report without a group)
        Sums, // the sums of SumFields, likewise
    };

    // The database, as TSqlDatabase names it. The password is left out on purpose: a template never
    // holds one, a connection file or the user gives it when the report prints.
    QString DriverName;
    QString DatabaseName;
    QString HostName;
    int Port = 0;
    QString UserName;

    // The records: every row of TableName, or what SQL selects when TableName is empty.
    QString TableName;
    QString SQL;

    QStringList Fields; // printed left to right in this order
    QString GroupField; // empty for no group
    Totals TotalsKind = Totals::None;
    QStringList SumFields; // with Totals::Sums; each one of Fields
    TppPrinterOrientation Orientation = ppPageEnums::poPortrait;
    QString Title;
};

// Builds a data module holding the spec's database, data set, data source and pipeline, and a report
// over them: the title in a title band, the field names as bold captions in the header band, one data
// text per field in the detail band (the printable width shared between them), a group on GroupField
// with its value in the group header and the totals in the group footer (in a summary band without a
// group), and "Page N of M" in the footer, printed in two passes since it needs the page count.
// Raises Exception when the spec cannot make a report (no fields, no table or query, a sum of a field
// that is not printed).
VANDREL_HOST_EXPORT std::unique_ptr<TComponent> ppBuildWizardModule(const TppReportWizardSpec &spec);
