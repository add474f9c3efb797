// Host/designer/DataTree.h
#pragma once
#include "Host/core/DataType.h"
#include "Host/model/Component.h"

#include <QPointer>
#include <QString>
#include <QTreeWidget>

class QMimeData;
class TppDataPipeline;

// The designer's data tree: the visible pipelines under root (those of its data modules and reports
// among them) by user name, and under each its fields with their data types, as the pipeline knows
// them without opening (a closed SQL table by its database's schema). A field can be dragged onto a band; the
// drag carries ppDataFieldMime. After the pipelines come the design's database connections, each with
// the tables and queries that read it, so that they can be chosen to edit, rename or delete.
class TppDataTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TppDataTree(QWidget *parent = nullptr);

    void SetRoot(TComponent *root);
    TComponent *Root() const { return FRoot; }
    // Where the design is kept: a database file named relatively is found from there.
    void SetModuleFolder(const QString &folder);
    // Lists the pipelines and fields again, keeping the current row where it still is; also done
    // whenever a listed pipeline tells of a change (TppDataPipeline::PropertyChange).
    void Reload();
    // The name of the pipeline, connection or data set of the current row (a field's pipeline); empty
    // when none is current.
    QString CurrentComponentName() const;
    // Makes the row of the component with that name current.
    void SetCurrentComponent(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    // A field is copied onto a band, never moved out of the tree.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

private:
    void addConnections();
    void reloadSoon();

    QPointer<TComponent> FRoot;
    QString FModuleFolder;
    bool FReloadPending = false;
};

// A field as the designer lists it.
struct TppDesignField
{
    QString name;
    QString alias;
    TppDataType dataType = dtString;
};
// The fields pipeline knows without opening anything: its field objects, or for a closed SQL table the
// columns its database's schema declares (a relative database file found from folder). Raises
// Exception when the pipeline or the schema cannot say.
QList<TppDesignField> ppDesignFieldsOf(TppDataPipeline *pipeline, const QString &folder);

// Dragging a field carries this MIME type; the designer decodes it with ppDataFieldFromMime.
inline constexpr char ppDataFieldMimeType[] = "application/x-vandrel-data-field";
// A new drag payload, owned by the caller, naming the pipeline (its component name) and the field (its
// field name); it also carries "Pipeline.Field" as plain text.
QMimeData *ppDataFieldMime(const QString &pipelineName, const QString &fieldName);
// Reads a payload of ppDataFieldMime; false, with both names empty, for anything else.
bool ppDataFieldFromMime(const QMimeData *mime, QString &pipelineName, QString &fieldName);
