// Samples/qxaSampleDesign.h
#pragma once
#include "Samples/SampleModules.h"

#include <QObject>
#include <QString>

#include <memory>

class QEventLoop;
class QWidget;
class TComponent;
class TSqlDatabase;
class TppDesignerWindow;
class TppReport;
class TppTemplateDatabaseSettings;

// What a sample form holds of the report: the report with the form's data components and pipelines,
// the template table qxaReports seen through the form's Type, and the designer opened on them. The
// form's report is the template last opened or saved in its designer, so showing the designer again
// goes on where the user left off.
class TqxaSampleDesign : public QObject
{
    Q_OBJECT

public:
    // Reads initialTemplate from the database at databasePath. Raises Exception when the database or
    // the template cannot be read.
    TqxaSampleDesign(TqxaSampleKind kind, const QString &databasePath, const QString &initialTemplate,
                     QObject *parent = nullptr);
    ~TqxaSampleDesign() override;

    TqxaSampleKind Kind() const { return FKind; }
    // The module of the form's report, its database open for reading.
    TComponent *Module() const { return FModule.get(); }
    TppReport *Report() const;
    QString TemplateName() const { return FTemplateName; }
    // The form's rows of qxaReports: those of its Type, and a template saved is given that Type.
    const TppTemplateDatabaseSettings &Templates() const { return *FTemplates; }

    // Shows the designer on the form's report and returns once it is closed (application modal).
    void ShowDesigner(QWidget *parent);
    // The designer while ShowDesigner runs; nullptr otherwise.
    TppDesignerWindow *Designer() const { return FDesigner; }

Q_SIGNALS:
    // The designer is showing: tests and the tour drive it from here.
    void DesignerShown(TppDesignerWindow *designer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFormReport();

    TqxaSampleKind FKind;
    QString FDatabaseFolder;
    std::unique_ptr<TSqlDatabase> FDatabase;
    std::unique_ptr<TppTemplateDatabaseSettings> FTemplates;
    std::unique_ptr<TComponent> FModule;
    QString FTemplateName;
    TppDesignerWindow *FDesigner = nullptr;
    QEventLoop *FDesignerLoop = nullptr;
};
