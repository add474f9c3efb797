// Host/designer/ReportTreeModel.h
#pragma once
#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>

#include <vector>

class TComponent;
class TppDesignDocument;
class TppReport;

// The design as a tree: the module with its data components and its report, the report's bands in
// the order they print (as the surface stacks them), and each band's components, those hidden or
// lying off the page included and marked so.
//
// The model holds a flat snapshot of names, classes and captions. It never holds a raw pointer into
// the design: undo deletes the whole tree before it says so, and the snapshot's guarded pointers are
// simply null by then. Whenever the document changes, a new snapshot is taken; when its shape is the
// one shown, only the values change, otherwise the model resets and the view finds its expanded and
// selected rows again by their name paths.
class TppReportTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, KindColumn, ColumnCount };

    explicit TppReportTreeModel(TppDesignDocument *document, QObject *parent = nullptr);

    // The component a row stands for; nullptr when it has gone.
    TComponent *ComponentAt(const QModelIndex &index) const;
    // The row of component (column 0); invalid when the snapshot does not list it.
    QModelIndex IndexOf(const TComponent *component) const;
    // The names from the root down to the row ("Shop", "Listing", "Detail", "Label1"), and back.
    QStringList NamePath(const QModelIndex &index) const;
    QModelIndex IndexOfNamePath(const QStringList &namePath) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Renaming a row is one step of undo, "Rename Label3 to Total"; a name held elsewhere in the design
    // (or no identifier) is refused with RenameRefused and changes nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void RenameRefused(const QString &reason);
    // A new snapshot shows, whether the rows were reset or only their values changed.
    void SnapshotTaken();

private:
    struct Node
    {
        QString name;
        QString className;
        QString caption; // what the row is: "Detail band", "TppLabel, hidden"
        bool dimmed = false; // hidden or off the page
        QPointer<TComponent> component;
        int parent = -1;
        int row = 0;
        QList<int> children;
    };
    using Snapshot = std::vector<Node>;

    void refresh();
    static Snapshot snapshotOf(TComponent *root);
    static int addNode(Snapshot &nodes, TComponent *component, const QString &caption, int parent,
                       bool dimmed = false);
    static void addReport(Snapshot &nodes, TppReport *report, int parent);
    static bool sameShape(const Snapshot &a, const Snapshot &b);
    const Node *nodeAt(const QModelIndex &index) const;

    TppDesignDocument *FDocument;
    Snapshot FNodes;
};
