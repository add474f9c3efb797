// Host/designer/DesignDocument.cpp
//
// The design being edited and its undo history. Steps are whole template texts rather than
// property-by-property records: a template holds everything a design is, so restoring its text
// cannot miss a property some command forgot to record, and pasted or deleted components come back
// with every setting.
#include "Host/designer/DesignDocument.h"

#include "Host/core/Exception.h"
#include "Host/data/DataModule.h"
#include "Host/data/SqlDataSet.h"
#include "Host/report/Band.h"
#include "Host/report/ImageComponents.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "Host/report/ReportTemplate.h"
#include "Host/template/Template.h"
#include "Host/template/TemplateTable.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// One step: the design's text before and after it. The change has already been made when the step is
// pushed, so its first redo does nothing.
class TextStep : public QUndoCommand
{
public:
    TextStep(TppDesignDocument *document, const QString &description, QString before, QString after)
        : QUndoCommand(description), FDocument(document), FBefore(std::move(before)), FAfter(std::move(after))
    {
    }

    void undo() override { FDocument->RestoreText(FBefore); }
    void redo() override
    {
        if (FDone)
            FDocument->RestoreText(FAfter);
        FDone = true;
    }

private:
    TppDesignDocument *FDocument;
    QString FBefore;
    QString FAfter;
    bool FDone = false;
};

TppReport *findReport(TComponent *root)
{
    if (auto *report = qobject_cast<TppReport *>(root))
        return report;
    for (int i = 0; i < root->ComponentCount(); ++i) {
        if (auto *report = qobject_cast<TppReport *>(root->Components(i)))
            return report;
    }
    return nullptr;
}

// A tree read for the designer must hold a report to design.
std::unique_ptr<TComponent> requireReport(TComponent *read, const QString &where)
{
    std::unique_ptr<TComponent> root(read);
    if (!findReport(root.get()))
        throw Exception(QStringLiteral("%1 holds no report to design").arg(where));
    return root;
}

QList<QPointer<TppDesignDocument>> &liveDocuments()
{
    static QList<QPointer<TppDesignDocument>> documents;
    return documents;
}

} // namespace

TppDesignDocument::TppDesignDocument(QObject *parent) : QObject(parent), FUndoStack(new QUndoStack(this))
{
    liveDocuments().append(this);
    connect(FUndoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { Q_EMIT ModifiedChanged(!clean); });
    // Pictures named by a relative file name are found beside the design, before any view repaints.
    const auto notePictureFolder = [this] { ppSetPictureFolder(FRoot.get(), Folder()); };
    connect(this, &TppDesignDocument::Changed, this, notePictureFolder);
    connect(this, &TppDesignDocument::LocationChanged, this, notePictureFolder);
    New();
}

TppDesignDocument::~TppDesignDocument()
{
    // Steps refer to the document; they go before it does.
    FUndoStack->clear();
    liveDocuments().removeAll(this);
}

QList<TppDesignDocument *> TppDesignDocument::LiveDocuments()
{
    QList<TppDesignDocument *> documents;
    for (const QPointer<TppDesignDocument> &document : std::as_const(liveDocuments())) {
        if (document)
            documents.append(document);
    }
    return documents;
}

TppReport *TppDesignDocument::Report() const
{
    return findReport(FRoot.get());
}

bool TppDesignDocument::IsModified() const
{
    return !FUndoStack->isClean();
}

void TppDesignDocument::New()
{
    auto module = std::make_unique<TDataModule>();
    module->SetName(QStringLiteral("Module1"));
    auto *report = new TppReport(module.get());
    report->SetName(QStringLiteral("Report1"));
    (new TppHeaderBand(report))->SetName(QStringLiteral("Header"));
    auto *detail = new TppDetailBand(report);
    detail->SetName(QStringLiteral("Detail"));
    (new TppFooterBand(report))->SetName(QStringLiteral("Footer"));
    replaceRoot(std::move(module), QString());
}

void TppDesignDocument::Open(const QString &path)
{
    replaceRoot(requireReport(ppLoadComponentFromFile(path), path), path);
}

void TppDesignDocument::OpenFromTable(const TppTemplateDatabaseSettings &settings)
{
    replaceRoot(requireReport(ppLoadComponentFromTable(settings),
                              QStringLiteral("Template '%1'").arg(settings.Name())),
                QString());
    setTemplateTableLocation(settings);
}

void TppDesignDocument::Adopt(TComponent *root)
{
    replaceRoot(requireReport(root, QStringLiteral("The module")), QString());
}

void TppDesignDocument::AdoptAsChange(TComponent *root, const QString &description)
{
    std::unique_ptr<TComponent> adopted = requireReport(root, QStringLiteral("The module"));
    New();
    const QString before = FLastText;
    const QString after = ppWriteComponent(adopted.get());
    RestoreText(after);
    FUndoStack->push(new TextStep(this, description, before, after));
}

void TppDesignDocument::Save()
{
    if (FFileName.isEmpty())
        throw Exception(QStringLiteral("The design has no file name yet"));
    SaveAs(FFileName);
}

void TppDesignDocument::SaveAs(const QString &path)
{
    ppSaveComponentToFile(FRoot.get(), path);
    setFileName(path);
    FUndoStack->setClean();
}

void TppDesignDocument::SaveToTable(const TppTemplateDatabaseSettings &settings)
{
    ppSaveComponentToTable(FRoot.get(), settings);
    setTemplateTableLocation(settings);
    FUndoStack->setClean();
}

void TppDesignDocument::setTemplateTableLocation(const TppTemplateDatabaseSettings &settings)
{
    FTemplateName = settings.Name();
    // A template kept in a database names its databases relative to that database's folder, as a
    // template file does relative to its own.
    if (settings.Database() && !settings.Database()->DatabaseName().isEmpty())
        FDataFolder = QFileInfo(settings.Database()->DatabaseName()).absolutePath();
    Q_EMIT LocationChanged();
}

void TppDesignDocument::SetDataFolder(const QString &folder)
{
    FDataFolder = folder;
    Q_EMIT LocationChanged();
}

namespace {

// Each report component of the design with its own template text, to find afterwards which of them a
// change touched.
using ComponentTexts = QList<std::pair<QPointer<TppComponent>, QString>>;

ComponentTexts componentTexts(TComponent *root)
{
    ComponentTexts texts;
    for (TppComponent *component : root->findChildren<TppComponent *>())
        texts.append({component, ppWriteComponent(component)});
    return texts;
}

// The designer's own edits go through the host's setters, which tell nobody: each component the change
// touched hears of it, so that whatever shows it (an open properties window) reads it again.
void notifyChanged(const ComponentTexts &before)
{
    for (const auto &[component, text] : before) {
        if (component && ppWriteComponent(component) != text)
            component->PropertyChange();
    }
}

} // namespace

void TppDesignDocument::Change(const QString &description, const std::function<void()> &change)
{
    // A change made inside another belongs to its step: the outer one records both, undone at once.
    if (FChanging) {
        change();
        return;
    }
    FChanging = true;
    const auto changed = qScopeGuard([this] { FChanging = false; });
    const QString before = FLastText;
    const ComponentTexts componentsBefore = componentTexts(FRoot.get());
    try {
        change();
    } catch (...) {
        // Part of the change may have been made before it failed.
        if (Text() != before)
            RestoreText(before);
        throw;
    }
    const QString after = Text();
    if (after == before) {
        Q_EMIT Changed();
        return;
    }
    FLastText = after;
    FUndoStack->push(new TextStep(this, description, before, after));
    notifyChanged(componentsBefore);
    Q_EMIT Changed();
}

bool TppDesignDocument::CommitOutsideChanges(const QString &description)
{
    // While a change runs (it may ask a question, and the window is activated again when the box
    // closes), whatever differs belongs to that change's own step.
    if (FChanging)
        return false;
    const QString now = Text();
    if (now == FLastText)
        return false;
    const QString before = FLastText;
    FLastText = now;
    FUndoStack->push(new TextStep(this, description, before, now));
    Q_EMIT Changed();
    return true;
}

QString TppDesignDocument::Text() const
{
    return ppWriteComponent(FRoot.get());
}

QString TppDesignDocument::Folder() const
{
    if (!FFileName.isEmpty())
        return QFileInfo(FFileName).absolutePath();
    return FDataFolder.isEmpty() ? QDir::currentPath() : FDataFolder;
}

std::unique_ptr<TComponent> TppDesignDocument::PrintableCopy() const
{
    std::unique_ptr<TComponent> copy(ppReadComponent(Text()));
    ppOpenDatabasesForReading(copy.get(), Folder());
    ppSetPictureFolder(copy.get(), Folder());
    // What prints knows the table row the design came from; the design itself stays as stored.
    if (!FTemplateName.isEmpty())
        ppNoteTemplateName(copy.get(), FTemplateName);
    return copy;
}

void TppDesignDocument::RestoreText(const QString &text)
{
    std::unique_ptr<TComponent> root(ppReadComponent(text));
    root->SetDesigning(true);
    // The old tree goes only once the new one stands.
    FRoot = std::move(root);
    FLastText = text;
    Q_EMIT RootReplaced();
    Q_EMIT Changed();
}

void TppDesignDocument::replaceRoot(std::unique_ptr<TComponent> root, const QString &fileName)
{
    root->SetDesigning(true);
    FRoot = std::move(root);
    FLastText = Text();
    FUndoStack->clear();
    FTemplateName.clear();
    setFileName(fileName);
    Q_EMIT RootReplaced();
    Q_EMIT Changed();
    Q_EMIT ModifiedChanged(false);
}

void TppDesignDocument::setFileName(const QString &fileName)
{
    if (fileName == FFileName)
        return;
    FFileName = fileName;
    if (!fileName.isEmpty())
        FTemplateName.clear();
    Q_EMIT FileNameChanged(fileName);
    Q_EMIT LocationChanged();
}
