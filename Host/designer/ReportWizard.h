// Host/designer/ReportWizard.h
#pragma once
#include "Host/report/ReportWizardLayout.h"

#include <QWizard>

class TppConnectionForm;
class TSqlDatabase;

// File > New Report Wizard: five pages that ask where the data is (the connection, then a table or
// a query), which fields to print and in what order, how to group and total them, and the paper and
// title. The pages only fill a TppReportWizardSpec; the designer builds the report from it. The
// password typed on the first page serves the wizard's own look at the database and goes nowhere else.
class TppReportWizard : public QWizard
{
    Q_OBJECT

public:
    // folder: where a relative SQLite file name is found (the design's folder).
    explicit TppReportWizard(const QString &folder, QWidget *parent = nullptr);
    ~TppReportWizard() override;

    TppReportWizardSpec Spec() const;

    // The wizard's page ids, in order.
    enum PageId { PageConnection, PageSource, PageFields, PageGroup, PageLayout };

    // The connection as the first page has it, on a database component of the caller's.
    void ApplyConnectionTo(TSqlDatabase &database) const;
    QString Folder() const { return FFolder; }
    QString Password() const;

private:
    QString FFolder;
    TppConnectionForm *FConnection;
};
