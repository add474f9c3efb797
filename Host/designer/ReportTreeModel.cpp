// Host/designer/ReportTreeModel.cpp — the snapshot of the design the report tree shows, taken anew
// after every change.
#include "Host/designer/ReportTreeModel.h"

#include "Host/core/Exception.h"
#include "Host/designer/DesignDocument.h"
#include "Host/designer/DesignEdits.h"
#include "Host/designer/DesignLayout.h"
#include "Host/report/Band.h"
#include "Host/report/Report.h"
#include "Host/report/ReportComponent.h"
#include "Host/report/SubReport.h"

#include <QBrush>
#include <QPalette>

namespace {

QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Whether any part of component lies outside what prints of its band: left of or beyond the page's
// printable width, above or below the band.
bool liesOffThePage(const TppComponent &component, const TppBand &band, int printableWidthMMThou)
{
    // The sums are widened to qint64 so that a large position plus size cannot overflow int. For
    // example, Left 185000 and Width 10000 against a printable width of 190000 gives 195000, which
    // is off the page. Vertical extent is judged against the band's height, not the page.
    return component.Left() < 0 || component.Top() < 0
        || qint64(component.Left()) + component.Width() > printableWidthMMThou
        || qint64(component.Top()) + component.Height() > band.Height();
}

int printableWidth(const TppReport &report)
{
    const TppPrinterSetup *setup = report.PrinterSetup();
    // For example, a 210000 page with margins of 10000 each leaves 190000 thousandths of a
    // millimetre.
    return setup->PageWidth() - setup->MarginLeft() - setup->MarginRight();
}

} // namespace

TppReportTreeModel::TppReportTreeModel(TppDesignDocument *document, QObject *parent)
    : QAbstractItemModel(parent), FDocument(document)
{
    // Any change to the document and any new root both rebuild the snapshot. refresh decides
    // whether the views see a reset or only changed data.
    connect(document, &TppDesignDocument::Changed, this, &TppReportTreeModel::refresh);
    connect(document, &TppDesignDocument::RootReplaced, this, &TppReportTreeModel::refresh);
    FNodes = snapshotOf(document->Root());
}

// ---- The snapshot ---------------------------------------------------------------------------------

int TppReportTreeModel::addNode(Snapshot &nodes, TComponent *component, const QString &caption, int parent,
                                bool dimmed)
{
    // Nodes live in one flat vector. A node's index there is its internal id, and row is its
    // position among its parent's children. Because a parent is always added before its children,
    // a parent's index is lower than its children's.
    Node node;
    node.name = component->Name();
    node.className = className(component);
    node.caption = caption;
    node.dimmed = dimmed;
    node.component = component;
    node.parent = parent;
    const int index = int(nodes.size());
    if (parent >= 0) {
        node.row = int(nodes[parent].children.size());
        nodes[parent].children.append(index);
    }
    nodes.push_back(std::move(node));
    return index;
}

void TppReportTreeModel::addReport(Snapshot &nodes, TppReport *report, int parent)
{
    // Bands follow ppBandsInPrintOrder rather than ownership order. A hidden band keeps its
    // caption with ", hidden" added and shows dimmed.
    const int reportNode = addNode(nodes, report, className(report), parent);
    const int width = printableWidth(*report);
    for (const TppDesignLayout::BandArea &area : ppBandsInPrintOrder(report)) {
        TppBand *band = area.band;
        const bool hidden = !band->Visible();
        const int bandNode
            = addNode(nodes, band, hidden ? area.caption + QStringLiteral(", hidden") : area.caption,
                      reportNode, hidden);
        for (TppComponent *component : band->Objects()) {
            QStringList marks;
            if (!component->Visible())
                marks.append(QStringLiteral("hidden"));
            if (liesOffThePage(*component, *band, width))
                marks.append(QStringLiteral("off the page"));
            // A component both hidden and off the page is captioned with its class name then
            // "hidden, off the page", comma separated, and is dimmed whenever any mark applies.
            const int componentNode = addNode(
                nodes, component, (QStringList {className(component)} + marks).join(QStringLiteral(", ")),
                bandNode, !marks.isEmpty());
            // A subreport's own report and bands show under it.
            auto *subReport = qobject_cast<TppSubReport *>(component);
            if (subReport && subReport->ChildReport())
                addReport(nodes, subReport->ChildReport(), componentNode);
        }
    }
}

TppReportTreeModel::Snapshot TppReportTreeModel::snapshotOf(TComponent *root)
{
    Snapshot nodes;
    // A report root is itself the top row. Any other root heads its owned components, and any
    // report among them is expanded band by band. A null root gives an empty snapshot and an empty
    // tree.
    if (auto *report = qobject_cast<TppReport *>(root)) {
        addReport(nodes, report, -1);
    } else if (root) {
        const int rootNode = addNode(nodes, root, className(root), -1);
        for (int i = 0; i < root->ComponentCount(); ++i) {
            TComponent *component = root->Components(i);
            if (auto *report = qobject_cast<TppReport *>(component))
                addReport(nodes, report, rootNode);
            else
                addNode(nodes, component, className(component), rootNode);
        }
    }
    return nodes;
}

// Only parent indices and class names are compared. Since nodes are stored parent first, equal
// parents at every index mean the same tree. Names, captions and dimming may differ without a
// reset.
bool TppReportTreeModel::sameShape(const Snapshot &a, const Snapshot &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].parent != b[i].parent || a[i].className != b[i].className)
            return false;
    }
    return true;
}

void TppReportTreeModel::refresh()
{
    Snapshot nodes = snapshotOf(FDocument->Root());
    // A rename leaves class names and parents unchanged, so it takes the dataChanged path below
    // and the views keep their expansion and selection.
    if (!sameShape(FNodes, nodes)) {
        beginResetModel();
        FNodes = std::move(nodes);
        endResetModel();
        Q_EMIT SnapshotTaken();
        return;
    }
    // The same rows under the same parents: the views keep their expansion and selection, and only
    // the names and marks change (each parent's children are one range of rows).
    FNodes = std::move(nodes);
    if (FNodes.empty()) {
        Q_EMIT SnapshotTaken();
        return;
    }
    // The single top row has no parent range, so it is announced on its own.
    Q_EMIT dataChanged(createIndex(0, 0, quintptr(0)), createIndex(0, ColumnCount - 1, quintptr(0)));
    for (const Node &node : FNodes) {
        if (node.children.isEmpty())
            continue;
        // A parent's children are rows 0 to n-1 with consecutive internal ids, so one range from
        // the first child to the last covers them all in every column.
        Q_EMIT dataChanged(
            createIndex(0, 0, quintptr(node.children.first())),
            createIndex(int(node.children.size()) - 1, ColumnCount - 1, quintptr(node.children.last())));
    }
    Q_EMIT SnapshotTaken();
}

// ---- Finding rows ---------------------------------------------------------------------------------

const TppReportTreeModel::Node *TppReportTreeModel::nodeAt(const QModelIndex &index) const
{
    // internalId is an index into FNodes. Indexes from another model, or ids past the current
    // snapshot's end, give null rather than a stale node.
    if (!index.isValid() || index.model() != this || index.internalId() >= FNodes.size())
        return nullptr;
    return &FNodes[index.internalId()];
}

TComponent *TppReportTreeModel::ComponentAt(const QModelIndex &index) const
{
    const Node *node = nodeAt(index);
    return node ? node->component.data() : nullptr;
}

QModelIndex TppReportTreeModel::IndexOf(const TComponent *component) const
{
    if (!component)
        return {};
    // This is a linear scan, and the first node holding the component wins. The index is always in
    // column 0.
    for (size_t i = 0; i < FNodes.size(); ++i) {
        if (FNodes[i].component == component)
            return createIndex(FNodes[i].row, 0, quintptr(i));
    }
    return {};
}

QStringList TppReportTreeModel::NamePath(const QModelIndex &index) const
{
    QStringList path;
    // The walk climbs from the node to the top, prepending each name, so the top row's name comes
    // first.
    for (const Node *node = nodeAt(index); node; node = node->parent >= 0 ? &FNodes[node->parent] : nullptr)
        path.prepend(node->name);
    return path;
}

QModelIndex TppReportTreeModel::IndexOfNamePath(const QStringList &namePath) const
{
    QModelIndex found;
    // Each level takes the first child with the matching name, so a duplicate name at one level
    // resolves to the earlier row. A missing name gives an invalid index, and an empty path gives
    // the invalid root.
    for (const QString &name : namePath) {
        const int rows = rowCount(found);
        QModelIndex next;
        for (int row = 0; row < rows && !next.isValid(); ++row) {
            const QModelIndex candidate = index(row, 0, found);
            if (nodeAt(candidate)->name == name)
                next = candidate;
        }
        if (!next.isValid())
            return {};
        found = next;
    }
    return found;
}

// ---- QAbstractItemModel --------------------------------------------------------------------------

QModelIndex TppReportTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid())
        return row == 0 && !FNodes.empty() ? createIndex(0, column, quintptr(0)) : QModelIndex();
    const Node *above = nodeAt(parent);
    if (!above || row >= above->children.size())
        return {};
    return createIndex(row, column, quintptr(above->children[row]));
}

QModelIndex TppReportTreeModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeAt(child);
    if (!node || node->parent < 0)
        return {};
    // The parent's index always points at column 0, using the row stored when the parent was added
    // to its own parent.
    return createIndex(FNodes[node->parent].row, 0, quintptr(node->parent));
}

int TppReportTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return FNodes.empty() ? 0 : 1;
    // Only column 0 has children, so rows expand under the Name column alone.
    if (parent.column() != 0)
        return 0;
    const Node *node = nodeAt(parent);
    return node ? int(node->children.size()) : 0;
}

int TppReportTreeModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant TppReportTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == NameColumn ? node->name : node->caption;
    case Qt::EditRole:
        return node->name;
    case Qt::ToolTipRole:
        // For example, a tooltip reads as the name followed by the caption in brackets, such as
        // "Label1 (TppLabel, hidden)".
        return QStringLiteral("%1 (%2)").arg(node->name, node->caption);
    case Qt::ForegroundRole:
        // Dimmed rows take the default palette's disabled text brush, and all other rows keep the
        // view's colour.
        if (node->dimmed)
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

QVariant TppReportTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == NameColumn ? tr("Name") : tr("Kind");
}

Qt::ItemFlags TppReportTreeModel::flags(const QModelIndex &index) const
{
    if (!nodeAt(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NameColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TppReportTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TComponent *component = ComponentAt(index);
    if (role != Qt::EditRole || index.column() != NameColumn || !component)
        return false;
    const QString oldName = component->Name();
    // Input is trimmed, and an unchanged name returns false without recording an undo step.
    const QString newName = value.toString().trimmed();
    if (newName == oldName)
        return false;
    try {
        // The rename runs inside Change as one undo step labelled with both names. The document's
        // Changed signal then refreshes the snapshot, which updates the shown name.
        FDocument->Change(QStringLiteral("Rename %1 to %2").arg(oldName, newName),
                          [&] { ppRenameComponent(component, newName, FDocument->Root()); });
    } catch (const Exception &error) {
        // A refused rename returns false, so the view keeps the old name. RenameRefused lets the
        // dock show the reason.
        Q_EMIT RenameRefused(error.Message());
        return false;
    }
    return true;
}
