// Samples/qxaSampleDesign.cpp
#include "Samples/qxaSampleDesign.h"

#include "Host/data/SqlDataSet.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignerWindow.h"
#include "Host/model/Component.h"
#include "Host/report/Report.h"
#include "Host/template/TemplateTable.h"

#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>

TqxaSampleDesign::TqxaSampleDesign(TqxaSampleKind kind, const QString &databasePath,
                                   const QString &initialTemplate, QObject *parent)
    : QObject(parent), FKind(kind), FDatabaseFolder(QFileInfo(databasePath).absolutePath()),
      FDatabase(std::make_unique<TSqlDatabase>()),
      FTemplates(std::make_unique<TppTemplateDatabaseSettings>()), FTemplateName(initialTemplate)
{
    FDatabase->SetDatabaseName(QFileInfo(databasePath).absoluteFilePath());
    FTemplates->SetDatabase(FDatabase.get());
    FTemplates->SetTableName(QStringLiteral("qxaReports"));
    FTemplates->SetNameField(QStringLiteral("ReportName"));
    FTemplates->SetTemplateField(QStringLiteral("Report"));
    // Each form keeps to the rows of its own Type, and gives its Type to every row it saves: this is
    // what keeps the standard and the calendar templates apart in the one table.
    FTemplates->SetFilterField(QStringLiteral("Type"));
    FTemplates->SetFilterValue(qxaSampleTypeName(kind));
    loadFormReport();
}

TqxaSampleDesign::~TqxaSampleDesign()
{
    // The report's data go before the connection the templates are read through.
    FModule.reset();
    FTemplates.reset();
}

TppReport *TqxaSampleDesign::Report() const
{
    return FModule ? FModule->findChild<TppReport *>() : nullptr;
}

void TqxaSampleDesign::loadFormReport()
{
    std::unique_ptr<TComponent> module;
    if (FTemplateName.isEmpty()) {
        module = qxaNewSampleModule(FKind);
    } else {
        FTemplates->SetName(FTemplateName);
        module.reset(ppLoadComponentFromTable(*FTemplates));
    }
    ppOpenDatabasesForReading(module.get(), FDatabaseFolder);
    FModule = std::move(module);
}

void TqxaSampleDesign::ShowDesigner(QWidget *parent)
{
    TppDesignerWindow designer(parent);
    designer.setWindowFlag(Qt::Window);
    designer.setWindowModality(Qt::ApplicationModal);
    designer.setAttribute(Qt::WA_DeleteOnClose, false);
    designer.KeepTemplatesIn(*FTemplates);
    const TqxaSampleKind kind = FKind;
    designer.SetNewDesign([kind] { return qxaNewSampleModule(kind); });
    TppDesignDocument *document = designer.Document();
    document->SetDataFolder(FDatabaseFolder);
    if (FTemplateName.isEmpty()) {
        document->Adopt(qxaNewSampleModule(FKind).release());
    } else {
        FTemplates->SetName(FTemplateName);
        document->OpenFromTable(*FTemplates);
    }
    const QScopedValueRollback<TppDesignerWindow *> showing(FDesigner, &designer);
    QEventLoop loop;
    const QScopedValueRollback<QEventLoop *> waiting(FDesignerLoop, &loop);
    designer.installEventFilter(this);
    designer.show();
    Q_EMIT DesignerShown(&designer);
    loop.exec();
    // The form's report follows the template the designer ended on.
    FTemplateName = document->TemplateName();
    loadFormReport();
}

bool TqxaSampleDesign::eventFilter(QObject *watched, QEvent *event)
{
    // The designer may refuse to close (unsaved changes, Cancel): the wait ends only once it is gone.
    if (watched == FDesigner && event->type() == QEvent::Close && FDesignerLoop) {
        QTimer::singleShot(0, FDesignerLoop, [this] {
            if (FDesigner && !FDesigner->isVisible())
                FDesignerLoop->quit();
        });
    }
    return QObject::eventFilter(watched, event);
}
